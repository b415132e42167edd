#include "sim/browser.h"

#include <exdispid.h>
#include <mshtmdid.h>

#include <stdexcept>

#include "sim/com/events.h"

namespace qzdom::sim {
namespace {

/// The frame window reaches this far above the document, so that mistaking one window for the other shows.
constexpr LONG kToolbarHeight = 40;

}  // namespace

Browser::Browser(const Source& source, Options options) : site_(std::make_shared<com::Site>(std::move(options))) {
    const Options& settings = site_->options;
    RECT frame = settings.windowRect;
    frame.top -= kToolbarHeight;
    site_->frameWindow =
        settings.frameWindow ? settings.frameWindow : com::CreateFrameWindow(settings.frameClass, frame);
    site_->window = std::make_shared<com::HostWindow>(settings.windowClass, site_->frameWindow);
    site_->window->MoveTo(settings.windowRect);
    site_->document = com::Document::Open(site_, source, settings.url);
}

Browser::~Browser() {
    site_->window->Destroy();
    if (!site_->options.frameWindow) {
        DestroyWindow(site_->frameWindow);
    }
    site_->document.reset();
}

HWND Browser::Window() const {
    return site_->window->Handle();
}

HWND Browser::FrameWindow() const {
    return site_->frameWindow;
}

ComPtr<IWebBrowser2> Browser::Com() const {
    return com::WebBrowserOf(*site_);
}

Page Browser::TopPage() const {
    return Page(site_->document);
}

void Browser::Navigate(std::wstring_view url, const Source& source) {
    com::FireWindowEvent(*site_->document, DISPID_HTMLWINDOWEVENTS2_ONUNLOAD);
    site_->document = com::Document::Open(site_, source, std::wstring(url));
    FireDocumentComplete();
}

void Browser::NavigateInPlace(std::wstring_view url) {
    site_->document->url = url;
    FireDocumentComplete();
}

void Browser::FireDocumentComplete() {
    com::FireDocumentComplete(*site_, false);
}

void Browser::FireFrameComplete() {
    com::FireDocumentComplete(*site_, true);
}

void Browser::Quit() {
    DISPPARAMS none = {};
    FireRaw(DISPID_ONQUIT, &none);
}

void Browser::FireRaw(DISPID event, DISPPARAMS* arguments) {
    const auto keepAlive = site_;
    keepAlive->browserSinks.Invoke(event, arguments);
}

void Browser::SetZoom(int percent) {
    if (percent <= 0) {
        throw std::invalid_argument("the zoom must be positive");
    }
    site_->zoomPercent = percent;
}

void Browser::Show() {
    SetWindowPos(site_->frameWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    PumpMessages();
}

const std::vector<std::wstring>& Browser::Actions() const {
    return site_->actions;
}

const std::vector<NavigationRequest>& Browser::NavigationRequests() const {
    return site_->navigationRequests;
}

const std::vector<MouseInput>& Browser::MouseInputs() const {
    PumpMessages();
    return site_->mouseInputs;
}

const std::wstring& Browser::Clipboard() const {
    return site_->clipboard;
}

void PumpMessages() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        DispatchMessageW(&message);
    }
}

}  // namespace qzdom::sim
