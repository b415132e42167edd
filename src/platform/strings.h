#pragma once

// Wide-string helpers. Letter case here is that of the ASCII letters, as in HTML's names and keywords, so that no
// result depends on the locale that the host has set.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qzdom {

/// Stands for an empty name, value or text wherever the host must receive something.
inline constexpr std::wstring_view kNoBreakSpace = L"\u00A0";

constexpr wchar_t ToLower(wchar_t c) noexcept {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

constexpr wchar_t ToUpper(wchar_t c) noexcept {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

std::wstring ToLowerCopy(std::wstring_view text);
std::wstring ToUpperCopy(std::wstring_view text);

constexpr bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) noexcept {
    return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return ToLower(x) == ToLower(y); });
}

constexpr bool StartsWithIgnoreCase(std::wstring_view text, std::wstring_view prefix) noexcept {
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool Contains(std::wstring_view text, std::wstring_view part) noexcept {
    return text.find(part) != std::wstring_view::npos;
}

/// Whether two texts are the same. The lengths settle most comparisons of a tag or a name with another, and the few
/// characters that are left are compared in place, without a call of the C library.
constexpr bool SameText(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t index = 0; index < a.size(); ++index) {
        if (a[index] != b[index]) {
            return false;
        }
    }
    return true;
}

namespace detail {

/// Texts compare by their lengths first, which settles most comparisons of a tag or a name with a literal.
template <typename Value, typename Choice>
[[gnu::always_inline]] constexpr bool Equals(const Value& value, const Choice& choice) noexcept {
    if constexpr (std::is_convertible_v<const Value&, std::wstring_view> &&
                  std::is_convertible_v<const Choice&, std::wstring_view>) {
        return SameText(value, choice);
    } else {
        return value == choice;
    }
}

}  // namespace detail

/// IsOneOf(tag, L"OL", L"UL"); also for roles and other values. Always inlined, so that each literal's length is known
/// where it is compared.
template <typename Value, typename... Choices>
[[gnu::always_inline]] constexpr bool IsOneOf(const Value& value, const Choices&... choices) noexcept {
    return (detail::Equals(value, choices) || ...);
}

template <typename... Choices>
constexpr bool IsOneOfIgnoreCase(std::wstring_view text, const Choices&... choices) noexcept {
    return (EqualsIgnoreCase(text, choices) || ...);
}

/// The first of the texts that is not empty; empty when all are.
constexpr std::wstring_view FirstNonEmpty(std::initializer_list<std::wstring_view> texts) noexcept {
    const auto* const text = std::ranges::find_if_not(texts, &std::wstring_view::empty);
    return text != texts.end() ? *text : L"";
}

/// White space as the C library's iswspace knows it.
bool IsWhitespace(wchar_t c) noexcept;

/// Whether the text is empty or holds only white space.
bool IsBlankString(std::wstring_view text) noexcept;

/// The text without leading and trailing spaces and tabs.
std::wstring_view TrimBlanks(std::wstring_view text) noexcept;

/// The text with all of its white space left out.
std::wstring CopyWithoutWhitespace(std::wstring_view text);

/// The pieces between runs of white space, as views into the text.
std::vector<std::wstring_view> SplitAtWhitespace(std::wstring_view text);

/// Appends a piece that is not empty, after a space unless it comes first.
void AppendWithSpace(std::wstring& text, std::wstring_view piece);

/// The leading decimal number as _wtoi reads it (0 when there is none), but clamped where that would overflow.
int32_t ParseLeadingInteger(std::wstring_view text) noexcept;

/// A NUL-terminated text that may be null.
constexpr std::wstring_view ViewOrEmpty(const wchar_t* text) noexcept {
    return text ? text : L"";
}

/// The text of a fixed-size field, which ends at its NUL or, if that is missing, with the field.
template <size_t kSize>
constexpr std::wstring_view FieldText(const wchar_t (&field)[kSize]) noexcept {
    const std::wstring_view whole(field, kSize);
    return whole.substr(0, whole.find(L'\0'));
}

/// Fills a fixed-size field and terminates it. False when the text had to be cut.
template <size_t kSize>
constexpr bool SetFieldText(wchar_t (&field)[kSize], std::wstring_view text) noexcept {
    field[text.copy(field, kSize - 1)] = L'\0';
    return text.size() < kSize;
}

}  // namespace qzdom
