// Moving from one unit to another, and a unit's place on the screen.

#include "diagnostics/trace.h"
#include "platform/strings.h"
#include "text_services/text_node.h"
#include "text_services/unit_locator.h"

namespace qzdom {
namespace {

/// By TextDirection.
constexpr DISPLAY_MOVEUNIT kLineMoves[] = {
    DISPLAY_MOVEUNIT_CurrentLineStart, DISPLAY_MOVEUNIT_NextLine,       DISPLAY_MOVEUNIT_PreviousLine,
    DISPLAY_MOVEUNIT_TopOfWindow,      DISPLAY_MOVEUNIT_BottomOfWindow,
};

HRESULT MoveByDisplayLine(const NodeContent& content, int32_t offset, TextDirection direction,
                          int32_t& target) noexcept {
    ComPtr<IMarkupPointer2> pointer;
    ComPtr<IDisplayPointer> line;
    QZ_TRACE_RETURN_IF_FAILED(content.CreatePointerAtOffset(offset, pointer));
    QZ_TRACE_RETURN_IF_FAILED(content.CreateDisplayPointerAt(pointer, line));
    if (!line) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    if (ToNumber(direction) >= std::size(kLineMoves)) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    QZ_TRACE_RETURN_IF_FAILED(line->MoveUnit(kLineMoves[ToNumber(direction)], 0));
    QZ_TRACE_RETURN_IF_FAILED(line->PositionMarkupPointer(pointer));
    int32_t lineStart = 0;
    QZ_TRACE_RETURN_IF_FAILED(content.GetOffset(*pointer, lineStart));
    SkipStartTags(*pointer);
    QZ_TRACE_RETURN_IF_FAILED(content.GetOffset(*pointer, target));
    // A line of nothing but a BR or an image is skipped whole, which must not lead back to where a move up began.
    if (direction == TextDirection::Prior && target >= offset) {
        target = lineStart;
    }
    return S_OK;
}

}  // namespace

HRESULT CQZDomNodeIEText::MoveByUnit(int32_t offset, TextUnitCode unit, TextDirection direction, uint32_t* newOffset,
                                     POINT* point) noexcept try {
    QZ_TRACE_ENTRY(offset);
    if (!newOffset || !point) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    *newOffset = 0;
    *point = kUnknownPoint;
    if (!IsOneOf(unit, TextUnitCode::Word, TextUnitCode::Line, TextUnitCode::Sentence, TextUnitCode::Paragraph)) {
        QZ_TRACE_RETURN(E_NOTIMPL);
    }
    const int32_t from = ResolveOffset(offset);
    const NodeContent content = Content();
    int32_t target = 0;
    if (unit == TextUnitCode::Line) {
        QZ_RETURN_IF_FAILED(MoveByDisplayLine(content, from, direction, target));
    } else if (const auto found = UnitLocator(content, cache_, engine_).FindEngineUnit({unit, from}, direction)) {
        target = found->start;
    } else {
        QZ_TRACE_RETURN(E_FAIL);
    }
    *newOffset = target;
    *point = content.GetScreenPointForOffset(target).value_or(kUnknownPoint);
    QZ_TRACE_DETAIL(*newOffset, *point);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetUnitRect(uint32_t offset, TextUnitCode unit, uint32_t, RECT* rect,
                                      VARIANT_BOOL* valid) noexcept try {
    if (!rect || !valid) {
        return E_INVALIDARG;
    }
    *rect = {};
    const NodeContent content = Content();
    LocatedUnit located;
    QZ_RETURN_IF_FAILED(
        UnitLocator(content, cache_, engine_).LocateToMeasure({unit, static_cast<int32_t>(offset)}, located));
    if (located.range) {
        QZ_RETURN_IF_FAILED(content.GetRangeScreenRect(located.range, *rect));
    }
    if (!IsRectEmpty(rect)) {
        *valid = VARIANT_TRUE;
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
