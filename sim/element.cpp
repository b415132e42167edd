#include <stdexcept>

#include "sim/browser.h"
#include "sim/com/accessible.h"
#include "sim/com/edits.h"
#include "sim/com/events.h"
#include "sim/com/html_element.h"
#include "sim/model/forms.h"
#include "sim/model/text.h"

namespace qzdom::sim {
namespace {

Span SpanOf(model::Extent extent) {
    return {extent.start, extent.end};
}

}  // namespace

Element::Element(std::shared_ptr<com::Document> document, model::Element& element)
    : document_(std::move(document)), element_(&element) {}

ComPtr<IHTMLElement> Element::Com() const {
    return com::HtmlElementOf(*document_, element_);
}

ComPtr<IAccessible> Element::Accessible() const {
    return com::AccessibleOf(*document_, element_);
}

LONG Element::ObjectId() const {
    if (document_->PeerOf(*element_).objectId == 0) {
        SetObjectId(0);
    }
    return document_->PeerOf(*element_).objectId;
}

void Element::SetObjectId(LONG id) const {
    document_->PeerOf(*element_).objectId = document_->Window().Register(*document_, *element_, id);
}

std::wstring Element::Tag() const {
    return element_->Tag();
}

std::optional<std::wstring> Element::Attribute(std::wstring_view name) const {
    const std::wstring* const value = element_->Find(ToLowerCopy(name));
    return value ? std::optional(*value) : std::nullopt;
}

std::wstring Element::Style(std::wstring_view property) const {
    return std::wstring(model::DeclaredValue(element_->Get(L"style"), property));
}

std::wstring Element::Text() const {
    return model::InnerText(*element_);
}

std::wstring Element::InnerHtml() const {
    return model::HtmlText(element_->Inner());
}

std::wstring Element::Value() const {
    return model::ValueOf(*element_);
}

bool Element::Checked() const {
    return element_->Checked();
}

Span Element::Outer() const {
    return SpanOf(element_->Outer());
}

Span Element::Content() const {
    return SpanOf(element_->Inner());
}

RECT Element::ScreenRect() const {
    return document_->view.ToScreen(document_->view.BoxOf(*element_));
}

Page Element::InnerPage() const {
    com::Document* const inner = document_->InnerOf(*element_);
    if (!inner) {
        throw std::invalid_argument("the element holds no document");
    }
    return Page(inner->Share());
}

void Element::SetAttribute(std::wstring_view name, std::wstring_view value) const {
    Page(document_).Batch([&] { com::SetAttribute(*document_, *element_, name, std::wstring(value)); });
}

void Element::RemoveAttribute(std::wstring_view name) const {
    Page(document_).Batch([&] { com::SetAttribute(*document_, *element_, name, std::nullopt); });
}

void Element::SetStyle(std::wstring_view property, std::wstring_view value) const {
    Page(document_).Batch([&] { com::SetStyle(*document_, *element_, property, value); });
}

void Element::SetText(std::wstring_view text) const {
    // A script sets an INPUT's value; the engine refuses it text of its own.
    if (element_->Is(L"INPUT")) {
        throw std::invalid_argument("an INPUT holds no text of its own");
    }
    Page(document_).Batch([&] { com::SetContent(*document_, *element_, {sim::Text(text)}, L"innerText"); });
}

void Element::SetInnerHtml(const Source& content) const {
    if (element_->Is(L"INPUT")) {
        throw std::invalid_argument("an INPUT holds no HTML");
    }
    Page(document_).Batch([&] {
        com::SetContent(*document_, *element_,
                        content.AsContentOf(element_->Tag(), element_->Mode(), element_->Scripting()), L"innerHTML");
    });
}

void Element::Append(const Source& content) const {
    if (element_->IsAttached()) {
        Page(document_).Insert(Content().end, content);
    }
}

void Element::Remove() const {
    if (element_->IsAttached()) {
        Page(document_).Remove(Outer());
    }
}

void Element::SetValue(std::wstring_view value) const {
    Page(document_).Batch([&] { com::SetValue(*document_, *element_, value); });
}

void Element::SetChecked(bool checked) const {
    com::SetChecked(*document_, *element_, checked);
}

void Element::SetSelectedIndex(int index) const {
    com::SetSelectedIndex(*document_, *element_, index);
}

void Element::Focus() const {
    com::Focus(*document_, *element_);
}

void Element::SelectInField(int start, int end) const {
    const model::Extent content = model::ContentOf(*element_);
    if (start < 0 || start > end || end > content.end - content.start) {
        throw std::invalid_argument("the offsets are not in the field");
    }
    document_->selection.Set({content.markup, content.start + start, content.start + end});
}

void Element::Click() const {
    com::Click(*document_, *element_);
}

void Element::Fire(DISPID event, const Event& details) const {
    com::FireElementEvent(*document_, *element_, event, details);
}

void Element::FireRaw(DISPID event, DISPPARAMS* arguments) const {
    document_->PeerOf(*element_).sinks.Invoke(event, arguments);
}

}  // namespace qzdom::sim
