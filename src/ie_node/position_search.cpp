#include "ie_node/position_search.h"

#include <cstdlib>

#include "dom/markup.h"
#include "platform/numbers.h"

namespace qzdom {

LocatedPosition LocateMarkupPosition(IQZDomNode* node, int32_t position) noexcept {
    if (!node || !node->HasMarkupPositions()) {
        return {};
    }
    const int32_t start = node->CharOffsetToMarkupPosition(0);
    const int32_t end = node->CharOffsetToMarkupPosition(-1);
    if (start == kNoMarkupPosition || end == kNoMarkupPosition) {
        return {};
    }
    const auto distance = ClampTo<int32_t>(std::abs(int64_t{position} - start));
    if (position < start) {
        return {distance == 1 ? PositionRelation::JustBefore : PositionRelation::Before, distance};
    }
    if (position < end) {
        return {PositionRelation::Inside, distance};
    }
    return {position == end ? PositionRelation::AtEnd : PositionRelation::After, distance};
}

NodeAtPosition FindNodeAtMarkupPosition(std::span<IQZDomNode* const> nodes, int32_t position) noexcept {
    const auto nodeAt = [&](ptrdiff_t index) {
        return index >= 0 && index < std::ssize(nodes) ? nodes[index] : nullptr;
    };
    IQZDomNode* nearest = nullptr;
    int32_t nearestDistance = INT32_MAX;
    for (ptrdiff_t low = 0, high = std::ssize(nodes) - 1; low <= high;) {
        const ptrdiff_t middle = low + (high - low) / 2;
        const auto [relation, distance] = LocateMarkupPosition(nodes[middle], position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = nodes[middle];
        }
        switch (relation) {
            case PositionRelation::Inside:
                return {nodes[middle], nearest};
            case PositionRelation::AtEnd:
                return {nodeAt(middle + 1), nearest};
            case PositionRelation::JustBefore:
                return {nodeAt(middle - 1), nearest};
            case PositionRelation::After:
                low = middle + 1;
                break;
            case PositionRelation::Before:
                high = middle - 1;
                break;
            case PositionRelation::Unknown:
                return {nullptr, nearest};
        }
    }
    return {nullptr, nearest};
}

}  // namespace qzdom
