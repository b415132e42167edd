#pragma once

#include <cstdint>

#include "qzdom/text_units.h"

namespace qzdom {

/// The units of the text unit engine.
enum class TextUnit : uint32_t {
    None = 0,
    Character = 1,
    Word = 2,
    /// Has no range.
    Unranged = 3,
    /// From a position through the next run of punctuation, within the line.
    Phrase = 4,
    /// Styled characters of one font size.
    FontRun = 5,
    /// Characters with the same style bits.
    StyleRun = 6,
    /// Characters of one font size, styled or not.
    FontRunAll = 7,
    Line = 8,
    Sentence = 9,
    Paragraph = 10,
    Page = 11,
    Document = 12,
    /// Styled characters with the same attribute run key.
    AttributeRun = 13,
    /// A style run, where a character without style bits joins the run before it.
    StyleRunOrPrevious = 14,
};

/// The positions from start up to, but without, end.
struct TextRange {
    int32_t start = 0;
    int32_t end = 0;

    constexpr bool Contains(int32_t pos) const noexcept { return start <= pos && pos < end; }
    bool operator==(const TextRange&) const = default;
};

/// Stands for a low or high bound that is not given.
inline constexpr int32_t kNoBound = -1;

/// The engine's unit for a host's unit code; None for the codes that the engine has no part in.
TextUnit MapTextUnit(TextUnitCode code) noexcept;

}  // namespace qzdom
