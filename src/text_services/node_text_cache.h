#pragma once

#include <windows.h>

#include <mshtml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com_ptr.h"
#include "qzdom/dom_node.h"
#include "text_services/units/text_source.h"
#include "text_services/units/text_unit.h"

namespace qzdom {

/// The character that the start tag of a block element reads as; nothing for every other tag.
std::optional<wchar_t> GetBlockSeparatorChar(std::wstring_view tag) noexcept;

/// Whether no word crosses the tags of an element: a block, a table cell, a list item or a line break.
bool BoundsWords(std::wstring_view tag) noexcept;

/// How an element shows its own content.
enum class ContentHiding : uint8_t {
    Shown,
    /// Hidden, but laid out all the same: the page shows blank room where it stands, as under `visibility: hidden`.
    HiddenInPlace,
    /// Hidden and taking no room.
    Hidden,
};

/// The elements whose content the page does not show, by element key, and inside them those that show theirs again.
/// An element that is not listed shows what its parent shows.
using HiddenElements = std::unordered_map<uint32_t, ContentHiding>;

/// What the tree below a node hides, by the hidden marks of its nodes. Text that aria-hidden keeps from the tree is
/// still on the page, and so are the options of a list.
HiddenElements FindHiddenElements(IQZDomNode& tree);

/// An element's content as a flat sequence of characters, read from the markup a window at a time.
///
/// Offsets count markup positions from the start of the content, and the element's own end tag is the last. An INPUT
/// reads as its value and a space instead, a password as asterisks. The cache does not notice edits: every operation
/// of the text node attaches it anew.
class CQZNodeTextCache {
public:
    /// Forgets the text and binds the cache to the element, ready to read at an offset. The length is 0 when that
    /// fails.
    void Attach(IHTMLElement* element, int32_t offset);

    /// The tree of nodes below the element, lent for the cache's life, which tells which elements hide their content.
    /// Their text and tags then read as the tags of an inline element do, so that no unit stops in them or reads them.
    void SetTree(IQZDomNode* tree) noexcept { tree_ = tree; }

    int32_t GetLength() const noexcept { return length_; }

    /// The raw reading: a character for each position, which for a tag is its block separator or the letter x.
    /// 0 outside the text, and where the markup cannot be read.
    wchar_t GetCharAt(int32_t pos);

    /// The mapped reading: the first character at or after a position that is not a tag's letter x. `offset` receives
    /// that character's position, or the length when there is none.
    wchar_t GetMappedCharAt(int32_t pos, uint32_t& offset);

    /// What the markup holds at a position; Text outside the text. For white space of the text, whether the page
    /// collapses it, which is learnt from the style at the first such question about a run of text.
    PositionMarkup GetMarkupAt(int32_t pos);

    /// The parts of a span of offsets that the page shows, in order; nothing when the span holds nothing hidden.
    std::optional<std::vector<TextRange>> FindShownParts(TextRange span);
    /// Whether the page hides a position but leaves blank room for it.
    bool IsHiddenInPlaceAt(int32_t pos);

    /// The run of positions that the page hides and that holds a position, from the start tag of the outermost hidden
    /// element to the end tag of the last; nothing when the page shows the position. A pointer at either end of the run
    /// stands outside every hidden element of it.
    std::optional<TextRange> FindHiddenRunAt(int32_t pos);

    /// Whether the tree hides any element, which is known without reading the markup.
    bool HidesAnything();
    /// The runs of hidden positions, as FindHiddenRunAt gives them, that hold a position of a span, in order. The span
    /// is read a window at a time, which costs as much as reading its text.
    std::vector<TextRange> FindHiddenRuns(TextRange span);

    /// The last run of tags that a reader of fonts has walked over, so that it need not do so again from each of them.
    TextRange& KnownTags() noexcept { return knownTags_; }

private:
    enum class Slot : uint8_t {
        Text,
        /// The position of a tag inside a run of text, which the mapped reading leaves out.
        Filler,
        /// The same for a tag that no word crosses.
        BoundaryFiller,
        /// The same for the tag of a control, whose text stands apart from the words beside it.
        ControlFiller,
        /// A block's separator or a space before it.
        Separator,
        /// The tag of a line break, which reads as its separator.
        LineBreak,
        /// White space of the text, not yet known to be collapsed or kept. Kept white space becomes Text.
        Space,
        /// White space that the page collapses.
        CollapsedSpace,
        /// A character or a tag that the page hides, which every reading leaves out as it does an inline tag.
        Hidden,
        /// The same where the page leaves blank room for it, which parts the words on either side as a control does.
        HiddenInPlace,
    };

    /// Some consecutive positions, in both readings.
    struct Window {
        int32_t start = 0;
        std::wstring text;
        /// For each character of the text, what it stands for.
        std::vector<Slot> slots;

        int32_t End() const noexcept { return start + static_cast<int32_t>(text.size()); }
        bool Contains(int32_t pos) const noexcept { return pos >= start && pos < End(); }
        /// `space` is the slot of the white space among the characters.
        void Append(std::wstring_view characters, Slot space = Slot::Text);
        void AppendTag(size_t span, std::optional<wchar_t> separator, Slot slot);
    };

    /// What the positions of a tag stand for; `separates` tells whether the tag reads as its separator there.
    static Slot SlotOfTag(std::wstring_view tag, bool separates) noexcept;

    /// Makes the window hold a position, unless that lies outside the text or cannot be read.
    bool Reach(int32_t pos);
    bool IsHiddenAt(int32_t pos);
    /// Ends early where the markup cannot be read.
    Window ReadWindow(int32_t start, int32_t end);
    /// Marks the white space of the run of text in the window at a position as collapsed or kept, and answers which.
    bool DecideSpaceAt(int32_t pos);
    /// False where the style cannot be read, which keeps the text's line feeds as lines.
    bool CollapsesSpaceAt(int32_t pos);

    Window window_;
    TextRange knownTags_;
    /// The last run of tags that the mapped reading stepped over, and what it found after them. A reader that goes a
    /// position at a time, or a paragraph at a time where each end tag of a nest is a paragraph of its own, asks again
    /// from each tag of the run, and would walk the rest of the run each time.
    struct SkippedTags {
        int32_t from = 0;
        int32_t to = 0;
        wchar_t found = 0;
    } skipped_;
    int32_t length_ = 0;
    /// The markup position of offset 0.
    int32_t contentStart_ = 0;
    /// Null for an INPUT, whose window holds its whole text.
    ComPtr<IMarkupPointer2> reader_;
    ComPtr<IHTMLDocument2> document_;
    /// Asked for at the first question about white space.
    ComPtr<IDisplayServices> display_;
    IQZDomNode* tree_ = nullptr;
};

}  // namespace qzdom
