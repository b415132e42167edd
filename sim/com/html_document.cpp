/*
 * Offers a document to COM callers as a single object that has the document, markup, display and
 * connection interfaces together. Most methods read the state of document_ or make a helper object
 * for it, and pass the outcome to Give or Answer. Change sinks are kept by document_.changes and
 * property sinks by document_.propertySinks, so they belong to the document and not to this
 * object. Service queries end in GiveDocumentService, which elements use too.
 */
#include "sim/com/collections.h"
#include "sim/com/display.h"
#include "sim/com/html_element.h"
#include "sim/com/markup_pointer.h"
#include "sim/com/text_range.h"

namespace qzdom::sim::com {
namespace {

class HtmlDocument
    : public Implements<DisplayServices, IHTMLDocument2, IHTMLDocument3, IHTMLDocument4, IMarkupServices2,
                        IMarkupContainer2, IOleWindow, IServiceProvider, IConnectionPointContainer> {
public:
    using Implements::Implements;

    HRESULT OnGetURL(BSTR* result) override { return Give(document_.url, result); }
    HRESULT OnGetTitle(BSTR* result) override { return Give(TitleOf(document_), result); }
    HRESULT OnGetReadyState(BSTR* result) override { return Give(document_.readyState, result); }
    // The answer is either On or Inherit; Off is not given.
    HRESULT OnGetDesignMode(BSTR* result) override { return Give(document_.designMode ? L"On" : L"Inherit", result); }
    HRESULT OnGetParentWindow(IHTMLWindow2** result) override { return Give(HtmlWindowOf(document_), result); }
    HRESULT OnGetSelection(IHTMLSelectionObject** result) override {
        return Give(MakeSelectionObject(document_), result);
    }

    HRESULT OnGetBody(IHTMLElement** result) override { return GiveElement(document_.tree.Body(), result); }
    HRESULT OnGetDocumentElement(IHTMLElement** result) override { return GiveElement(document_.tree.Root(), result); }
    HRESULT OnGetActiveElement(IHTMLElement** result) override {
        return GiveElement(document_.ActiveElement(), result);
    }

    HRESULT OnGetElementById(BSTR id, IHTMLElement** result) override {
        return GiveElement(document_.tree.ById(ViewOf(id)), result);
    }

    HRESULT OnElementFromPoint(LONG x, LONG y, IHTMLElement** result) override {
        return GiveElement(document_.view.ElementAt({x, y}), result);
    }

    // Null in place of an element stands for the whole document, where HtmlElement passes itself
    // to search only its own descendants. The tag * matches every element.
    HRESULT OnGetAll(IHTMLElementCollection** result) override {
        return Give(MakeDescendants(document_, nullptr, L"*"), result);
    }

    HRESULT OnGetElementsByTagName(BSTR tag, IHTMLElementCollection** result) override {
        return Give(MakeDescendants(document_, nullptr, ViewOf(tag)), result);
    }

    HRESULT OnCreateRenderStyle(BSTR, IHTMLRenderStyle** result) override {
        return Give(MakeRenderStyle(document_), result);
    }
    HRESULT OnCreateMarkupPointer(IMarkupPointer** result) override {
        return Give(MakeMarkupPointer(document_), result);
    }

    HRESULT OnMovePointersToRange(IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* end) override {
        // The qualifier is needed: without it the name would be found in IMarkupServices2 first,
        // whose method takes no document. The same holds for MoveRangeToPointers below.
        return com::MovePointersToRange(document_, range, start, end);
    }

    HRESULT OnMoveRangeToPointers(IMarkupPointer* start, IMarkupPointer* end, IHTMLTxtRange* range) override {
        return com::MoveRangeToPointers(document_, start, end, range);
    }

    HRESULT OnCreateChangeLog(IHTMLChangeSink* sink, IHTMLChangeLog** result, BOOL, BOOL) override {
        // Both pointers are checked first, so that no log is created that could not be handed
        // over.
        return sink && result ? Give(document_.changes.CreateLog(sink), result) : E_POINTER;
    }

    HRESULT OnRegisterForDirtyRange(IHTMLChangeSink* sink, DWORD* cookie) override {
        return sink ? Answer(cookie, document_.changes.Sinks().Add(sink)) : E_POINTER;
    }

    HRESULT OnUnRegisterForDirtyRange(DWORD cookie) override {
        // Letting go of a sink can run the caller's code, which may release the document. The
        // share keeps document_ valid until the method returns.
        const auto keepAlive = document_.Share();
        return document_.changes.Sinks().Remove(cookie) ? S_OK : E_INVALIDARG;
    }

    HRESULT OnGetWindow(HWND* result) override { return Answer(result, document_.Window().Handle()); }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        return GiveDocumentService(document_, service, iid, result);
    }

    // A document offers property notifications alone. Event interfaces are refused here and are
    // found on the elements.
    HRESULT OnFindConnectionPoint(REFIID events, IConnectionPoint** result) override {
        return events == __uuidof(IPropertyNotifySink)
                   ? GiveConnectionPoint(document_, document_.propertySinks, events, result)
                   : CONNECT_E_NOCONNECTION;
    }

private:
    HRESULT GiveElement(model::Element* element, IHTMLElement** result) {
        return Give(HtmlElementOf(document_, element), result);
    }
};

}  // namespace

// HtmlDocument is local to its source file, so other code gets the object here. It goes by the
// slot document.htmlDocument.
ComPtr<IHTMLDocument2> HtmlDocumentOf(Document& document) {
    return Object::In<HtmlDocument>(document.htmlDocument, document);
}

// The service chooses the object and iid the interface wanted from it. IHTMLWindow2 leads to the
// document's window, and IWebBrowserApp to the browser if the site has one. With hasBrowser false,
// IWebBrowserApp is treated like an unknown service: GiveService gets null and settles the result.
HRESULT GiveDocumentService(Document& document, REFGUID service, REFIID iid, void** result) {
    if (service == __uuidof(IHTMLWindow2)) {
        return GiveService(HtmlWindowOf(document), iid, result);
    }
    const bool wantsBrowser = service == __uuidof(IWebBrowserApp) && document.site->options.hasBrowser;
    return GiveService(wantsBrowser ? WebBrowserOf(*document.site) : nullptr, iid, result);
}

}  // namespace qzdom::sim::com
