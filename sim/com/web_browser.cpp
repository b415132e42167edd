#include <exdispid.h>

#include "sim/com/document.h"

namespace qzdom::sim::com {
namespace {

class WebBrowser : public Implements<Object, IWebBrowser2, IConnectionPointContainer> {
public:
    explicit WebBrowser(Site& site) : Implements(site), site_(site) {}

    HRESULT OnGetHWND(SHANDLE_PTR* result) override {
        return Answer(result, reinterpret_cast<SHANDLE_PTR>(site_.frameWindow));
    }

    HRESULT OnGetDocument(IDispatch** result) override {
        return site_.document ? Give(HtmlDocumentOf(*site_.document), result) : E_FAIL;
    }

    HRESULT OnGetLocationURL(BSTR* result) override {
        return site_.document ? Give(site_.document->url, result) : E_FAIL;
    }

    HRESULT OnNavigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT*, VARIANT*) override {
        site_.navigationRequests.push_back({
            .throughBrowser = true,
            .url = std::wstring(ViewOf(url)),
            .target = std::wstring(ViewOf(target && target->vt == VT_BSTR ? target->bstrVal : nullptr)),
            .flags = flags ? IntegerOf(*flags).value_or(0) : 0,
        });
        return S_OK;
    }

    HRESULT OnFindConnectionPoint(REFIID events, IConnectionPoint** result) override {
        return events == __uuidof(DWebBrowserEvents2) ? GiveConnectionPoint(site_, site_.browserSinks, events, result)
                                                      : CONNECT_E_NOCONNECTION;
    }

private:
    Site& site_;
};

}  // namespace

ComPtr<IWebBrowser2> WebBrowserOf(Site& site) {
    return Object::In<WebBrowser>(site.webBrowser, site);
}

void FireDocumentComplete(Site& site, bool ofInnerFrame) {
    const ComPtr<IWebBrowser2> source =
        Object::In<WebBrowser>(ofInnerFrame ? site.frameBrowser : site.webBrowser, site);
    Variant url = Variant::FromString(site.document->url);
    // DISPPARAMS list the arguments from the last to the first.
    Variant arguments[] = {{}, Variant::FromDispatch(source)};
    arguments[0].vt = VT_BYREF | VT_VARIANT;
    arguments[0].pvarVal = &url;
    DISPPARAMS parameters = {arguments, nullptr, std::size(arguments), 0};
    site.browserSinks.Invoke(DISPID_DOCUMENTCOMPLETE, &parameters);
}

}  // namespace qzdom::sim::com
