// What a host asks of IQZTextProofing, and what it gets back.
#pragma once

#include <cstdint>

#include "qzdom/flag_set.h"

namespace qzdom {

enum class TextIssueKind : uint32_t {
    None = 0,
    /// A closing bracket or quotation mark that nothing opened.
    UnmatchedCloser = 1,
    /// An opening bracket or quotation mark that nothing closes.
    UnclosedOpener = 2,
    /// A punctuation mark with white space before it, and white space or nothing after it.
    SpaceBeforePunctuation = 3,
    /// A punctuation mark between two letters, outside abbreviations and web addresses.
    PunctuationInsideWord = 4,
    /// The first of several spaces in a row. Two spaces after a sentence are fine.
    DoubleSpace = 5,
    /// The first character in another font, size, style or colour.
    AttributeChange = 6,
    LowercaseSentenceStart = 7,
    /// The first letter of a word such as "hELLO".
    LowerThenUpper = 8,
    /// The second of a fullwidth and a halfwidth form that stand side by side.
    WidthMix = 9,
};

/// The checks to run.
enum class ProofCheckFlags : uint32_t {
    None = 0,
    /// The pairs that ProofPairFlags names.
    Pairs = 0x1,
    SpaceBeforePunctuation = 0x2,
    PunctuationInsideWord = 0x4,
    DoubleSpace = 0x8,
    /// FontName, FontSize, FontStyle and TextColor together.
    AllAttributes = 0x10,
    LowercaseSentenceStart = 0x20,
    LowerThenUpper = 0x40,
    /// Spares a text that is one punctuation mark the pair and spacing checks.
    IgnoreLonePunctuation = 0x80,
    FontName = 0x100,
    FontSize = 0x200,
    FontStyle = 0x400,
    TextColor = 0x800,
    WidthMix = 0x1000,
};
QZDOM_FLAG_SET(ProofCheckFlags);

/// The marks that must come in pairs.
enum class ProofPairFlags : uint32_t {
    None = 0,
    Parentheses = 0x1,
    Brackets = 0x2,
    Braces = 0x4,
    AngleBrackets = 0x8,
    Quotes = 0x10,
    /// Question and exclamation marks with their inverted forms, in Spanish text only.
    InvertedMarks = 0x20,
    /// Corner brackets, white corner brackets and fullwidth parentheses.
    CjkBrackets = 0x80,
};
QZDOM_FLAG_SET(ProofPairFlags);

/// Which issue to go to. Next and Previous count from the selection start, or from the caret.
enum class ProofDirectionFlags : uint32_t {
    None = 0,
    First = 0x1,
    Last = 0x2,
    Next = 0x4,
    Previous = 0x8,
};
QZDOM_FLAG_SET(ProofDirectionFlags);

}  // namespace qzdom
