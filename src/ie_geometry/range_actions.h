#pragma once

// Scrolling, colouring, selecting and copying text. The page's handlers may run inside any of these.

#include <atomic>

#include "dom/markup_pointers.h"
#include "ie_geometry/page_element.h"
#include "qzdom/dom_node.h"

namespace qzdom {

/// Set for good by the first ColorRange in the process. Colouring puts tags into runs of text, so from then on the
/// distance between two markup positions in one run is no longer a number of characters.
inline std::atomic<bool> ColorCommandsUsed = false;

/// Some of a node's characters, counted from its start.
struct CharSpan {
    int32_t start;
    int32_t count;
};

/// Reads the offsets of a host's request, where -1 stands for either end of the text. Nothing for offsets below that,
/// or a start that is not within the length which the host itself has given the node.
std::optional<CharSpan> ResolveCharSpan(int32_t start, int32_t end, int32_t hostLength, int32_t textLength) noexcept;

/// Puts the range over characters, counted from a pointer.
bool MoveRangeToChars(IMarkupServices* services, IMarkupPointer* origin, CharSpan chars, IHTMLTxtRange& range);

HRESULT ScrollElementIntoView(IHTMLElement& element, bool toTop) noexcept;
HRESULT ScrollMarkupRangeIntoView(const PageElement& page, MarkupRange positions, ScrollMode mode) noexcept;

/// Runs the engine's editing commands, which change the page. False when the range takes no commands.
bool ColorRange(IHTMLTxtRange& range, uint32_t textColor, uint32_t backColor) noexcept;

// In these two, a position that the engine does not have stands for that end of the element's content.

/// Copies what the user has selected; else selects the range and copies that.
bool CopySelectionOrRange(const PageElement& page, MarkupRange positions);
/// Also brings the range into view. An empty one clears the selection and gives false.
bool SelectRange(const PageElement& page, MarkupRange positions);

}  // namespace qzdom
