/*
 * Finds ranges around or from a position by reading attributes, characters and line ends through
 * the text reader. The run finders share one search: it takes a key at the position and widens
 * both ways within the line while the key stays equal. They differ in the key, and in whether
 * characters without style bits cut the run. The page finders step from line to line instead.
 */
#include "text_services/units/line_rules.h"

#include <cwctype>
#include <utility>

namespace qzdom {
namespace {

using Kind = TextAttributeKind;

/// Whether a run also ends at a character without style bits.
enum class Unstyled { Joins, Breaks };

/// The positions around `pos`, within its line, that have its key. A position without a key is a run by itself.
template <typename KeyAt>
TextRange FindRun(const TextReader& text, int32_t pos, Unstyled unstyled, KeyAt keyAt) {
    const auto key = keyAt(pos);
    if (!key) {
        return {pos, pos + 1};
    }
    const auto belongs = [&](int32_t p) {
        return (unstyled == Unstyled::Joins || text.Attribute(p, Kind::StyleBits).value_or(0) != 0) && keyAt(p) == key;
    };
    // The test is not put to `pos` itself, so an unstyled position keeps its place in the range
    // even under Breaks.
    return {LowBound(text, pos).RunStart(pos, belongs), HighBound(text, pos).RunEnd(pos + 1, belongs)};
}

TextRange FindRunOfKind(const TextReader& text, int32_t pos, Unstyled unstyled, Kind kind) {
    return FindRun(text, pos, unstyled, [&](int32_t p) { return text.Attribute(p, kind); });
}

TextRange FindRunOfSize(const TextReader& text, int32_t pos, Unstyled unstyled) {
    return FindRun(text, pos, unstyled, [&](int32_t p) {
        const auto size = text.Attribute(p, Kind::FontSize);
        const auto detail = text.Attribute(p, Kind::FontSizeDetail);
        // With either value missing there is no key, and the position stands alone.
        return size && detail ? std::optional(std::pair(*size, *detail)) : std::nullopt;
    });
}

}  // namespace

TextRange FindPhrase(const TextReader& text, int32_t pos) {
    HighBound line(text, pos);
    // Nothing before `pos` is taken: in "ab, cd" position 0 gives {0, 3}, and position 2, already
    // on the comma, gives {2, 3}.
    const int32_t marks = line.RunEnd(pos, [&](int32_t p) { return !std::iswpunct(text.CharAt(p)); });
    return {pos, line.RunEnd(marks, [&](int32_t p) { return std::iswpunct(text.CharAt(p)); })};
}

TextRange FindFontRun(const TextReader& text, int32_t pos) {
    return FindRunOfSize(text, pos, Unstyled::Breaks);
}

TextRange FindFontRunAll(const TextReader& text, int32_t pos) {
    return FindRunOfSize(text, pos, Unstyled::Joins);
}

TextRange FindAttributeRun(const TextReader& text, int32_t pos) {
    return FindRunOfKind(text, pos, Unstyled::Breaks, Kind::AttributeRunKey);
}

TextRange FindStyleRun(const TextReader& text, int32_t pos) {
    return FindRunOfKind(text, pos, Unstyled::Joins, Kind::StyleBits);
}

TextRange FindStyleRunOrPrevious(const TextReader& text, int32_t pos) {
    TextRange run = FindStyleRun(text, pos);
    // Missing style bits do not equal 0u, so only known plain text reaches back. With bits 1 1 0
    // 0, position 2 gives {0, 4} but position 3 gives {2, 4}.
    if (text.Attribute(pos, Kind::StyleBits) == 0u && LowBound(text, pos).Admits(pos - 1)) {
        run.start = FindStyleRun(text, pos - 1).start;
    }
    return run;
}

TextRange FindPageFrom(const TextReader& text, int32_t pos, uint32_t lines) {
    const int32_t start = text.LineStart(pos);
    int32_t end = start;
    // Zero lines leave an empty range at the line's start.
    for (; lines > 0 && end < text.Length(); --lines) {
        end = text.LineEnd(end);
    }
    return {start, end};
}

TextRange FindPageAbove(const TextReader& text, int32_t pos, uint32_t lines) {
    int32_t start = text.LineStart(pos);
    for (; lines > 0 && start > 0; --lines) {
        // The position before a line's start lies in the line above.
        start = text.LineStart(start - 1);
    }
    return {start, text.LineEnd(pos)};
}

}  // namespace qzdom
