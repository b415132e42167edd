#include "ie_geometry/text_geometry.h"

#include "dom/elements.h"
#include "dom/text_ranges.h"
#include "ie_geometry/screen_rects.h"
#include "ie_geometry/zoom.h"
#include "platform/numbers.h"
#include "platform/window.h"

namespace qzdom {
namespace {

/// Keeps a character's point clear of the line below.
constexpr LONG kRiseAboveBottom = 3;

POINT PageToScreen(const PageElement& page, POINT point) noexcept {
    const POINT corner = ClientPointToScreen(page.window, {});
    const POINT zoomed = ScalePointForZoom(WindowOf(page.document), point, ZoomDirection::PageToDevice);
    return {ClampedAdd(corner.x, zoomed.x), ClampedAdd(corner.y, zoomed.y)};
}

std::optional<POINT> ScreenToPage(const PageElement& page, POINT point) noexcept {
    if (!ScreenToClient(page.window, &point)) {
        return std::nullopt;
    }
    return ScalePointForZoom(WindowOf(page.document), point, ZoomDirection::DeviceToPage);
}

bool FindsElementOrAncestorAt(const PageElement& page, POINT point) noexcept {
    ComPtr<IHTMLElement> found;
    if (FAILED(page.document->elementFromPoint(point.x, point.y, found.Put())) || !found) {
        return false;
    }
    return IsSameObject(found, page.element) || ContainsElement(found, page.element);
}

/// The document of a frame finds its elements by coordinates of its own, not by those of the window around it.
POINT WindowToFrame(IHTMLDocument2* document, IDisplayServices& display, POINT point) noexcept {
    if (const auto body = ReadObject(document, &IHTMLDocument2::get_body)) {
        const auto scroller = QueryAs<IHTMLElement2>(body);
        const auto scrolled = [&](auto getter) { return std::max(ReadValue(scroller, getter).value_or(0), LONG{0}); };
        point = {ClampedSubtract(point.x, scrolled(&IHTMLElement2::get_scrollLeft)),
                 ClampedSubtract(point.y, scrolled(&IHTMLElement2::get_scrollTop))};
        display.TransformPoint(&point, COORD_SYSTEM_GLOBAL, COORD_SYSTEM_FRAME, body);
    }
    return point;
}

}  // namespace

std::optional<RECT> GetMarkupRangeRect(const PageElement& page, MarkupRange range) noexcept {
    ComPtr<IHTMLTxtRange> text;
    const PointerPair ends = CreatePointerPair(page.markupServices);
    if (!ends || FAILED(CreateBodyTextRange(page.document, text.Put())) ||
        FAILED(ends.start->MoveToContent(page.element, TRUE)) || FAILED(ends.end->MoveToContent(page.element, FALSE))) {
        return std::nullopt;
    }
    const auto contentStart = MarkupPositionOf(ends.start);
    const auto contentEnd = MarkupPositionOf(ends.end);
    if (!contentStart || !contentEnd) {
        return std::nullopt;
    }
    const auto withinContent = [&](LONG position) { return std::min(std::max(position, *contentStart), *contentEnd); };
    if (!MoveToPositions(ends, {withinContent(range.start), withinContent(range.end)}) ||
        FAILED(page.markupServices->MoveRangeToPointers(ends.start, ends.end, text))) {
        return std::nullopt;
    }
    return GetTextRangeScreenRect(page.document, text);
}

std::optional<POINT> GetCharScreenPoint(const PageElement& page, LONG position) {
    ComPtr<IHTMLTxtRange> range;
    PointerPair ends;
    RECT box{};
    if (FAILED(CreateTextRangeForElement(page.element, range.Put())) ||
        FAILED(GetRangeMarkupPointers(page.markupServices, page.element, range, ends)) ||
        !MoveToPositions(ends, {position, position}) ||
        page.markupServices->MoveRangeToPointers(ends.start, ends.end, range) != S_OK ||
        FAILED(GetTextRangeClientRect(range, box))) {
        return std::nullopt;
    }
    const POINT corner = PageToScreen(page, {box.left, box.bottom});
    return POINT{corner.x, ClampedSubtract(corner.y, kRiseAboveBottom)};
}

std::optional<LineInfo> GetLineInfoAtMarkupPosition(const PageElement& page, IDisplayServices& display,
                                                    LONG position) noexcept {
    const auto place = ReadObject(&display, &IDisplayServices::CreateDisplayPointer);
    const auto pointer = CreateMarkupPointer(page.markupServices);
    // A position counts within the markup that the pointer is in. An element without content lies in its parent's.
    const auto enter = [&](IHTMLElement* element) { return element && pointer->MoveToContent(element, TRUE) == S_OK; };
    if (!place || !pointer || !(enter(page.element) || enter(ParentOf(page.element))) ||
        pointer->MoveToMarkupPosition(nullptr, position) != S_OK ||
        place->MoveToMarkupPointer(pointer, nullptr) != S_OK) {
        return std::nullopt;
    }
    const auto line = ReadObject(place, &IDisplayPointer::GetLineInfo);
    const auto x = ReadValue(line, &ILineInfo::get_x);
    const auto baseline = ReadValue(line, &ILineInfo::get_baseLine);
    const auto descent = ReadValue(line, &ILineInfo::get_textDescent);
    const auto height = ReadValue(line, &ILineInfo::get_textHeight);
    if (!x || !baseline || !descent || !height) {
        return std::nullopt;
    }
    return LineInfo{.x = *x, .baseline = *baseline, .textHeight = *height, .textDescent = *descent};
}

std::optional<POINT> ContentPointToScreen(const PageElement& page, IDisplayServices& display, POINT point) noexcept {
    if (display.TransformPoint(&point, COORD_SYSTEM_CONTENT, COORD_SYSTEM_GLOBAL, page.element) != S_OK) {
        return std::nullopt;
    }
    return PageToScreen(page, point);
}

std::optional<LONG> GetMarkupPositionAtPoint(const PageElement& page, IDisplayServices& display,
                                             POINT screenPoint) noexcept {
    const auto point = ScreenToPage(page, screenPoint);
    const auto place = ReadObject(&display, &IDisplayServices::CreateDisplayPointer);
    const auto pointer = CreateMarkupPointer(page.markupServices);
    DWORD hitResults = 0;
    if (!point || !place || !pointer ||
        place->MoveToPoint(*point, COORD_SYSTEM_GLOBAL, nullptr, 0, &hitResults) != S_OK ||
        place->PositionMarkupPointer(pointer) != S_OK) {
        return std::nullopt;
    }
    return MarkupPositionOf(pointer);
}

bool IsPointOverOwnText(const PageElement& page, IDisplayServices& display, POINT screenPoint) noexcept {
    const auto point = ScreenToPage(page, screenPoint);
    return point && page.document &&
           (FindsElementOrAncestorAt(page, *point) ||
            FindsElementOrAncestorAt(page, WindowToFrame(page.document, display, *point)));
}

std::optional<int32_t> GetTextLengthToPosition(const PageElement& page, IMarkupPointer* from, LONG position) noexcept {
    const auto to = CreateMarkupPointer(page.markupServices);
    ComPtr<IHTMLTxtRange> range;
    Bstr text;
    if (!from || !to || FAILED(to->MoveToPointer(from)) || FAILED(to->MoveToMarkupPosition(nullptr, position)) ||
        FAILED(CreateBodyTextRange(page.document, range.Put())) ||
        FAILED(page.markupServices->MoveRangeToPointers(from, to, range)) || FAILED(range->get_text(text.Put()))) {
        return std::nullopt;
    }
    return ClampTo<int32_t>(text.View().size());
}

}  // namespace qzdom
