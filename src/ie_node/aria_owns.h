#pragma once

#include <span>

#include "ie_node/ie_node.h"

namespace qzdom {

/// Moves the nodes that each owner names in "aria-owns" to the end of its children. A node that several owners claim
/// goes to the last. A claim is ignored when it would make a cycle, or the tree deeper than kMaxTreeDepth. The owners
/// were found by a walk of the given node.
/// Puts a node that the owner claims among its children, before the one at the index, with what the owner passes on to
/// all it holds. Throws std::bad_alloc.
void GiveToOwner(CQZDomNodeIE& owner, ComPtr<IQZDomNode> owned, size_t index);

void ApplyAriaOwns(std::span<const ComPtr<CQZDomNodeIE>> owners, IQZDomNode& walked);

}  // namespace qzdom
