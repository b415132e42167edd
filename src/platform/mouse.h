#pragma once

#include <windows.h>

namespace qzdom {

/// A screen coordinate in the units of absolute mouse input, where the primary screen spans 65,536.
LONG ToAbsoluteMouseCoordinate(LONG coordinate, int screenSize) noexcept;

/// Clicks the left button at a screen point and puts the cursor back. False when the system refuses the input.
bool SimulateMouseClick(POINT point) noexcept;

}  // namespace qzdom
