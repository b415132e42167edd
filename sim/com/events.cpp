#include "sim/com/events.h"

#include <mshtmdid.h>

#include "sim/com/edits.h"
#include "sim/com/html_element.h"
#include "sim/model/forms.h"

namespace qzdom::sim::com {
namespace {

constexpr HRESULT kCannotMoveFocus = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 2110);
constexpr LONG kLeftButton = 1;
constexpr LONG kRightButton = 2;

class EventObject : public Implements<DocumentObject, IHTMLEventObj, IHTMLEventObj2> {
public:
    EventObject(Document& document, model::Element* source, Event details)
        : Implements(document), source_(source), details_(std::move(details)) {}

    HRESULT OnGetSrcElement(IHTMLElement** result) override { return Give(HtmlElementOf(document_, source_), result); }
    HRESULT OnGetAltKey(VARIANT_BOOL* result) override { return GiveFlag(details_.alt, result); }
    HRESULT OnGetCtrlKey(VARIANT_BOOL* result) override { return GiveFlag(details_.control, result); }
    HRESULT OnGetShiftKey(VARIANT_BOOL* result) override { return GiveFlag(details_.shift, result); }
    HRESULT OnGetKeyCode(LONG* result) override { return Answer(result, details_.keyCode); }
    HRESULT OnGetButton(LONG* result) override { return Answer(result, details_.button); }
    HRESULT OnGetScreenX(LONG* result) override { return Answer(result, details_.screen.x); }
    HRESULT OnGetScreenY(LONG* result) override { return Answer(result, details_.screen.y); }
    HRESULT OnGetPropertyName(BSTR* result) override { return Give(details_.propertyName, result); }

private:
    model::Element* const source_;
    const Event details_;
};

bool Bubbles(DISPID event) {
    return IsOneOf(event, DISPID_CLICK, DISPID_DBLCLICK, DISPID_KEYDOWN, DISPID_KEYPRESS, DISPID_KEYUP,
                   DISPID_MOUSEDOWN, DISPID_MOUSEMOVE, DISPID_MOUSEUP,
                   static_cast<DISPID>(DISPID_EVMETH_ONSELECTSTART));
}

/// The event object keeps the document alive.
Variant MakeEventArgument(Document& document, model::Element* source, const Event& details) {
    return Variant::FromDispatch(ComPtr<IHTMLEventObj>(MakeRef<EventObject>(document, source, details)));
}

}  // namespace

void FireElementEvent(Document& document, model::Element& element, DISPID event, const Event& details) {
    Variant argument = MakeEventArgument(document, &element, details);
    DISPPARAMS parameters = {&argument, nullptr, 1, 0};
    for (model::Element* target = &element; target; target = Bubbles(event) ? target->Parent() : nullptr) {
        document.PeerOf(*target).sinks.Invoke(event, &parameters);
    }
}

void FirePropertyChange(Document& document, model::Element& element, std::wstring_view property) {
    FireElementEvent(document, element, DISPID_EVMETH_ONPROPERTYCHANGE, {.propertyName = std::wstring(property)});
}

void FireWindowEvent(Document& document, DISPID event) {
    Variant argument = MakeEventArgument(document, nullptr, {});
    DISPPARAMS parameters = {&argument, nullptr, 1, 0};
    document.windowSinks.Invoke(event, &parameters);
}

void FireDocumentPropertyChanged(Document& document, DISPID property) {
    const auto keepAlive = document.Share();
    document.propertySinks.ForEach<IPropertyNotifySink>([&](IPropertyNotifySink* sink) { sink->OnChanged(property); });
}

void RecordAction(Document& document, std::wstring_view action, const model::Element& element) {
    const std::wstring name = element.Has(L"id") ? L"#" + *element.Find(L"id") : element.Tag();
    document.site->actions.push_back(std::wstring(action) + L" " + name);
}

void Focus(Document& document, model::Element& element) {
    const auto keepAlive = document.Share();
    if (const auto parent = document.Parent()) {
        Focus(*parent, *document.Host());
    }
    model::Element* const before = document.ActiveElement();
    document.focused = &element;
    if (before == &element) {
        return;
    }
    if (element.IsAttached() && (model::IsTextField(element) || model::IsContentEditable(element))) {
        const model::Extent content = model::ContentOf(element);
        document.selection.Set({content.markup, content.start, content.start});
    }
    if (before) {
        FireElementEvent(document, *before, DISPID_EVMETH_ONBLUR);
    }
    FireDocumentPropertyChanged(document, DISPID_IHTMLDOCUMENT2_ACTIVEELEMENT);
    FireElementEvent(document, element, DISPID_EVMETH_ONFOCUS);
}

HRESULT TryFocus(Document& document, model::Element& element) {
    const model::Style& style = element.CurrentStyle();
    if (!element.IsAttached() || !style.displayed || !style.visible || model::IsDisabled(element)) {
        return kCannotMoveFocus;
    }
    if (model::IsFocusable(element)) {
        Focus(document, element);
    }
    return S_OK;
}

void Click(Document& document, model::Element& element, const Event& details) {
    const auto keepAlive = document.Share();
    if (model::IsDisabled(element)) {
        return;
    }
    if (const std::wstring type = model::InputType(element); IsOneOf(type, L"checkbox", L"radio")) {
        SetChecked(document, element, type == L"radio" || !element.Checked());
    }
    FireElementEvent(document, element, DISPID_CLICK, details);
}

void HandleMouseButton(Document& document, UINT message, POINT client) {
    const POINT origin = document.Window().Origin();
    const POINT screen = {origin.x + client.x, origin.y + client.y};
    document.site->mouseInputs.push_back({message, screen});

    auto target = document.Share();
    model::Element* element = nullptr;
    for (Document* inner = &document; inner; inner = element ? target->InnerOf(*element) : nullptr) {
        target = inner->Share();
        View& view = target->view;
        const POINT corner = view.ScreenOrigin();
        element = view.ElementAt({view.ToCssPixels(screen.x - corner.x), view.ToCssPixels(screen.y - corner.y)});
    }
    if (!element) {
        return;
    }

    const bool isLeft = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
    const bool isDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
    const model::Element* const pressed = std::exchange(target->pressed, isDown ? element : nullptr);
    FireElementEvent(*target, *element, isDown ? DISPID_MOUSEDOWN : DISPID_MOUSEUP,
                     {.button = isLeft ? kLeftButton : kRightButton, .screen = screen});
    if (isLeft && !isDown && pressed == element) {
        RecordAction(*target, L"mouse click", *element);
        Click(*target, *element, {.screen = screen});
    }
}

}  // namespace qzdom::sim::com
