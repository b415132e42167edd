// Moving from one unit to another, and a unit's place on the screen.

#include "diagnostics/trace.h"
#include "platform/strings.h"
#include "text_services/text_node.h"
#include "text_services/unit_locator.h"
#include "text_services/units/text_reader.h"

namespace qzdom {
namespace {

/// By TextDirection.
constexpr DISPLAY_MOVEUNIT kLineMoves[] = {
    DISPLAY_MOVEUNIT_CurrentLineStart, DISPLAY_MOVEUNIT_NextLine,       DISPLAY_MOVEUNIT_PreviousLine,
    DISPLAY_MOVEUNIT_TopOfWindow,      DISPLAY_MOVEUNIT_BottomOfWindow,
};

/// How many lines without text a move passes over before it gives up: a form, or an image on each line.
constexpr int kMostSilentLines = 1000;

/// Where the reader goes when the line that a move reaches has nothing to say.
constexpr DISPLAY_MOVEUNIT kOnwardMoves[] = {
    DISPLAY_MOVEUNIT_CurrentLineStart, DISPLAY_MOVEUNIT_NextLine,     DISPLAY_MOVEUNIT_PreviousLine,
    DISPLAY_MOVEUNIT_NextLine,         DISPLAY_MOVEUNIT_PreviousLine,
};

/// The line's first position after its start tags and the text that the page hides, which must still lie on the line.
HRESULT FindLineTarget(const NodeContent& content, CQZNodeTextCache& cache, const PointerPair& line, int32_t lineEnd,
                       int32_t& target) {
    int32_t lineStart = 0;
    QZ_RETURN_IF_FAILED(content.GetOffset(*line.start, lineStart));
    SkipStartTags(*line.start);
    QZ_RETURN_IF_FAILED(content.GetOffset(*line.start, target));
    for (auto run = cache.FindHiddenRunAt(target); run && target < lineEnd; run = cache.FindHiddenRunAt(target)) {
        QZ_RETURN_IF_FAILED(content.MoveToOffset(*line.start, run->end));
        SkipStartTags(*line.start);
        QZ_RETURN_IF_FAILED(content.GetOffset(*line.start, target));
    }
    // A line of nothing but start tags and an image ends before the tags do.
    if (target >= lineEnd) {
        target = lineStart;
    }
    return S_OK;
}

/// Moves to the line in a direction that has something to say: a line of nothing but a BR, an image or a field is
/// passed over, as the engine's units pass over space and tags. A move to the current line asks nothing of the text,
/// which is null for it.
HRESULT MoveByDisplayLine(const NodeContent& content, CQZNodeTextCache& cache, const TextReader* text, int32_t offset,
                          TextDirection direction, int32_t& target) {
    ComPtr<IMarkupPointer2> pointer;
    ComPtr<IDisplayPointer> line;
    QZ_TRACE_RETURN_IF_FAILED(content.CreatePointerAtOffset(offset, pointer));
    if (ContextAfter(*pointer) == CONTEXT_TYPE_EnterScope) {
        content.EnterElementsAt(*pointer, offset, content.IsCaretAtLineEnd());
    }
    QZ_TRACE_RETURN_IF_FAILED(content.CreateDisplayPointerAt(pointer, line));
    if (!line) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    if (ToNumber(direction) >= std::size(kLineMoves)) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    // Measuring moves a pointer to the line's end, which for an empty line may count as the next line's start.
    ComPtr<IDisplayPointer> measured;
    QZ_TRACE_RETURN_IF_FAILED(content.Display()->CreateDisplayPointer(measured.Put()));
    DISPLAY_MOVEUNIT move = kLineMoves[ToNumber(direction)];
    for (int passed = 0;; ++passed) {
        QZ_TRACE_RETURN_IF_FAILED(line->MoveUnit(move, 0));
        QZ_TRACE_RETURN_IF_FAILED(measured->MoveToPointer(line));
        PointerPair ends;
        TextRange offsets;
        QZ_TRACE_RETURN_IF_FAILED(content.GetLineBoundaries(*measured, ends));
        QZ_TRACE_RETURN_IF_FAILED(content.GetOffsets(ends, offsets));
        const bool silent = text && text->IsSilent(offsets);
        if (!silent || passed == kMostSilentLines) {
            QZ_TRACE_RETURN_IF_FAILED(FindLineTarget(content, cache, ends, offsets.end, target));
            break;
        }
        move = kOnwardMoves[ToNumber(direction)];
    }
    // A move up must not lead back to where it began.
    if (direction == TextDirection::Prior && target >= offset) {
        QZ_TRACE_RETURN(E_FAIL);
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
        std::optional<TextReader> text;
        cache_.Attach(Element(), from);
        if (direction != TextDirection::Current) {
            text.emplace(*this);
        }
        QZ_RETURN_IF_FAILED(MoveByDisplayLine(content, cache_, text ? &*text : nullptr, from, direction, target));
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
