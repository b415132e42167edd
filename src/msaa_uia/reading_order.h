#pragma once

#include <vector>

#include "msaa_uia/screen_canvas.h"

namespace qzdom {

/// Whether two valid rectangles have the same vertical centre, or the shorter has its centre strictly inside the
/// taller. A picture or a field taller than the text around it is on that text's line, though its own centre may lie
/// below the text.
bool IsOnSameLine(const RECT& a, const RECT& b) noexcept;

/// Whether a is read after b. Of valid rectangles that are vertically apart, neither is.
bool ComesAfter(const RECT& a, const RECT& b) noexcept;

/// Sorts by vertical centre and then from the left, and repairs the order of objects that overlap vertically.
/// ComesAfter can run in a circle, so the repair may not end: false when it is given up.
bool SortIntoReadingOrder(std::vector<PlacedObject>& objects);

}  // namespace qzdom
