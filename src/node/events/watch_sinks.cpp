#include "node/events/watch_sinks.h"

#include <exdispid.h>
#include <mshtmdid.h>

#include "node/events/page_urls.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

// The WinEvent ids that stand for a whole document in OnDocumentLoaded.
constexpr int32_t kDocumentObjectId = -1;
constexpr int32_t kDocumentChildId = 0;

bool IsNotAboutPage(IWebBrowser2* browser) noexcept {
    Bstr url;
    return SUCCEEDED(browser->get_LocationURL(url.Put())) && url && !url.View().starts_with(L"about:");
}

ComPtr<IHTMLDocument2> HtmlDocumentOf(IWebBrowser2* browser) noexcept {
    return ReadObjectAs<IHTMLDocument2>(browser, &IWebBrowser2::get_Document);
}

std::wstring GetBrowserDocumentUrl(IWebBrowser2* browser) {
    return ReadString(HtmlDocumentOf(browser), &IHTMLDocument2::get_URL);
}

}  // namespace

HWND FrameWindowOf(IWebBrowser2* browser) noexcept {
    return reinterpret_cast<HWND>(ReadValue(browser, &IWebBrowser2::get_HWND).value_or(0));
}

HRESULT CQZBrowserEventSink::Advise(IUnknown* browser, REFIID events) {
    browser_ = QueryAs<IWebBrowser2>(browser);
    if (browser && !browser_) {
        return E_NOINTERFACE;
    }
    frameWindow_ = FrameWindowOf(browser_);
    const std::wstring state = ReadString(HtmlDocumentOf(browser_), &IHTMLDocument2::get_readyState);
    if (IsOneOfIgnoreCase(state, L"complete", L"loaded")) {
        lastUrl_ = GetBrowserDocumentUrl(browser_);
    }
    return Connect(browser, events);
}

void* CQZBrowserEventSink::FindEventInterface(REFIID iid) noexcept {
    return iid == __uuidof(DWebBrowserEvents2) ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT CQZBrowserEventSink::HandleEvent(DISPID event, const DISPPARAMS& arguments) {
    if (event == DISPID_ONQUIT) {
        OnQuit();
    } else if (event == DISPID_DOCUMENTCOMPLETE) {
        OnDocumentComplete(arguments);
    }
    return S_OK;
}

void CQZBrowserEventSink::OnQuit() {
    keeper_.StopWatching(*this);
    if (Listener() && frameWindow_) {
        Listener()->OnDocumentClosed(frameWindow_);
    }
}

void CQZBrowserEventSink::OnDocumentComplete(const DISPPARAMS& arguments) {
    // The arguments are the browser of the frame that completed, and its URL.
    if (!Listener() || arguments.cArgs < 2 || !IsSameObject(FirstObjectArgument(arguments), browser_) ||
        !IsNotAboutPage(browser_)) {
        return;
    }
    const auto document = ReadObject(browser_, &IWebBrowser2::get_Document);
    if (!document) {
        return;
    }
    const HWND window = GetOleWindowHandle(document);
    const Bstr url(GetBrowserDocumentUrl(browser_));
    const bool isNewDocument = !IsSameObject(document, lastDocument_);
    const bool isSamePage = !isNewDocument && IsSamePageUrl(url.View(), lastUrl_) && !HasPageFragment(url.View());

    // Stored before the host hears of them, since the next navigation may complete while it listens.
    lastUrl_ = url.View();
    lastDocument_ = document;

    if (isSamePage) {
        Listener()->OnSamePageNavigation(window);
        return;
    }
    if (isNewDocument) {
        Listener()->OnNewDocument(window);
    } else {
        Listener()->OnNewPage(window);
    }
    Listener()->OnDocumentLoaded(window, kDocumentObjectId, kDocumentChildId, url);
}

HRESULT CQZWindowEventSink::Advise(IUnknown* window, REFIID events) {
    window_ = QueryAs<IHTMLWindow2>(window);
    // Asked now, because a window that unloads may have lost its document.
    GetWindowHandle();
    return Connect(window, events);
}

void* CQZWindowEventSink::FindEventInterface(REFIID iid) noexcept {
    return iid == __uuidof(HTMLWindowEvents2) ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT CQZWindowEventSink::HandleEvent(DISPID event, const DISPPARAMS&) {
    if (!Listener()) {
        return S_OK;
    }
    if (event == DISPID_EVMETH_ONLOAD) {
        Listener()->OnDocumentLoaded(GetWindowHandle(), kDocumentObjectId, kDocumentChildId, nullptr);
    } else if (event == DISPID_EVMETH_ONUNLOAD) {
        keeper_.StopWatching(*this);
        Listener()->OnDocumentClosed(GetWindowHandle());
    }
    return S_OK;
}

HWND CQZWindowEventSink::GetWindowHandle() noexcept {
    if (!windowHandle_) {
        windowHandle_ = GetOleWindowHandle(ReadObject(window_, &IHTMLWindow2::get_document));
    }
    return windowHandle_;
}

}  // namespace qzdom
