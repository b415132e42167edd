#pragma once

// What the unit rules know about single characters, with and without a host's settings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qzdom {

/// Ends a paragraph. The start tag of a P element reads as this.
inline constexpr wchar_t kParagraphMark = L'\u00B6';
inline constexpr wchar_t kBullet = L'\u2022';
/// Stands where a text embeds an object.
inline constexpr wchar_t kObjectReplacement = L'\uFFFC';

/// The white space that separates units: fewer characters than IsWhitespace knows. Pages set the typographer's spaces,
/// such as the thin space around a dash, between words, where they say nothing, so they part words as a space does.
constexpr bool IsUnitWhitespace(wchar_t c) noexcept {
    return (c >= L'\t' && c <= L'\r') || c == L' ' || c == L'\u00A0' || c == L'\u1680' ||
           (c >= L'\u2000' && c <= L'\u200A') || c == L'\u2028' || c == L'\u2029' || c == L'\u202F' || c == L'\u205F' ||
           c == L'\u3000';
}

/// Whether a character takes no room and says nothing, though it parts no words: the zero-width space that marks where
/// a long word may wrap, the joiners, the word joiner and the byte order mark.
constexpr bool IsZeroWidthCharacter(wchar_t c) noexcept {
    return (c >= L'\u200B' && c <= L'\u200D') || c == L'\u2060' || c == L'\uFEFF';
}

/// Whether a character leaves its line blank.
constexpr bool IsBlankCharacter(wchar_t c) noexcept {
    return IsUnitWhitespace(c) || IsZeroWidthCharacter(c) || c == kObjectReplacement;
}

/// Membership in a set of characters, of which 0 never is one.
constexpr bool IsInSet(std::wstring_view set, wchar_t c) noexcept {
    return c != 0 && set.find(c) != std::wstring_view::npos;
}

/// The quotation marks that may follow the end of a sentence.
bool IsQuoteCharacter(wchar_t c) noexcept;
bool IsCjkPunctuation(wchar_t c) noexcept;
/// A letter or digit of any script, an Arabic sign, a combining mark, or half of a surrogate pair.
bool IsWordCharacter(wchar_t c) noexcept;

/// The text with each "u+" and four hexadecimal digits replaced by that character. Nothing for a text that is empty
/// or longer than the capacity.
std::optional<std::wstring> DecodeUnicodeEscapes(std::wstring_view text, size_t capacity);

/// The part of a word between its leading and trailing punctuation, digits and white space.
std::wstring_view TrimPunctuationDigitsAndSpace(std::wstring_view word) noexcept;

/// The characters and options by which a host shapes words and sentences.
struct CharacterClasses {
    std::wstring operators = L"+-*/~^<>=!$#?";
    /// Stay inside a number.
    std::wstring numberSeparators = L",.-/";
    std::wstring dashes = L"-";
    /// Split words like dashes, but a run of them is one word.
    std::wstring extraBreaks;
    std::wstring openers = L"[({<=$";
    std::wstring closers = L")]}>,:?;%";
    std::wstring sentenceEnds = L".?!";
    bool operatorsAreWords = false;
    bool operatorJoinsOperand = true;
    bool splitAtDashes = false;

    /// An operator, while operators are words. It then belongs to none of the next four classes.
    bool IsWordOperator(wchar_t c) const noexcept { return operatorsAreWords && IsInSet(operators, c); }
    bool IsDashCharacter(wchar_t c) const noexcept { return IsInSet(dashes, c) && !IsWordOperator(c); }
    bool IsExtraBreakCharacter(wchar_t c) const noexcept { return IsInSet(extraBreaks, c) && !IsWordOperator(c); }
    bool IsOpenerCharacter(wchar_t c) const noexcept { return IsInSet(openers, c) && !IsWordOperator(c); }
    bool IsCloserCharacter(wchar_t c) const noexcept { return IsInSet(closers, c) && !IsWordOperator(c); }
    bool SplitsAtDash(wchar_t c) const noexcept { return splitAtDashes && IsDashCharacter(c); }
    bool SplitsAtExtraBreak(wchar_t c) const noexcept { return splitAtDashes && IsExtraBreakCharacter(c); }
    /// Numbers have no separators while operators are words.
    bool IsNumberSeparator(wchar_t c) const noexcept { return !operatorsAreWords && IsInSet(numberSeparators, c); }
    bool IsSentenceEndCharacter(wchar_t c) const noexcept { return IsInSet(sentenceEnds, c); }
};

}  // namespace qzdom
