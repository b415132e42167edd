#pragma once

// Rectangles of elements and text ranges, in screen pixels.

#include <optional>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// E_FAIL for an element that takes no room. The rectangle is written only on success.
HRESULT MeasureElement(IHTMLDocument2* document, IHTMLElement* element, RECT& rect) noexcept;

/// That of a collapsed range has no width.
std::optional<RECT> GetTextRangeScreenRect(IHTMLDocument2* document, IHTMLTxtRange* range) noexcept;

/// The range's rectangle as the engine gives it, from the corner of the document's window.
HRESULT GetTextRangeClientRect(IHTMLTxtRange* range, RECT& rect) noexcept;

/// Where the element's accessible object says it is; nothing when that is nowhere or empty.
std::optional<RECT> GetMsaaLocation(IHTMLElement* element) noexcept;

/// Whether all of a rectangle that is not empty lies within the window; the edges may touch.
bool IsRectInsideWindow(HWND window, const RECT& rect) noexcept;

/// Rounded toward the top left.
POINT CenterOf(const RECT& rect) noexcept;

}  // namespace qzdom
