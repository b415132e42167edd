#pragma once

#include <string>
#include <vector>

#include "platform/com.h"
#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"

#include <mshtml.h>

namespace qzdom {

struct LiveRegionContext {
    ComPtr<IQZNodeFactory> factory;
    ComPtr<IQZDomEventListener> listener;
    HWND window = nullptr;
};

/// The elements that one change touched, so that each live region among them is announced once. The nearest
/// "aria-live" decides, so a region can switch a part of itself off.
class LiveRegionChanges {
public:
    void Add(IHTMLElement* changed);
    /// Each region in the order in which it was first met: an atomic one whole, another by the smallest element that
    /// holds all of its changes. Nothing is announced that the page does not show.
    void Announce(const LiveRegionContext& context);

private:
    struct Region {
        ComPtr<IHTMLElement> element;
        std::wstring politeness;
        ComPtr<IHTMLElement> changed;
    };

    std::vector<Region> regions_;
};

/// Announces a changed element that lies in a live region.
void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed);

}  // namespace qzdom
