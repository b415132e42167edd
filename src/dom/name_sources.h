#pragma once

// What the page offers as the name or the value of an element. A failing call reads as nothing offered.

#include <optional>
#include <string>
#include <string_view>

#include "dom/elements.h"

namespace qzdom {

/// The "label" of the nearest OPTGROUP among the element and its ancestors inside their SELECT.
std::wstring GetOptGroupLabel(IHTMLElement* element);

/// The selected option of a SELECT, else its first, in words and with its group's label; a no-break space for none.
std::wstring GetSelectedOptionText(IHTMLElement* select);

std::wstring GetElementTextById(IHTMLDocument2* document, std::wstring_view id);
bool HasElementWithId(IHTMLDocument2* document, std::wstring_view id);
/// The frames inside an element that are searched for an ID, at any depth; a page seldom holds more.
inline constexpr LONG kMostFramesSearchedForId = 64;
/// Whether the document of a frame inside the element, or of a frame inside that one at any depth, has an element with
/// the ID.
bool FrameInsideHasElementWithId(IHTMLElement* element, std::wstring_view id);

/// The texts of the elements whose ids the attribute lists, joined with spaces.
std::wstring GetIdRefListText(IHTMLElement* element, std::wstring_view attribute);
/// The same for a list of ids already read, of elements in the document.
std::wstring GetIdRefListText(IHTMLDocument2* document, std::wstring_view ids);

/// In lower case, the name of a media file that a piece of HTML mentions, such as the parameters of an OBJECT.
std::wstring GetMediaFileName(std::wstring html);

struct MsaaListPosition {
    LONG index;  ///< From 0.
    LONG count;
};

/// The selected item of the list inside a combo box's accessible object; the first while none is selected.
std::optional<MsaaListPosition> GetMsaaListPosition(IAccessible& comboBox);

}  // namespace qzdom
