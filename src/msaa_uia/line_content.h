#pragma once

#include <string>
#include <vector>

#include "msaa_uia/screen_lines.h"

namespace qzdom {

/// A line as the host receives it.
struct LineContent : PositionedText {
    /// One for each object of the line, whether or not it gave text.
    std::vector<RECT> runRects;
    std::vector<std::wstring> runStrings;
};

/// The texts of the line's objects, spaces for the gaps before them, and a carriage return. The first gap is
/// measured from leftEdge, unless that is the left edge of the unbounded rectangle.
LineContent ComposeLine(const ScreenLine& line, LONG leftEdge);

}  // namespace qzdom
