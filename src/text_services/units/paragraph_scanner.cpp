#include "text_services/units/paragraph_scanner.h"

#include <algorithm>
#include <cwctype>

#include "platform/strings.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

constexpr int32_t kScanLimit = 8192;
/// Where paragraphs are out of reach, blocks of lines about this long stand in for them.
constexpr int32_t kBlockSize = 1024;
/// A line may be indented this much deeper than the one before and still continue its paragraph.
constexpr int32_t kIndentTolerance = 2;
/// The rules read the lines that the page shows: the line feeds of the source in flowing text are spaces.
constexpr LineFeeds kShown = LineFeeds::Shown;

}  // namespace

TextRange ParagraphScanner::Find(int32_t pos) {
    scanLimitReached_ = false;
    const int32_t start = GetParagraphStart(pos);
    const int32_t end = scanLimitReached_ ? 0 : GetParagraphEnd(start);
    return scanLimitReached_ ? BlockAt(pos) : TextRange{start, end};
}

bool ParagraphScanner::IsParagraphEndAt(int32_t pos) {
    const int32_t last = text_.Length() - 1;
    if (pos == last || text_.Source().IsParagraphEnd(pos, last)) {
        return true;
    }
    const wchar_t c = text_.CharAt(pos);
    if (c == kParagraphMark || IsBlockEdgeAt(pos, c)) {
        return true;
    }
    if (pos == 0 || !text_.IsLineFeedAt(pos, kShown)) {
        return false;
    }
    if (IsBlankLine(pos + 1) || IsListItemLine(pos + 1)) {
        return true;
    }
    const int32_t nextIndent = GetLineIndent(pos + 1);
    return nextIndent > kIndentTolerance && nextIndent - GetLineIndent(pos) > kIndentTolerance;
}

bool ParagraphScanner::IsBlockEdgeAt(int32_t pos, wchar_t read) const {
    // What the page shows as a block of its own is a paragraph of its own, whether its tag reads as a line feed or as
    // the filler.
    return (read == L'\n' || read == kTagFiller) && text_.MarkupAt(pos) == PositionMarkup::BoundaryTag;
}

bool ParagraphScanner::IsBlankAt(int32_t pos) const {
    // The tags of blocks come with line feeds and paragraph marks of their own.
    const wchar_t c = text_.CharAt(pos);
    if (c == L'\n') {
        return !text_.IsLineFeedAt(pos, kShown);
    }
    return IsBlankCharacter(c) || text_.IsInlineTagAt(pos, c);
}

bool ParagraphScanner::IsBlankLine(int32_t pos) const {
    int32_t end = pos;
    while (end < text_.Length() && IsBlankAt(end)) {
        ++end;
    }
    if (end < text_.Length() && text_.CharAt(end) != L'\n') {
        return false;
    }
    LowBound line(text_, pos, kNoBound, kShown);
    return !line.Admits(line.RunStart(pos, [&](int32_t p) { return IsBlankAt(p); }) - 1);
}

int32_t ParagraphScanner::GetParagraphStart(int32_t pos) {
    const int32_t start =
        withoutEnds_.FindStart(pos, std::max(pos - kScanLimit, 0), [&](int32_t p) { return !IsParagraphEndAt(p); });
    if (pos - (start - 1) >= kScanLimit) {
        scanLimitReached_ = true;
        return pos;
    }
    return SkipToParagraph(start);
}

int32_t ParagraphScanner::SkipToParagraph(int32_t start) const {
    while (start < text_.Length() && IsBlankLine(start)) {
        const int32_t next = text_.LineEnd(start, kShown);
        if (next <= start) {
            break;
        }
        start = next;
    }
    return std::min(text_.SkipWhile(start, IsUnitWhitespace), text_.Length() - 1);
}

int32_t ParagraphScanner::GetParagraphEnd(int32_t pos) {
    if (!scanLimitReached_) {
        const int32_t limit = std::min(ClampedAdd(pos, kScanLimit), text_.Length() - 1);
        const int32_t end = withoutEnds_.FindEnd(pos, limit, [&](int32_t p) { return !IsParagraphEndAt(p); }) + 1;
        if (end - pos < kScanLimit) {
            return end;
        }
        scanLimitReached_ = true;
    }
    return text_.Length();
}

bool ParagraphScanner::EndsBlock(int32_t lineEnd) const {
    const int32_t lineStart = text_.LineStart(lineEnd - 1, kShown);
    return lineEnd >= text_.Length() || lineEnd / kBlockSize > lineStart / kBlockSize;
}

TextRange ParagraphScanner::BlockAt(int32_t pos) {
    TextRange block{text_.LineStart(pos, kShown), 0};
    for (int32_t scanned = pos;;) {
        const int32_t end =
            withoutEnds_.FindStart(scanned, block.start, [&](int32_t p) { return !IsParagraphEndAt(p); });
        if (end > block.start) {
            block.start = SkipToParagraph(end);
            break;
        }
        if (block.start == 0 || EndsBlock(block.start)) {
            break;
        }
        scanned = block.start;
        block.start = text_.LineStart(block.start - 1, kShown);
    }
    // A position between two paragraphs belongs to the later one.
    for (int32_t scanned = std::max(pos, block.start);;) {
        const int32_t lineEnd = text_.LineEnd(scanned, kShown);
        const int32_t end = withoutEnds_.FindEnd(scanned, lineEnd, [&](int32_t p) { return !IsParagraphEndAt(p); });
        if (end < lineEnd) {
            block.end = end + 1;
            break;
        }
        if (EndsBlock(lineEnd)) {
            block.end = lineEnd;
            break;
        }
        scanned = lineEnd;
    }
    return block;
}

int32_t ParagraphScanner::GetLineIndent(int32_t pos) const {
    // Tags indent nothing, nor does white space that the page collapses, as after a line break in flowing text. The
    // marks that head a line count, as a prompt or a comment's sign sets a line of code apart.
    int32_t tags = 0;
    const auto isIndent = [&](int32_t p) {
        const wchar_t c = text_.CharAt(p);
        const bool silent =
            text_.IsTagAt(p, c) || (IsUnitWhitespace(c) && text_.MarkupAt(p) == PositionMarkup::CollapsedSpace);
        tags += silent ? 1 : 0;
        return silent || !IsWordCharacter(c);
    };
    const int32_t start = text_.LineStart(pos, kShown);
    HighBound line(text_, pos, kNoBound, kShown);
    const int32_t word = line.RunEnd(start, isIndent);
    return line.Admits(word) ? word - start - tags : 0;
}

bool ParagraphScanner::IsListItemLine(int32_t lineStart) {
    // Quoted mail puts ">" before its lines.
    const int32_t marker = linePrefixes_.FindEnd(lineStart, text_.Length() - 1, [&](int32_t p) {
        const wchar_t c = text_.CharAt(p);
        return c == L'>' || IsUnitWhitespace(c) || text_.IsTagAt(p, c);
    });
    const auto endsLabel = [&](int32_t p) { return IsOneOf(text_.CharAt(p), L'.', L')'); };
    const wchar_t first = text_.CharAt(marker);
    if (std::iswdigit(first)) {
        const int32_t end = text_.SkipWhile(marker, [](wchar_t c) { return std::iswdigit(c); });
        return endsLabel(end) && IsUnitWhitespace(text_.CharAt(end + 1)) && HasLetterInRestOfLine(end + 1);
    }
    if (std::iswalpha(first)) {
        return endsLabel(marker + 1) && HasLetterInRestOfLine(marker + 2);
    }
    return IsOneOf(first, L'*', kBullet);
}

bool ParagraphScanner::HasLetterInRestOfLine(int32_t pos) const {
    for (; pos < text_.Length() && !text_.IsLineFeedAt(pos, kShown); ++pos) {
        const wchar_t c = text_.CharAt(pos);
        if (c == 0 || std::iswalpha(c)) {
            return c != 0;
        }
    }
    return false;
}

}  // namespace qzdom
