#include "factory/watch_map.h"

#include <algorithm>
#include <tuple>

#include "dom/elements.h"

namespace qzdom {

WatchMap::~WatchMap() {
    for (auto& [window, entry] : entries_) {
        std::ignore = entry.sink.Detach();
    }
}

template <typename Sink>
bool WatchMap::Watch(HWND key, IUnknown* source, REFIID events, IQZDomEventListener* listener) {
    const void* const identity = IdentityOf(source);
    if (!identity || IsWatched(identity)) {
        return false;
    }
    const auto sink = MakeRef<Sink>(static_cast<WatchKeeper&>(*this));
    sink->SetListener(listener);

    // The entry is allocated before the sink connects, so that a connected sink is sure of its place.
    Entries pending{{key, {sink, identity}}};
    if (FAILED(sink->Advise(source, events))) {
        return false;
    }
    entries_.merge(pending);
    return true;
}

bool WatchMap::WatchBrowser(IWebBrowser2* browser, IQZDomEventListener* listener) {
    return Watch<CQZBrowserEventSink>(FrameWindowOf(browser), browser, __uuidof(DWebBrowserEvents2), listener);
}

bool WatchMap::WatchHtmlWindow(IHTMLDocument2* document, IQZDomEventListener* listener) {
    const auto window = WindowOf(document);
    return Watch<CQZWindowEventSink>(GetOleWindowHandle(document), window, __uuidof(HTMLWindowEvents2), listener);
}

bool WatchMap::IsWatched(const void* source) const noexcept {
    return std::ranges::any_of(entries_, [&](const auto& entry) { return entry.second.source == source; });
}

void WatchMap::StopWatching(CQZEventSink& sink) noexcept {
    const auto found = std::ranges::find_if(entries_, [&](const auto& entry) { return entry.second.sink == &sink; });
    if (found != entries_.end()) {
        End(found);
    }
}

void WatchMap::StopWatchingWindow(HWND window) noexcept {
    while (HasWatchEntry(window)) {
        End(entries_.find(window));
    }
}

void WatchMap::StopWatchingAll() noexcept {
    while (!entries_.empty()) {
        End(entries_.begin());
    }
}

void WatchMap::End(Entries::const_iterator entry) noexcept {
    // Out of the map first: disconnecting calls the browser and releases the listener, and either may call back.
    entries_.extract(entry).mapped().sink->Unadvise();
}

}  // namespace qzdom
