/*
 * Converts between offsets in a node's content and the engine's markup positions, and builds text
 * ranges from them. The conversions rest on the position where the content starts, which is read
 * once and then kept for the life of the object. Ranges are turned into offsets by way of a pair
 * of pointers at their ends. Failures of the engine come back as an HRESULT, an empty pair or
 * false.
 */
#include "text_services/node_content.h"

#include "diagnostics/trace.h"
#include "dom/text_ranges.h"
#include "ie_geometry/text_geometry.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {

// Looks without moving: the first argument of Right tells whether the pointer moves.
MARKUP_CONTEXT_TYPE ContextAfter(IMarkupPointer& pointer) noexcept {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    return SUCCEEDED(pointer.Right(FALSE, &context, nullptr, nullptr, nullptr)) ? context : CONTEXT_TYPE_None;
}

// Right would move over text just as readily, so SkipStartTags looks at what follows before it
// takes a step.
bool StepOverTag(IMarkupPointer& pointer) noexcept {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    return SUCCEEDED(pointer.Right(TRUE, &context, nullptr, nullptr, nullptr)) && context != CONTEXT_TYPE_None;
}

void SkipStartTags(IMarkupPointer& pointer) noexcept {
    // A failed step ends the loop too; otherwise a pointer that cannot move would see the same tag
    // for ever.
    while (IsOneOf(ContextAfter(pointer), CONTEXT_TYPE_EnterScope, CONTEXT_TYPE_NoScope) && StepOverTag(pointer)) {
    }
}

HRESULT NodeContent::CreatePointer(ComPtr<IMarkupPointer2>& pointer) const noexcept {
    return page_.markupServices ? CreateMarkupPointer(*page_.markupServices, pointer) : E_FAIL;
}

HRESULT NodeContent::CreatePointerAtStart(ComPtr<IMarkupPointer2>& pointer) const noexcept {
    if (!page_.element) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(CreatePointer(pointer));
    // MoveToContent comes first because the value of an INPUT lies in a markup of its own, which a
    // place next to the tag does not reach.
    if (FAILED(pointer->MoveToContent(page_.element, TRUE))) {
        QZ_RETURN_IF_FAILED(pointer->MoveAdjacentToElement(page_.element, ELEM_ADJ_AfterBegin));
    }
    // Later pointers are still placed at the start, but the position is not read again, so all
    // offsets of this object share one origin.
    if (!startPosition_) {
        LONG position = 0;
        QZ_RETURN_IF_FAILED(pointer->GetMarkupPosition(&position));
        startPosition_ = position;
    }
    return S_OK;
}

HRESULT NodeContent::GetStartPosition(LONG& position) const noexcept {
    // The pointer itself is not needed: creating it fills startPosition_, so the value is there
    // once the call has succeeded.
    if (ComPtr<IMarkupPointer2> start; !startPosition_) {
        QZ_RETURN_IF_FAILED(CreatePointerAtStart(start));
    }
    return Answer(&position, *startPosition_);
}

HRESULT NodeContent::CreatePointerAtOffset(int32_t offset, ComPtr<IMarkupPointer2>& pointer) const noexcept {
    QZ_TRACE_ENTRY(offset);
    if (offset < 0) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    ComPtr<IMarkupPointer2> created;
    // Placing the pointer at the start puts it in the content's markup. MoveToOffset names no
    // container and so relies on that.
    QZ_TRACE_RETURN_IF_FAILED(CreatePointerAtStart(created));
    QZ_TRACE_RETURN_IF_FAILED(MoveToOffset(*created, offset));
    pointer = std::move(created);
    QZ_TRACE_DETAIL(pointer);
    return S_OK;
}

HRESULT NodeContent::MoveToOffset(IMarkupPointer2& pointer, int64_t offset) const noexcept {
    LONG start = 0;
    QZ_RETURN_IF_FAILED(GetStartPosition(start));
    // With content that starts at 40, offset 5 is position 45. A sum too large for a position is
    // clamped and does not wrap round.
    return pointer.MoveToMarkupPosition(nullptr, ClampedAdd(start, offset));
}

HRESULT NodeContent::GetOffset(IMarkupPointer2& pointer, int32_t& offset) const noexcept {
    LONG position = 0;
    LONG start = 0;
    QZ_RETURN_IF_FAILED(pointer.GetMarkupPosition(&position));
    QZ_RETURN_IF_FAILED(GetStartPosition(start));
    // The reverse of MoveToOffset: position 45 less a start of 40 gives 5. A place before the
    // content gives a negative offset.
    return Answer(&offset, ClampedSubtract(position, start));
}

HRESULT NodeContent::GetOffsets(const PointerPair& ends, TextRange& offsets) const noexcept {
    // Both ends are read into a local first, so a failure at the second does not leave the caller
    // with half a span. The pair must be complete, as both pointers are dereferenced.
    TextRange read;
    QZ_RETURN_IF_FAILED(GetOffset(*ends.start, read.start));
    QZ_RETURN_IF_FAILED(GetOffset(*ends.end, read.end));
    return Answer(&offsets, read);
}

PointerPair NodeContent::GetElementContentPointers(IHTMLElement* element) const noexcept {
    const PointerPair ends = CreatePointerPair(page_.markupServices);
    // An INPUT has no end tag: its content is a markup of its own.
    const bool placed = element && ends && SUCCEEDED(MoveIntoElement(*ends.start, element)) &&
                        (SUCCEEDED(ends.end->MoveAdjacentToElement(element, ELEM_ADJ_BeforeEnd)) ||
                         SUCCEEDED(ends.end->MoveToContent(element, FALSE)));
    // A pair with only one end placed is given up whole, so callers need just one test.
    return placed ? ends : PointerPair{};
}

bool NodeContent::IsPositionAtElementStart(LONG position, IHTMLElement* element) const noexcept {
    const auto pointer = CreateMarkupPointer(page_.markupServices);
    if (!element || !pointer || pointer->MoveAdjacentToElement(element, ELEM_ADJ_AfterBegin) != S_OK) {
        return false;
    }
    // The position asked about may lie behind nested start tags, so those are passed before
    // comparing.
    SkipStartTags(*pointer);
    const auto found = MarkupPositionOf(pointer);
    // For a start at 100, the positions 99, 100 and 101 match and 102 does not. The subtraction is
    // done in 64 bits, where two LONG values cannot overflow.
    return found && std::abs(int64_t{position} - *found) <= 1;
}

HRESULT NodeContent::CreateElementRange(ComPtr<IHTMLTxtRange>& range, PointerPair& ends) const {
    QZ_RETURN_IF_FAILED(CreateTextRangeForElement(page_.element, range.Put()));
    return GetRangeEnds(range, ends);
}

HRESULT NodeContent::CreateRangeBetween(const PointerPair& ends, ComPtr<IHTMLTxtRange>& range) const {
    if (!ends || !page_.markupServices) {
        return E_FAIL;
    }
    // The engine moves an existing range, so one over the whole element is made first and then
    // narrowed to the two pointers.
    QZ_RETURN_IF_FAILED(CreateTextRangeForElement(page_.element, range.Put()));
    return page_.markupServices->MoveRangeToPointers(ends.start, ends.end, range);
}

HRESULT NodeContent::GetRangeEnds(IHTMLTxtRange* range, PointerPair& ends) const noexcept {
    return GetRangeMarkupPointers(page_.markupServices, page_.element, range, ends);
}

HRESULT NodeContent::GetRangeOffsets(IHTMLTxtRange* range, TextRange& offsets) const noexcept {
    PointerPair ends;
    // GetOffsets dereferences both pointers, so it must not run when the ends could not be had.
    QZ_RETURN_IF_FAILED(GetRangeEnds(range, ends));
    return GetOffsets(ends, offsets);
}

HRESULT NodeContent::GetRangeScreenRect(IHTMLTxtRange* range, RECT& rect) const noexcept {
    if (!range) {
        return E_FAIL;
    }
    // Placed as the rectangles of the tree's nodes are, so that the two agree in frames and under zoom.
    const auto onScreen = GetTextRangeRectOnScreen(page_, display_, *range);
    return onScreen ? Answer(&rect, *onScreen) : E_FAIL;
}

}  // namespace qzdom
