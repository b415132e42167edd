#pragma once

// Which kind of click a node needs, and the click with the mouse.

#include "ie_node/ie_node.h"

namespace qzdom {

/// A menu button that is a link with somewhere to go.
bool IsMenuButtonLink(IQZDomNode& node) noexcept;

/// A link that goes nowhere, and so must be waiting for some event of the mouse.
bool IsScriptVoidLink(IQZDomNode& node) noexcept;

/// Whether the node lies in an ARIA widget of the web-mail service. Such a widget needs the mouse unless it, or
/// something around it, has a click handler. An empty host name matches nothing.
bool IsWebMailClickable(IQZDomNode& node, std::wstring_view webMailHost, bool& useMouse) noexcept;

/// Scrolls the node into view and clicks it. E_FAIL rather than a click outside its window.
HRESULT ClickNodeByMouse(CQZDomNodeIE& node) noexcept;

}  // namespace qzdom
