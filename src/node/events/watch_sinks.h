#pragma once

// The sinks with which the factory watches a browser, or the window object of a document that has no browser.

#include <string>

#include "node/events/event_sink.h"

#include <exdisp.h>
#include <mshtml.h>

namespace qzdom {

/// Holds watch sinks. A sink names itself when its source closes, because its window handle would not do: the tabs of
/// a browser share one frame window, and the others must stay watched.
class WatchKeeper {
public:
    /// Disconnects the sink and releases it.
    virtual void StopWatching(CQZEventSink& sink) noexcept = 0;

protected:
    ~WatchKeeper() = default;
};

/// Reports finished navigations of the top-level page, and the browser's quit.
class CQZBrowserEventSink final : public CQZEventSink {
public:
    explicit CQZBrowserEventSink(WatchKeeper& keeper) noexcept : keeper_(keeper) {}

    HRESULT Advise(IUnknown* browser, REFIID events) override;

private:
    void* FindEventInterface(REFIID iid) noexcept override;
    HRESULT HandleEvent(DISPID event, const DISPPARAMS& arguments) override;

    void OnQuit();
    void OnDocumentComplete(const DISPPARAMS& arguments);

    WatchKeeper& keeper_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<IDispatch> lastDocument_;  ///< Null until the first document completes.
    HWND frameWindow_ = nullptr;
    std::wstring lastUrl_;
};

/// Reports the load and the unload of a window object.
class CQZWindowEventSink final : public CQZEventSink {
public:
    explicit CQZWindowEventSink(WatchKeeper& keeper) noexcept : keeper_(keeper) {}

    HRESULT Advise(IUnknown* window, REFIID events) override;

private:
    void* FindEventInterface(REFIID iid) noexcept override;
    HRESULT HandleEvent(DISPID event, const DISPPARAMS& arguments) override;

    HWND GetWindowHandle() noexcept;

    WatchKeeper& keeper_;
    ComPtr<IHTMLWindow2> window_;
    HWND windowHandle_ = nullptr;  ///< Null until first found.
};

/// The browser's frame window, or null.
HWND FrameWindowOf(IWebBrowser2* browser) noexcept;

}  // namespace qzdom
