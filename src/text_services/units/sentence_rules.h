#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "text_services/units/character_classes.h"
#include "text_services/units/known_run.h"
#include "text_services/units/paragraph_scanner.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

/// Finds sentences. A scan gives up after 1,024 positions, and the line then stands in for the sentence, or a piece of
/// it that ends near a multiple of 1,024 positions where the line is longer.
///
/// The sentences are the same whichever position of one is asked, so that a reader who moves forward and one who
/// moves back hear the same ones: a mark that ends no sentence because its own sentence began just before it is told
/// so however the scan met it. Where a sentence is longer than a scan may go, its lines stand in for it, cut where
/// the sentences before and after it end. The scanner remembers what it learnt, so the text must not change while it
/// lives.
class SentenceScanner {
public:
    static constexpr int32_t kScanLimit = 1024;

    /// Shares what the paragraph scanner learns.
    SentenceScanner(const TextReader& text, const CharacterClasses& classes, ParagraphScanner& paragraphs)
        : text_(text), classes_(classes), paragraphs_(paragraphs) {}
    SentenceScanner(const SentenceScanner&) = delete;
    SentenceScanner& operator=(const SentenceScanner&) = delete;

    /// The sentence at a position, looked for between two bounds that may each be kNoBound.
    TextRange Find(int32_t pos, TextRange bounds);

private:
    /// What a scan forward from a sentence's own start found at a position.
    struct KnownEnd {
        int32_t pos = -1;
        bool end = false;
    };

    bool FlagsBreakAt(int32_t pos, int32_t neighbour) const;
    int32_t VisibleAfter(int32_t pos) const;
    int32_t VisibleBefore(int32_t pos) const;
    wchar_t SeenAt(int32_t pos) const;
    bool IsLineFeedAt(int32_t pos) const;
    bool IsLetterAt(int32_t pos) const;
    bool HasLetterEarlierInLine(int32_t pos);
    bool IsFollowedBySpace(int32_t pos) const;
    bool IsClosingBracket(wchar_t c) const noexcept;
    bool IsSentenceEndAt(int32_t pos, int32_t low);
    bool IsMarkEndAt(int32_t pos, int32_t low);
    bool IsClosedAfter(int32_t pos) const;
    bool IsChainLinkAt(int32_t pos) const;
    bool IsRealEndAt(int32_t pos);
    bool BeginsItsSentence(int32_t pos, int32_t block);
    bool IsBetweenSentences(int32_t pos) const;
    std::optional<int32_t> ScanBack(int32_t pos, int32_t low);
    int32_t SkipSpaceBetweenSentences(int32_t pos) const;
    int32_t AfterEnd(int32_t pos) const;
    int32_t MarkOfEndTagsAt(int32_t pos);
    std::optional<int32_t> ScanForward(int32_t pos, int32_t limit);
    int32_t PieceCutAt(int32_t multiple) const;
    TextRange PieceAround(int32_t pos) const;
    TextRange InLine(int32_t pos, int32_t low, int32_t limit);

    const TextReader& text_;
    const CharacterClasses& classes_;
    ParagraphScanner& paragraphs_;
    KnownRun withoutLetters_;
    /// Each answer takes the slot of its position modulo the size: the positions of one scan's reach never share a
    /// slot, the scans of the next step of a move find most of what they ask, and nothing is allocated.
    std::array<KnownEnd, kScanLimit> knownEnds_{};
    /// The block whose links are answered from its start up to a position, in the slots above; -1 for none.
    int32_t answeredBlock_ = -1;
    int32_t answeredUpTo_ = -1;
};

}  // namespace qzdom
