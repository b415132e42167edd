#pragma once

// The engine measures in the page's pixels, the screen in the device's. The user can zoom at any time, so the
// factors between the two are read anew for each use.

#include <optional>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

struct ZoomFactors {
    float horizontal;
    float vertical;
};

enum class ZoomDirection { PageToDevice, DeviceToPage };

/// Nothing for a null window, and for an engine too old to tell.
std::optional<ZoomFactors> GetZoomFactors(IHTMLWindow2* window) noexcept;

/// Truncates toward zero and clamps. The point stays as it is when the window's zoom is unknown.
POINT ScalePointForZoom(IHTMLWindow2* window, POINT point, ZoomDirection direction) noexcept;

/// From the page's pixels to the device's, like ScalePointForZoom.
RECT ScaleRectForZoom(IHTMLWindow2* window, const RECT& rect) noexcept;

}  // namespace qzdom
