#include "ie_geometry/text_geometry.h"

#include "dom/elements.h"
#include "dom/text_ranges.h"
#include "ie_geometry/screen_rects.h"
#include "ie_geometry/zoom.h"
#include "platform/numbers.h"

namespace qzdom {
namespace {

/// Keeps a character's point clear of the line below.
constexpr LONG kRiseAboveBottom = 3;

/// From the content coordinates of the line's element to those of the viewport, in CSS pixels.
std::optional<POINT> LinePointToViewport(IDisplayServices& display, const LineInfo& line, POINT point) noexcept {
    if (!line.scope || display.TransformPoint(&point, COORD_SYSTEM_CONTENT, COORD_SYSTEM_FRAME, line.scope) != S_OK) {
        return std::nullopt;
    }
    return point;
}

LONG Distance(POINT a, POINT b) noexcept {
    return ClampedAdd(std::abs(ClampedSubtract(a.x, b.x)), std::abs(ClampedSubtract(a.y, b.y)));
}

/// Without zoom a CSS pixel is a device pixel, and without display services nothing tells the two apart.
bool UnitsCanDiffer(const PageElement& page, IDisplayServices* display) noexcept {
    const auto zoom = display ? GetZoomFactors(WindowOf(page.document)) : std::nullopt;
    return zoom && (zoom->horizontal != 1.0F || zoom->vertical != 1.0F);
}

/// Which unit the engine gives the rectangle of a collapsed range in. The display line at the same place is measured
/// in CSS pixels, and the range's bottom left corner lies on it in one unit or the other. Where the two units put the
/// corner at the same point, as at the viewport's own corner, the range's height tells them apart: it is the line's in
/// one unit or the other. Where nothing can be measured, or neither unit puts the corner within a line's height of the
/// line, the engine is taken to be an old one. Asked only where the units can differ.
PixelUnit RangeUnitAt(const PageElement& page, IDisplayServices& display, LONG position, const RECT& range) noexcept {
    const auto window = WindowOf(page.document);
    const auto line = GetLineInfoAtMarkupPosition(page, display, position);
    const auto corner =
        line ? LinePointToViewport(display, *line, {line->x, ClampedAdd(line->baseline, line->textDescent)})
             : std::nullopt;
    if (!corner) {
        return PixelUnit::Device;
    }
    const POINT rangeCorner{range.left, range.bottom};
    const LONG asCss = Distance(rangeCorner, *corner);
    const LONG asDevice = Distance(rangeCorner, ScalePointForZoom(window, *corner, ZoomDirection::PageToDevice));
    const LONG tolerance = ScalePointForZoom(window, {0, line->textHeight}, ZoomDirection::PageToDevice).y;
    if (asCss == asDevice && asCss <= tolerance) {
        const LONG height = ClampedSubtract(range.bottom, range.top);
        return std::abs(ClampedSubtract(height, line->textHeight)) < std::abs(ClampedSubtract(height, tolerance))
                   ? PixelUnit::Css
                   : PixelUnit::Device;
    }
    return asCss < asDevice && asCss <= tolerance ? PixelUnit::Css : PixelUnit::Device;
}

/// The rectangle that the engine gives a range between two positions, from the corner of the viewport.
std::optional<RECT> MeasureBetween(const PageElement& page, const PointerPair& ends, MarkupRange range,
                                   IHTMLTxtRange& text) noexcept {
    RECT box{};
    if (!MoveToPositions(ends, range) ||
        FAILED(page.markupServices->MoveRangeToPointers(ends.start, ends.end, &text)) ||
        FAILED(GetTextRangeClientRect(&text, box))) {
        return std::nullopt;
    }
    return box;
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

std::optional<RECT> GetMarkupRangeRect(const PageElement& page, IDisplayServices* display, MarkupRange range) noexcept {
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
    const MarkupRange within{withinContent(range.start), withinContent(range.end)};
    const auto box = MeasureBetween(page, ends, within, *text);
    if (!box) {
        return std::nullopt;
    }
    // The range's start tells the unit, as it tells it for the point of a character. It is measured only where the
    // units can differ, and a collapsed range is its own start.
    PixelUnit unit = PixelUnit::Device;
    if (UnitsCanDiffer(page, display)) {
        const auto start =
            within.start == within.end ? box : MeasureBetween(page, ends, {within.start, within.start}, *text);
        unit = start ? RangeUnitAt(page, *display, within.start, *start) : PixelUnit::Device;
    }
    return PageRectToScreen(page.document, *box, unit);
}

std::optional<RECT> GetTextRangeRectOnScreen(const PageElement& page, IDisplayServices* display,
                                             IHTMLTxtRange& range) noexcept {
    RECT box{};
    if (FAILED(GetTextRangeClientRect(&range, box))) {
        return std::nullopt;
    }
    PixelUnit unit = PixelUnit::Device;
    if (UnitsCanDiffer(page, display)) {
        // The unit is told by the range's start, measured as a collapsed copy of the range.
        ComPtr<IHTMLTxtRange> start;
        RECT startBox{};
        const PointerPair ends = CreatePointerPair(page.markupServices);
        const auto position = ends && page.markupServices->MovePointersToRange(&range, ends.start, ends.end) == S_OK
                                  ? MarkupPositionOf(ends.start)
                                  : std::nullopt;
        if (position && range.duplicate(start.Put()) == S_OK && start && start->collapse(VARIANT_TRUE) == S_OK &&
            SUCCEEDED(GetTextRangeClientRect(start, startBox))) {
            unit = RangeUnitAt(page, *display, *position, startBox);
        }
    }
    return PageRectToScreen(page.document, box, unit);
}

std::optional<POINT> GetCharScreenPoint(const PageElement& page, IDisplayServices& display, LONG position) {
    ComPtr<IHTMLTxtRange> range;
    PointerPair ends;
    RECT box{};
    if (CreateTextRangeForElement(page.element, range.Put()) != S_OK ||
        GetRangeMarkupPointers(page.markupServices, page.element, range, ends) != S_OK ||
        !MoveToPositions(ends, {position, position}) ||
        page.markupServices->MoveRangeToPointers(ends.start, ends.end, range) != S_OK ||
        FAILED(GetTextRangeClientRect(range, box))) {
        return std::nullopt;
    }
    const POINT corner{box.left, box.bottom};
    const PixelUnit unit =
        UnitsCanDiffer(page, &display) ? RangeUnitAt(page, display, position, box) : PixelUnit::Device;
    const auto onScreen = PagePointToScreen(page.document, corner, unit);
    if (!onScreen) {
        return std::nullopt;
    }
    return POINT{onScreen->x, ClampedSubtract(onScreen->y, kRiseAboveBottom)};
}

std::optional<LineInfo> GetLineInfoAtMarkupPosition(const PageElement& page, IDisplayServices& display,
                                                    LONG position) noexcept {
    const auto place = ReadExactObject(&display, &IDisplayServices::CreateDisplayPointer);
    const auto pointer = CreateExactMarkupPointer(page.markupServices);
    // A position counts within the markup that the pointer is in. An element without content lies in its parent's.
    const auto enter = [&](IHTMLElement* element) { return element && pointer->MoveToContent(element, TRUE) == S_OK; };
    if (!place || !pointer || !(enter(page.element) || enter(ParentOf(page.element))) ||
        pointer->MoveToMarkupPosition(nullptr, position) != S_OK ||
        place->MoveToMarkupPointer(pointer, nullptr) != S_OK) {
        return std::nullopt;
    }
    const auto line = ReadExactObject(place, &IDisplayPointer::GetLineInfo);
    const auto x = ReadExactValue(line, &ILineInfo::get_x);
    const auto baseline = ReadExactValue(line, &ILineInfo::get_baseLine);
    const auto descent = ReadExactValue(line, &ILineInfo::get_textDescent);
    const auto height = ReadExactValue(line, &ILineInfo::get_textHeight);
    if (!x || !baseline || !descent || !height) {
        return std::nullopt;
    }
    return LineInfo{.x = *x,
                    .baseline = *baseline,
                    .textHeight = *height,
                    .textDescent = *descent,
                    .scope = ReadObject(pointer.Get(), &IMarkupPointer::CurrentScope)};
}

std::optional<POINT> LinePointToScreen(const PageElement& page, IDisplayServices& display, const LineInfo& line,
                                       POINT point) noexcept {
    const auto inViewport = LinePointToViewport(display, line, point);
    return inViewport ? PagePointToScreen(page.document, *inViewport, PixelUnit::Css) : std::nullopt;
}

std::optional<POINT> WindowPointToScreen(const PageElement& page, IDisplayServices& display, POINT point) noexcept {
    if (display.TransformPoint(&point, COORD_SYSTEM_GLOBAL, COORD_SYSTEM_FRAME, page.element) != S_OK) {
        return std::nullopt;
    }
    return PagePointToScreen(page.document, point, PixelUnit::Css);
}

std::optional<LONG> GetMarkupPositionAtPoint(const PageElement& page, IDisplayServices& display,
                                             POINT screenPoint) noexcept {
    const auto point = ScreenToPage(page, screenPoint);
    const auto place = ReadExactObject(&display, &IDisplayServices::CreateDisplayPointer);
    const auto pointer = CreateExactMarkupPointer(page.markupServices);
    DWORD hitResults = 0;
    if (!point || !place || !pointer ||
        place->MoveToPoint(*point, COORD_SYSTEM_GLOBAL, nullptr, 0, &hitResults) != S_OK ||
        place->PositionMarkupPointer(pointer) != S_OK) {
        return std::nullopt;
    }
    return ExactMarkupPositionOf(pointer);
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
