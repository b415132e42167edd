#pragma once

#include <string_view>

#include "qzdom/dom_node.h"

namespace qzdom {

/// The node to build anew after a change at a node, or of one of its attributes. Where nodes are numbered or arranged
/// together, as in a table or a tree, that is the whole they belong to.
IQZDomNode& GetRefreshTargetNode(IQZDomNode& node, std::wstring_view attribute = {}) noexcept;

inline void RequestRefresh(IQZDomNode& node) noexcept {
    node.SetRefreshRequest(1);
}

}  // namespace qzdom
