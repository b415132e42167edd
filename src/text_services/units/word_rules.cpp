#include "text_services/units/word_rules.h"

#include <algorithm>
#include <cwctype>

namespace qzdom {
namespace {

/// How many positions a run of operators reaches from where it is entered.
constexpr int32_t kOperatorReach = 3;

constexpr bool IsPrivateUse(wchar_t c) noexcept {
    return c >= L'\uE000' && c <= L'\uF8FF';
}

/// The two scans for the word at one position.
class WordScanner {
public:
    WordScanner(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds)
        : text_(text), classes_(classes), pos_(pos), low_(text, pos, bounds.start), high_(text, pos, bounds.end) {}

    TextRange Find() {
        IQZTextSource& source = text_.Source();
        if (source.HandlesWordsAt(pos_)) {
            const auto inCluster = [&](int32_t p) { return source.IsSameWordCluster(p, pos_); };
            return {low_.RunStart(pos_, inCluster), high_.RunEnd(pos_, inCluster)};
        }
        const wchar_t c = text_.CharAt(pos_);
        if (IsUnitWhitespace(c) || IsCjkPunctuation(c)) {
            return {pos_, pos_ + 1};
        }
        if (!classes_.IsWordOperator(c)) {
            return {StartOfOperand(), EndOfOperand(pos_)};
        }
        const int32_t end =
            high_.RunEnd(pos_ + 1, [&](int32_t p) { return p - pos_ < kOperatorReach && IsOperatorAt(p); });
        return {StartOfOperators(pos_), classes_.operatorJoinsOperand ? EndOfOperand(end) : end};
    }

private:
    bool IsOperatorAt(int32_t p) const { return classes_.IsWordOperator(text_.CharAt(p)); }
    bool IsOpenerAt(int32_t p) const { return classes_.IsOpenerCharacter(text_.CharAt(p)); }
    bool IsCloserAt(int32_t p) const { return classes_.IsCloserCharacter(text_.CharAt(p)); }
    bool IsExtraBreakAt(int32_t p) const { return classes_.SplitsAtExtraBreak(text_.CharAt(p)); }

    bool IsNumberSeparatorAt(int32_t p) const {
        return classes_.IsNumberSeparator(text_.CharAt(p)) && std::iswdigit(text_.CharAt(p + 1)) &&
               (p == 0 || std::iswdigit(text_.CharAt(p - 1)));
    }

    bool IsInWordPunctuationAt(int32_t p) const {
        const wchar_t c = text_.CharAt(p);
        if (classes_.IsWordOperator(c)) {
            return false;
        }
        if (IsNumberSeparatorAt(p)) {
            return true;
        }
        return std::iswpunct(c) && !classes_.SplitsAtDash(c) && !classes_.SplitsAtExtraBreak(c) &&
               !classes_.IsOpenerCharacter(c) && !classes_.IsCloserCharacter(c);
    }

    bool IsWordBodyAt(int32_t p) const { return IsWordCharacter(text_.CharAt(p)) || IsInWordPunctuationAt(p); }

    int32_t StartOfOperators(int32_t last) {
        return low_.RunStart(last, [&](int32_t p) { return last - p <= kOperatorReach && IsOperatorAt(p); });
    }

    int32_t StartOfOperand() {
        const bool inNumber = IsNumberSeparatorAt(pos_);
        if (!inNumber && classes_.SplitsAtDash(text_.CharAt(pos_))) {
            return pos_;
        }
        int32_t start = low_.RunStart(inNumber ? pos_ : pos_ + 1, [&](int32_t p) { return IsNumberSeparatorAt(p); });
        const wchar_t before = text_.CharAt(start - 1);
        if (!low_.Admits(start - 1) || IsUnitWhitespace(before) || classes_.SplitsAtDash(before)) {
            return std::min(start, pos_);
        }
        if (IsExtraBreakAt(start - 1)) {
            return low_.RunStart(start, [&](int32_t p) { return IsExtraBreakAt(p); });
        }
        start = low_.RunStart(start, [&](int32_t p) { return IsCloserAt(p); });
        start = low_.RunStart(start, [&](int32_t p) { return IsWordBodyAt(p); });
        // A word keeps its openers even beyond the bound.
        while (IsOpenerAt(start - 1)) {
            --start;
        }
        if (classes_.operatorJoinsOperand && low_.Admits(start - 1) && IsOperatorAt(start - 1)) {
            return StartOfOperators(start - 1);
        }
        return std::min(start, pos_);
    }

    int32_t EndOfOperand(int32_t end) {
        if (IsNumberSeparatorAt(end)) {
            ++end;
        } else if (classes_.SplitsAtDash(text_.CharAt(end))) {
            return end + 1;
        }
        end = high_.RunEnd(end, [&](int32_t p) { return IsNumberSeparatorAt(p); });
        const wchar_t c = text_.CharAt(end);
        if (IsExtraBreakAt(end) && !classes_.SplitsAtDash(c)) {
            end = high_.RunEnd(end, [&](int32_t p) { return IsExtraBreakAt(p); });
        } else if (!IsUnitWhitespace(c) && !classes_.SplitsAtDash(c)) {
            end = high_.RunEnd(end, [&](int32_t p) { return IsOpenerAt(p); });
            end = high_.RunEnd(end, [&](int32_t p) { return IsWordBodyAt(p); });
            end = high_.RunEnd(end, [&](int32_t p) { return IsCloserAt(p); });
        }
        return std::max(end, pos_ + 1);
    }

    const TextReader& text_;
    const CharacterClasses& classes_;
    const int32_t pos_;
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
