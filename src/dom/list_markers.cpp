#include "dom/list_markers.h"

#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::pair<int32_t, std::wstring_view> kRomanNumerals[] = {
    {1000, L"M"}, {900, L"CM"}, {500, L"D"}, {400, L"CD"}, {100, L"C"}, {90, L"XC"}, {50, L"L"},
    {40, L"XL"},  {10, L"X"},   {9, L"IX"},  {5, L"V"},    {4, L"IV"},  {1, L"I"},
};
constexpr int32_t kLargestRomanNumeral = 3999;

constexpr int32_t kLetterCount = 26;
constexpr int32_t kLargestLetterNumeral = 18278;

constexpr wchar_t kAfterNumber[] = L". ";
constexpr wchar_t kBullet[] = L"\u2022 ";

/// The numeral in the case that the type asks for, or the decimal number where the system has no numeral.
std::wstring NumeralMarker(const std::wstring& numeral, int32_t counter, std::wstring_view type) {
    if (numeral.empty()) {
        return std::to_wstring(counter) + kAfterNumber;
    }
    const bool lowerCase = IsOneOf(type.front(), L'l', L'a', L'i');
    return (lowerCase ? ToLowerCopy(numeral) : numeral) + kAfterNumber;
}

/// For a type that is not written out, only what the item says of itself.
std::wstring NumberMarker(int32_t counter, std::wstring_view itemValue, std::wstring_view type) {
    if (IsOneOfIgnoreCase(type, L"", L"1", L"decimal")) {
        return (itemValue.empty() ? std::to_wstring(counter) : std::wstring(itemValue)) + kAfterNumber;
    }
    if (IsAlphabeticListType(type)) {
        return counter <= kLargestLetterNumeral ? NumeralMarker(FormatLetterNumeral(counter), counter, type)
                                                : std::wstring(itemValue);
    }
    if (EqualsIgnoreCase(type, L"i") || Contains(type, L"rom")) {
        return NumeralMarker(FormatRomanNumeral(counter), counter, type);
    }
    return std::wstring(itemValue);
}

}  // namespace

std::wstring FormatRomanNumeral(int32_t value) {
    std::wstring numeral;
    if (value > kLargestRomanNumeral) {
        return numeral;
    }
    for (const auto& [worth, digits] : kRomanNumerals) {
        for (; value >= worth; value -= worth) {
            numeral += digits;
        }
    }
    return numeral;
}

std::wstring FormatLetterNumeral(int32_t value) {
    std::wstring numeral;
    for (; value > 0 && value <= kLargestLetterNumeral; value = (value - 1) / kLetterCount) {
        numeral.insert(numeral.begin(), static_cast<wchar_t>(L'A' + (value - 1) % kLetterCount));
    }
    return numeral;
}

bool IsAlphabeticListType(std::wstring_view type) noexcept {
    return EqualsIgnoreCase(type, L"a") || Contains(type, L"alpha");
}

std::wstring FormatListItemMarker(int32_t& counter, std::wstring_view itemValue, bool numbered,
                                  std::wstring_view type) {
    if (numbered && !itemValue.empty()) {
        counter = ParseLeadingInteger(itemValue);
    }
    std::wstring marker = numbered ? NumberMarker(counter, itemValue, type) : std::wstring();
    if (marker.empty()) {
        if (EqualsIgnoreCase(type, L"none")) {
            return marker;
        }
        marker = kBullet;
    }
    counter = ClampedAdd(counter, 1);
    return marker;
}

}  // namespace qzdom
