#include "text_services/units/paragraph_scanner.h"

#include <algorithm>
#include <cwctype>

#include "platform/strings.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

constexpr int32_t kScanLimit = 8192;
/// How many lines on each side stand in for a paragraph whose end is out of reach.
constexpr int kFallbackLines = 5;
/// A line may be indented this much deeper than the one before and still continue its paragraph.
constexpr int32_t kIndentTolerance = 2;

}  // namespace

TextRange ParagraphScanner::Find(int32_t pos) {
    scanLimitReached_ = false;
    const int32_t start = GetParagraphStart(pos);
    const int32_t end = GetParagraphEnd(start);
    if (!scanLimitReached_) {
        return {start, end};
    }
    // The lines below a distant start need not reach the position, whose text would then be in no paragraph.
    return {StartOfLinesAbove(text_.LineStart(pos)), end > pos ? end : EndOfLinesBelow(pos)};
}

bool ParagraphScanner::IsParagraphEndAt(int32_t pos) {
    const int32_t last = text_.Length() - 1;
    if (pos == last || text_.Source().IsParagraphEnd(pos, last)) {
        return true;
    }
    const wchar_t c = text_.CharAt(pos);
    if (c != L'\n' || pos == 0) {
        return c == kParagraphMark;
    }
    if (IsBlankLine(pos + 1) || IsListItemLine(pos + 1)) {
        return true;
    }
    const int32_t nextIndent = GetLineIndent(pos + 1);
    return nextIndent > kIndentTolerance && nextIndent - GetLineIndent(pos) > kIndentTolerance;
}

bool ParagraphScanner::IsBlankLine(int32_t pos) const {
    const int32_t end = text_.SkipWhile(pos, [](wchar_t c) { return c != L'\n' && IsBlankCharacter(c); });
    if (end < text_.Length() && text_.CharAt(end) != L'\n') {
        return false;
    }
    LowBound line(text_, pos);
    return !line.Admits(line.RunStart(pos, [&](int32_t p) { return IsBlankCharacter(text_.CharAt(p)); }) - 1);
}

int32_t ParagraphScanner::GetParagraphStart(int32_t pos) {
    int32_t start =
        withoutEnds_.FindStart(pos, std::max(pos - kScanLimit, 0), [&](int32_t p) { return !IsParagraphEndAt(p); });
    if (pos - (start - 1) >= kScanLimit) {
        scanLimitReached_ = true;
        return StartOfLinesAbove(pos);
    }
    while (start < text_.Length() && IsBlankLine(start)) {
        const int32_t next = text_.LineEnd(start);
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
    return EndOfLinesBelow(pos);
}

int32_t ParagraphScanner::StartOfLinesAbove(int32_t pos) const {
    for (int line = 0; line < kFallbackLines; ++line) {
        pos = text_.LineStart(pos - 1);
    }
    return pos;
}

int32_t ParagraphScanner::EndOfLinesBelow(int32_t pos) const {
    int32_t end = text_.LineEnd(pos);
    for (int line = 0; line < kFallbackLines && end < text_.Length(); ++line) {
        const int32_t next = text_.LineEnd(end + 1);
        if (next >= text_.Length()) {
            break;
        }
        end = next;
    }
    return std::min(end, text_.Length() - 1);
}

int32_t ParagraphScanner::GetLineIndent(int32_t pos) const {
    const int32_t start = text_.LineStart(pos);
    HighBound line(text_, pos);
    const int32_t word = line.RunEnd(start, [&](int32_t p) { return !IsWordCharacter(text_.CharAt(p)); });
    return line.Admits(word) ? word - start : 0;
}

bool ParagraphScanner::IsListItemLine(int32_t lineStart) {
    // Quoted mail puts ">" before its lines.
    const int32_t marker = linePrefixes_.FindEnd(lineStart, text_.Length() - 1, [&](int32_t p) {
        const wchar_t c = text_.CharAt(p);
        return c == L'>' || IsUnitWhitespace(c);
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
    const int32_t stop = text_.SkipWhile(pos, [](wchar_t c) { return c != 0 && c != L'\n' && !std::iswalpha(c); });
    return std::iswalpha(text_.CharAt(stop));
}

}  // namespace qzdom
