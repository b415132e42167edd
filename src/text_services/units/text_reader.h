#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/numbers.h"
#include "text_services/units/text_source.h"
#include "text_services/units/text_unit.h"

namespace qzdom {

/// Which line feeds end the lines that a rule reads.
enum class LineFeeds {
    /// Every line feed of the raw reading.
    All,
    /// Those that the page shows, or that stand beside the break of a block or a line. A line feed of collapsed
    /// white space inside a run of text reads as a space.
    Shown,
};

/// A text source at one length, as the unit rules read it: safely at any position, and by lines.
class TextReader {
public:
    explicit TextReader(IQZTextSource& source) : source_(&source), length_(std::max(source.GetLength(), 0)) {}

    IQZTextSource& Source() const noexcept { return *source_; }
    int32_t Length() const noexcept { return length_; }
    bool Contains(int32_t pos) const noexcept { return pos >= 0 && pos < length_; }

    /// The raw reading; 0 outside the text.
    wchar_t CharAt(int32_t pos) const { return Contains(pos) ? source_->GetCharAt(pos) : 0; }
    std::optional<uint64_t> Attribute(int32_t pos, TextAttributeKind kind) const;

    /// What the markup holds at a position. Text for a source that does not tell.
    PositionMarkup MarkupAt(int32_t pos) const;
    /// Whether a position, whose character the caller has read, is a tag that the unit rules must tell from text. The
    /// white space that a block's tag reads as counts as text here, which asks the source less often.
    bool IsTagAt(int32_t pos, wchar_t read) const;
    bool IsInlineTagAt(int32_t pos) const { return IsInlineTagAt(pos, CharAt(pos)); }
    bool IsInlineTagAt(int32_t pos, wchar_t read) const;
    /// Whether a range holds nothing but white space and tags: a reader would hear nothing there.
    bool IsSilent(TextRange range) const;
    /// Whether a position is a line feed that the page shows as a space: one of collapsed white space that has text
    /// on both sides, across white space and inline tags only.
    bool IsSpacingLineFeedAt(int32_t pos) const;
    /// Whether a position is a line feed of collapsed white space beside the tag of a line break, across white space
    /// and inline tags only: the page shows nothing for it, since the line break ends the line there.
    bool IsLineFeedBesideLineBreakAt(int32_t pos) const;
    bool IsLineFeedAt(int32_t pos, LineFeeds feeds) const;

    /// These two take time in proportion to the line. A scan that may stop early takes a LowBound or a HighBound.
    int32_t LineStart(int32_t pos, LineFeeds feeds = LineFeeds::All) const;
    /// The position after the line, whose line feed belongs to it.
    int32_t LineEnd(int32_t pos, LineFeeds feeds = LineFeeds::All) const;

    /// The first position from `pos` on whose character fails the test, or the length.
    template <typename Test>
    int32_t SkipWhile(int32_t pos, Test test) const {
        while (pos < length_ && test(CharAt(pos))) {
            ++pos;
        }
        return pos;
    }

    /// The last position up to `pos` whose character fails the test, or -1.
    template <typename Test>
    int32_t SkipBackWhile(int32_t pos, Test test) const {
        while (pos >= 0 && test(CharAt(pos))) {
            --pos;
        }
        return pos;
    }

    /// Calls visit(character, position) once for each character of the mapped reading inside a range.
    template <typename Visit>
    void ForEachMappedChar(TextRange range, Visit visit) const {
        const int32_t end = std::min(range.end, length_);
        for (int32_t pos = std::max(range.start, 0); pos < end; ++pos) {
            uint32_t offset = pos;
            const wchar_t c = source_->GetMappedCharAt(pos, &offset);
            pos = std::max(pos, ClampTo<int32_t>(offset));
            if (pos >= end) {
                return;
            }
            visit(c, pos);
        }
    }

private:
    /// Whether text comes next in a direction before the break of a block, a line or the text.
    bool ReachesTextFrom(int32_t pos, int32_t step) const;

    IQZTextSource* source_;
    int32_t length_;
};

/// How far back a scan may go: to a given bound, or else to the start of the line. That start is looked for only as
/// far as the scan gets, because a line can be the whole document.
class LowBound {
public:
    LowBound(const TextReader& text, int32_t pos, int32_t bound = kNoBound, LineFeeds feeds = LineFeeds::All);

    bool Admits(int32_t pos);
    int32_t Position();

    /// The start of the run of admitted positions that pass the test and end before `end`.
    template <typename Test>
    int32_t RunStart(int32_t end, Test test) {
        while (Admits(end - 1) && test(end - 1)) {
            --end;
        }
        return end;
    }

private:
    const TextReader& text_;
    int32_t lowest_;
    LineFeeds feeds_;
    bool settled_;
};

/// The same for a scan forward and the end of the line, which is itself not admitted.
class HighBound {
public:
    HighBound(const TextReader& text, int32_t pos, int32_t bound = kNoBound, LineFeeds feeds = LineFeeds::All);

    bool Admits(int32_t pos);
    int32_t Position();

    /// The end of the run of admitted positions that pass the test and begin at `start`.
    template <typename Test>
    int32_t RunEnd(int32_t start, Test test) {
        while (Admits(start) && test(start)) {
            ++start;
        }
        return start;
    }

private:
    const TextReader& text_;
    int32_t end_;
    LineFeeds feeds_;
    bool settled_;
};

}  // namespace qzdom
