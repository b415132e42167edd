#pragma once

#include <vector>

#include "ie_node/ie_node.h"

namespace qzdom {

/// What a walk collects for the passes that follow it, each node once and in document order. It holds references,
/// because a node can leave the tree before the passes run.
struct WalkFindings {
    using Nodes = std::vector<ComPtr<CQZDomNodeIE>>;

    Nodes radioButtons;
    Nodes activeDescendantOwners;
    Nodes ariaOwners;
    Nodes ariaTrees;
    Nodes labels;
};

}  // namespace qzdom
