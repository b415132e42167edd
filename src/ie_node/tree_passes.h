#pragma once

#include "ie_node/walk_findings.h"

namespace qzdom {

/// Resolves what points forward or across the tree, and so has to wait until the walk is over: radio groups, active
/// descendants, ownership, ARIA trees and labels, in this order.
void RunTreePasses(const WalkFindings& findings);

}  // namespace qzdom
