#pragma once

#include <map>

#include "node/events/watch_sinks.h"

namespace qzdom {

/// The browsers and window objects that the factory watches, each with one sink.
class WatchMap final : private WatchKeeper {
public:
    WatchMap() noexcept = default;
    WatchMap(const WatchMap&) = delete;
    WatchMap& operator=(const WatchMap&) = delete;
    /// Abandons the sinks that are left. This runs under the loader lock, where no browser may be called.
    ~WatchMap();

    // Both answer whether a watch began: not for what is watched already or refuses the sink.

    bool WatchBrowser(IWebBrowser2* browser, IQZDomEventListener* listener);
    /// Watches the window object of a document that has no browser.
    bool WatchHtmlWindow(IHTMLDocument2* document, IQZDomEventListener* listener);

    bool HasWatchEntry(HWND window) const noexcept { return entries_.contains(window); }

    /// Ends every watch that is kept under the handle.
    void StopWatchingWindow(HWND window) noexcept;
    void StopWatchingAll() noexcept;

private:
    struct WatchEntry {
        ComPtr<CQZEventSink> sink;
        /// The identity of the watched object, which the sink keeps alive.
        const void* source;
    };
    /// By the browser's frame window, which its tabs share, or by the document's window. Either may be null.
    using Entries = std::multimap<HWND, WatchEntry>;

    template <typename Sink>
    bool Watch(HWND key, IUnknown* source, REFIID events, IQZDomEventListener* listener);
    bool IsWatched(const void* source) const noexcept;
    void StopWatching(CQZEventSink& sink) noexcept override;
    void End(Entries::const_iterator entry) noexcept;

    Entries entries_;
};

}  // namespace qzdom
