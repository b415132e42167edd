#pragma once

// The small questions that all code asks of an element. A null element or a failing call gives the empty answer.

#include <optional>
#include <string>
#include <string_view>

#include "platform/com.h"

#include <mshtml.h>
#include <oleacc.h>

namespace qzdom {

/// As the engine gives it: upper case for HTML elements, but not for those of other namespaces.
std::wstring TagNameOf(IHTMLElement* element);
ComPtr<IHTMLElement> ParentOf(IHTMLElement* element) noexcept;
ComPtr<IHTMLDocument2> DocumentOf(IHTMLElement* element) noexcept;
ComPtr<IHTMLWindow2> WindowOf(IHTMLDocument2* document) noexcept;
ComPtr<IHTMLCurrentStyle> CurrentStyleOf(IHTMLElement* element) noexcept;
ComPtr<IAccessible> AccessibleOf(IHTMLElement* element) noexcept;

/// AccessibleOf for callers who pass on the reason for a failure.
HRESULT QueryAccessible(IHTMLElement* element, ComPtr<IAccessible>& accessible) noexcept;

/// What getAttribute gives, whose type depends on the attribute and the document mode. VT_EMPTY when the call fails.
Variant ReadAttribute(IHTMLElement* element, std::wstring_view name, LONG flags = 0);

/// An "H" and one digit.
bool IsHeadingTag(std::wstring_view tag) noexcept;

bool IsContentEditable(IHTMLElement* element) noexcept;

/// Takes the text of an INPUT's "type" attribute.
bool IsPasswordType(std::wstring_view type) noexcept;
/// Whether this is an INPUT whose characters must not be handed out.
bool IsPasswordField(IHTMLElement* element);
/// The same for an element whose tag has been read already. An empty tag, which a failed read gives, is read again, so
/// that one failed call does not give a password away.
bool IsPasswordField(IHTMLElement* element, std::wstring_view tag);

/// The nearest ancestor whose tag is exactly this one.
ComPtr<IHTMLElement> FindAncestorByTag(IHTMLElement* element, std::wstring_view tag);

/// Whether the inner element is the outer one or lies within it.
bool ContainsElement(IHTMLElement* outer, IHTMLElement* inner) noexcept;

/// The document's elements with that tag, or null.
ComPtr<IHTMLElementCollection> ElementsWithTag(IHTMLDocument2* document, std::wstring_view tag);

std::optional<LONG> LengthOf(IHTMLElementCollection* collection) noexcept;

/// The item of a collection, or null.
ComPtr<IDispatch> ItemAt(IHTMLElementCollection* collection, LONG index) noexcept;

/// The element behind the accessible object of a WinEvent, or null.
ComPtr<IHTMLElement> HtmlElementFromEvent(HWND window, LONG objectId, LONG childId) noexcept;

bool IsDesignModeOn(IHTMLDocument2* document);

}  // namespace qzdom
