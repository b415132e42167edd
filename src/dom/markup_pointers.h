#pragma once

#include "dom/markup.h"

namespace qzdom {

/// The two ends of a stretch of markup, as they are now.
struct MarkupRange {
    LONG start;
    LONG end;
};

/// The two ends of a stretch of markup, which follow it through edits of the page.
struct PointerPair {
    ComPtr<IMarkupPointer2> start;
    ComPtr<IMarkupPointer2> end;

    explicit operator bool() const noexcept { return start && end; }
};

/// Two pointers that are not placed yet. The pair is false when either cannot be had.
PointerPair CreatePointerPair(IMarkupServices* services) noexcept;

/// Moves each pointer within the markup that it is in. False when the engine refuses either position.
bool MoveToPositions(const PointerPair& ends, MarkupRange positions) noexcept;

// Where a lies against b. Each is false for a null pointer, and when the two cannot be compared.
bool IsLeftOf(IMarkupPointer* a, IMarkupPointer* b) noexcept;
bool IsLeftOfOrEqualTo(IMarkupPointer* a, IMarkupPointer* b) noexcept;
bool IsRightOf(IMarkupPointer* a, IMarkupPointer* b) noexcept;
bool IsRightOfOrEqualTo(IMarkupPointer* a, IMarkupPointer* b) noexcept;

/// A place in the markup told by the tag beside it and the characters that follow that tag. Unlike a markup position
/// it stays true through edits elsewhere in the page, and unlike a pointer it costs the engine nothing to keep.
struct MarkupAnchor {
    /// Null when the place is not known this way.
    ComPtr<IHTMLElement> element;
    ELEMENT_ADJACENCY side = ELEM_ADJ_BeforeBegin;
    LONG chars = 0;

    explicit operator bool() const noexcept { return element != nullptr; }
};

/// Puts the pointer at the anchor. False, with the pointer anywhere, when the element is no longer in the page or the
/// characters after its tag are fewer than the anchor counts.
bool MoveToAnchor(IMarkupPointer& pointer, const MarkupAnchor& anchor) noexcept;

/// Puts the pointer at the start of the element's content, also where that is a markup of its own, as in an INPUT.
HRESULT MoveIntoElement(IMarkupPointer2& pointer, IHTMLElement* element) noexcept;

}  // namespace qzdom
