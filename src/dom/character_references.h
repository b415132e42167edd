#pragma once

#include <string>
#include <string_view>

namespace qzdom {

/// The character that a name such as "amp" stands for; 0 for an unknown name. Case matters.
wchar_t EntityNameToChar(std::wstring_view name) noexcept;

/// The text with its named, decimal and hexadecimal references replaced, each once. The semicolon may be missing.
/// Unknown names, references of more than eleven characters and numbers beyond the euro sign stay as they are.
std::wstring DecodeCharacterReferences(std::wstring_view text);

}  // namespace qzdom
