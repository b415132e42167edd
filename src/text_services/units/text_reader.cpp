/*
 * Reads a text source for the unit rules: it tells tags and collapsed white space from text,
 * decides which line feeds end a line, and finds the edges of lines. LowBound and HighBound take a
 * given bound or the source's own line answer, and otherwise look for a line feed step by step,
 * only as far as Admits is asked. LineStart and LineEnd are the same searches run to their end.
 */
#include "text_services/units/text_reader.h"

#include <cstdlib>

#include "qzdom/flag_set.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

/// How far around a line feed the break of a block is looked for. Farther than this, the line feed keeps its rules.
constexpr int32_t kBreakReach = 256;

int32_t BoundFromLineAnswer(uint32_t answer) noexcept {
    // The clamp keeps an answer too large for an int32_t from turning negative, which would read
    // as kNoBound.
    return answer == kNoLineAnswer ? kNoBound : ClampTo<int32_t>(answer);
}

}  // namespace

std::optional<uint64_t> TextReader::Attribute(int32_t pos, TextAttributeKind kind) const {
    uint64_t value = 0;
    return source_->GetCharAttribute(pos, kind, &value) ? std::optional(value) : std::nullopt;
}

PositionMarkup TextReader::MarkupAt(int32_t pos) const {
    const auto markup = Attribute(pos, TextAttributeKind::Markup).value_or(0);
    // A number beyond the known kinds counts as text, so the cast yields a declared kind.
    return markup <= ToNumber(PositionMarkup::ControlTag) ? static_cast<PositionMarkup>(markup) : PositionMarkup::Text;
}

bool TextReader::IsTagAt(int32_t pos, wchar_t read) const {
    return CanStandForTag(read) && MarkupAt(pos) != PositionMarkup::Text;
}

bool TextReader::IsInlineTagAt(int32_t pos, wchar_t read) const {
    return read == kTagFiller && MarkupAt(pos) == PositionMarkup::InlineTag;
}

bool TextReader::IsSilent(TextRange range) const {
    // The range is cut to the text, and an empty one is silent.
    for (int32_t pos = std::max(range.start, 0); pos < std::min(range.end, length_); ++pos) {
        if (const wchar_t c = CharAt(pos); !IsBlankCharacter(c) && !IsTagAt(pos, c)) {
            return false;
        }
    }
    return true;
}

bool TextReader::IsSpacingLineFeedAt(int32_t pos) const {
    // Beside the tag of a block or a line break the page breaks the line anyway, and the source's line feed stands
    // for that break.
    return CharAt(pos) == L'\n' && MarkupAt(pos) == PositionMarkup::CollapsedSpace && ReachesTextFrom(pos, -1) &&
           ReachesTextFrom(pos, 1);
}

bool TextReader::ReachesTextFrom(int32_t pos, int32_t step) const {
    for (int32_t p = pos + step; Contains(p) && std::abs(p - pos) <= kBreakReach; p += step) {
        const wchar_t c = CharAt(p);
        // Such a character cannot be a tag, so it is text without asking the source for its
        // markup.
        if (!IsUnitWhitespace(c) && !CanStandForTag(c)) {
            return true;
        }
        const PositionMarkup markup = MarkupAt(p);
        if (BreaksLine(markup)) {
            return false;
        }
        // A filler character whose markup is Text is a real letter of the text; white space and
        // tags that break no line are passed over.
        if (markup == PositionMarkup::Text && !IsUnitWhitespace(c)) {
            return true;
        }
    }
    return false;
}

bool TextReader::IsLineFeedBesideLineBreakAt(int32_t pos) const {
    if (CharAt(pos) != L'\n' || MarkupAt(pos) != PositionMarkup::CollapsedSpace) {
        return false;
    }
    for (const int32_t step : {-1, 1}) {
        for (int32_t p = pos + step; Contains(p) && std::abs(p - pos) <= kBreakReach; p += step) {
            const PositionMarkup markup = MarkupAt(p);
            if (markup == PositionMarkup::LineBreakTag) {
                return true;
            }
            // Anything else ends the search on this side, but the other side may still hold a line
            // break.
            if (markup != PositionMarkup::CollapsedSpace && markup != PositionMarkup::InlineTag) {
                break;
            }
        }
    }
    return false;
}

bool TextReader::IsLineFeedAt(int32_t pos, LineFeeds feeds) const {
    // A line break followed by a line feed of the source, as in "one,<br>" and "two" on the next line, is one line
    // break that the page shows, not a blank line.
    return CharAt(pos) == L'\n' &&
           (feeds == LineFeeds::All || (!IsSpacingLineFeedAt(pos) && !IsLineFeedBesideLineBreakAt(pos)));
}

int32_t TextReader::LineStart(int32_t pos, LineFeeds feeds) const {
    return pos < 0 ? 0 : LowBound(*this, pos, kNoBound, feeds).Position();
}

int32_t TextReader::LineEnd(int32_t pos, LineFeeds feeds) const {
    return HighBound(*this, pos, kNoBound, feeds).Position();
}

// settled_ is set from lowest_, so lowest_ must stay declared before it. Without a bound or an
// answer, the search begins at the position itself.
LowBound::LowBound(const TextReader& text, int32_t pos, int32_t bound, LineFeeds feeds)
    : text_(text),
      lowest_(bound >= 0 ? bound : BoundFromLineAnswer(text.Source().GetLineStart(pos))),
      feeds_(feeds),
      settled_(lowest_ >= 0) {
    if (!settled_) {
        lowest_ = std::clamp(pos, 0, text.Length());
    }
}

bool LowBound::Admits(int32_t pos) {
    // In "ab\ncd" from position 4, asking for 2 moves the bound to 3, where the line feed before
    // it settles the bound, and 2 is refused.
    while (!settled_ && pos < lowest_) {
        settled_ = lowest_ == 0 || text_.IsLineFeedAt(lowest_ - 1, feeds_);
        if (!settled_) {
            --lowest_;
        }
    }
    return pos >= lowest_;
}

int32_t LowBound::Position() {
    // No bound lies below 0, so asking for -1 runs the search to its end.
    Admits(-1);
    return lowest_;
}

HighBound::HighBound(const TextReader& text, int32_t pos, int32_t bound, LineFeeds feeds)
    : text_(text),
      end_(bound >= 0 ? bound : BoundFromLineAnswer(text.Source().GetLineEnd(pos))),
      feeds_(feeds),
      settled_(end_ >= 0) {
    end_ = std::clamp(settled_ ? end_ : pos, 0, text.Length());
}

bool HighBound::Admits(int32_t pos) {
    while (!settled_ && pos >= end_) {
        // The increment takes the line feed into the line: in "ab\ncd" from position 0, the end
        // settles at 3. At the end of the text nothing is read or added.
        settled_ = end_ == text_.Length() || text_.IsLineFeedAt(end_++, feeds_);
    }
    return pos < end_;
}

int32_t HighBound::Position() {
    Admits(text_.Length());
    return end_;
}

}  // namespace qzdom
