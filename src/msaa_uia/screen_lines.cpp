#include "msaa_uia/screen_lines.h"

#include <algorithm>

#include "msaa_uia/reading_order.h"
#include "msaa_uia/screen_rect.h"

namespace qzdom {
namespace {

bool StartsNewLine(const RECT& rect, const RECT& previousObject, const ScreenLine& current) noexcept {
    return rect.left < current.rect.right || !IsOnSameLine(rect, current.rect) || ComesAfter(previousObject, rect);
}

/// An object that fits two lines goes to the upper one when it lies above the lower one's centre and nearer to it.
bool BelongsToLineAbove(const RECT& rect, const ScreenLine& above, const ScreenLine& current) noexcept {
    const int64_t centre = CentreY(rect);
    const int64_t toCurrent = CentreY(current.rect) - centre;
    return IsOnSameLine(rect, above.rect) && toCurrent > 0 && centre - CentreY(above.rect) < toCurrent;
}

std::vector<ScreenLine> GroupIntoLines(std::vector<PlacedObject> objects) {
    std::vector<ScreenLine> lines;
    RECT previous{};
    for (PlacedObject& object : objects) {
        const RECT rect = object.rect;
        if (lines.empty() || StartsNewLine(rect, previous, lines.back())) {
            lines.emplace_back(std::move(object));
        } else if (lines.size() > 1 && BelongsToLineAbove(rect, lines[lines.size() - 2], lines.back())) {
            lines[lines.size() - 2].Join(std::move(object));
        } else {
            lines.back().Join(std::move(object));
        }
        previous = rect;
    }
    return lines;
}

int64_t SpanHeight(const ScreenLine& line) noexcept {
    return int64_t{line.Bottom()} - line.Top();
}

/// Ends the upper line at y and starts the lower one just below it. A line never gives up its centre, and never
/// grows beyond its rectangle.
void SetBoundary(ScreenLine& upper, ScreenLine& lower, int64_t y) noexcept {
    if (CentreY(upper.rect) <= y && y <= upper.rect.bottom) {
        upper.bottomOverride = static_cast<LONG>(y);
    }
    if (lower.rect.top <= y + 1 && y + 1 <= CentreY(lower.rect)) {
        lower.topOverride = static_cast<LONG>(y + 1);
    }
}

/// Bisects for the boundary that makes the two lines equally high.
void BalanceHeights(ScreenLine& upper, ScreenLine& lower, int64_t low, int64_t high) noexcept {
    while (low < high) {
        const int64_t distance = high - low;
        const int64_t middle = low + distance / 2;
        SetBoundary(upper, lower, middle);
        if (SpanHeight(upper) == SpanHeight(lower) || distance < 2) {
            return;
        }
        (SpanHeight(upper) > SpanHeight(lower) ? high : low) = middle;
    }
}

void ResolveOverlap(ScreenLine& upper, ScreenLine& lower) noexcept {
    if (upper.Bottom() < lower.Top()) {
        return;
    }
    const int64_t low = std::max(CentreY(upper.rect), lower.Top());
    const int64_t high = std::min(upper.Bottom(), CentreY(lower.rect));
    if (low == high) {
        SetBoundary(upper, lower, SpanHeight(upper) < SpanHeight(lower) ? low : low - 1);
        return;
    }
    SetBoundary(upper, lower, SpanHeight(lower) < 1 ? low - 1 : low);
    if (SpanHeight(upper) < SpanHeight(lower)) {
        BalanceHeights(upper, lower, low, high);
    }
}

}  // namespace

ScreenLine::ScreenLine(PlacedObject first) : rect(first.rect) {
    objects.push_back(std::move(first));
}

void ScreenLine::Join(PlacedObject object) {
    rect = Union(rect, object.rect);
    objects.push_back(std::move(object));
}

std::vector<ScreenLine> BuildLines(std::vector<PlacedObject> objects) {
    if (!SortIntoReadingOrder(objects)) {
        OutputDebugStringW(L"Exceeded safe iterations.\n");
        return {};
    }
    std::vector<ScreenLine> lines = GroupIntoLines(std::move(objects));
    for (size_t i = 1; i < lines.size(); ++i) {
        ResolveOverlap(lines[i - 1], lines[i]);
    }
    return lines;
}

const ScreenLine* LineAt(std::span<const ScreenLine> lines, LONG y) noexcept {
    const auto found =
        std::ranges::find_if(lines, [y](const ScreenLine& line) { return line.Top() <= y && y <= line.Bottom(); });
    return found == lines.end() ? nullptr : &*found;
}

std::optional<LONG> NextLineTop(std::span<const ScreenLine> lines, LONG y) noexcept {
    const auto found = std::ranges::find_if(lines, [y](const ScreenLine& line) { return line.Top() > y; });
    return found == lines.end() ? std::nullopt : std::optional(found->Top());
}

std::optional<LONG> PrevLineTop(std::span<const ScreenLine> lines, LONG y) noexcept {
    const auto found =
        std::find_if(lines.rbegin(), lines.rend(), [y](const ScreenLine& line) { return line.Bottom() < y; });
    return found == lines.rend() ? std::nullopt : std::optional(found->Top());
}

}  // namespace qzdom
