#pragma once

#include <vector>

#include "dom/markup_pointers.h"

namespace qzdom {

enum class HighlightMode : uint32_t {
    Add = 1,               ///< Merges with what it overlaps where the background is the same, and cuts the rest.
    Erase = 2,             ///< Only cuts.
    AddAroundCurrent = 3,  ///< AddPiece for what lies before and after the first current segment.
    AddPiece = 4,          ///< Never merges, and leaves the inside of a current segment alone.
    AddCurrent = 5,        ///< AddPiece, and the new segment is a current one.
};

struct HighlightColors {
    COLORREF text;
    COLORREF back;
};

/// The segment itself knows its ends, which follow edits of the page.
struct HighlightSegment {
    ComPtr<IHighlightSegment> segment;
    ComPtr<IHTMLRenderStyle> style;
    bool current = false;
};

/// The coloured segments that one node has painted over the page's text. They are in document order and may touch,
/// but do not overlap. None stays on the page after the list is gone.
class CQZHighlightList {
public:
    /// Nothing is ever painted for a document that lacks one of the services needed.
    explicit CQZHighlightList(IUnknown* document) noexcept;
    CQZHighlightList(const CQZHighlightList&) = delete;
    CQZHighlightList& operator=(const CQZHighlightList&) = delete;
    ~CQZHighlightList() { Clear(); }

    /// Keeps neither pointer, and ignores a range whose start lies after its end.
    void AddHighlight(IMarkupPointer* start, IMarkupPointer* end, HighlightColors colors, HighlightMode mode);
    void Clear() noexcept;

private:
    /// One request, with the range in the caller's pointers.
    struct Stroke {
        IMarkupPointer* start;
        IMarkupPointer* end;
        HighlightColors colors;
        HighlightMode mode;
    };
    using Iterator = std::vector<HighlightSegment>::iterator;

    void AddAroundCurrent(const Stroke& stroke);
    void RemoveInRange(const Stroke& stroke) noexcept;
    /// False when no segment holds the whole stroke.
    bool SplitSegmentForRange(const Stroke& stroke);
    void AddBetweenNeighbors(const Stroke& stroke);

    Iterator FirstStartingAtOrAfter(IMarkupPointer* place) noexcept;
    PointerPair EndsOf(const HighlightSegment& record) const noexcept;
    static bool CanMerge(const Stroke& stroke, const HighlightSegment& record);

    // These leave a record without a segment where the engine refuses one. AddHighlight drops such records at its end.
    HighlightSegment Paint(IMarkupPointer* start, IMarkupPointer* end, IHTMLRenderStyle* style) const noexcept;
    HighlightSegment PaintStroke(const Stroke& stroke) const;
    void Repaint(HighlightSegment& record, IMarkupPointer* start, IMarkupPointer* end) const noexcept;
    void Unpaint(HighlightSegment& record) const noexcept;

    ComPtr<IMarkupServices2> markupServices_;
    ComPtr<IDisplayServices> displayServices_;
    ComPtr<IHighlightRenderingServices> renderer_;
    ComPtr<IHTMLDocument4> styleMaker_;
    std::vector<HighlightSegment> segments_;
};

}  // namespace qzdom
