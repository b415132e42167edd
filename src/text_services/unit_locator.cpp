#include "text_services/unit_locator.h"

#include "dom/tables.h"

namespace qzdom {

std::optional<TextRange> UnitLocator::FindEngineUnit(const UnitRequest& request, TextDirection direction) const {
    cache_.Attach(content_.Page().element, request.offset);
    if (!engine_) {
        return std::nullopt;
    }
    return engine_->MoveAsReader(
        MapTextUnit(request.unit), direction <= TextDirection::Last ? direction : TextDirection::Current,
        request.mode <= TextUnitMode::FromOffset ? request.mode : TextUnitMode::Whole, request.offset);
}

HRESULT UnitLocator::LocateToMeasure(const UnitRequest& request, LocatedUnit& located) {
    QZ_RETURN_IF_FAILED(Begin(request.offset));
    if (request.unit == TextUnitCode::Range) {
        return E_INVALIDARG;
    }
    return request.unit == TextUnitCode::Word && caretAtLineEnd_ ? E_FAIL : Locate(request, located);
}

HRESULT UnitLocator::LocateToRead(const UnitRequest& request, LocatedUnit& located) {
    QZ_RETURN_IF_FAILED(Begin(request.offset));
    if (request.unit == TextUnitCode::Document) {
        return LocateContentOf(content_.Page().element, located);
    }
    if (request.unit == TextUnitCode::Word && IsJustAfterLastCharacter(request.offset)) {
        return E_FAIL;
    }
    return Locate(request, located);
}

HRESULT UnitLocator::Begin(int32_t offset) {
    QZ_RETURN_IF_FAILED(content_.CreatePointerAtOffset(offset, atOffset_));
    // Every unit, not only the engine's, reads what the page shows of it from the cache, which the page may have
    // changed since it was last attached.
    cache_.Attach(content_.Page().element, offset);
    caretAtLineEnd_ = content_.IsCaretAtLineEnd();
    return S_OK;
}

bool UnitLocator::IsJustAfterLastCharacter(int32_t offset) const noexcept {
    return caretAtLineEnd_ && caretAtLineEnd_->RestsAt(offset);
}

HRESULT UnitLocator::Locate(const UnitRequest& request, LocatedUnit& located) const {
    switch (request.unit) {
        case TextUnitCode::Character:
            return LocateCharacter(request.offset, located);
        case TextUnitCode::Line:
            return LocateLine(request, located);
        case TextUnitCode::TableCell:
        case TextUnitCode::TableRow:
            return LocateTablePart(request, located);
        case TextUnitCode::Selection:
            return LocateSelection(located);
        case TextUnitCode::Range:
            return LocateRange(request.rangeEnd, located);
        default:
            return LocateEngineUnit(request, located);
    }
}

HRESULT UnitLocator::LocateCharacter(int32_t offset, LocatedUnit& located) const {
    if (caretAtLineEnd_ && caretAtLineEnd_->lastCharacter != offset) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(LocateRange(offset, located));
    VARIANT_BOOL expanded = VARIANT_FALSE;
    return located.range->expand(Bstr(L"character"), &expanded);
}

HRESULT UnitLocator::LocateLine(const UnitRequest& request, LocatedUnit& located) const {
    ComPtr<IMarkupPointer2> onLine = atOffset_;
    if (ContextAfter(*atOffset_) == CONTEXT_TYPE_EnterScope) {
        QZ_RETURN_IF_FAILED(content_.CreatePointerAtOffset(request.offset, onLine));
        content_.EnterElementsAt(*onLine, request.offset, caretAtLineEnd_);
    }
    ComPtr<IDisplayPointer> line;
    QZ_RETURN_UNLESS_OK(content_.CreateDisplayPointerAt(onLine, line));
    // Where a line wraps, one position both ends it and begins the next.
    if (caretAtLineEnd_) {
        line->SetDisplayGravity(DISPLAY_GRAVITY_PreviousLine);
    }
    QZ_RETURN_IF_FAILED(content_.GetLineBoundaries(*line, located.ends));
    if (request.mode == TextUnitMode::UpToOffset) {
        located.ends.end = atOffset_;
    } else if (request.mode == TextUnitMode::FromOffset) {
        located.ends.start = atOffset_;
    }
    located.isDisplayLine = true;
    return content_.CreateRangeBetween(located.ends, located.range);
}

HRESULT UnitLocator::LocateTablePart(const UnitRequest& request, LocatedUnit& located) const {
    ComPtr<IHTMLElement> scope;
    QZ_RETURN_IF_FAILED(atOffset_->CurrentScope(scope.Put()));
    if (request.unit == TextUnitCode::TableCell) {
        return LocateContentOf(QueryAs<IHTMLElement>(FindAncestorTableCell(scope)), located);
    }
    const auto row = FindAncestorTableRow(scope);
    return row ? LocateContentOf(QueryAs<IHTMLElement>(row), located) : LocateLine(request, located);
}

HRESULT UnitLocator::LocateContentOf(IHTMLElement* element, LocatedUnit& located) const {
    located.ends = content_.GetElementContentPointers(element);
    return content_.CreateRangeBetween(located.ends, located.range);
}

HRESULT UnitLocator::LocateSelection(LocatedUnit& located) const noexcept {
    const bool found = SUCCEEDED(content_.GetSelectionRange(located.range)) &&
                       SUCCEEDED(content_.GetRangeEnds(located.range, located.ends));
    return found ? S_OK : E_FAIL;
}

HRESULT UnitLocator::LocateRange(int32_t end, LocatedUnit& located) const {
    located.ends.start = atOffset_;
    QZ_RETURN_IF_FAILED(content_.CreatePointerAtOffset(end, located.ends.end));
    return content_.CreateRangeBetween(located.ends, located.range);
}

HRESULT UnitLocator::LocateEngineUnit(const UnitRequest& request, LocatedUnit& located) const {
    const auto found = FindEngineUnit(request, TextDirection::Current);
    if (!found) {
        return E_FAIL;
    }
    PointerPair& ends = located.ends;
    QZ_RETURN_IF_FAILED(content_.CreatePointerAtOffset(found->start, ends.start));
    QZ_RETURN_IF_FAILED(content_.CreatePointerAtOffset(found->start, ends.end));
    // The space that the cache adds to an INPUT's value has no position.
    const HRESULT result = content_.MoveToOffset(*ends.end, found->end);
    QZ_RETURN_IF_FAILED(result == E_INVALIDARG ? ends.end->MoveToContent(content_.Page().element, FALSE) : result);
    return content_.CreateRangeBetween(ends, located.range);
}

}  // namespace qzdom
