// The units, directions and modes that the text interfaces take.
#pragma once

#include <cstdint>

namespace qzdom {

/// A piece of text around an offset. Each operation says which codes it takes.
enum class TextUnitCode : uint32_t {
    Character = 1,
    Word = 2,
    /// Text of one font size, within a line.
    FontRun = 3,
    /// Text of one font style, within a line.
    StyleRun = 4,
    /// A line as displayed. Word lists and proofreading take the text up to a line break instead.
    Line = 5,
    /// Names no text: every operation fails with it or finds nothing.
    Unranged = 6,
    AlternateFontRun = 7,
    Sentence = 8,
    Paragraph = 9,
    /// 24 lines.
    Page = 14,
    AlternatePage = 15,
    Document = 16,
    TableCell = 17,
    TableRow = 18,
    AlternateStyleRun = 25,
    Selection = 27,
    /// An explicit start and end.
    Range = 30,
};

/// Which unit to take, seen from an offset.
enum class TextDirection : uint32_t {
    Current = 0,
    Next = 1,
    Prior = 2,
    First = 3,
    Last = 4,
};

/// How much of the current unit to take.
enum class TextUnitMode : uint32_t {
    Whole = 0,
    UpToOffset = 1,
    FromOffset = 2,
};

}  // namespace qzdom
