#pragma once

#include <cstdint>

#include "text_services/units/known_run.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

/// Finds paragraphs. A scan gives up after 8,192 positions, and a block of lines then stands in for the paragraph. The
/// scanner remembers where it found no paragraph end, so the text must not change while it lives.
class ParagraphScanner {
public:
    explicit ParagraphScanner(const TextReader& text) : text_(text) {}

    /// The paragraph at a position; for a position between two paragraphs, the later one.
    TextRange Find(int32_t pos);

    /// A paragraph ends with the text, at a paragraph mark, at the edge of a block, and at a line feed before a line
    /// that is blank, indented deeper or a list item.
    bool IsParagraphEndAt(int32_t pos);

    /// Whether the line of a position holds only white space and embedded objects.
    bool IsBlankLine(int32_t pos) const;

    /// For a reader that now reads another text.
    void Forget() noexcept {
        withoutEnds_ = {};
        linePrefixes_ = {};
    }

private:
    int32_t GetParagraphStart(int32_t pos);
    int32_t GetParagraphEnd(int32_t pos);
    /// Past the blank lines and the white space that a paragraph does not start with.
    int32_t SkipToParagraph(int32_t start) const;
    /// The block of lines at a position of a passage whose paragraph ends are out of reach. A block ends at the first
    /// line end after a multiple of a fixed number of positions, or where a paragraph ends, so that it is the same
    /// from whichever of its positions it is found.
    TextRange BlockAt(int32_t pos);
    bool EndsBlock(int32_t lineEnd) const;
    bool IsBlankAt(int32_t pos) const;
    /// `read` is the character at the position.
    bool IsBlockEdgeAt(int32_t pos, wchar_t read) const;

    int32_t GetLineIndent(int32_t pos) const;
    bool IsListItemLine(int32_t lineStart);
    bool HasLetterInRestOfLine(int32_t pos) const;

    const TextReader& text_;
    /// Set when a scan for the current paragraph gave up.
    bool scanLimitReached_ = false;
    KnownRun withoutEnds_;
    KnownRun linePrefixes_;
};

}  // namespace qzdom
