#include "dom/markup_pointers.h"

#include <algorithm>

namespace qzdom {
namespace {

using Comparison = HRESULT (STDMETHODCALLTYPE IMarkupPointer::*)(IMarkupPointer*, BOOL*);

bool Compare(IMarkupPointer* a, Comparison comparison, IMarkupPointer* b) noexcept {
    BOOL answer = FALSE;
    return a && b && SUCCEEDED((a->*comparison)(b, &answer)) && answer;
}

}  // namespace

PointerPair CreatePointerPair(IMarkupServices* services) noexcept {
    return {CreateMarkupPointer(services), CreateMarkupPointer(services)};
}

bool MoveToPositions(const PointerPair& ends, MarkupRange positions) noexcept {
    return ends.start->MoveToMarkupPosition(nullptr, positions.start) == S_OK &&
           ends.end->MoveToMarkupPosition(nullptr, positions.end) == S_OK;
}

bool IsLeftOf(IMarkupPointer* a, IMarkupPointer* b) noexcept {
    return Compare(a, &IMarkupPointer::IsLeftOf, b);
}

bool IsLeftOfOrEqualTo(IMarkupPointer* a, IMarkupPointer* b) noexcept {
    return Compare(a, &IMarkupPointer::IsLeftOfOrEqualTo, b);
}

bool IsRightOf(IMarkupPointer* a, IMarkupPointer* b) noexcept {
    return Compare(a, &IMarkupPointer::IsRightOf, b);
}

bool IsRightOfOrEqualTo(IMarkupPointer* a, IMarkupPointer* b) noexcept {
    return Compare(a, &IMarkupPointer::IsRightOfOrEqualTo, b);
}

bool MoveToAnchor(IMarkupPointer& pointer, const MarkupAnchor& anchor) noexcept {
    if (!anchor || FAILED(pointer.MoveAdjacentToElement(anchor.element, anchor.side))) {
        return false;
    }
    // The engine may keep one stretch of text in several pieces, and passes at most one piece a step.
    for (LONG left = anchor.chars; left > 0;) {
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        LONG passed = left;
        if (FAILED(pointer.Right(TRUE, &context, nullptr, &passed, nullptr)) || context != CONTEXT_TYPE_Text ||
            passed <= 0) {
            return false;
        }
        left -= std::min(passed, left);
    }
    return true;
}

HRESULT MoveIntoElement(IMarkupPointer2& pointer, IHTMLElement* element) noexcept {
    const bool hasScope = pointer.MoveAdjacentToElement(element, ELEM_ADJ_AfterBegin) == S_OK;
    return hasScope ? S_OK : pointer.MoveToContent(element, TRUE);
}

}  // namespace qzdom
