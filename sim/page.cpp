#include <olectl.h>

#include <stdexcept>

#include "platform/owners.h"
#include "sim/browser.h"
#include "sim/com/events.h"
#include "sim/model/text.h"

namespace qzdom::sim {
namespace {

model::Extent ExtentOf(com::Document& document, Span span) {
    model::Markup& markup = document.tree.Content();
    if (!markup.HasPosition(span.start) || !markup.HasPosition(span.end) || span.start > span.end) {
        throw std::invalid_argument("the positions are not in the page");
    }
    return {&markup, span.start, span.end};
}

model::Element& Require(model::Element* element) {
    if (!element) {
        throw std::invalid_argument("the page has no such element");
    }
    return *element;
}

}  // namespace

Page::Page(std::shared_ptr<com::Document> document) : document_(std::move(document)) {}

ComPtr<IHTMLDocument2> Page::Com() const {
    return com::HtmlDocumentOf(*document_);
}

ComPtr<IHTMLWindow2> Page::ComWindow() const {
    return com::HtmlWindowOf(*document_);
}

HWND Page::Window() const {
    return document_->Window().Handle();
}

Element Page::Body() const {
    return {document_, Require(document_->tree.Body())};
}

Element Page::ById(std::wstring_view id) const {
    return {document_, Require(document_->tree.ById(id))};
}

Element Page::ByTag(std::wstring_view tag, size_t index) const {
    const model::Elements& elements = document_->tree.ByTag(ToUpperCopy(tag));
    return {document_, Require(index < elements.size() ? elements[index] : nullptr)};
}

std::vector<Element> Page::Elements() const {
    std::vector<Element> elements;
    while (model::Element* element = document_->tree.Content().ElementAt(static_cast<int>(elements.size()))) {
        elements.emplace_back(document_, *element);
    }
    return elements;
}

std::optional<Element> Page::ActiveElement() const {
    model::Element* const active = document_->ActiveElement();
    return active ? std::optional(Element(document_, *active)) : std::nullopt;
}

Span Page::Find(std::wstring_view text, size_t index) const {
    model::Markup& markup = document_->tree.Content();
    for (model::Token* token = markup.PlaceAt(model::kFirstPosition).token; token; token = token->Next()) {
        for (size_t at = token->text.find(text); at != text.npos; at = token->text.find(text, at + 1)) {
            if (index-- == 0) {
                const int start = markup.PositionOf({token, static_cast<int>(at)});
                return {start, start + static_cast<int>(text.size())};
            }
        }
    }
    throw std::invalid_argument("the page has no such text");
}

std::wstring Page::TextOf(Span span) const {
    return model::RawText(ExtentOf(*document_, span));
}

void Page::Insert(int position, const Source& content) const {
    model::Tree& tree = document_->tree;
    model::Markup& markup = *ExtentOf(*document_, {position, position}).markup;
    const model::Element& parent = Require(markup.PlaceAt(position).token->scope);
    Batch([&] { tree.Insert(markup, position, content.AsContentOf(parent.Tag(), tree.Mode(), tree.Scripting())); });
}

void Page::Remove(Span span) const {
    Batch([&] { document_->tree.Remove(ExtentOf(*document_, span)); });
}

void Page::Batch(const std::function<void()>& edits) const {
    const auto document = document_;
    {
        document->changes.BeginBatch();
        const ScopeExit end([&] { document->changes.EndBatch(); });
        edits();
    }
    document->changes.Deliver();
}

void Page::InjectChangeRecord(std::vector<BYTE> bytes, std::optional<LONG> claimedLength) const {
    const LONG length = claimedLength.value_or(bytes.size());
    Batch([&] { document_->changes.Record(com::ChangeRecord{std::move(bytes), length}); });
}

void Page::NotifyChangeSinks() const {
    document_->changes.Notify();
}

void Page::SetReadyState(std::wstring_view state) const {
    document_->readyState = state;
    FirePropertyChanged(DISPID_READYSTATE);
}

void Page::FirePropertyChanged(DISPID property) const {
    com::FireDocumentPropertyChanged(*document_, property);
}

void Page::FireWindowEvent(DISPID event) const {
    com::FireWindowEvent(*document_, event);
}

void Page::SetDesignMode(bool on) const {
    document_->designMode = on;
}

Span Page::Selection() const {
    const model::Extent extent = document_->selection.Get();
    return {extent.start, extent.end};
}

std::wstring Page::SelectedText() const {
    return model::RangeText(document_->selection.Get());
}

void Page::Select(Span span) const {
    document_->selection.Set(ExtentOf(*document_, span));
}

void Page::SetCaret(int position, bool atLineEnd) const {
    Select({position, position});
    document_->selection.caretAtLineEnd = atLineEnd;
}

void Page::ShowCaret(bool shown) const {
    document_->selection.caretShown = shown;
}

void Page::SelectControl(const Element& element) const {
    Select(element.Outer());
    document_->selection.control = element.element_;
}

std::vector<Highlight> Page::Highlights() const {
    std::vector<Highlight> highlights;
    for (const auto& segment : document_->segments) {
        const Span span = {segment->start.Position(), segment->end.Position()};
        highlights.push_back({span, model::RawText({segment->start.Container(), span.start, span.end}),
                              segment->colors->text, segment->colors->background});
    }
    std::ranges::stable_sort(highlights, {},
                             [](const Highlight& one) { return std::pair(one.span.start, one.span.end); });
    return highlights;
}

POINT Page::Scroll() const {
    const model::Point scroll = document_->view.Scroll();
    return {scroll.x, scroll.y};
}

void Page::ScrollTo(LONG x, LONG y) const {
    document_->view.ScrollTo(x, y);
}

RECT Page::ScreenRect(Span span) const {
    return document_->view.ToScreen(document_->view.BoxOf(ExtentOf(*document_, span)));
}

std::vector<std::wstring> Page::Lines() const {
    const model::Layout& layout = document_->view.PageLayout();
    std::vector<std::wstring> lines;
    for (const model::Line& line : layout.Lines()) {
        std::wstring& text = lines.emplace_back();
        for (const model::Fragment& fragment : layout.FragmentsOf(line)) {
            text += fragment.isText ? model::RawText({&document_->tree.Content(), fragment.start, fragment.end})
                                    : L"\uFFFC";
        }
        std::ranges::replace_if(text, model::IsHtmlSpace, L' ');
    }
    return lines;
}

}  // namespace qzdom::sim
