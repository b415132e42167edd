#pragma once

// The ways from a window of the engine to what it shows.

#include "platform/com.h"

#include <exdisp.h>
#include <mshtml.h>

namespace qzdom {

/// Asks the window for its HTML document. Success always comes with one.
HRESULT GetDocumentFromWindow(HWND window, ComPtr<IHTMLDocument2>& document) noexcept;

/// Null for a document that is hosted without a web browser.
ComPtr<IWebBrowser2> GetWebBrowserFromDocument(IHTMLDocument2* document) noexcept;

/// The element with the keyboard focus: the active element of the window's document or its innermost frame, else the
/// element of the WinEvent. E_NOTIMPL when the event's object has a role that no editable text has.
HRESULT FindFocusedElement(HWND window, int32_t objectId, int32_t childId, ComPtr<IHTMLElement>& element);

}  // namespace qzdom
