#pragma once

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

/// Announces a changed element that lies in a live region. The nearest "aria-live" decides, so a region can switch a
/// part of itself off.
void OnLiveRegionChange(const LiveRegionContext& context, IHTMLElement* changed);

}  // namespace qzdom
