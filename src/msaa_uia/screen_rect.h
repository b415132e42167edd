#pragma once

// The geometry of the screen model. Coordinates come from providers and may be any 32-bit numbers, so every
// difference is computed wide.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace qzdom {

/// The bounds of a screen model that the host has not restricted.
inline constexpr RECT kUnboundedRect = {INT_MIN, INT_MIN, 0x0FFFFFFF, 0x0FFFFFFF};

constexpr int64_t Width(const RECT& rect) noexcept {
    return int64_t{rect.right} - rect.left;
}

constexpr int64_t Height(const RECT& rect) noexcept {
    return int64_t{rect.bottom} - rect.top;
}

/// A rectangle needs a width, but may have no height.
constexpr bool IsValidRect(const RECT& rect) noexcept {
    return rect.right > rect.left && rect.bottom >= rect.top;
}

constexpr uint64_t Area(const RECT& rect) noexcept {
    return IsValidRect(rect) ? static_cast<uint64_t>(Width(rect)) * static_cast<uint64_t>(Height(rect)) : 0;
}

constexpr LONG CentreX(const RECT& rect) noexcept {
    return static_cast<LONG>(rect.left + Width(rect) / 2);
}

constexpr LONG CentreY(const RECT& rect) noexcept {
    return static_cast<LONG>(rect.top + Height(rect) / 2);
}

/// Spans that start together overlap even when they are empty; spans that only touch do not.
constexpr bool SpansOverlap(LONG startA, LONG endA, LONG startB, LONG endB) noexcept {
    return startA == startB || (startA < startB ? startB < endA : startA < endB);
}

constexpr bool Overlap(const RECT& a, const RECT& b) noexcept {
    return IsValidRect(a) && IsValidRect(b) && SpansOverlap(a.left, a.right, b.left, b.right) &&
           SpansOverlap(a.top, a.bottom, b.top, b.bottom);
}

/// All zero when the two do not overlap.
constexpr RECT Intersection(const RECT& a, const RECT& b) noexcept {
    if (!Overlap(a, b)) {
        return {};
    }
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

/// Whether at least half of a rectangle lies in the area, as it must for a reader to see it there.
constexpr bool ShowsMostOf(const RECT& area, const RECT& rect) noexcept {
    const RECT shown = Intersection(rect, area);
    return IsValidRect(shown) && Area(shown) >= Area(rect) / 2;
}

/// Whether a point lies in a part of the rectangle where an item was placed: the parts that newer items leave of it
/// never share a point. An item without height has only a horizontal place.
constexpr bool HoldsPoint(const RECT& placed, const RECT& part, POINT point) noexcept {
    return part.left <= point.x && point.x < part.right &&
           (Height(placed) == 0 || (part.top <= point.y && point.y < part.bottom));
}

/// Unlike UnionRect, this counts rectangles without height.
constexpr RECT Union(const RECT& a, const RECT& b) noexcept {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace qzdom
