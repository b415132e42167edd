#pragma once

#include <optional>
#include <span>
#include <vector>

#include "msaa_uia/screen_canvas.h"

namespace qzdom {

/// At least one object, from left to right.
struct ScreenLine {
    explicit ScreenLine(PlacedObject first);

    void Join(PlacedObject object);

    /// The line's span, both ends included.
    LONG Top() const noexcept { return topOverride.value_or(rect.top); }
    LONG Bottom() const noexcept { return bottomOverride.value_or(rect.bottom); }

    /// The union of the objects' rectangles.
    RECT rect;
    /// Set where the line shares a boundary with a neighbour that it would otherwise overlap.
    std::optional<LONG> topOverride;
    std::optional<LONG> bottomOverride;
    std::vector<PlacedObject> objects;
};

/// From top to bottom. Objects that have no reading order give no lines, and a message to the debugger.
std::vector<ScreenLine> BuildLines(std::vector<PlacedObject> objects);

/// The first line whose span contains y, or null.
const ScreenLine* LineAt(std::span<const ScreenLine> lines, LONG y) noexcept;

/// The top of the first line that starts below y.
std::optional<LONG> NextLineTop(std::span<const ScreenLine> lines, LONG y) noexcept;

/// The top of the last line that ends above y.
std::optional<LONG> PrevLineTop(std::span<const ScreenLine> lines, LONG y) noexcept;

}  // namespace qzdom
