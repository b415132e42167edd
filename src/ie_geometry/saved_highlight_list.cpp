#include "ie_geometry/saved_highlight_list.h"

namespace qzdom {

CQZSavedHighlightList::CQZSavedHighlightList(IUnknown* document) noexcept
    : markupServices_(QueryAs<IMarkupServices2>(document)) {}

void CQZSavedHighlightList::RecordRange(IMarkupPointer* start, IMarkupPointer* end, COLORREF color) {
    if (!IsLeftOfOrEqualTo(start, end)) {
        return;
    }
    RemoveInRange(start, end);
    if (!SplitRangeForRange(start, end, color)) {
        RecordBetweenNeighbors(start, end, color);
    }
}

void CQZSavedHighlightList::RemoveInRange(IMarkupPointer* start, IMarkupPointer* end) noexcept {
    const auto first = FirstStartingAtOrAfter(start);
    const auto isCovered = [&](const SavedHighlight& range) { return IsRightOfOrEqualTo(end, range.ends.end); };
    ranges_.erase(first, std::find_if_not(first, ranges_.end(), isCovered));
}

bool CQZSavedHighlightList::SplitRangeForRange(IMarkupPointer* start, IMarkupPointer* end, COLORREF color) {
    const auto around =
        std::ranges::partition_point(ranges_, [&](const auto& range) { return IsLeftOf(range.ends.end, end); });
    if (around == ranges_.end() || !IsLeftOfOrEqualTo(around->ends.start, start)) {
        return false;
    }
    if (around->backColor != color) {
        const ComPtr<IMarkupPointer2> outerEnd = around->ends.end;
        const auto rest = Insert(around + 1, end, outerEnd, around->backColor);
        outerEnd->MoveToPointer(start);
        Insert(rest, start, end, color);
    }
    return true;
}

void CQZSavedHighlightList::RecordBetweenNeighbors(IMarkupPointer* start, IMarkupPointer* end, COLORREF color) {
    const auto next = FirstStartingAtOrAfter(start);
    const bool meetsBefore = next != ranges_.begin() && IsLeftOfOrEqualTo(start, next[-1].ends.end);
    const bool meetsAfter = next != ranges_.end() && IsRightOfOrEqualTo(end, next->ends.start);
    const bool joinsBefore = meetsBefore && next[-1].backColor == color;
    const bool joinsAfter = meetsAfter && next->backColor == color;

    if (joinsBefore && joinsAfter) {
        next[-1].ends.end = next->ends.end;
        ranges_.erase(next);
        return;
    }
    if (meetsBefore) {
        next[-1].ends.end->MoveToPointer(joinsBefore ? end : start);
    }
    if (meetsAfter) {
        next->ends.start->MoveToPointer(joinsAfter ? start : end);
    }
    if (!joinsBefore && !joinsAfter) {
        Insert(next, start, end, color);
    }
}

CQZSavedHighlightList::Iterator CQZSavedHighlightList::FirstStartingAtOrAfter(IMarkupPointer* place) noexcept {
    return std::ranges::partition_point(ranges_, [&](const auto& range) { return IsLeftOf(range.ends.start, place); });
}

CQZSavedHighlightList::Iterator CQZSavedHighlightList::Insert(Iterator next, IMarkupPointer* start, IMarkupPointer* end,
                                                              COLORREF color) {
    if (color == kEraseColor) {
        return next;
    }
    PointerPair ends = CreatePointerPair(markupServices_);
    if (!ends || FAILED(ends.start->MoveToPointer(start)) || FAILED(ends.end->MoveToPointer(end))) {
        return next;
    }
    return ranges_.insert(next, {std::move(ends), color});
}

}  // namespace qzdom
