#pragma once

#include <string_view>

#include "platform/com.h"
#include "qzdom/dom_node.h"

#include <mshtml.h>

namespace qzdom {

/// The node to build anew after a change at a node, or of one of its attributes. Where nodes are numbered or arranged
/// together, as in a table or a tree, that is the whole they belong to.
IQZDomNode& GetRefreshTargetNode(IQZDomNode& node, std::wstring_view attribute = {}) noexcept;

/// The element key of the nodes over the element: the low half of its identity.
uint32_t ElementKeyOf(IUnknown* element) noexcept;

/// Where tags are nested wrongly, an element may hold content that the tree puts outside the element's node, and what
/// that node shows may depend on all that its element holds, as a combo box's role does on an edit field inside. Marks
/// the nodes of the element and of its ancestors that are not above the changed node in the tree, which is the node
/// that a change inside the element was found at.
void RequestRefreshOfNodesElsewhere(IQZDomNode& changed, IHTMLElement* element) noexcept;

inline void RequestRefresh(IQZDomNode& node) noexcept {
    node.SetRefreshRequest(1);
}

}  // namespace qzdom
