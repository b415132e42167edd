#pragma once

#include <cstdint>

#include "platform/variant.h"

namespace qzdom {

/// From the engine's 0x00BBGGRR to the host's 0x00RRGGBB.
constexpr uint32_t ColorRefToRgb(COLORREF color) noexcept {
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

/// The string "#RRGGBB", in upper case. Throws std::bad_alloc.
Variant ColorRefToHtmlColor(COLORREF color);

/// Widens the string "#abc" to "#aabbcc", and leaves every other value as it is. Throws std::bad_alloc.
void NormalizeColorVariant(Variant& color);

/// Whether the colour of a style, which is a number or a string, is this one. Throws std::bad_alloc.
bool CompareRenderColor(Variant styleColor, COLORREF color);

}  // namespace qzdom
