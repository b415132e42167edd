#pragma once

#include <optional>
#include <vector>

#include "msaa_uia/screen_lines.h"

namespace qzdom {

/// What a window showed inside a rectangle when it was laid out.
struct ScreenLayout {
    RECT clip;
    std::vector<ScreenLine> lines;
};

/// Lays out the visible text ranges of the window's content and of the panes in it, and its named graphics.
/// Nothing when it has none of these, inside the clip or outside.
std::optional<ScreenLayout> BuildFromWindow(HWND window, RECT clip);

}  // namespace qzdom
