#include "sim/com/document.h"
#include "sim/com/html_element.h"

namespace qzdom::sim::com {
namespace {

constexpr LONG kSystemDpi = 96;

ComPtr<IHTMLWindow2> ParentWindowOf(Document& document);

class Screen : public Implements<DocumentObject, IHTMLScreen, IHTMLScreen2, IHTMLScreen3> {
public:
    using Implements::Implements;

    HRESULT OnGetDeviceXDPI(LONG* result) override { return Answer(result, document_.view.ToDevicePixels(kSystemDpi)); }
    HRESULT OnGetDeviceYDPI(LONG* result) override { return OnGetDeviceXDPI(result); }
    HRESULT OnGetLogicalXDPI(LONG* result) override { return Answer(result, kSystemDpi); }
    HRESULT OnGetLogicalYDPI(LONG* result) override { return Answer(result, kSystemDpi); }
    HRESULT OnGetSystemXDPI(LONG* result) override { return Answer(result, kSystemDpi); }
    HRESULT OnGetSystemYDPI(LONG* result) override { return Answer(result, kSystemDpi); }
};

class HtmlWindow : public Implements<DocumentObject, IHTMLWindow2, IHTMLWindow3, IHTMLWindow4, IServiceProvider,
                                     IConnectionPointContainer> {
public:
    using Implements::Implements;

    HRESULT OnGetDocument(IHTMLDocument2** result) override { return Give(HtmlDocumentOf(document_), result); }
    HRESULT OnGetScreen(IHTMLScreen** result) override { return Give(MakeRef<Screen>(document_), result); }
    HRESULT OnGetParent(IHTMLWindow2** result) override { return Give(ParentWindowOf(document_), result); }
    /// The FRAME or IFRAME that shows the page; none for a page that no frame holds. A page of another domain than the
    /// one around it may not see it.
    HRESULT OnGetFrameElement(IHTMLFrameBase** result) override {
        const auto parent = document_.Parent();
        if (!parent || document_.HasOwnWindow()) {
            return S_OK;
        }
        if (document_.IsOfOtherDomain()) {
            return E_ACCESSDENIED;
        }
        return HtmlElementOf(*parent, document_.Host())->QueryInterface(result);
    }
    HRESULT OnGetScreenLeft(LONG* result) override { return Answer(result, view_.ToCssPixels(view_.ScreenOrigin().x)); }
    HRESULT OnGetScreenTop(LONG* result) override { return Answer(result, view_.ToCssPixels(view_.ScreenOrigin().y)); }

    HRESULT OnScrollTo(LONG x, LONG y) override {
        view_.ScrollTo(x, y);
        return S_OK;
    }

    HRESULT OnScrollBy(LONG x, LONG y) override {
        const model::Point scroll = view_.Scroll();
        view_.ScrollTo(int64_t{scroll.x} + x, int64_t{scroll.y} + y);
        return S_OK;
    }

    HRESULT OnOpen(BSTR url, BSTR name, BSTR, VARIANT_BOOL, IHTMLWindow2** result) override {
        document_.site->navigationRequests.push_back(
            {.url = std::wstring(ViewOf(url)), .target = std::wstring(ViewOf(name))});
        return Give(MakeRef<OpenedWindow>(document_), result);
    }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        return GiveDocumentService(document_, service, iid, result);
    }

    HRESULT OnFindConnectionPoint(REFIID events, IConnectionPoint** result) override {
        return events == __uuidof(HTMLWindowEvents2)
                   ? GiveConnectionPoint(document_, document_.windowSinks, events, result)
                   : CONNECT_E_NOCONNECTION;
    }

private:
    /// Shows nothing; it is there to be released.
    class OpenedWindow : public Implements<DocumentObject, IHTMLWindow2> {
    public:
        using Implements::Implements;
    };

    View& view_ = document_.view;
};

/// A frame's window as a page of another domain sees it. Only its service provider leads to the real one.
class ForeignWindow : public Implements<DocumentObject, IHTMLWindow2, IServiceProvider> {
public:
    using Implements::Implements;

    HRESULT OnGetDocument(IHTMLDocument2**) override { return E_ACCESSDENIED; }

    HRESULT OnQueryService(REFGUID service, REFIID iid, void** result) override {
        return GiveDocumentService(document_, service, iid, result);
    }
};

/// The window of the page that holds the frame, as the frame's page may see it; a page that no frame holds is its own
/// parent.
ComPtr<IHTMLWindow2> ParentWindowOf(Document& document) {
    const auto parent = document.Parent();
    if (!parent) {
        return HtmlWindowOf(document);
    }
    return document.IsOfOtherDomain() ? Object::In<ForeignWindow>(parent->foreignWindow, *parent)
                                      : HtmlWindowOf(*parent);
}

}  // namespace

ComPtr<IHTMLWindow2> HtmlWindowOf(Document& document) {
    return Object::In<HtmlWindow>(document.htmlWindow, document);
}

ComPtr<IHTMLWindow2> ContentWindowOf(Document& document) {
    if (document.IsOfOtherDomain()) {
        return Object::In<ForeignWindow>(document.foreignWindow, document);
    }
    return HtmlWindowOf(document);
}

}  // namespace qzdom::sim::com
