// Temporary bodies. Whoever builds an operation removes it here.

#include "text_services/text_node.h"

#pragma clang diagnostic ignored "-Wunused-parameter"

namespace qzdom {

HRESULT CQZDomNodeIEText::IsCaretVisible(VARIANT_BOOL* visible) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSelectionRect(RECT* rect) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCaretPoint(LONG* x, LONG* y) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSelectionOffsets(uint32_t* start, uint32_t* end, uint16_t* flag) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::SetSelection(uint32_t start, uint32_t end) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSelectionStart(uint32_t* offset, POINT* point) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::MoveByUnit(int32_t offset, TextUnitCode unit, TextDirection direction, uint32_t* newOffset,
                                     POINT* point) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetUnitRect(uint32_t offset, TextUnitCode unit, uint32_t reserved, RECT* rect,
                                      VARIANT_BOOL* valid) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::FindTextOffset(BSTR text, uint32_t reserved, FindTextFlags flags, uint32_t* offset) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::ReplaceText(uint32_t start, uint32_t end, BSTR text) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetFontAtOffset(int32_t offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                          int32_t* reserved) noexcept {
    return E_NOTIMPL;
}

bool CQZDomNodeIEText::GetCharAttribute(int32_t pos, TextAttributeKind kind, uint64_t* value) {
    return false;
}

void CQZDomNodeIEText::FillRunAttributes(int32_t offset, TextRunAttributes& attributes) {}

HRESULT CQZDomNodeIEText::GetMarkedUpTextAt(uint32_t offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup,
                                            BSTR* markup, BSTR* plainText, TextOutputType* outType, uint32_t* start,
                                            uint32_t* end, void* reserved) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextRange(uint32_t start, uint32_t end, BOOL withMarkup, BSTR* markup,
                                               TextOutputType* outType) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSelectionOffsetsVar(VARIANT* start, VARIANT* end, uint16_t* flag) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::SetSelectionVar(const VARIANT* start, const VARIANT* end) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextAtVar(const VARIANT* offset, TextUnitCode unit, TextUnitMode mode,
                                               BOOL withMarkup, BSTR* markup, BSTR* plainText, TextOutputType* outType,
                                               VARIANT* start, VARIANT* end, int32_t* caretIndex,
                                               void* reserved) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextRangeVar(const VARIANT* start, const VARIANT* end, BOOL withMarkup,
                                                  BSTR* markup, TextOutputType* outType) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSelectionStartVar(VARIANT* offset, POINT* point) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::MoveByUnitVar(const VARIANT* offset, TextUnitCode unit, TextDirection direction,
                                        VARIANT* newOffset, POINT* point) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetFontAtOffsetVar(const VARIANT* offset, BSTR* fontName, int32_t* points, FontStyle* style,
                                             int32_t* reserved) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::OffsetOperationAVar(const VARIANT* offset, void* first, void* second, void* third,
                                              void* fourth) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::OffsetOperationBVar(const VARIANT* offset, void* result) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetRowCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetColumnCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCellsInRow(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetSummary(int32_t offset, BSTR* summary, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCaption(int32_t offset, BSTR* caption, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCellPosition(int32_t offset, VARIANT_BOOL logical, uint32_t* column, uint32_t* row,
                                          VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCellSpans(int32_t offset, uint32_t* columnSpan, uint32_t* rowSpan,
                                       VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetColumnHeader(int32_t offset, VARIANT_BOOL logical, VARIANT_BOOL firstRowFallback,
                                          BSTR* header, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetRowHeader(int32_t offset, VARIANT_BOOL firstCellFallback, BSTR* header,
                                       VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetNestingLevel(int32_t offset, uint32_t* level, VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetTableCount(uint32_t* count) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetRowText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                                     const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                                     VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetColumnText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                                        const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                                        VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCellRange(int32_t offset, int32_t column, int32_t row, CellRange* range,
                                       VARIANT_BOOL* ok) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCaretCellText(int32_t row, int32_t column, BSTR* text) noexcept {
    return E_NOTIMPL;
}

HRESULT CQZDomNodeIEText::GetCaretCellSpans(int32_t row, int32_t column, uint32_t* rowSpan,
                                            uint32_t* columnSpan) noexcept {
    return E_NOTIMPL;
}

}  // namespace qzdom
