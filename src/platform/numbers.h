#pragma once

// Arithmetic for numbers that come from a page or another process: compute wide, then clamp.

#include <windows.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace qzdom {

/// The nearest value of the target type.
template <std::integral Target, std::integral Source>
constexpr Target ClampTo(Source value) noexcept {
    using Limits = std::numeric_limits<Target>;
    if (std::cmp_less(value, Limits::min())) {
        return Limits::min();
    }
    return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<Target>(value);
}

/// The nearest value of the target type, truncated toward zero. Not-a-number gives 0.
template <std::integral Target>
constexpr Target ClampTo(double value) noexcept {
    using Limits = std::numeric_limits<Target>;
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    if (value > static_cast<double>(Limits::min())) {
        return static_cast<Target>(value);
    }
    return value < 0 ? Limits::min() : 0;
}

/// The sum or difference of two 32-bit numbers, held to the signed 32-bit range.
constexpr int32_t ClampedAdd(int64_t a, int64_t b) noexcept {
    return ClampTo<int32_t>(a + b);
}
constexpr int32_t ClampedSubtract(int64_t a, int64_t b) noexcept {
    return ClampTo<int32_t>(a - b);
}

/// The rectangle of a location given as Active Accessibility gives it.
constexpr RECT RectFromLocation(LONG left, LONG top, LONG width, LONG height) noexcept {
    return {left, top, ClampedAdd(left, width), ClampedAdd(top, height)};
}

}  // namespace qzdom
