#pragma once

// Between markup positions and the screen. A function without a result has met a failing call.

#include <optional>

#include "dom/markup_pointers.h"
#include "ie_geometry/page_element.h"

namespace qzdom {

/// A place in a display line, in the content coordinates of the element that holds the place.
struct LineInfo {
    LONG x;
    LONG baseline;
    LONG textHeight;
    LONG textDescent;
    /// The innermost element around the place; the engine measures the line from the content of its layout.
    ComPtr<IHTMLElement> scope;
};

/// The screen rectangle of as much of the range as lies within the element's content. Without display services the
/// engine is taken to give the range's rectangle in the device's pixels.
std::optional<RECT> GetMarkupRangeRect(const PageElement& page, IDisplayServices* display, MarkupRange range) noexcept;

/// The screen rectangle of a text range wherever it lies, in the unit that the engine measures it in. Without
/// display services the engine is taken to give it in the device's pixels.
std::optional<RECT> GetTextRangeRectOnScreen(const PageElement& page, IDisplayServices* display,
                                             IHTMLTxtRange& range) noexcept;

/// A screen point at the left edge of the character after the position, just above the bottom of its box.
std::optional<POINT> GetCharScreenPoint(const PageElement& page, IDisplayServices& display, LONG position);

std::optional<LineInfo> GetLineInfoAtMarkupPosition(const PageElement& page, IDisplayServices& display,
                                                    LONG position) noexcept;

/// From the content coordinates of the line's element to the screen, zoom included.
std::optional<POINT> LinePointToScreen(const PageElement& page, IDisplayServices& display, const LineInfo& line,
                                       POINT point) noexcept;

/// From the CSS pixels of the top window's view, in which the engine places the caret, to the screen, by the rule of
/// every other point: from the place of the document's own view, which inside a frame is the frame's.
std::optional<POINT> WindowPointToScreen(const PageElement& page, IDisplayServices& display, POINT point) noexcept;

std::optional<LONG> GetMarkupPositionAtPoint(const PageElement& page, IDisplayServices& display,
                                             POINT screenPoint) noexcept;

/// Whether the engine finds the element or one of its ancestors under the point, rather than something inside it.
bool IsPointOverOwnText(const PageElement& page, IDisplayServices& display, POINT screenPoint) noexcept;

/// The number of characters, not counting tags, between a pointer and a position in the document's BODY.
std::optional<int32_t> GetTextLengthToPosition(const PageElement& page, IMarkupPointer* from, LONG position) noexcept;

}  // namespace qzdom
