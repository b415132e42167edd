#include "text_services/units/word_rules.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace qzdom {
namespace {

/// A run of operators is split into words of this many.
constexpr int32_t kOperatorWord = 3;
/// How far back a scan looks for the start of a run of operators. Beyond it the words of the run are counted from a
/// multiple of kOperatorWord instead, which a scan from any position finds alike.
constexpr int32_t kOperatorRunReach = 64 * kOperatorWord;

constexpr int32_t RoundDown(int32_t pos) noexcept {
    return pos - pos % kOperatorWord;
}

constexpr int32_t RoundUp(int32_t pos) noexcept {
    return RoundDown(pos + kOperatorWord - 1);
}

constexpr bool IsPrivateUse(wchar_t c) noexcept {
    return c >= L'\uE000' && c <= L'\uF8FF';
}

/// The two scans for the word at one position.
class WordScanner {
public:
    WordScanner(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds)
        : text_(text),
          classes_(classes),
          pos_(pos),
          bounds_(bounds),
          low_(text, pos, bounds.start),
          high_(text, pos, bounds.end) {}

    TextRange Find() {
        IQZTextSource& source = text_.Source();
        if (const auto opened = WordOpenedAfterTags()) {
            return *opened;
        }
        if (source.HandlesWordsAt(pos_)) {
            const auto inCluster = [&](int32_t p) { return source.IsSameWordCluster(p, pos_); };
            return {low_.RunStart(pos_, inCluster), high_.RunEnd(pos_, inCluster)};
        }
        const wchar_t c = CharAt(pos_);
        if (IsUnitWhitespace(c) || IsCjkPunctuation(c)) {
            return {pos_, pos_ + 1};
        }
        if (!classes_.IsWordOperator(c)) {
            return {StartOfOperand(), EndOfOperand(pos_)};
        }
        const TextRange operators = OperatorWordAt(pos_);
        return {operators.start, classes_.operatorJoinsOperand ? EndOfOperand(operators.end) : operators.end};
    }

private:
    /// The raw reading, where a tag that no word crosses reads as a line feed.
    wchar_t CharAt(int32_t p) const {
        const wchar_t c = text_.CharAt(p);
        return CanStandForTag(c) && IsWordBoundary(text_.MarkupAt(p)) ? L'\n' : c;
    }

    /// The position of a tag inside a run of text, such as a link's start tag in the middle of a word.
    bool IsInlineTagAt(int32_t p) const {
        return CanStandForTag(text_.CharAt(p)) && text_.MarkupAt(p) == PositionMarkup::InlineTag;
    }

    /// The word that a run of tags at the position opens: the tags directly before an opening bracket that starts a
    /// word belong to that word, as a link's start tag before "(L)" in "mu(L)ti" does, so that a jump to the link
    /// reads the link's word.
    std::optional<TextRange> WordOpenedAfterTags() {
        if (!IsInlineTagAt(pos_)) {
            return std::nullopt;
        }
        const int32_t after = high_.RunEnd(pos_, [&](int32_t p) { return IsInlineTagAt(p); });
        if (!high_.Admits(after) || !IsOpenerAt(after)) {
            return std::nullopt;
        }
        const TextRange word = WordScanner(text_, classes_, after, bounds_).Find();
        return word.start <= pos_ ? std::optional(word) : std::nullopt;
    }

    bool IsOperatorAt(int32_t p) const { return classes_.IsWordOperator(CharAt(p)); }
    bool IsOpenerAt(int32_t p) const { return classes_.IsOpenerCharacter(CharAt(p)); }
    bool IsCloserAt(int32_t p) const { return classes_.IsCloserCharacter(CharAt(p)); }
    bool IsExtraBreakAt(int32_t p) const { return classes_.SplitsAtExtraBreak(CharAt(p)); }

    bool IsNumberSeparatorAt(int32_t p) const {
        return classes_.IsNumberSeparator(CharAt(p)) && std::iswdigit(CharAt(p + 1)) &&
               (p == 0 || std::iswdigit(CharAt(p - 1)));
    }

    bool IsInWordPunctuationAt(int32_t p) const {
        const wchar_t c = CharAt(p);
        if (classes_.IsWordOperator(c) || IsCjkPunctuation(c)) {
            return false;
        }
        if (IsNumberSeparatorAt(p)) {
            return true;
        }
        return std::iswpunct(c) && !classes_.SplitsAtDash(c) && !classes_.SplitsAtExtraBreak(c) &&
               !classes_.IsOpenerCharacter(c) && !classes_.IsCloserCharacter(c);
    }

    bool IsWordBodyAt(int32_t p) const { return IsWordCharacter(CharAt(p)) || IsInWordPunctuationAt(p); }

    /// The word of operators that holds a position of a run of them. Words are counted from the run's start, so
    /// that a scan forward and one backward meet the same words.
    TextRange OperatorWordAt(int32_t pos) {
        const int32_t first = low_.RunStart(
            pos, [&](int32_t p) { return pos - p <= kOperatorRunReach + kOperatorWord && IsOperatorAt(p); });
        const int32_t last =
            high_.RunEnd(pos + 1, [&](int32_t p) { return p - pos < 2 * kOperatorWord && IsOperatorAt(p); });
        const bool startKnown =
            pos - first <= kOperatorRunReach + kOperatorWord - 1 || !low_.Admits(first - 1) || !IsOperatorAt(first - 1);
        TextRange word{RoundDown(pos), RoundDown(pos) + kOperatorWord};
        if (startKnown) {
            // Words of kOperatorWord from the start up to the reach, then from multiples of it.
            const int32_t counted = first + kOperatorRunReach;
            if (pos < counted) {
                word.start = first + (pos - first) / kOperatorWord * kOperatorWord;
                const bool nextCounted = word.start + kOperatorWord - first < kOperatorRunReach;
                word.end = nextCounted ? word.start + kOperatorWord : RoundUp(counted);
            } else if (word.start < counted) {
                word.start = first + (kOperatorRunReach - 1) / kOperatorWord * kOperatorWord;
            }
        }
        return {std::max(word.start, first), std::min(word.end, last)};
    }

    int32_t StartOfOperand() {
        const bool inNumber = IsNumberSeparatorAt(pos_);
        if (!inNumber && classes_.SplitsAtDash(CharAt(pos_))) {
            return pos_;
        }
        int32_t start = low_.RunStart(inNumber ? pos_ : pos_ + 1, [&](int32_t p) { return IsNumberSeparatorAt(p); });
        const wchar_t before = CharAt(start - 1);
        if (!low_.Admits(start - 1) || IsUnitWhitespace(before) || classes_.SplitsAtDash(before)) {
            return std::min(start, pos_);
        }
        if (IsExtraBreakAt(start - 1)) {
            return low_.RunStart(start, [&](int32_t p) { return IsExtraBreakAt(p); });
        }
        start = low_.RunStart(start, [&](int32_t p) { return IsCloserAt(p); });
        start = low_.RunStart(start, [&](int32_t p) { return IsWordBodyAt(p); });
        // A word keeps its openers even beyond the bound, and the tags just before them.
        while (IsOpenerAt(start - 1)) {
            --start;
        }
        if (IsOpenerAt(start)) {
            start = low_.RunStart(start, [&](int32_t p) { return IsInlineTagAt(p); });
        }
        if (classes_.operatorJoinsOperand && low_.Admits(start - 1) && IsOperatorAt(start - 1)) {
            return OperatorWordAt(start - 1).start;
        }
        return std::min(start, pos_);
    }

    int32_t EndOfOperand(int32_t end) {
        if (IsNumberSeparatorAt(end)) {
            ++end;
        } else if (classes_.SplitsAtDash(CharAt(end))) {
            return end + 1;
        }
        end = high_.RunEnd(end, [&](int32_t p) { return IsNumberSeparatorAt(p); });
        const wchar_t c = CharAt(end);
        if (IsExtraBreakAt(end) && !classes_.SplitsAtDash(c)) {
            end = high_.RunEnd(end, [&](int32_t p) { return IsExtraBreakAt(p); });
        } else if (!IsUnitWhitespace(c) && !classes_.SplitsAtDash(c)) {
            end = high_.RunEnd(end, [&](int32_t p) { return IsOpenerAt(p); });
            end = high_.RunEnd(end, [&](int32_t p) { return IsWordBodyAt(p); });
            end = high_.RunEnd(end, [&](int32_t p) { return IsCloserAt(p); });
            // The tags before an opening bracket that starts the next word are that word's.
            if (high_.Admits(end) && IsOpenerAt(end)) {
                while (end - 1 > pos_ && IsInlineTagAt(end - 1)) {
                    --end;
                }
            }
        }
        return std::max(end, pos_ + 1);
    }

    const TextReader& text_;
    const CharacterClasses& classes_;
    const int32_t pos_;
    const TextRange bounds_;
    LowBound low_;
    HighBound high_;
};

/// Whether a separator or a break stands where it is a word by itself, or starts one.
bool IsLoneBreak(const CharacterClasses& classes, wchar_t c, wchar_t previous, wchar_t next) noexcept {
    const auto belongsToNumber = [&](wchar_t x) { return classes.IsNumberSeparator(x) || std::iswdigit(x); };
    if (classes.IsNumberSeparator(c) && !belongsToNumber(previous) && !belongsToNumber(next)) {
        return true;
    }
    const auto absorbsBreak = [&](wchar_t x) {
        return classes.IsExtraBreakCharacter(x) || std::iswdigit(x) || IsUnitWhitespace(x);
    };
    return classes.SplitsAtExtraBreak(c) && !absorbsBreak(previous) && !absorbsBreak(next);
}

/// Whether a character that is not white space comes after something that ends a word.
bool FollowsBreak(const CharacterClasses& classes, wchar_t c, wchar_t previous, wchar_t next) noexcept {
    const bool isBreak = classes.IsExtraBreakCharacter(c);
    if (classes.IsExtraBreakCharacter(previous) && !isBreak &&
        (!classes.splitAtDashes || (!classes.IsExtraBreakCharacter(next) && !std::iswdigit(c)))) {
        return true;
    }
    if (classes.IsNumberSeparator(previous) && !classes.IsNumberSeparator(c) && !classes.IsNumberSeparator(next) &&
        !std::iswdigit(c)) {
        return true;
    }
    return classes.SplitsAtDash(previous) || (!isBreak && (previous == 0 || IsUnitWhitespace(previous)));
}

}  // namespace

TextRange FindWord(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds) {
    return WordScanner(text, classes, pos, bounds).Find();
}

bool StartsWord(const CharacterClasses& classes, wchar_t c, wchar_t previous, wchar_t next) noexcept {
    if (c == 0 || (classes.IsSentenceEndCharacter(c) && (next == 0 || IsUnitWhitespace(next)))) {
        return false;
    }
    if (classes.SplitsAtDash(c)) {
        return true;
    }
    if (c == kBullet || IsPrivateUse(c)) {
        return false;
    }
    return IsLoneBreak(classes, c, previous, next) ||
           (!IsUnitWhitespace(c) && FollowsBreak(classes, c, previous, next));
}

}  // namespace qzdom
