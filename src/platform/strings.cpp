#include "platform/strings.h"

#include <cwctype>

#include "platform/numbers.h"

namespace qzdom {

std::wstring ToLowerCopy(std::wstring_view text) {
    std::wstring copy(text);
    std::ranges::transform(copy, copy.begin(), ToLower);
    return copy;
}

std::wstring ToUpperCopy(std::wstring_view text) {
    std::wstring copy(text);
    std::ranges::transform(copy, copy.begin(), ToUpper);
    return copy;
}

bool IsWhitespace(wchar_t c) noexcept {
    // Nearly every character of a page is ASCII, which needs no call into the C library.
    if (c < 0x80) {
        return c == L' ' || (c >= L'\t' && c <= L'\r');
    }
    return std::iswspace(c) != 0;
}

bool IsBlankString(std::wstring_view text) noexcept {
    return std::ranges::all_of(text, IsWhitespace);
}

std::wstring_view TrimBlanks(std::wstring_view text) noexcept {
    constexpr std::wstring_view kBlanks = L" \t";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::wstring CopyWithoutWhitespace(std::wstring_view text) {
    std::wstring copy(text);
    std::erase_if(copy, IsWhitespace);
    return copy;
}

std::vector<std::wstring_view> SplitAtWhitespace(std::wstring_view text) {
    std::vector<std::wstring_view> pieces;
    auto start = std::ranges::find_if_not(text, IsWhitespace);
    while (start != text.end()) {
        const auto end = std::find_if(start, text.end(), IsWhitespace);
        pieces.emplace_back(start, end);
        start = std::find_if_not(end, text.end(), IsWhitespace);
    }
    return pieces;
}

void AppendWithSpace(std::wstring& text, std::wstring_view piece) {
    if (!text.empty() && !piece.empty()) {
        text += L' ';
    }
    text += piece;
}

int32_t ParseLeadingInteger(std::wstring_view text) noexcept {
    auto next = std::ranges::find_if_not(text, IsWhitespace);
    const bool negative = next != text.end() && *next == L'-';
    if (negative || (next != text.end() && *next == L'+')) {
        ++next;
    }
    int64_t magnitude = 0;
    for (; next != text.end() && *next >= L'0' && *next <= L'9' && magnitude <= INT32_MAX; ++next) {
        magnitude = magnitude * 10 + (*next - L'0');
    }
    return ClampTo<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace qzdom
