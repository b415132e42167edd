#pragma once

#include <cstdint>
#include <span>

#include "qzdom/dom_node.h"

namespace qzdom {

/// Where a markup position lies against the markup of a node.
enum class PositionRelation : uint32_t {
    Inside = 0,
    AtEnd = 1,
    JustBefore = 2,
    After = 3,
    Before = 4,
    Unknown = 5,  ///< The node has no markup positions.
};

struct LocatedPosition {
    PositionRelation relation = PositionRelation::Unknown;
    int32_t distance = INT32_MAX;  ///< From the node's start.
};

LocatedPosition LocateMarkupPosition(IQZDomNode* node, int32_t position) noexcept;

/// Both are lent, and may be null.
struct NodeAtPosition {
    IQZDomNode* found = nullptr;
    IQZDomNode* nearest = nullptr;  ///< Of the nodes that were examined, the one that starts closest.
};

/// A binary search of nodes that are in document order. The end of a node belongs to the next one, and the position
/// just before it to the previous one.
NodeAtPosition FindNodeAtMarkupPosition(std::span<IQZDomNode* const> nodes, int32_t position) noexcept;

}  // namespace qzdom
