// The content as the engine has laid it out in lines.

#include <algorithm>

#include "diagnostics/trace.h"
#include "dom/elements.h"
#include "ie_geometry/text_geometry.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "text_services/node_content.h"
#include "text_services/units/character_classes.h"

namespace qzdom {

HRESULT NodeContent::CreateDisplayPointerAt(IMarkupPointer* at, ComPtr<IDisplayPointer>& pointer) const noexcept {
    QZ_TRACE_ENTRY();
    if (!display_) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    ComPtr<IDisplayPointer> created;
    QZ_TRACE_RETURN_IF_FAILED(display_->CreateDisplayPointer(created.Put()));
    const HRESULT result = created ? created->MoveToMarkupPointer(at, nullptr) : S_FALSE;
    if (result != S_OK) {
        QZ_TRACE_RETURN(result);
    }
    pointer = std::move(created);
    QZ_TRACE_DETAIL(pointer);
    return S_OK;
}

HRESULT NodeContent::GetLineBoundaries(IDisplayPointer& line, PointerPair& ends) const noexcept {
    QZ_TRACE_ENTRY(&line, &ends.start, &ends.end);
    PointerPair placed;
    QZ_TRACE_RETURN_IF_FAILED(CreatePointer(placed.start));
    QZ_TRACE_RETURN_IF_FAILED(CreatePointer(placed.end));
    QZ_TRACE_RETURN_IF_FAILED(line.MoveUnit(DISPLAY_MOVEUNIT_CurrentLineStart, 0));
    QZ_TRACE_RETURN_IF_FAILED(line.PositionMarkupPointer(placed.start));
    QZ_TRACE_RETURN_IF_FAILED(line.MoveUnit(DISPLAY_MOVEUNIT_CurrentLineEnd, 0));
    QZ_TRACE_RETURN_IF_FAILED(line.PositionMarkupPointer(placed.end));
    ends = std::move(placed);
    QZ_TRACE_DETAIL(ends.start, ends.end);
    return S_OK;
}

namespace {

bool IsBlank(std::wstring_view text) noexcept {
    return std::ranges::all_of(text, IsUnitWhitespace);
}

/// Moves a pointer over the white space at the start of the run of text to its right, such as the no-break space that
/// keeps a table's cell from collapsing, or the source's line feed at the start of a link that the page shows as the
/// space where the line above wraps: the element's text shows after it.
bool StepOverSpace(IMarkupPointer& pointer) noexcept {
    constexpr LONG kMostPeeked = 64;
    OLECHAR text[kMostPeeked + 1]{};
    LONG count = kMostPeeked;
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    if (FAILED(pointer.Right(FALSE, &context, nullptr, &count, text)) || context != CONTEXT_TYPE_Text || count < 1 ||
        count > kMostPeeked) {
        return false;
    }
    LONG blank = static_cast<LONG>(std::find_if_not(text, text + count, IsUnitWhitespace) - text);
    return blank > 0 && SUCCEEDED(pointer.Right(TRUE, &context, nullptr, &blank, nullptr));
}

/// Moves a pointer over the table cell that it is about to enter when the cell shows no text, such as one that holds
/// only an icon beside the heading of a note.
bool StepOverCellWithoutText(IMarkupPointer& pointer) noexcept {
    ComPtr<IHTMLElement> element;
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    if (FAILED(pointer.Right(FALSE, &context, element.Put(), nullptr, nullptr)) || !element) {
        return false;
    }
    const std::wstring tag = TagNameOf(element.Get());
    return (EqualsIgnoreCase(tag, L"TD") || EqualsIgnoreCase(tag, L"TH")) &&
           IsBlank(ReadString(element, &IHTMLElement::get_innerText)) &&
           SUCCEEDED(pointer.MoveAdjacentToElement(element.Get(), ELEM_ADJ_AfterEnd));
}

}  // namespace

void NodeContent::EnterElementsAt(IMarkupPointer& pointer, int32_t offset,
                                  const std::optional<CaretAtLineEnd>& caret) const noexcept {
    if (caret && caret->RestsAt(offset)) {
        return;
    }
    // An element entered here that holds nothing, such as a table's first cell left blank, shows nothing on its line,
    // and nor do the white space of the source between a table's tags and a cell without text, so what stands at the
    // offset is what follows them. An empty element such as a line break stands on the line that it ends.
    for (int entered = 0;;) {
        const MARKUP_CONTEXT_TYPE context = ContextAfter(pointer);
        if (context == CONTEXT_TYPE_EnterScope && entered > 0 && StepOverCellWithoutText(pointer)) {
            continue;
        }
        if (context == CONTEXT_TYPE_EnterScope) {
            ++entered;
        } else if (context == CONTEXT_TYPE_ExitScope && entered > 0) {
            --entered;
        } else if (context != CONTEXT_TYPE_Text || entered == 0 || !StepOverSpace(pointer)) {
            return;
        }
        if (context != CONTEXT_TYPE_Text && !StepOverTag(pointer)) {
            return;
        }
    }
}

std::optional<POINT> NodeContent::GetScreenPointForOffset(int32_t offset) const noexcept {
    QZ_TRACE_ENTRY(offset);
    LONG start = 0;
    const auto line = display_ && SUCCEEDED(GetStartPosition(start))
                          ? GetLineInfoAtMarkupPosition(page_, *display_, ClampedAdd(start, offset))
                          : std::nullopt;
    if (!line) {
        QZ_TRACE_DETAIL();
        return std::nullopt;
    }
    const POINT onLine{line->x, line->baseline};
    QZ_TRACE_DETAIL(onLine);
    // Placed as the click points of the tree's nodes are, so that the two agree in frames and under zoom.
    const auto point = LinePointToScreen(page_, *display_, *line, onLine);
    QZ_TRACE_DETAIL(point.value_or(kUnknownPoint));
    return point;
}

}  // namespace qzdom
