// The operations of IQZTextDocument that take and give their offsets in VARIANTs.

#include "platform/numbers.h"
#include "platform/strings.h"
#include "text_services/text_node.h"

namespace qzdom {
namespace {

constexpr int32_t kCaretElsewhere = -1;

/// Only the type decides: VariantInit need not clear the reserved word beside it.
bool IsAbsolute(const VARIANT* offset) noexcept {
    return offset && offset->vt == VT_I4;
}

/// What the VARIANT held is neither read nor freed, since the caller need not have initialised it.
void WriteOffset(uint32_t offset, VARIANT& variant) noexcept {
    variant.vt = VT_I4;
    variant.wReserved1 = 0;
    variant.lVal = static_cast<LONG>(offset);
}

/// The caret may stand at either end.
int32_t CaretIndexBetween(std::optional<int32_t> caret, int32_t start, int32_t end) noexcept {
    return caret && start <= *caret && *caret <= end ? ClampedSubtract(*caret, start) : kCaretElsewhere;
}

}  // namespace

std::optional<int32_t> CQZDomNodeIEText::OffsetFromVariant(const VARIANT* offset) noexcept {
    if (IsAbsolute(offset)) {
        return offset->lVal;
    }
    if (!offset || offset->vt != VT_NULL) {
        return std::nullopt;
    }
    const auto selectionStart = offset->lVal != 0 ? SelectionStartOffset() : std::nullopt;
    return selectionStart ? std::max(ClampedAdd(*selectionStart, offset->lVal), kSelectionOffset) : kSelectionOffset;
}

int32_t CQZDomNodeIEText::GetCaretIndexInUnit(int32_t offset, TextUnitCode unit) noexcept {
    Bstr text;
    TextOutputType type{};
    uint32_t start = 0;
    uint32_t end = 0;
    const HRESULT result =
        GetMarkedUpTextAt(offset, unit, TextUnitMode::Whole, FALSE, text.Put(), nullptr, &type, &start, &end, nullptr);
    return SUCCEEDED(result) ? CaretIndexBetween(SelectionStartOffset(), start, end) : kCaretElsewhere;
}

HRESULT CQZDomNodeIEText::GetSelectionOffsetsVar(VARIANT* start, VARIANT* end, uint16_t* flag) noexcept {
    if (!start || !end || !flag) {
        return E_INVALIDARG;
    }
    uint32_t startOffset = 0;
    uint32_t endOffset = 0;
    QZ_RETURN_IF_FAILED(GetSelectionOffsets(&startOffset, &endOffset, flag));
    WriteOffset(startOffset, *start);
    WriteOffset(endOffset, *end);
    return S_OK;
}

HRESULT CQZDomNodeIEText::SetSelectionVar(const VARIANT* start, const VARIANT* end) noexcept {
    return IsAbsolute(start) && IsAbsolute(end) ? SetSelection(start->lVal, end->lVal) : E_INVALIDARG;
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextAtVar(const VARIANT* offset, TextUnitCode unit, TextUnitMode mode,
                                               BOOL withMarkup, BSTR* markup, BSTR* plainText, TextOutputType* outType,
                                               VARIANT* start, VARIANT* end, int32_t* caretIndex,
                                               void* reserved) noexcept {
    const auto named = OffsetFromVariant(offset);
    if (!named || !markup || !outType || !start || !end || !caretIndex || !reserved ||
        IsOneOf(unit, TextUnitCode{}, TextUnitCode::Range)) {
        return E_INVALIDARG;
    }
    // GetMarkedUpTextAt would take kSelectionOffset for the start of the text.
    const int32_t at = IsAbsolute(offset) ? *named : ResolveOffset(*named);
    uint32_t startOffset = 0;
    uint32_t endOffset = 0;
    QZ_RETURN_IF_FAILED(
        GetMarkedUpTextAt(at, unit, mode, withMarkup, markup, plainText, outType, &startOffset, &endOffset, reserved));
    WriteOffset(startOffset, *start);
    WriteOffset(endOffset, *end);
    *caretIndex = unit == TextUnitCode::Line
                      ? CaretIndexBetween(SelectionStartOffset(), startOffset, endOffset)
                      : GetCaretIndexInUnit(at, unit == TextUnitCode::TableRow ? unit : TextUnitCode::Line);
    return S_OK;
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextRangeVar(const VARIANT* start, const VARIANT* end, BOOL withMarkup,
                                                  BSTR* markup, TextOutputType* outType) noexcept {
    if (!IsAbsolute(start) || !IsAbsolute(end) || !markup || !outType) {
        return E_INVALIDARG;
    }
    return GetMarkedUpTextRange(start->lVal, end->lVal, withMarkup, markup, outType);
}

HRESULT CQZDomNodeIEText::GetSelectionStartVar(VARIANT* offset, POINT* point) noexcept {
    if (!offset || !point) {
        return E_INVALIDARG;
    }
    uint32_t start = 0;
    QZ_RETURN_IF_FAILED(GetSelectionStart(&start, point));
    WriteOffset(start, *offset);
    return S_OK;
}

HRESULT CQZDomNodeIEText::MoveByUnitVar(const VARIANT* offset, TextUnitCode unit, TextDirection direction,
                                        VARIANT* newOffset, POINT* point) noexcept {
    const auto from = OffsetFromVariant(offset);
    if (!from || !newOffset || !point) {
        return E_INVALIDARG;
    }
    uint32_t target = 0;
    QZ_RETURN_UNLESS_OK(MoveByUnit(*from, unit, direction, &target, point));
    WriteOffset(target, *newOffset);
    return S_OK;
}

HRESULT CQZDomNodeIEText::GetFontAtOffsetVar(const VARIANT* offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                             int32_t* reserved) noexcept {
    const auto at = OffsetFromVariant(offset);
    return at && fontName && points && style && reserved ? GetFontAtOffset(*at, fontName, points, style, reserved)
                                                         : E_INVALIDARG;
}

HRESULT CQZDomNodeIEText::OffsetOperationAVar(const VARIANT* offset, void* first, void* second, void* third,
                                              void* fourth) noexcept {
    const auto at = OffsetFromVariant(offset);
    return at && first && second && third && fourth ? OffsetOperationA(*at, first, second, third, fourth)
                                                    : E_INVALIDARG;
}

HRESULT CQZDomNodeIEText::OffsetOperationBVar(const VARIANT* offset, void* result) noexcept {
    const auto at = OffsetFromVariant(offset);
    return at && result ? OffsetOperationB(*at, result) : E_INVALIDARG;
}

}  // namespace qzdom
