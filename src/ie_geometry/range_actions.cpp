#include "ie_geometry/range_actions.h"

#include <docobj.h>
#include <mshtmcid.h>

#include "dom/elements.h"
#include "dom/selection.h"
#include "dom/text_ranges.h"
#include "ie_geometry/screen_rects.h"
#include "ie_geometry/text_geometry.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// CGID_MSHTML, which MinGW declares but does not define.
constexpr GUID kEditingCommands = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

/// The pixels of one page that stay in view on the next.
constexpr LONG kPageOverlap = 50;

void ScrollDownOnePage(IHTMLDocument2* document) noexcept {
    const auto body = ReadObject(document, &IHTMLDocument2::get_body);
    const LONG height = ReadValue(body, &IHTMLElement::get_offsetHeight).value_or(0);
    if (const auto window = WindowOf(document)) {
        window->scrollBy(0, height > kPageOverlap ? height - kPageOverlap : height);
    }
}

bool MoveToPositionOrContent(IMarkupPointer2& pointer, LONG position, IHTMLElement* element, BOOL atStart) noexcept {
    const HRESULT result = pointer.MoveToMarkupPosition(nullptr, position);
    return (result == E_INVALIDARG ? pointer.MoveToContent(element, atStart) : result) == S_OK;
}

ComPtr<IHTMLTxtRange> CreateRangeBetween(const PageElement& page, MarkupRange positions) {
    ComPtr<IHTMLTxtRange> range;
    PointerPair ends;
    const bool placed = SUCCEEDED(CreateTextRangeForElement(page.element, range.Put())) &&
                        SUCCEEDED(GetRangeMarkupPointers(page.markupServices, page.element, range, ends)) &&
                        MoveToPositionOrContent(*ends.start, positions.start, page.element, TRUE) &&
                        MoveToPositionOrContent(*ends.end, positions.end, page.element, FALSE) &&
                        page.markupServices->MoveRangeToPointers(ends.start, ends.end, range) == S_OK;
    return placed ? range : nullptr;
}

bool Copy(IHTMLTxtRange& range) {
    if (const auto target = QueryAs<IOleCommandTarget>(&range)) {
        Variant output;
        return target->Exec(nullptr, OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, output.Put()) == S_OK;
    }
    VARIANT_BOOL copied = VARIANT_FALSE;
    return range.execCommand(Bstr(L"Copy"), VARIANT_FALSE, Variant(), &copied) == S_OK && copied == VARIANT_TRUE;
}

}  // namespace

std::optional<CharSpan> ResolveCharSpan(int32_t start, int32_t end, int32_t hostLength, int32_t textLength) noexcept {
    if (start >= hostLength || start < -1 || end < -1) {
        return std::nullopt;
    }
    const int32_t first = std::max(start, 0);
    const int32_t last = end < 0 ? textLength : std::min(end, textLength);
    return CharSpan{first, last - first};
}

bool MoveRangeToChars(IMarkupServices* services, IMarkupPointer* origin, CharSpan chars, IHTMLTxtRange& range) {
    const Bstr unit(L"character");
    LONG moved = 0;
    return services && origin && SUCCEEDED(services->MoveRangeToPointers(origin, origin, &range)) &&
           SUCCEEDED(range.move(unit, chars.start, &moved)) && SUCCEEDED(range.moveEnd(unit, chars.count, &moved));
}

HRESULT ScrollElementIntoView(IHTMLElement& element, bool toTop) noexcept {
    return element.scrollIntoView(Variant::FromI2(ToVariantBool(toTop)));
}

HRESULT ScrollMarkupRangeIntoView(const PageElement& page, MarkupRange positions, ScrollMode mode) noexcept {
    ComPtr<IHTMLTxtRange> range;
    QZ_RETURN_IF_FAILED(CreateBodyTextRange(page.document, range.Put()));
    const PointerPair ends = CreatePointerPair(page.markupServices);
    if (!ends || FAILED(ends.start->MoveToContent(page.element, TRUE)) ||
        FAILED(ends.end->MoveToContent(page.element, TRUE)) || !MoveToPositions(ends, positions)) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(page.markupServices->MoveRangeToPointers(ends.start, ends.end, range));
    if (mode == ScrollMode::PageDownThenTop) {
        ScrollDownOnePage(page.document);
    }
    return range->scrollIntoView(ToVariantBool(!IsOneOf(mode, ScrollMode::Bottom, ScrollMode::RangeToBottom)));
}

bool ColorRange(IHTMLTxtRange& range, uint32_t textColor, uint32_t backColor) noexcept {
    const auto target = QueryAs<IOleCommandTarget>(&range);
    if (!target) {
        return false;
    }
    // The host may ask for a hit test inside the events that the commands raise.
    ColorCommandsUsed = true;
    const auto run = [&](DWORD command, uint32_t color) {
        Variant input = Variant::FromI4(static_cast<LONG>(color));
        target->Exec(&kEditingCommands, command, OLECMDEXECOPT_DONTPROMPTUSER, &input, nullptr);
    };
    run(IDM_BACKCOLOR, backColor);
    run(IDM_FORECOLOR, textColor);
    return true;
}

bool CopySelectionOrRange(const PageElement& page, MarkupRange positions) {
    // A selection or type that comes with S_FALSE is none.
    const auto selection = ReadExactObject(page.document, &IHTMLDocument2::get_selection);
    Bstr type;
    const bool userHasSelected = selection && selection->get_type(type.Put()) == S_OK && !type.Empty() &&
                                 !EqualsIgnoreCase(type.View(), L"none");
    const auto range = userHasSelected ? TextRangeOf(selection) : CreateRangeBetween(page, positions);
    if (range && !userHasSelected) {
        range->select();
    }
    return range && Copy(*range);
}

bool SelectRange(const PageElement& page, MarkupRange positions) {
    if (positions.start == positions.end) {
        if (const auto selection = SelectionOf(page.document)) {
            selection->empty();
        }
        return false;
    }
    const auto range = CreateRangeBetween(page, positions);
    if (!range || range->select() != S_OK) {
        return false;
    }
    if (const auto rect = GetTextRangeRectOnScreen(page, QueryAs<IDisplayServices>(page.document).Get(), *range);
        rect && !IsRectInsideWindow(page.window, *rect)) {
        // What counts is the end at which the selection grows.
        range->scrollIntoView(ToVariantBool(positions.end < positions.start));
    }
    return true;
}

}  // namespace qzdom
