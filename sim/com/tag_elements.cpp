// The interfaces that only elements of particular tags have.

#include "sim/com/collections.h"
#include "sim/com/edits.h"
#include "sim/com/html_element.h"
#include "sim/com/text_range.h"
#include "sim/model/forms.h"
#include "sim/model/text.h"

namespace qzdom::sim::com {
namespace {

using model::Members;

// The tag's interfaces are added on top of HtmlElement. Implements::Find asks the base first, so
// an interface that HtmlElement answers stays with it.
template <typename... Interfaces>
using ElementWith = Implements<HtmlElement, Interfaces...>;

/// An element's place among the members of its nearest ancestor with the tag, or -1.
LONG IndexAmong(model::Element& element, std::wstring_view ownerTag, Members kind) {
    // The nearest owner does the counting, so a row of a nested table is numbered within the inner
    // table.
    model::Element* const owner = element.Closest(ownerTag);
    return owner ? model::Tree::IndexIn(element.Owner().MembersOf(*owner, kind), element, kind) : -1;
}

template <typename Interface>
class ElementWithBackground : public ElementWith<Interface> {
public:
    using ElementWith<Interface>::ElementWith;

    // The base class depends on a template parameter, so its members are found only through
    // this->.
    HRESULT OnGetBackground(BSTR* result) override { return this->GetWritten(L"background", result); }
    HRESULT OnPutBackground(BSTR url) override { return this->PutWritten(L"background", ViewOf(url)); }
};

class BodyElement : public ElementWithBackground<IHTMLBodyElement> {
public:
    using ElementWithBackground::ElementWithBackground;

    HRESULT OnCreateTextRange(IHTMLTxtRange** result) override { return GiveTextRange(document_, element_, result); }
};

class ButtonElement : public ElementWith<IHTMLButtonElement> {
public:
    using Implements::Implements;

    HRESULT OnCreateTextRange(IHTMLTxtRange** result) override { return GiveTextRange(document_, element_, result); }
};

// What text areas and inputs share: the value is read through the forms model and written through
// SetValue, and the text range is made for the field element itself.
template <typename Interface>
class FieldElement : public ElementWith<Interface> {
public:
    using ElementWith<Interface>::ElementWith;

    HRESULT OnGetValue(BSTR* result) override { return Give(model::ValueOf(this->element_), result); }

    HRESULT OnPutValue(BSTR value) override {
        SetValue(this->document_, this->element_, ViewOf(value));
        return S_OK;
    }

    HRESULT OnCreateTextRange(IHTMLTxtRange** result) override {
        return GiveTextRange(this->document_, this->element_, result);
    }
};

class TextAreaElement : public FieldElement<IHTMLTextAreaElement> {
public:
    using FieldElement::FieldElement;
};

class InputElement : public FieldElement<IHTMLInputElement> {
public:
    using FieldElement::FieldElement;

    HRESULT OnGetType(BSTR* result) override { return Give(model::InputType(element_), result); }
    // OptionElement reads the same flag as its selected state.
    HRESULT OnGetChecked(VARIANT_BOOL* result) override { return GiveFlag(element_.Checked(), result); }
};

class SelectElement : public ElementWith<IHTMLSelectElement> {
public:
    using Implements::Implements;

    HRESULT OnGetSelectedIndex(LONG* result) override { return Answer(result, model::SelectedIndex(element_)); }
    HRESULT OnGetLength(LONG* result) override { return Answer(result, static_cast<LONG>(Options().size())); }
    // The second VARIANT is ignored; the key alone picks the option.
    HRESULT OnItem(VARIANT key, VARIANT, IDispatch** result) override {
        return GiveItem(document_, Options(), key, result);
    }

private:
    // Asked of the tree on each call instead of being kept here, so the length and the items
    // follow changes to the options.
    const model::Elements& Options() { return document_.tree.MembersOf(element_, Members::Options); }
};

class OptionElement : public ElementWith<IHTMLOptionElement> {
public:
    using Implements::Implements;

    HRESULT OnGetText(BSTR* result) override { return Give(model::InnerText(element_), result); }
    HRESULT OnGetSelected(VARIANT_BOOL* result) override { return GiveFlag(element_.Checked(), result); }
    // An option outside a SELECT has the index -1.
    HRESULT OnGetIndex(LONG* result) override {
        return Answer(result, IndexAmong(element_, L"SELECT", Members::Options));
    }
};

class ImageElement : public ElementWith<IHTMLImgElement> {
public:
    using Implements::Implements;

    HRESULT OnGetUseMap(BSTR* result) override { return GetWritten(L"usemap", result); }
};

class MapElement : public ElementWith<IHTMLMapElement> {
public:
    using Implements::Implements;

    HRESULT OnGetName(BSTR* result) override { return GetWritten(L"name", result); }
};

class LinkElement : public ElementWith<IHTMLLinkElement> {
public:
    using Implements::Implements;

    HRESULT OnGetRel(BSTR* result) override { return GetWritten(L"rel", result); }
    HRESULT OnGetType(BSTR* result) override { return GetWritten(L"type", result); }
};

class MetaElement : public ElementWith<IHTMLMetaElement> {
public:
    using Implements::Implements;

    HRESULT OnGetHttpEquiv(BSTR* result) override { return GetWritten(L"http-equiv", result); }
    HRESULT OnGetContent(BSTR* result) override { return GetWritten(L"content", result); }
};

class OrderedListElement : public ElementWith<IHTMLOListElement> {
public:
    using Implements::Implements;

    // Without a start attribute the list begins at 1.
    HRESULT OnGetStart(LONG* result) override { return Answer(result, element_.Number(L"start", 1)); }
    HRESULT OnGetType(BSTR* result) override { return GetWritten(L"type", result); }
};

class ListItemElement : public ElementWith<IHTMLLIElement> {
public:
    using Implements::Implements;

    // Here 0 stands for an absent attribute, unlike the 1 of an ordered list's start.
    HRESULT OnGetValue(LONG* result) override { return Answer(result, element_.Number(L"value", 0)); }
    HRESULT OnGetType(BSTR* result) override { return GetWritten(L"type", result); }
};

class CaptionElement : public ElementWith<IHTMLTableCaption> {
public:
    using Implements::Implements;
};

class TableElement : public ElementWithBackground<IHTMLTable> {
public:
    using ElementWithBackground::ElementWithBackground;

    HRESULT OnGetCols(LONG* result) override { return Answer(result, element_.Number(L"cols", 0)); }

    HRESULT OnGetRows(IHTMLElementCollection** result) override {
        return Give(MakeMembers(document_, element_, Members::Rows), result);
    }

    // The first CAPTION among the direct children wins, so the caption of a nested table is not
    // taken. Without one the answer is S_OK and no object.
    HRESULT OnGetCaption(IHTMLTableCaption** result) override {
        for (model::Element* child : document_.tree.MembersOf(element_, Members::Children)) {
            if (child->Is(L"CAPTION")) {
                // This is the slot that HtmlElementOf uses, so both ways lead to one object.
                // Object::In casts what the slot holds without a check, so CAPTION must stay
                // mapped to CaptionElement in kClasses.
                return Give(Object::In<CaptionElement>(document_.PeerOf(*child).htmlElement, document_, *child),
                            result);
            }
        }
        return S_OK;
    }
};

class RowElement : public ElementWith<IHTMLTableRow> {
public:
    using Implements::Implements;

    HRESULT OnGetRowIndex(LONG* result) override {
        return Answer(result, IndexAmong(element_, L"TABLE", Members::Rows));
    }

    HRESULT OnGetCells(IHTMLElementCollection** result) override {
        return Give(MakeMembers(document_, element_, Members::Cells), result);
    }
};

class CellElement : public ElementWithBackground<IHTMLTableCell> {
public:
    using ElementWithBackground::ElementWithBackground;

    HRESULT OnGetCellIndex(LONG* result) override {
        return Answer(result, IndexAmong(element_, L"TR", Members::Cells));
    }
    // A cell without the attribute spans one column, and likewise one row below.
    HRESULT OnGetColSpan(LONG* result) override { return Answer(result, element_.Number(L"colspan", 1)); }
    HRESULT OnGetRowSpan(LONG* result) override { return Answer(result, element_.Number(L"rowspan", 1)); }
};

template <typename... Interfaces>
class FrameBase : public ElementWith<IHTMLFrameBase, IHTMLFrameBase2, Interfaces...> {
public:
    using ElementWith<IHTMLFrameBase, IHTMLFrameBase2, Interfaces...>::ElementWith;

    // The attribute's text is given as a string, so 50% stays 50% and is not turned into pixels.
    HRESULT OnGetWidth(VARIANT* result) override { return Give(StringVariant(this->element_.Get(L"width")), result); }
    HRESULT OnGetHeight(VARIANT* result) override { return Give(StringVariant(this->element_.Get(L"height")), result); }

    // No domain check is needed here, because ContentWindowOf itself picks a ForeignWindow for a
    // page of another domain. A frame without an inner document gives S_OK and no window.
    HRESULT OnGetContentWindow(IHTMLWindow2** result) override {
        Document* const inner = this->document_.InnerOf(this->element_);
        return inner ? Give(ContentWindowOf(*inner), result) : S_OK;
    }
};

class FrameElement : public FrameBase<IHTMLFrameElement2> {
public:
    using FrameBase::FrameBase;
};

class InlineFrameElement : public FrameBase<IHTMLIFrameElement2, IHTMLIFrameElement3> {
public:
    using FrameBase::FrameBase;

    HRESULT OnGetContentDocument(IDispatch** result) override {
        Document* const inner = document_.InnerOf(element_);
        // A window has a restricted form for pages of another domain, but here the document would
        // be handed out whole, so the request is refused instead.
        if (inner && inner->IsOfOtherDomain()) {
            return E_ACCESSDENIED;
        }
        return inner ? Give(HtmlDocumentOf(*inner), result) : S_OK;
    }
};

// Stands for the control itself, apart from its OBJECT element. It lives in the peer's control
// slot and finds the edited document through the element.
class EditingControl : public Implements<ElementObject, IDHTMLEdit> {
public:
    using Implements::Implements;

    HRESULT OnGetDOM(IHTMLDocument2** result) override {
        Document* const inner = document_.InnerOf(element_);
        // Having no inner document is a failure here, whereas the frames answer S_OK with no
        // object.
        return inner ? Give(HtmlDocumentOf(*inner), result) : E_FAIL;
    }
};

/// Any other control.
class Control : public Implements<DocumentObject, IDispatch> {
public:
    using Implements::Implements;
};

// An OBJECT can stand for an editing control, an inner document or some other control, and
// OnGetObject tries them in that order.
class ObjectElement : public ElementWith<IHTMLObjectElement, IOleWindow> {
public:
    using Implements::Implements;

    HRESULT OnGetObject(IDispatch** result) override {
        Peer& peer = document_.PeerOf(element_);
        // Comes before the inner document, because an editing control can have one too and the
        // caller must get the control, from which OnGetDOM leads on.
        if (isEditingControl_) {
            return Give(Object::In<EditingControl>(peer.control, document_, element_), result);
        }
        if (Document* const inner = document_.InnerOf(element_)) {
            return Give(HtmlDocumentOf(*inner), result);
        }
        // One of the three attributes is enough to count as a control. An OBJECT with none of them
        // gives S_OK and no object.
        const bool hasControl = element_.Has(L"classid") || element_.Has(L"type") || element_.Has(L"data");
        return hasControl ? Give(Object::In<Control>(peer.control, document_), result) : S_OK;
    }

    HRESULT OnGetWindow(HWND* result) override {
        Document* const inner = document_.InnerOf(element_);
        return inner ? Answer(result, inner->Window().Handle()) : E_FAIL;
    }

private:
    // Decided once, when the object is made. The slot peer.control may hold an EditingControl or a
    // Control, and Object::In casts it unchecked, so the answer must not change between calls.
    const bool isEditingControl_ = IsEditingControl(element_);
};

using Maker = void (*)(std::unique_ptr<Object>& slot, Document&, model::Element&);

template <typename T>
constexpr Maker kMake = [](std::unique_ptr<Object>& slot, Document& document, model::Element& element) {
    // The returned reference is dropped at once. The object survives that, because In marks it as
    // a member and Drop does not delete members.
    Object::In<T>(slot, document, element);
};

// A tag that is not listed gets a plain HtmlElement. The classes here must derive from
// HtmlElement, since HtmlElementOf casts what the slot holds to that type. TD and TH share one
// class.
constexpr std::pair<std::wstring_view, Maker> kClasses[] = {
    {L"BODY", kMake<BodyElement>},
    {L"BUTTON", kMake<ButtonElement>},
    {L"CAPTION", kMake<CaptionElement>},
    {L"FRAME", kMake<FrameElement>},
    {L"IFRAME", kMake<InlineFrameElement>},
    {L"IMG", kMake<ImageElement>},
    {L"INPUT", kMake<InputElement>},
    {L"LI", kMake<ListItemElement>},
    {L"LINK", kMake<LinkElement>},
    {L"MAP", kMake<MapElement>},
    {L"META", kMake<MetaElement>},
    {L"OBJECT", kMake<ObjectElement>},
    {L"OL", kMake<OrderedListElement>},
    {L"OPTION", kMake<OptionElement>},
    {L"SELECT", kMake<SelectElement>},
    {L"TABLE", kMake<TableElement>},
    {L"TD", kMake<CellElement>},
    {L"TEXTAREA", kMake<TextAreaElement>},
    {L"TH", kMake<CellElement>},
    {L"TR", kMake<RowElement>},
};

}  // namespace

// Gives the one COM object of an element, made on the first request with the class for its tag. A
// null element gives null, so callers such as OnCurrentScope need not test for it.
ComPtr<IHTMLElement> HtmlElementOf(Document& document, model::Element* element) {
    if (!element) {
        return nullptr;
    }
    auto& slot = document.PeerOf(*element).htmlElement;
    for (const auto& [tag, make] : kClasses) {
        // With a filled slot no tag is compared and nothing is made, so the element keeps the
        // object it got first.
        if (!slot && element->Is(tag)) {
            make(slot, document, *element);
        }
    }
    // Makes the plain element when no tag matched; otherwise it returns what the slot already
    // holds.
    return Object::In<HtmlElement>(slot, document, *element);
}

}  // namespace qzdom::sim::com
