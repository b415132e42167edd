#pragma once

// Acting on an element. The page's handlers, and through them the host, run inside these calls.

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// Calls "Focus" as a script would, which also reaches the elements that controls and behaviours implement.
HRESULT FocusByName(IDispatch* element) noexcept;

/// Gives the result of the click.
HRESULT FocusAndClickBySourceIndex(IHTMLDocument2* document, uint32_t sourceIndex) noexcept;

HRESULT DoMsaaDefaultAction(IHTMLElement* element) noexcept;
HRESULT TakeMsaaFocus(IHTMLElement* element) noexcept;

/// An element with this attribute reacts only to the mouse.
bool HasEudoraAttribute(IHTMLElement* element);

/// The control of an OBJECT, the accessible object of an AUDIO or VIDEO, else the element. The tag is in upper case.
HRESULT FindNativeObject(IHTMLElement* element, std::wstring_view tag, ComPtr<IUnknown>& object) noexcept;

}  // namespace qzdom
