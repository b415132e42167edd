#pragma once

// The engine's text ranges. A function that succeeds has handed out what it promises, and gives exactly S_OK.

#include "dom/markup_pointers.h"

namespace qzdom {

/// A range over the whole BODY. E_NOINTERFACE for a document that has none, such as a frameset.
HRESULT CreateBodyTextRange(IHTMLDocument2* document, IHTMLTxtRange** range) noexcept;

/// A range over the nearest INPUT, BUTTON, TEXTAREA or BODY at or above the element, for the caller to narrow.
HRESULT CreateTextRangeForElement(IHTMLElement* element, IHTMLTxtRange** range);

/// Two new pointers at the ends of a range that lies in the same markup as the element's content.
HRESULT GetRangeMarkupPointers(IMarkupServices* services, IHTMLElement* element, IHTMLTxtRange* range,
                               PointerPair& ends) noexcept;

}  // namespace qzdom
