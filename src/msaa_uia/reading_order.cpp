#include "msaa_uia/reading_order.h"

#include <algorithm>
#include <span>

#include "msaa_uia/screen_rect.h"

namespace qzdom {
namespace {

bool IsReadEarlier(const PlacedObject& a, const PlacedObject& b) noexcept {
    return std::pair(CentreY(a.rect), a.rect.left) < std::pair(CentreY(b.rect), b.rect.left);
}

bool AreVerticallyRelated(const RECT& a, const RECT& b) noexcept {
    return a.bottom == b.bottom || SpansOverlap(a.top, a.bottom, b.top, b.bottom);
}

/// The middle one of three goes with the neighbour whose centre is nearer.
void ReorderThree(std::span<PlacedObject, 3> three) {
    std::stable_sort(three.begin(), three.end(), IsReadEarlier);
    const int64_t middle = CentreY(three[1].rect);
    const size_t pair = middle - CentreY(three[0].rect) < CentreY(three[2].rect) - middle ? 0 : 1;
    if (ComesAfter(three[pair].rect, three[pair + 1].rect)) {
        std::swap(three[pair], three[pair + 1]);
    }
}

/// One step of the repair, at the first of the given objects. True when that place is settled; false when another
/// object was moved there, which has to be examined in its turn.
bool RepairFront(std::span<PlacedObject> rest) {
    const RECT front = rest[0].rect;
    for (size_t i = 1; i < rest.size() && AreVerticallyRelated(front, rest[i].rect); ++i) {
        if (!ComesAfter(front, rest[i].rect)) {
            continue;
        }
        if (i == 2 && ComesAfter(rest[2].rect, rest[1].rect)) {
            ReorderThree(rest.first<3>());
            return true;
        }
        const auto moved = rest.first(i + 1);
        std::rotate(moved.begin(), moved.end() - 1, moved.end());
        return false;
    }
    return true;
}

}  // namespace

bool IsOnSameLine(const RECT& a, const RECT& b) noexcept {
    if (CentreY(a) == CentreY(b)) {
        return true;
    }
    const bool aIsShorter = Height(a) <= Height(b);
    const LONG centre = CentreY(aIsShorter ? a : b);
    const RECT& taller = aIsShorter ? b : a;
    return taller.top < centre && centre < taller.bottom;
}

bool ComesAfter(const RECT& a, const RECT& b) noexcept {
    if (!AreVerticallyRelated(a, b)) {
        return false;
    }
    return IsOnSameLine(a, b) ? a.left > b.left : CentreY(a) >= b.bottom || a.top >= CentreY(b);
}

bool SortIntoReadingOrder(std::vector<PlacedObject>& objects) {
    std::ranges::stable_sort(objects, IsReadEarlier);

    const auto count = static_cast<float>(objects.size());
    const auto stepLimit = static_cast<uint64_t>(count * (count + 1) / 2);
    std::span rest(objects);
    for (uint64_t steps = 0; !rest.empty() && steps < stepLimit; ++steps) {
        if (RepairFront(rest)) {
            rest = rest.subspan(1);
        }
    }
    return rest.empty();
}

}  // namespace qzdom
