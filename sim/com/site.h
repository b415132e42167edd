#pragma once

#include "sim/browser.h"
#include "sim/com/connections.h"

namespace qzdom::sim::com {

class HostWindow;

/// What the documents of one browser share.
struct Site : Owner {
    explicit Site(Options settings) : options(std::move(settings)) {}

    const Options options;
    int zoomPercent = 100;
    HWND frameWindow = nullptr;
    std::shared_ptr<HostWindow> window;
    /// Null once the browser is closed.
    std::shared_ptr<Document> document;

    SinkList browserSinks;
    std::unique_ptr<Object> webBrowser;
    std::unique_ptr<Object> frameBrowser;

    std::vector<std::wstring> actions;
    std::vector<NavigationRequest> navigationRequests;
    std::vector<MouseInput> mouseInputs;
    std::wstring clipboard;
};

ComPtr<IWebBrowser2> WebBrowserOf(Site& site);

/// The first argument is the site's browser, or another one that stands for an inner frame.
void FireDocumentComplete(Site& site, bool ofInnerFrame);

}  // namespace qzdom::sim::com
