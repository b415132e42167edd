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

/// Puts the pointer at the start of the element's content, also where that is a markup of its own, as in an INPUT.
HRESULT MoveIntoElement(IMarkupPointer2& pointer, IHTMLElement* element) noexcept;

}  // namespace qzdom
