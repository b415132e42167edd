#include "text_services/proofing/url_periods.h"

#include <cwctype>
#include <string_view>

#include "platform/strings.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

constexpr int32_t kShortestAddress = 8;
constexpr std::wstring_view kSchemeEnd = L"://";
constexpr std::wstring_view kWebPrefix = L"www.";
constexpr int32_t kShortestDomain = 3;
constexpr int32_t kLongestDomain = 4;

constexpr int32_t LengthOf(std::wstring_view text) noexcept {
    return static_cast<int32_t>(text.size());
}

}  // namespace

bool UrlPeriods::IsUrlPeriod(int32_t index) {
    if (index < 1 || text_[index] != L'.') {
        return false;
    }
    const auto inAddress = [&](int32_t i) { return text_.IsLetter(i) || IsInSet(L"/:._?-", text_[i]); };
    // The text's first character counts only as the beginning of "www.".
    const int32_t lowest = StartsWithIgnoreCase(text_.From(0), kWebPrefix) ? 0 : 1;
    const int32_t start = addressCharacters_.FindStart(index, lowest, inAddress);
    const int32_t end = addressCharacters_.FindEnd(index, text_.Length(), inAddress);
    // A period at either edge of the span is ordinary punctuation. The length test refuses
    // "foo.com" with its 7 characters and lets "abcd.com" with 8 go on.
    if (start == index || end == index + 1 || end - start < kShortestAddress) {
        return false;
    }
    const int32_t host = FindHostStart(start);
    if (StartsWithIgnoreCase(text_.From(host), kWebPrefix) || std::iswdigit(text_[host])) {
        return IsWebHost(host);
    }
    return StartsCommonDomain(index + 1);
}

/// The word after the next "://", or else the start of the span.
int32_t UrlPeriods::FindHostStart(int32_t spanStart) {
    const int32_t scheme = withoutScheme_.FindEnd(spanStart, text_.Length(), [&](int32_t i) {
        return !text_.From(i).starts_with(kSchemeEnd) || !IsWordCharacter(text_[i + LengthOf(kSchemeEnd)]);
    });
    return scheme < text_.Length() ? scheme + LengthOf(kSchemeEnd) : spanStart;
}

/// Whether the prefix is followed by a name, a period and a top-level domain.
bool UrlPeriods::IsWebHost(int32_t hostStart) {
    const int32_t period = hostLabel_.FindEnd(hostStart + LengthOf(kWebPrefix), text_.Length(), [&](int32_t i) {
        return IsWordCharacter(text_[i]) || IsOneOf(text_[i], L'_', L'-');
    });
    int32_t length = 0;
    // Counting goes one past the longest length, to 5, so that a longer word is told from one of 4
    // letters: "info" passes, while "museum" does not, nor does "uk" with 2.
    while (length <= kLongestDomain && IsWordCharacter(text_[period + 1 + length])) {
        ++length;
    }
    return text_[period] == L'.' && length >= kShortestDomain && length <= kLongestDomain;
}

bool UrlPeriods::StartsCommonDomain(int32_t index) const {
    const std::wstring_view domain = text_.From(index).substr(0, kShortestDomain);
    const int32_t after = index + kShortestDomain;
    // Three letters are enough for "com" and "net", while "org" must end there, which keeps
    // "word.organ" out.
    return IsOneOfIgnoreCase(domain, L"com", L"net") ||
           (EqualsIgnoreCase(domain, L"org") && (std::iswpunct(text_[after]) || text_.IsSpace(after)));
}

}  // namespace qzdom
