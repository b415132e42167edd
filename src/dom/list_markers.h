#pragma once

// The numbers, letters and bullets before the items of a list.

#include <cstdint>
#include <string>
#include <string_view>

namespace qzdom {

/// In upper case; empty outside 1 to 3,999.
std::wstring FormatRomanNumeral(int32_t value);

/// In upper case: "A" to "Z", then "AA" and on to "ZZZ". Empty outside 1 to 18,278.
std::wstring FormatLetterNumeral(int32_t value);

/// Whether a list-style-type, or the text of a "type" attribute, asks for letters.
bool IsAlphabeticListType(std::wstring_view type) noexcept;

/// The marker of a list's next item, such as "iv. " or a bullet and a space; empty when the item has none.
/// The type is a list-style-type or the text of a "type" attribute. The item's "value" attribute, unless it is empty,
/// sets the counter of a numbered list. Each marker advances the counter.
std::wstring FormatListItemMarker(int32_t& counter, std::wstring_view itemValue, bool numbered, std::wstring_view type);

}  // namespace qzdom
