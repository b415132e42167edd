/*
 * Carries out the COM methods that elements of every tag share. Reads go to the model element, its
 * style or the document's view, and the outcome is wrapped in a COM object or variant; writes of
 * attributes meet in PutWritten, which changes them through the document. OnClick and OnFocus
 * record the action before they cause events, and IDispatch callers reach the same two methods
 * through OnInvoke. Event sinks are stored with the element's peer in the document.
 */
#include "sim/com/html_element.h"

#include <mshtmdid.h>

#include "sim/com/accessible.h"
#include "sim/com/attributes.h"
#include "sim/com/collections.h"
#include "sim/com/edits.h"
#include "sim/com/events.h"
#include "sim/com/styles.h"
#include "sim/model/forms.h"
#include "sim/model/text.h"

namespace qzdom::sim::com {
namespace {

/// The flag of getAttribute that asks for the text as it was written.
constexpr LONG kAsWritten = 2;

// OnGetIDsOfNames hands out these two numbers and OnInvoke accepts them, so a further method has
// to be added in both.
constexpr DISPID kClick = DISPID_IHTMLELEMENT_CLICK;
constexpr DISPID kFocus = DISPID_IHTMLELEMENT2_FOCUS;

// Pairs an event interface with the tags whose elements accept it, for OnFindConnectionPoint to
// search.
struct EventInterface {
    const IID& iid;
    /// The tags that offer it, each between spaces.
    std::wstring_view tags;
};

/// Besides HTMLElementEvents2, which every element offers.
const EventInterface kEventInterfaces[] = {
    {__uuidof(HTMLAnchorEvents2), L" A "},
    {__uuidof(HTMLAreaEvents2), L" AREA "},
    {__uuidof(HTMLButtonElementEvents2), L" BUTTON INPUT "},
    {__uuidof(HTMLControlElementEvents2), L" EMBED FRAME IFRAME TR "},
    {__uuidof(HTMLFormElementEvents2), L" FORM "},
    {__uuidof(HTMLImgEvents2), L" IMG "},
    {__uuidof(HTMLInputFileElementEvents2), L" INPUT "},
    {__uuidof(HTMLInputImageEvents2), L" INPUT "},
    {__uuidof(HTMLInputTextElementEvents2), L" INPUT TEXTAREA "},
    {__uuidof(HTMLLabelEvents2), L" LABEL "},
    {__uuidof(HTMLLinkElementEvents2), L" LINK "},
    {__uuidof(HTMLMapEvents2), L" MAP "},
    {__uuidof(HTMLMarqueeElementEvents2), L" MARQUEE "},
    {__uuidof(HTMLObjectElementEvents2), L" OBJECT "},
    {__uuidof(HTMLScriptEvents2), L" SCRIPT "},
    {__uuidof(HTMLSelectElementEvents2), L" SELECT "},
    {__uuidof(HTMLStyleElementEvents2), L" STYLE "},
    {__uuidof(HTMLTableEvents2), L" TABLE "},
    {__uuidof(HTMLTextContainerEvents2), L" BODY CAPTION DIV FIELDSET LEGEND TD TEXTAREA TH "},
};

// A snapshot: the box is copied when the object is made, so later layout or scrolling does not
// alter it.
class Rect : public Implements<DocumentObject, IHTMLRect> {
public:
    Rect(Document& document, const model::Box& box) : Implements(document), box_(box) {}

    HRESULT OnGetLeft(LONG* result) override { return Answer(result, box_.left); }
    HRESULT OnGetTop(LONG* result) override { return Answer(result, box_.top); }
    HRESULT OnGetRight(LONG* result) override { return Answer(result, box_.right); }
    HRESULT OnGetBottom(LONG* result) override { return Answer(result, box_.bottom); }

private:
    const model::Box box_;
};

}  // namespace

// In legacy mode the element denies having IHTMLElement5, so callers must do with the older
// interfaces. The mode is read at each query and not fixed when the object is made.
IUnknown* HtmlElement::Find(REFIID iid) {
    const bool tooNew = element_.Mode() == DocumentMode::Legacy && iid == __uuidof(IHTMLElement5);
    return tooNew ? nullptr : Implements::Find(iid);
}

HRESULT HtmlElement::OnGetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* result) {
    // Just one name is looked up at a time. A null array or another count is treated as an empty
    // name, which matches neither method and so ends in DISP_E_UNKNOWNNAME. Case does not matter:
    // Click gives kClick.
    const std::wstring_view name = ViewOrEmpty(names && count == 1 ? names[0] : nullptr);
    *result = EqualsIgnoreCase(name, L"click") ? kClick : EqualsIgnoreCase(name, L"focus") ? kFocus : DISPID_UNKNOWN;
    return *result == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT HtmlElement::OnInvoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                              UINT*) {
    if (!arguments) {
        return E_INVALIDARG;
    }
    // Both members are methods, so a request that only reads or sets a property is refused even
    // for a known number. Arguments are ignored, though the structure itself must be there.
    if (!(flags & DISPATCH_METHOD) || !IsOneOf(member, kClick, kFocus)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return member == kClick ? OnClick() : OnFocus();
}

// The flag is tested as a bit, so 2 and 3 both give the written text, while 0 and 1 give the
// property, whose variant may have a type other than text.
HRESULT HtmlElement::OnGetAttribute(BSTR name, LONG flags, VARIANT* result) {
    if (!name) {
        return E_INVALIDARG;
    }
    return Give(flags & kAsWritten ? WrittenAttribute(element_, name) : PropertyOf(document_, element_, name), result);
}

HRESULT HtmlElement::OnSetAttribute(BSTR name, VARIANT value, LONG) {
    Variant text;
    // Attributes are stored as text, so an integer 5 is written as "5". A value without a text
    // form, such as VT_NULL, returns the error before the element is touched.
    QZ_RETURN_IF_FAILED(VariantChangeType(text.Put(), &value, 0, VT_BSTR));
    return PutWritten(ViewOf(name), text.StringOrEmpty());
}

HRESULT HtmlElement::PutWritten(std::wstring_view name, std::wstring_view value) {
    SetAttribute(document_, element_, name, std::wstring(value));
    return S_OK;
}

HRESULT HtmlElement::OnGetOnclick(VARIANT* result) {
    return Give(PropertyOf(document_, element_, L"onclick"), result);
}

HRESULT HtmlElement::OnGetOnmouseover(VARIANT* result) {
    return Give(PropertyOf(document_, element_, L"onmouseover"), result);
}

HRESULT HtmlElement::OnGetStyle(IHTMLStyle** result) {
    return Give(MakeInlineStyle(document_, element_), result);
}

HRESULT HtmlElement::OnGetParentElement(IHTMLElement** result) {
    return Give(HtmlElementOf(document_, element_.Parent()), result);
}

// The search begins at the parent, so an element that is itself a text edit is not its own answer.
HRESULT HtmlElement::OnGetParentTextEdit(IHTMLElement** result) {
    return Give(HtmlElementOf(document_, model::TextEditOf(element_.Parent())), result);
}

HRESULT HtmlElement::OnGetChildren(IDispatch** result) {
    return Give(MakeMembers(document_, element_, model::Members::Children), result);
}

HRESULT HtmlElement::OnGetAll(IDispatch** result) {
    return Give(MakeDescendants(document_, &element_, L"*"), result);
}

// An object that is not an element of this document has no model here, and the answer is then
// false and not an error.
HRESULT HtmlElement::OnContains(IHTMLElement* other, VARIANT_BOOL* result) {
    const model::Element* const element = ModelOf(document_, other);
    return GiveFlag(element && element_.Contains(*element), result);
}

HRESULT HtmlElement::OnGetInnerText(BSTR* result) {
    return Give(model::InnerText(element_), result);
}

HRESULT HtmlElement::OnGetInnerHTML(BSTR* result) {
    return Give(element_.OpaqueText() + model::HtmlText(element_.Inner()), result);
}

HRESULT HtmlElement::OnGetOuterHTML(BSTR* result) {
    return Give(model::HtmlText(element_.Outer()), result);
}

HRESULT HtmlElement::OnScrollIntoView(VARIANT alignTop) {
    // A boolean is read by its own field, and anything else counts as true if its integer is not
    // 0. So VARIANT_FALSE and 0 scroll to the bottom, and VARIANT_TRUE and 1 to the top.
    const bool toTop = alignTop.vt == VT_BOOL ? alignTop.boolVal != VARIANT_FALSE : IntegerOf(alignTop) != 0;
    RecordAction(document_, toTop ? L"scroll to top" : L"scroll to bottom", element_);
    // The request has been recorded by now, even if the element is detached or not displayed and
    // nothing scrolls.
    if (element_.IsAttached() && element_.CurrentStyle().displayed) {
        document_.view.ScrollIntoView(document_.view.BoxOf(element_), toTop);
    }
    return S_OK;
}

HRESULT HtmlElement::OnClick() {
    // Recorded first, because the event sinks that Click calls may cause actions of their own,
    // which then follow this one in the record.
    RecordAction(document_, L"click", element_);
    Click(document_, element_);
    return S_OK;
}

HRESULT HtmlElement::OnGetScopeName(BSTR* result) {
    // The part before the colon is the scope: V:SHAPE gives v, and DIV, without a colon, gives
    // HTML.
    const size_t colon = element_.Tag().find(L':');
    return Give(colon == std::wstring::npos ? L"HTML" : ToLowerCopy(element_.Tag().substr(0, colon)), result);
}

HRESULT HtmlElement::OnGetCurrentStyle(IHTMLCurrentStyle** result) {
    // A detached element has no current style, which counts as success without an object.
    // OnGetBoundingClientRect below fails in the same case.
    return element_.IsAttached() ? Give(MakeCurrentStyle(document_, element_), result) : S_OK;
}

HRESULT HtmlElement::OnGetBoundingClientRect(IHTMLRect** result) {
    if (!element_.IsAttached()) {
        return E_FAIL;
    }
    View& view = document_.view;
    // An attached element that is not displayed still gets a rectangle, with the values of an
    // empty Box. Otherwise the view's box is converted to client coordinates, so the result
    // depends on how far the page is scrolled.
    return Give(
        MakeRect(document_, element_.CurrentStyle().displayed ? view.ToClient(view.BoxOf(element_)) : model::Box{}),
        result);
}

// The page's scroll position belongs to one element, BODY in legacy mode and HTML in the others.
// Every other element reports the default point, as if it had not been scrolled.
model::Point HtmlElement::Scroll() const {
    const bool scrollsPage = element_.Is(element_.Mode() == DocumentMode::Legacy ? L"BODY" : L"HTML");
    return scrollsPage ? document_.view.Scroll() : model::Point{};
}

HRESULT HtmlElement::OnGetTabIndex(short* result) {
    // Reads the variant's short without looking at its type, so PropertyOf must keep giving
    // tabindex as a VT_I2.
    return Answer(result, PropertyOf(document_, element_, L"tabindex").iVal);
}

HRESULT HtmlElement::OnPutTabIndex(short index) {
    return PutWritten(L"tabindex", std::to_wstring(index));
}

// The attempt is recorded even if TryFocus refuses it, and the caller gets the result of TryFocus.
HRESULT HtmlElement::OnFocus() {
    RecordAction(document_, L"focus", element_);
    return TryFocus(document_, element_);
}

HRESULT HtmlElement::OnGetElementsByTagName(BSTR tag, IHTMLElementCollection** result) {
    return Give(MakeDescendants(document_, &element_, ViewOf(tag)), result);
}

HRESULT HtmlElement::OnGetIsContentEditable(VARIANT_BOOL* result) {
    return GiveFlag(model::IsContentEditable(element_), result);
}

HRESULT HtmlElement::OnGetAttributes(IHTMLAttributeCollection3** result) {
    return Give(MakeAttributeCollection3(document_, element_), result);
}

HRESULT HtmlElement::OnGetAttributes(IDispatch** result) {
    return Give(MakeAttributeCollection(document_, element_), result);
}

// The accessible object is the element's own; all other services are those of its document.
HRESULT HtmlElement::OnQueryService(REFGUID service, REFIID iid, void** result) {
    return service == __uuidof(IAccessible) ? GiveService(AccessibleOf(document_, &element_), iid, result)
                                            : GiveDocumentService(document_, service, iid, result);
}

HRESULT HtmlElement::OnFindConnectionPoint(REFIID events, IConnectionPoint** result) {
    const auto isOffered = [&](const EventInterface& candidate) {
        // The spaces around the tag make it match as a whole word: " A " is not found in " AREA ".
        // An INPUT is offered the interfaces of all its kinds, whatever its type attribute says.
        return candidate.iid == events && Contains(candidate.tags, L" " + element_.Tag() + L" ");
    };
    if (events != __uuidof(HTMLElementEvents2) && std::ranges::none_of(kEventInterfaces, isOffered)) {
        return CONNECT_E_NOCONNECTION;
    }
    // The sinks belong to the element's peer and not to this object, and one store takes all the
    // event interfaces that the element accepts.
    return GiveConnectionPoint(document_, document_.PeerOf(element_).sinks, events, result);
}

// The cast fails for null as well as for foreign objects, so callers have one null to check.
model::Element* ModelOf(Document& document, IHTMLElement* element) {
    const HtmlElement* const object = Downcast<HtmlElement>(document, element);
    return object ? &object->Model() : nullptr;
}

ComPtr<IHTMLRect> MakeRect(Document& document, const model::Box& box) {
    return MakeRef<Rect>(document, box);
}

}  // namespace qzdom::sim::com
