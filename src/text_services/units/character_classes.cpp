#include "text_services/units/character_classes.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "platform/strings.h"

namespace qzdom {
namespace {

struct CharacterRange {
    wchar_t first;
    wchar_t last;
};

/// Parts of words that the C library does not, or not everywhere, count as letters.
constexpr CharacterRange kOtherWordCharacters[] = {
    {0x0600, 0x0603},  // Arabic number signs
    {0x060B, 0x060B},  // the afghani sign
    {0x060E, 0x061A},  // Arabic signs
    {0x0620, 0x065F},  // Arabic letters and vowel marks
    {0x30FC, 0x30FC},  // the prolonged sound mark of Japanese
    {0xD800, 0xDFFF},  // surrogates
};

constexpr wchar_t kFirstCombiningMark = 0x0300;

bool IsCombiningMark(wchar_t c) noexcept {
    WORD type = 0;
    return c >= kFirstCombiningMark && GetStringTypeW(CT_CTYPE3, &c, 1, &type) &&
           (type & (C3_NONSPACING | C3_VOWELMARK));
}

constexpr std::wstring_view kEscapePrefix = L"u+";
constexpr size_t kEscapeDigits = 4;

/// The character of the escape that the text starts with.
std::optional<wchar_t> ParseEscape(std::wstring_view text) {
    if (!StartsWithIgnoreCase(text, kEscapePrefix)) {
        return std::nullopt;
    }
    const std::wstring digits(text.substr(kEscapePrefix.size(), kEscapeDigits));
    if (std::wcsspn(digits.c_str(), L"0123456789abcdefABCDEF") != kEscapeDigits) {
        return std::nullopt;
    }
    return static_cast<wchar_t>(std::wcstoul(digits.c_str(), nullptr, 16));
}

}  // namespace

bool IsQuoteCharacter(wchar_t c) noexcept {
    return IsInSet(L"\"'\x92\x94\u2019\u201C\u201D\u201E", c);
}

bool IsCjkPunctuation(wchar_t c) noexcept {
    return IsOneOf(c, L'\u3001', L'\u3002', L'\u30FB', L'\uFF0C', L'\uFF0E');
}

bool IsWordCharacter(wchar_t c) noexcept {
    const auto holds = [c](CharacterRange range) { return c >= range.first && c <= range.last; };
    return !IsCjkPunctuation(c) &&
           (std::iswalnum(c) || std::ranges::any_of(kOtherWordCharacters, holds) || IsCombiningMark(c));
}

std::optional<std::wstring> DecodeUnicodeEscapes(std::wstring_view text, size_t capacity) {
    if (text.empty() || text.size() > capacity) {
        return std::nullopt;
    }
    std::wstring decoded;
    while (!text.empty()) {
        const auto escaped = ParseEscape(text);
        decoded += escaped.value_or(text.front());
        text.remove_prefix(escaped ? kEscapePrefix.size() + kEscapeDigits : 1);
    }
    return decoded;
}

std::wstring_view TrimPunctuationDigitsAndSpace(std::wstring_view word) noexcept {
    const auto isTrimmed = [](wchar_t c) { return std::iswpunct(c) || std::iswdigit(c) || IsWhitespace(c); };
    while (!word.empty() && isTrimmed(word.back())) {
        word.remove_suffix(1);
    }
    while (!word.empty() && isTrimmed(word.front())) {
        word.remove_prefix(1);
    }
    return word;
}

}  // namespace qzdom
