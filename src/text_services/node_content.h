#pragma once

#include <optional>

#include "dom/markup_pointers.h"
#include "ie_geometry/page_element.h"
#include "text_services/units/text_unit.h"

namespace qzdom {

inline constexpr POINT kUnknownPoint = {-1, -1};

/// A caret that stands at the end of a display line that is not empty.
struct CaretAtLineEnd {
    /// The offset of the last character before it, if that could be read.
    std::optional<int32_t> lastCharacter;

    /// Whether the caret rests at an offset: how far beyond the line's last character a place still counts as the
    /// caret's takes in the tags there.
    bool RestsAt(int32_t offset) const noexcept {
        constexpr int32_t kNearCaret = 2;
        return lastCharacter && *lastCharacter <= offset && offset - *lastCharacter <= kNearCaret;
    }
};

/// The content of a text node during one operation: turns offsets into the engine's pointers and back.
///
/// Offsets count from where the element's content starts now, as those of the text cache do. The position that the
/// node was made with would not serve: it lies before the start tag, outside the markup of an INPUT's value, and
/// every edit earlier in the page makes it stale. A pointer is handed out only on success.
class NodeContent {
public:
    /// Everything is lent, and anything may be null.
    NodeContent(const PageElement& page, IDisplayServices* display) noexcept : page_(page), display_(display) {}

    const PageElement& Page() const noexcept { return page_; }
    IDisplayServices* Display() const noexcept { return display_; }

    // Markup pointers

    /// E_INVALIDARG for a negative offset.
    HRESULT CreatePointerAtOffset(int32_t offset, ComPtr<IMarkupPointer2>& pointer) const noexcept;
    /// The pointer must be in the content's markup already. The offset may lie outside the element.
    HRESULT MoveToOffset(IMarkupPointer2& pointer, int64_t offset) const noexcept;
    HRESULT GetOffset(IMarkupPointer2& pointer, int32_t& offset) const noexcept;
    HRESULT GetOffsets(const PointerPair& ends, TextRange& offsets) const noexcept;

    /// Two pointers just inside an element; false when either cannot be placed.
    PointerPair GetElementContentPointers(IHTMLElement* element) const noexcept;
    /// Whether a markup position lies within 1 of where the element's start tags end.
    bool IsPositionAtElementStart(LONG position, IHTMLElement* element) const noexcept;

    // Text ranges

    /// The range that covers the element, with two pointers at its ends.
    HRESULT CreateElementRange(ComPtr<IHTMLTxtRange>& range, PointerPair& ends) const;
    HRESULT CreateRangeBetween(const PointerPair& ends, ComPtr<IHTMLTxtRange>& range) const;
    HRESULT GetRangeEnds(IHTMLTxtRange* range, PointerPair& ends) const noexcept;
    HRESULT GetRangeOffsets(IHTMLTxtRange* range, TextRange& offsets) const noexcept;
    HRESULT GetRangeScreenRect(IHTMLTxtRange* range, RECT& rect) const noexcept;

    // Display lines: display_lines.cpp

    /// S_FALSE, without a pointer, for a place that the engine does not display.
    HRESULT CreateDisplayPointerAt(IMarkupPointer* at, ComPtr<IDisplayPointer>& pointer) const noexcept;
    /// Leaves the display pointer at the end of its line.
    HRESULT GetLineBoundaries(IDisplayPointer& line, PointerPair& ends) const noexcept;
    /// Moves a pointer at an offset over the start tags there, and the empty elements and white space just inside
    /// them, to where the line of what stands at the offset is found: the place before a block's start tag may still
    /// end the line above. A caret that rests at the offset at the end of that line keeps it there.
    void EnterElementsAt(IMarkupPointer& pointer, int32_t offset,
                         const std::optional<CaretAtLineEnd>& caret) const noexcept;
    /// On the baseline, and without the zoom.
    std::optional<POINT> GetScreenPointForOffset(int32_t offset) const noexcept;

    // Caret and selection: caret_selection.cpp

    HRESULT GetCaret(ComPtr<IHTMLCaret>& caret) const noexcept;
    /// Null when the caret cannot be had.
    ComPtr<IMarkupPointer2> GetCaretMarkupPointer() const noexcept;
    /// After a failure the offset is 0 and the point unknown.
    HRESULT GetCaretPosition(int32_t& offset, POINT& point) const noexcept;
    std::optional<CaretAtLineEnd> IsCaretAtLineEnd() const noexcept;
    /// The document's selection; E_FAIL when there is none, or it is not text.
    HRESULT GetSelectionRange(ComPtr<IHTMLTxtRange>& range) const noexcept;

private:
    /// A pointer that is not placed yet.
    HRESULT CreatePointer(ComPtr<IMarkupPointer2>& pointer) const noexcept;
    HRESULT CreatePointerAtStart(ComPtr<IMarkupPointer2>& pointer) const noexcept;
    HRESULT GetStartPosition(LONG& position) const noexcept;
    HRESULT CreatePointerAtCaret(IHTMLCaret& caret, ComPtr<IMarkupPointer2>& pointer) const noexcept;
    std::optional<int32_t> FindCharacterBefore(IHTMLCaret& caret) const noexcept;

    PageElement page_;
    IDisplayServices* display_;
    /// The markup position of offset 0, once it has been read.
    mutable std::optional<LONG> startPosition_;
};

/// What lies to the right of a pointer; CONTEXT_TYPE_None when that cannot be read.
MARKUP_CONTEXT_TYPE ContextAfter(IMarkupPointer& pointer) noexcept;

/// Moves a pointer over the tag to its right.
bool StepOverTag(IMarkupPointer& pointer) noexcept;

/// Moves a pointer over start tags and empty elements, up to text or an end tag.
void SkipStartTags(IMarkupPointer& pointer) noexcept;

}  // namespace qzdom
