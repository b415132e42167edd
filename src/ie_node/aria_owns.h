#pragma once

#include <span>

#include "ie_node/ie_node.h"

namespace qzdom {

/// Moves the nodes that each owner names in "aria-owns" to the end of its children. A node that several owners claim
/// goes to the last. A claim is ignored when it would make a cycle, or the tree deeper than kMaxTreeDepth. The owners
/// were found by a walk of the given node.
void ApplyAriaOwns(std::span<const ComPtr<CQZDomNodeIE>> owners, IQZDomNode& walked);

}  // namespace qzdom
