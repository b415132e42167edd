#include "text_services/units/sentence_rules.h"

#include <algorithm>
#include <cwctype>

#include "qzdom/flag_set.h"

namespace qzdom {
namespace {

/// A mark nearer than this to the start of its sentence ends an abbreviation.
constexpr int32_t kShortestSentence = 4;
/// How many tags in a row a look past them passes over; more read as the end of a block.
constexpr int32_t kLongestTagRun = 64;

/// A sentence ends where one of these source flags changes.
constexpr uint64_t kSentenceGroupFlags = 0x102C0;
/// A position with all of these source flags belongs to no sentence.
constexpr uint64_t kHardStopFlags = 0x100004;

/// Punctuation that goes on with the sentence after a mark, as in "e.g., a list": the mark ends an abbreviation.
bool IsContinuingPunctuation(wchar_t c) noexcept {
    return c == L',' || c == L';' || c == L':';
}

}  // namespace

TextRange SentenceScanner::Find(int32_t pos, TextRange bounds) {
    const int32_t limit = bounds.end < 0 ? text_.Length() : std::min(bounds.end, text_.Length());
    pos = MarkOfEndTagsAt(pos);
    const auto found = ScanBack(pos, bounds.start);
    if (!found) {
        return InLine(pos, bounds.start, limit);
    }
    const int32_t start = std::min(SkipSpaceBetweenSentences(*found), text_.Length() - 1);
    if (text_.CharAt(start) == 0) {
        return InLine(pos, bounds.start, limit);
    }
    const auto end = ScanForward(start, limit);
    if (!end) {
        return InLine(pos, bounds.start, limit);
    }
    if (*end > pos || IsUnitWhitespace(text_.CharAt(pos)) || IsSentenceEndAt(pos, pos)) {
        return {start, *end};
    }
    // The scan from the start met an end that the scan back from the position did not.
    const auto later = ScanForward(pos, limit);
    return later ? TextRange{start, *later} : InLine(pos, bounds.start, limit);
}

/// Whether the source's flags keep a position out of the sentence that has a neighbour's flags.
bool SentenceScanner::FlagsBreakAt(int32_t pos, int32_t neighbour) const {
    const auto flagsAt = [&](int32_t p) { return text_.Attribute(p, TextAttributeKind::SourceFlags).value_or(0); };
    const uint64_t flags = flagsAt(pos);
    return HasAll(flags, kHardStopFlags) || HasAny(flags ^ flagsAt(neighbour), kSentenceGroupFlags);
}

/// The first position after `pos` that is not a tag inside a run of text; -1 and the length for none.
int32_t SentenceScanner::VisibleAfter(int32_t pos) const {
    int32_t p = pos + 1;
    while (p < text_.Length() && p - pos <= kLongestTagRun && text_.IsInlineTagAt(p)) {
        ++p;
    }
    return p;
}

int32_t SentenceScanner::VisibleBefore(int32_t pos) const {
    int32_t p = pos - 1;
    while (p >= 0 && pos - p <= kLongestTagRun && text_.IsInlineTagAt(p)) {
        --p;
    }
    return p;
}

/// The character that a reader meets at a position: a tag that ends a block reads as a line feed, and a long run of
/// tags likewise.
wchar_t SentenceScanner::SeenAt(int32_t pos) const {
    const wchar_t c = text_.CharAt(pos);
    return text_.IsTagAt(pos, c) ? L'\n' : c;
}

/// A line feed that the page shows; the others are spaces.
bool SentenceScanner::IsLineFeedAt(int32_t pos) const {
    return text_.IsLineFeedAt(pos, LineFeeds::Shown);
}

bool SentenceScanner::IsLetterAt(int32_t pos) const {
    const wchar_t c = text_.CharAt(pos);
    return std::iswalpha(c) && !text_.IsTagAt(pos, c);
}

bool SentenceScanner::HasLetterEarlierInLine(int32_t pos) {
    const int32_t start =
        withoutLetters_.FindStart(pos, 0, [&](int32_t p) { return !IsLineFeedAt(p) && !IsLetterAt(p); });
    return IsLetterAt(start - 1);
}

/// Whether white space, a block's edge or the end of the text comes after a position, past the tags inside a run.
bool SentenceScanner::IsFollowedBySpace(int32_t pos) const {
    const int32_t after = VisibleAfter(pos);
    return after >= text_.Length() || IsUnitWhitespace(SeenAt(after));
}

/// A closing bracket that ends what the words before a mark opened, as in "(Done.)"; the sentence ends after it.
bool SentenceScanner::IsClosingBracket(wchar_t c) const noexcept {
    return classes_.IsCloserCharacter(c) && !classes_.IsSentenceEndCharacter(c) && !IsQuoteCharacter(c) &&
           !IsContinuingPunctuation(c);
}

/// The rules for one mark or for what closes after it, which look past the tags around it.
bool SentenceScanner::IsSentenceEndAt(int32_t pos, int32_t low) {
    if (paragraphs_.IsParagraphEndAt(pos)) {
        return true;
    }
    const wchar_t c = text_.CharAt(pos);
    if (classes_.IsSentenceEndCharacter(c)) {
        return IsMarkEndAt(pos, low) && !IsClosedAfter(pos);
    }
    if (!IsQuoteCharacter(c) && !IsClosingBracket(c)) {
        return false;
    }
    // A quote or a bracket that follows a mark and comes before white space ends the mark's sentence in its place.
    const int32_t before = VisibleBefore(pos);
    if (!IsFollowedBySpace(pos) || !classes_.IsSentenceEndCharacter(SeenAt(before))) {
        return false;
    }
    return IsQuoteCharacter(c) || IsMarkEndAt(before, low);
}

/// Whether a mark would end its sentence, wherever a bracket after it may put the end.
bool SentenceScanner::IsMarkEndAt(int32_t pos, int32_t low) {
    if (pos == text_.Length() - 1) {
        return true;
    }
    if (pos < 2 || (low >= 0 && pos - low < kShortestSentence)) {
        return false;
    }
    const int32_t after = VisibleAfter(pos);
    const int32_t before = VisibleBefore(pos);
    const wchar_t previous = SeenAt(before);
    const wchar_t next = after < text_.Length() ? SeenAt(after) : L'\n';
    if (!IsUnitWhitespace(next)) {
        return text_.Source().IsSentenceStart(after) ||
               (IsClosingBracket(next) && !classes_.IsOpenerCharacter(previous));
    }
    if (text_.Source().IsNotSentenceEnd(pos)) {
        return false;
    }
    // After a digit the mark ends a sentence only where words came before it on the line: at the head of a line it
    // is a number of a list or a section, as in "3.1.1. Numbers". One letter before the mark is an initial.
    if (std::iswdigit(previous)) {
        return HasLetterEarlierInLine(pos);
    }
    return !IsUnitWhitespace(SeenAt(VisibleBefore(before)));
}

/// Whether a bracket right after a mark takes the sentence's end: it does where white space follows it, and the
/// source does not start a sentence at the bracket.
bool SentenceScanner::IsClosedAfter(int32_t pos) const {
    const int32_t after = VisibleAfter(pos);
    return after < text_.Length() && IsClosingBracket(SeenAt(after)) && IsFollowedBySpace(after) &&
           !text_.Source().IsSentenceStart(after);
}

/// Whether the rules for a position ask whether the sentence before it ended just before: a mark does, and a bracket
/// that closes after one.
bool SentenceScanner::IsChainLinkAt(int32_t pos) const {
    const wchar_t c = text_.CharAt(pos);
    return classes_.IsSentenceEndCharacter(c) || IsClosingBracket(c);
}

/// What a scan forward from the sentence's own start finds at a position, for a scan that comes from elsewhere.
///
/// Short sentences in a row make a chain of such questions, each mark asking after the one before. The chain is cut
/// where it leaves the block of kScanLimit positions that holds the link, so that the answer depends on the position
/// alone, not on where the scan that asks began. The links of a block are answered from its start up, so that each
/// finds the answers before it known and the questions nest no deeper than one link.
bool SentenceScanner::IsRealEndAt(int32_t pos) {
    if (pos < 0) {
        return false;
    }
    if (const KnownEnd& known = knownEnds_[pos % kScanLimit]; known.pos == pos) {
        return known.end;
    }
    const int32_t block = pos - pos % kScanLimit;
    if (IsChainLinkAt(pos)) {
        if (block != answeredBlock_) {
            answeredBlock_ = block;
            answeredUpTo_ = block;
        }
        for (; answeredUpTo_ < pos; ++answeredUpTo_) {
            if (IsChainLinkAt(answeredUpTo_)) {
                IsRealEndAt(answeredUpTo_);
            }
        }
    }
    bool end = IsSentenceEndAt(pos, kNoBound);
    // The mark whose sentence ends here: a bracket after a mark ends the mark's sentence.
    const wchar_t c = text_.CharAt(pos);
    const int32_t mark = classes_.IsSentenceEndCharacter(c) ? pos : IsClosingBracket(c) ? VisibleBefore(pos) : -1;
    if (end && mark >= 0 && pos != text_.Length() - 1) {
        end = paragraphs_.IsParagraphEndAt(pos) || !BeginsItsSentence(mark, block);
    }
    // An answer outside the block takes a slot of the block's answers.
    if (block != answeredBlock_) {
        answeredBlock_ = -1;
    }
    knownEnds_[pos % kScanLimit] = {pos, end};
    return end;
}

/// Whether the sentence that holds a mark starts fewer than kShortestSentence positions before it: whether only white
/// space and tags lie between the end of the sentence before and that place. Below the link's block an end is judged
/// by the rules for its own mark alone.
bool SentenceScanner::BeginsItsSentence(int32_t pos, int32_t block) {
    for (int32_t p = pos - 1; p >= 0 && pos - p < kScanLimit; --p) {
        if (p >= block ? IsRealEndAt(p) : IsSentenceEndAt(p, kNoBound)) {
            return true;
        }
        if (pos - p >= kShortestSentence && !IsBetweenSentences(p)) {
            return false;
        }
    }
    return pos < kScanLimit;
}

bool SentenceScanner::IsBetweenSentences(int32_t pos) const {
    const wchar_t c = text_.CharAt(pos);
    return IsUnitWhitespace(c) || text_.IsTagAt(pos, c);
}

/// The position after the end of the sentence before; nothing when that is out of reach.
std::optional<int32_t> SentenceScanner::ScanBack(int32_t pos, int32_t low) {
    const int32_t lowest = std::max(low, 0);
    for (int32_t p = pos; p > lowest; --p) {
        if (FlagsBreakAt(p, std::min(p + 1, pos))) {
            return p + 1;
        }
        if (pos - (p - 1) >= kScanLimit) {
            return std::nullopt;
        }
        if (IsRealEndAt(p - 1) && (low < 0 || IsSentenceEndAt(p - 1, low))) {
            return text_.CharAt(p - 1) == L'\n' ? p - 1 : p;
        }
    }
    return lowest;
}

int32_t SentenceScanner::SkipSpaceBetweenSentences(int32_t pos) const {
    pos = text_.SkipWhile(pos, [](wchar_t c) { return c == L' '; });
    while (text_.CharAt(pos) == L'\n' && paragraphs_.IsBlankLine(pos + 1)) {
        const int32_t next = text_.LineEnd(pos + 1, LineFeeds::Shown);
        if (next <= pos) {
            break;
        }
        pos = next;
    }
    while (pos < text_.Length() && IsBetweenSentences(pos)) {
        ++pos;
    }
    return pos;
}

/// The end of a sentence whose last character is at a position: the end tags after a mark belong to it, but the tags
/// after a line feed belong to the next line.
int32_t SentenceScanner::AfterEnd(int32_t pos) const {
    const wchar_t c = text_.CharAt(pos);
    if (!classes_.IsSentenceEndCharacter(c) && !IsQuoteCharacter(c) && !IsClosingBracket(c)) {
        return pos + 1;
    }
    const int32_t after = VisibleAfter(pos);
    return after - pos > kLongestTagRun ? pos + 1 : after;
}

/// The mark whose sentence takes the end tags that hold a position, as "</B>" in "She <b>stopped.</b> They left.";
/// any other position as it is. Scans from the tags would find the sentence after them.
int32_t SentenceScanner::MarkOfEndTagsAt(int32_t pos) {
    if (!text_.IsInlineTagAt(pos)) {
        return pos;
    }
    const int32_t mark = VisibleBefore(pos);
    return mark >= 0 && AfterEnd(mark) > pos && IsRealEndAt(mark) ? mark : pos;
}

/// The end of the sentence that starts at a position; nothing when that is out of reach.
std::optional<int32_t> SentenceScanner::ScanForward(int32_t pos, int32_t limit) {
    int32_t end = pos;
    while (end < limit && !FlagsBreakAt(end, std::max(end - 1, pos))) {
        ++end;
        if (end - pos >= kScanLimit) {
            return std::nullopt;
        }
        // A mark in a chain of short sentences ends one only where the chain, as cut, says so.
        if (IsSentenceEndAt(end - 1, pos) && IsRealEndAt(end - 1)) {
            return std::min(AfterEnd(end - 1), limit);
        }
    }
    return end;
}

/// Where a line that no scan can cross is cut: after the first white space at or after a multiple of kScanLimit, or
/// at the multiple where no word ends soon after it. The places are fixed, so that every scan meets the same pieces.
int32_t SentenceScanner::PieceCutAt(int32_t multiple) const {
    if (multiple <= 0) {
        return 0;
    }
    const int32_t last = std::min(multiple + kLongestTagRun, text_.Length());
    for (int32_t p = multiple; p < last; ++p) {
        if (IsUnitWhitespace(text_.CharAt(p))) {
            return p + 1;
        }
    }
    return std::min(multiple, text_.Length());
}

/// The piece of a long line that holds a position.
TextRange SentenceScanner::PieceAround(int32_t pos) const {
    int32_t multiple = pos - pos % kScanLimit;
    if (pos < PieceCutAt(multiple)) {
        multiple -= kScanLimit;
    }
    return {PieceCutAt(multiple), PieceCutAt(multiple + kScanLimit)};
}

/// The part of the line of a position that lies between the ends of the sentences around it. A line longer than a
/// scan may go is taken a piece at a time, so that a move costs the same in a passage of any length.
TextRange SentenceScanner::InLine(int32_t pos, int32_t low, int32_t limit) {
    const TextRange piece = PieceAround(pos);
    LowBound lineStart(text_, pos, kNoBound, LineFeeds::Shown);
    HighBound lineEnd(text_, pos, kNoBound, LineFeeds::Shown);
    TextRange line{pos, pos};
    for (const int32_t lowest = std::max(piece.start, low); line.start > lowest && lineStart.Admits(line.start - 1);) {
        --line.start;
    }
    for (const int32_t highest = std::min(piece.end, limit); line.end < highest && lineEnd.Admits(line.end);) {
        ++line.end;
    }
    for (int32_t p = pos; p > line.start; --p) {
        if (IsRealEndAt(p - 1)) {
            line.start = std::min(SkipSpaceBetweenSentences(AfterEnd(p - 1)), line.end);
            break;
        }
    }
    for (int32_t p = std::max(pos, line.start); p < line.end; ++p) {
        if (IsRealEndAt(p)) {
            line.end = std::min(AfterEnd(p), line.end);
            break;
        }
    }
    // A position that lies only between sentences.
    return line.start < line.end ? line : TextRange{pos, pos + 1};
}

}  // namespace qzdom
