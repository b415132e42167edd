/*
 * Declares the COM face of an element, on which the classes for particular tags build. Simple
 * getters are answered in place from the attributes, the model or the view, while anything that
 * changes the element, causes events or depends on the document mode is defined in the source
 * file. HtmlElementOf and ModelOf convert between the model element and its COM object, and code
 * that is handed an interface pointer should go through ModelOf, since the pointer may come from
 * another document.
 */
#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// The interfaces that every element has. Those of particular tags are added in tag_elements.cpp.
class HtmlElement : public Implements<ElementObject, IServiceProvider, IHTMLElement, IHTMLElement2, IHTMLElement3,
                                      IHTMLElement5, IHTMLDOMNode, IConnectionPointContainer>,
                    public model::Pooled {
public:
    using Implements::Implements;

    // IDispatch, which knows the methods "focus" and "click"
    HRESULT OnGetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* result) override;
    // Accepts the numbers that OnGetIDsOfNames gives, and runs OnClick or OnFocus as a direct call
    // would.
    HRESULT OnInvoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IHTMLElement
    HRESULT OnGetAttribute(BSTR name, LONG flags, VARIANT* result) override;
    // Declaring this name hides the overloads of the same name in Stub<IHTMLElement5>, as
    // OnGetAttribute does above. The using lines further down make them visible again.
    HRESULT OnSetAttribute(BSTR name, VARIANT value, LONG flags) override;
    HRESULT OnGetTagName(BSTR* result) override { return Give(element_.Tag(), result); }
    // The property is called className, but the attribute that it reads is class.
    HRESULT OnGetClassName(BSTR* result) override { return GetWritten(L"class", result); }
    HRESULT OnGetId(BSTR* result) override { return GetWritten(L"id", result); }
    HRESULT OnGetLang(BSTR* result) override { return GetWritten(L"lang", result); }
    HRESULT OnGetTitle(BSTR* result) override { return GetWritten(L"title", result); }
    HRESULT OnGetOnclick(VARIANT* result) override;
    HRESULT OnGetOnmouseover(VARIANT* result) override;
    HRESULT OnGetStyle(IHTMLStyle** result) override;
    HRESULT OnGetDocument(IDispatch** result) override { return Give(HtmlDocumentOf(document_), result); }
    HRESULT OnGetParentElement(IHTMLElement** result) override;
    HRESULT OnGetParentTextEdit(IHTMLElement** result) override;
    HRESULT OnGetChildren(IDispatch** result) override;
    HRESULT OnGetAll(IDispatch** result) override;
    HRESULT OnContains(IHTMLElement* other, VARIANT_BOOL* result) override;
    HRESULT OnGetSourceIndex(LONG* result) override { return Answer(result, element_.SourceIndex()); }
    HRESULT OnGetInnerText(BSTR* result) override;
    HRESULT OnGetInnerHTML(BSTR* result) override;
    HRESULT OnGetOuterHTML(BSTR* result) override;
    // The width comes from the layout box, without the checks for detached or hidden elements that
    // OnGetBoundingClientRect makes.
    HRESULT OnGetOffsetWidth(LONG* result) override { return Answer(result, document_.view.BoxOf(element_).Width()); }
    HRESULT OnGetOffsetHeight(LONG* result) override { return Answer(result, document_.view.BoxOf(element_).Height()); }
    HRESULT OnScrollIntoView(VARIANT alignTop) override;
    HRESULT OnClick() override;

    // IHTMLElement2
    HRESULT OnGetScopeName(BSTR* result) override;
    HRESULT OnGetCurrentStyle(IHTMLCurrentStyle** result) override;
    HRESULT OnGetBoundingClientRect(IHTMLRect** result) override;
    /// The layout draws no borders.
    HRESULT OnGetClientLeft(LONG* result) override { return Answer(result, 0); }
    HRESULT OnGetClientTop(LONG* result) override { return Answer(result, 0); }
    // Not 0 only for the element that stands for the page, which Scroll chooses by document mode.
    HRESULT OnGetScrollLeft(LONG* result) override { return Answer(result, Scroll().x); }
    HRESULT OnGetScrollTop(LONG* result) override { return Answer(result, Scroll().y); }
    HRESULT OnGetAccessKey(BSTR* result) override { return GetWritten(L"accesskey", result); }
    HRESULT OnGetTabIndex(short* result) override;
    HRESULT OnPutTabIndex(short index) override;
    HRESULT OnFocus() override;
    HRESULT OnGetElementsByTagName(BSTR tag, IHTMLElementCollection** result) override;

    // IHTMLElement3, IHTMLElement5, IHTMLDOMNode
    using Stub<IHTMLElement5>::OnGetAttribute;
    using Stub<IHTMLElement5>::OnSetAttribute;
    HRESULT OnGetIsContentEditable(VARIANT_BOOL* result) override;
    // Two interfaces have a property of this name: IHTMLElement5 gives the typed collection and
    // IHTMLDOMNode an IDispatch. The type of the result alone tells the overloads apart, so both
    // must be declared.
    HRESULT OnGetAttributes(IHTMLAttributeCollection3** result) override;
    HRESULT OnGetAttributes(IDispatch** result) override;

    // IServiceProvider, IConnectionPointContainer
    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override;
    HRESULT OnFindConnectionPoint(REFIID events, IConnectionPoint** result) override;

protected:
    // Decides which interfaces a query may reach. An override for a particular tag should fall
    // back on this one, or IHTMLElement5 would no longer be hidden in legacy mode.
    IUnknown* Find(REFIID iid) override;
    // Reads the attribute as text from the model, without the conversion that PropertyOf makes for
    // OnGetAttribute.
    HRESULT GetWritten(std::wstring_view name, BSTR* result) const { return Give(element_.Get(name), result); }
    // The common way to write an attribute, used by OnSetAttribute and OnPutTabIndex. It goes
    // through the document's SetAttribute and not straight to the model.
    HRESULT PutWritten(std::wstring_view name, std::wstring_view value);

private:
    model::Point Scroll() const;
};

/// The element's one COM object; null for null.
ComPtr<IHTMLElement> HtmlElementOf(Document& document, model::Element* element);
/// Null unless the object is an element of that document.
model::Element* ModelOf(Document& document, IHTMLElement* element);

// The box is copied into the object, and its coordinates are given out unchanged, so the caller
// converts them beforehand.
ComPtr<IHTMLRect> MakeRect(Document& document, const model::Box& box);

}  // namespace qzdom::sim::com
