#include "text_services/units/sentence_rules.h"

#include <algorithm>
#include <cwctype>

#include "qzdom/flag_set.h"
#include "text_services/units/known_run.h"
#include "text_services/units/paragraph_scanner.h"

namespace qzdom {
namespace {

constexpr int32_t kScanLimit = 1024;
/// A mark nearer than this to the start of its sentence ends an abbreviation.
constexpr int32_t kShortestSentence = 4;

/// A sentence ends where one of these source flags changes.
constexpr uint64_t kSentenceGroupFlags = 0x102C0;
/// A position with all of these source flags belongs to no sentence.
constexpr uint64_t kHardStopFlags = 0x100004;

class SentenceScanner {
public:
    SentenceScanner(const TextReader& text, const CharacterClasses& classes)
        : text_(text), classes_(classes), paragraphs_(text) {}

    TextRange Find(int32_t pos, TextRange bounds) {
        TextRange sentence;
        sentence.start = GetSentenceStart(pos, bounds.start);
        sentence.end = GetSentenceEnd(sentence.start, bounds.end);
        if (sentence.end <= pos && !IsUnitWhitespace(text_.CharAt(pos)) && !IsSentenceEndAt(pos, pos)) {
            sentence.end = GetSentenceEnd(pos, bounds.end);
            sentence.start = GetSentenceStart(pos, bounds.start);
        }
        return sentence;
    }

private:
    /// Whether the source's flags keep a position out of the sentence that has a neighbour's flags.
    bool FlagsBreakAt(int32_t pos, int32_t neighbour) const {
        const auto flagsAt = [&](int32_t p) { return text_.Attribute(p, TextAttributeKind::SourceFlags).value_or(0); };
        const uint64_t flags = flagsAt(pos);
        return HasAll(flags, kHardStopFlags) || HasAny(flags ^ flagsAt(neighbour), kSentenceGroupFlags);
    }

    bool HasLetterEarlierInLine(int32_t pos) {
        const int32_t start = withoutLetters_.FindStart(pos, 0, [&](int32_t p) {
            const wchar_t c = text_.CharAt(p);
            return c != L'\n' && !std::iswalpha(c);
        });
        return std::iswalpha(text_.CharAt(start - 1));
    }

    bool IsSentenceEndAt(int32_t pos, int32_t low) {
        if (paragraphs_.IsParagraphEndAt(pos)) {
            return true;
        }
        const wchar_t c = text_.CharAt(pos);
        if (!classes_.IsSentenceEndCharacter(c)) {
            return IsQuoteCharacter(c) && IsUnitWhitespace(text_.CharAt(pos + 1)) &&
                   classes_.IsSentenceEndCharacter(text_.CharAt(pos - 1));
        }
        if (pos < 2 || (low >= 0 && pos - low < kShortestSentence)) {
            return false;
        }
        const wchar_t previous = text_.CharAt(pos - 1);
        const wchar_t next = text_.CharAt(pos + 1);
        if (!IsUnitWhitespace(next)) {
            return text_.Source().IsSentenceStart(pos + 1) ||
                   (!IsQuoteCharacter(next) && classes_.IsCloserCharacter(next) &&
                    !classes_.IsOpenerCharacter(previous));
        }
        if (text_.Source().IsNotSentenceEnd(pos)) {
            return false;
        }
        // One letter before the mark is an initial, and one digit at the head of a line is a list's number.
        return !IsUnitWhitespace(text_.CharAt(pos - 2)) || (std::iswdigit(previous) && HasLetterEarlierInLine(pos));
    }

    /// The position after the end of the sentence before; nothing when that is out of reach.
    std::optional<int32_t> ScanBack(int32_t pos, int32_t low) {
        const int32_t lowest = std::max(low, 0);
        for (int32_t p = pos; p > lowest; --p) {
            if (FlagsBreakAt(p, std::min(p + 1, pos))) {
                return p + 1;
            }
            if (pos - (p - 1) >= kScanLimit) {
                return std::nullopt;
            }
            if (IsSentenceEndAt(p - 1, low)) {
                return text_.CharAt(p - 1) == L'\n' ? p - 1 : p;
            }
        }
        return lowest;
    }

    int32_t SkipSpaceBetweenSentences(int32_t pos) const {
        pos = text_.SkipWhile(pos, [](wchar_t c) { return c == L' '; });
        while (text_.CharAt(pos) == L'\n' && paragraphs_.IsBlankLine(pos + 1)) {
            const int32_t next = text_.LineEnd(pos + 1);
            if (next <= pos) {
                break;
            }
            pos = next;
        }
        return text_.SkipWhile(pos, IsUnitWhitespace);
    }

    int32_t GetSentenceStart(int32_t pos, int32_t low) {
        const auto found = scanLimitReached_ ? std::nullopt : ScanBack(pos, low);
        if (!found) {
            scanLimitReached_ = true;
            return std::max(text_.LineStart(pos), low);
        }
        const int32_t start = SkipSpaceBetweenSentences(*found);
        scanLimitReached_ = text_.CharAt(start) == 0;
        return std::min(start, text_.Length() - 1);
    }

    /// The end of the sentence that starts at a position; nothing when that is out of reach.
    std::optional<int32_t> ScanForward(int32_t pos, int32_t limit) {
        int32_t end = pos;
        while (end < limit && !FlagsBreakAt(end, std::max(end - 1, pos))) {
            ++end;
            if (end - pos >= kScanLimit) {
                return std::nullopt;
            }
            if (IsSentenceEndAt(end - 1, pos)) {
                break;
            }
        }
        return end;
    }

    int32_t GetSentenceEnd(int32_t pos, int32_t high) {
        const int32_t limit = high < 0 ? text_.Length() : std::min(high, text_.Length());
        if (scanLimitReached_) {
            return std::min(text_.LineEnd(pos), limit);
        }
        const auto end = ScanForward(pos, limit);
        scanLimitReached_ = !end;
        return end ? *end : text_.LineEnd(pos);
    }

    const TextReader& text_;
    const CharacterClasses& classes_;
    ParagraphScanner paragraphs_;
    KnownRun withoutLetters_;
    bool scanLimitReached_ = false;
};

}  // namespace

TextRange FindSentence(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds) {
    return SentenceScanner(text, classes).Find(pos, bounds);
}

}  // namespace qzdom
