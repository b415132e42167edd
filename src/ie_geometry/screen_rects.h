#pragma once

// Rectangles of elements and text ranges, in screen pixels.

#include <optional>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// The engine gives an element's rectangle in CSS pixels. It long gave a text range's in the device's, and later in CSS
/// pixels too, so that unit is found out where it matters.
enum class PixelUnit { Css, Device };

/// The one way from the corner of a document's viewport to the screen, for frames too: a measure in CSS pixels is
/// zoomed, and the place of the document's window, which the engine gives in CSS pixels, is zoomed and added.
std::optional<POINT> PagePointToScreen(IHTMLDocument2* document, POINT point, PixelUnit unit) noexcept;
std::optional<RECT> PageRectToScreen(IHTMLDocument2* document, const RECT& rect, PixelUnit unit) noexcept;

/// E_FAIL for an element that takes no room. The rectangle is written only on success.
HRESULT MeasureElement(IHTMLDocument2* document, IHTMLElement* element, RECT& rect) noexcept;

/// The range's rectangle as the engine gives it, from the corner of the document's window.
HRESULT GetTextRangeClientRect(IHTMLTxtRange* range, RECT& rect) noexcept;

/// Where the element's accessible object says it is; nothing when that is nowhere or empty.
std::optional<RECT> GetMsaaLocation(IHTMLElement* element) noexcept;

/// Whether all of a rectangle that is not empty lies within the window; the edges may touch.
bool IsRectInsideWindow(HWND window, const RECT& rect) noexcept;

/// Rounded toward the top left.
POINT CenterOf(const RECT& rect) noexcept;

}  // namespace qzdom
