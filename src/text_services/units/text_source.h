#pragma once

#include <windows.h>

#include <unknwn.h>
#include <wtypes.h>

#include <cstdint>

namespace qzdom {

/// What IQZTextSource::GetCharAttribute can be asked.
enum class TextAttributeKind : uint32_t {
    /// The font style bits.
    StyleBits = 1,
    /// The size in points. The text node answers the two kinds after it with the same value.
    FontSize = 2,
    FontSizeDetail = 3,
    FontSizeAlternate = 4,
    /// Any value that stays equal over an attribute run.
    AttributeRunKey = 5,
    /// Bits that break sentences and keep words out of word lists.
    SourceFlags = 10,
    /// The CRC-32 of the font's name.
    FontNameHash = 11,
    /// A LANGID.
    Language = 12,
    /// What the markup holds at the position, as a PositionMarkup. Sources that read no markup do not answer it.
    Markup = 13,
};

/// The value of TextAttributeKind::Markup.
enum class PositionMarkup : uint64_t {
    Text = 0,
    /// A tag inside a run of text, such as that of a B or an A element: words and sentences go on through it.
    InlineTag = 1,
    /// A tag at the edge of what the page shows as a block of its own: that of a block, a table cell or a list item.
    /// No word, sentence or paragraph crosses it.
    BoundaryTag = 2,
    /// White space of the text that the page collapses, as it does outside preformatted text: a line feed there shows
    /// as a space, and white space at the start of a line shows as nothing. The source's own line feeds are asked
    /// about, and the white space that begins a line.
    CollapsedSpace = 3,
    /// The tag of a line break: no word crosses it, but the block and its paragraph go on after it.
    LineBreakTag = 4,
    /// The tag of a control, such as a button or a field, which the page shows as a box of its own inside the line:
    /// no word crosses it, but the line, its sentence and its paragraph go on through it.
    ControlTag = 5,
};

/// Whether the page breaks the line at a tag of this kind.
constexpr bool BreaksLine(PositionMarkup markup) noexcept {
    return markup == PositionMarkup::BoundaryTag || markup == PositionMarkup::LineBreakTag;
}

/// Whether no word crosses a tag of this kind.
constexpr bool IsWordBoundary(PositionMarkup markup) noexcept {
    return BreaksLine(markup) || markup == PositionMarkup::ControlTag;
}

/// What the raw reading gives most tags.
inline constexpr wchar_t kTagFiller = L'x';

/// Whether a character of the raw reading may stand for a tag that the unit rules must tell from text: the filler, or
/// the separator of a paragraph. A block's other separators and the spaces before them are white space, which
/// separates words and sentences anyway, so the rules need not ask about them.
constexpr bool CanStandForTag(wchar_t c) noexcept {
    return c == kTagFiller || c == L'\u00B6';
}

/// The answer of GetLineStart and GetLineEnd from a source whose lines simply end with a line feed.
inline constexpr uint32_t kNoLineAnswer = 0xFFFFFFFF;

/// The characters that the unit engine, the word list and the analyzer read.
///
/// Every character and every tag takes a position. The raw reading has a character for each position, a filler for
/// most tags; the mapped reading leaves the fillers out. The interface has no IID and never leaves the DLL, so its
/// own operations may throw std::bad_alloc.
struct IQZTextSource : IUnknown {
    /// The number of positions.
    virtual int32_t GetLength() = 0;
    /// The raw reading; 0 where there is no character.
    virtual wchar_t GetCharAt(int32_t pos) = 0;
    /// The first character of the mapped reading at or after a position, and in `offset` its own position. When only
    /// fillers are left the answer is 0 and `offset` is the length.
    virtual wchar_t GetMappedCharAt(int32_t pos, uint32_t* offset) = 0;
    /// False, with the value untouched, for a kind that the source does not know.
    virtual bool GetCharAttribute(int32_t pos, TextAttributeKind kind, uint64_t* value) = 0;
    /// False when the source knows no formats. The caller frees the font name.
    virtual bool GetTextFormat(int32_t pos, uint16_t* styleBits, BSTR* fontName, uint16_t* size, uint32_t* textColor,
                               uint32_t* backColor) = 0;

    /// Whether the source shows one page at a time and turns its pages itself.
    virtual bool IsPagedSource() = 0;
    /// These four replace the source's text with its neighbour, and answer whether there was one.
    virtual bool PageBackward() = 0;
    virtual bool LoadNextChunk() = 0;
    virtual bool LoadPreviousChunk() = 0;
    virtual bool PageForward() = 0;

    /// Whether a position belongs to the word at the anchor. Asked only where HandlesWordsAt holds.
    virtual bool IsSameWordCluster(int32_t pos, int32_t anchor) = 0;
    /// Whether the source delimits the characters and words at a position itself.
    virtual bool HandlesWordsAt(int32_t pos) = 0;

    /// The start of the line that holds a position, or kNoLineAnswer.
    virtual uint32_t GetLineStart(int32_t pos) = 0;
    /// The position after that line, or kNoLineAnswer.
    virtual uint32_t GetLineEnd(int32_t pos) = 0;

    virtual bool IsParagraphEnd(int32_t pos, int32_t lastPos) = 0;
    virtual bool IsSentenceStart(int32_t pos) = 0;
    /// Whether a mark that looks like the end of a sentence is none, as in an abbreviation.
    virtual bool IsNotSentenceEnd(int32_t pos) = 0;

protected:
    ~IQZTextSource() = default;
};

}  // namespace qzdom
