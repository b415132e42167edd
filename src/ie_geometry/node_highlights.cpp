#include "ie_geometry/node_highlights.h"

#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr HighlightMode ChooseMode(COLORREF backColor, bool current, bool lasting) noexcept {
    if (backColor == kEraseColor) {
        return HighlightMode::Erase;
    }
    if (current) {
        return HighlightMode::AddCurrent;
    }
    return lasting ? HighlightMode::Add : HighlightMode::AddAroundCurrent;
}

}  // namespace

void NodeHighlights::Highlight(const PointerPair& range, HighlightColors colors, bool current, bool lasting) {
    const HighlightMode mode = ChooseMode(colors.back, current, lasting);
    painted_.AddHighlight(range.start, range.end, colors, mode);
    if (IsOneOf(mode, HighlightMode::Add, HighlightMode::Erase)) {
        saved_.RecordRange(range.start, range.end, colors.back);
    }
}

void NodeHighlights::Reapply() {
    painted_.Clear();
    if (wholeElement_.IsShown()) {
        return;
    }
    for (const auto& [ends, backColor] : saved_.Ranges()) {
        painted_.AddHighlight(ends.start, ends.end, {kBlack, backColor}, HighlightMode::Add);
    }
}

void NodeHighlights::ClearRanges() noexcept {
    painted_.Clear();
    saved_.Clear();
}

}  // namespace qzdom
