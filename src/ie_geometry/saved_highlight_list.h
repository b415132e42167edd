#pragma once

#include <span>
#include <vector>

#include "dom/markup_pointers.h"

namespace qzdom {

/// The background colour with which a host takes a highlight away.
inline constexpr COLORREF kEraseColor = 0xE6E6EB;

struct SavedHighlight {
    PointerPair ends;
    COLORREF backColor;
};

/// A node's lasting highlights, from which they can be painted again. They are in document order and do not overlap,
/// and a new one becomes one with those of its colour that it touches.
class CQZSavedHighlightList {
public:
    /// Nothing is ever recorded for a document without markup services.
    explicit CQZSavedHighlightList(IUnknown* document) noexcept;

    /// Keeps neither pointer. With kEraseColor it only cuts the range out of the others.
    void RecordRange(IMarkupPointer* start, IMarkupPointer* end, COLORREF color);
    std::span<const SavedHighlight> Ranges() const noexcept { return ranges_; }
    void Clear() noexcept { ranges_.clear(); }

private:
    using Iterator = std::vector<SavedHighlight>::iterator;

    void RemoveInRange(IMarkupPointer* start, IMarkupPointer* end) noexcept;
    /// False when no record holds the whole range.
    bool SplitRangeForRange(IMarkupPointer* start, IMarkupPointer* end, COLORREF color);
    void RecordBetweenNeighbors(IMarkupPointer* start, IMarkupPointer* end, COLORREF color);

    Iterator FirstStartingAtOrAfter(IMarkupPointer* place) noexcept;
    /// Gives the new record, or "next" when there is none.
    Iterator Insert(Iterator next, IMarkupPointer* start, IMarkupPointer* end, COLORREF color);

    ComPtr<IMarkupServices2> markupServices_;
    std::vector<SavedHighlight> ranges_;
};

}  // namespace qzdom
