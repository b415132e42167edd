#pragma once

// How a run of the page's text is cut into the texts of nodes.

#include <string>
#include <string_view>
#include <vector>

#include "qzdom/node_flags.h"

namespace qzdom {

/// The most characters that one text-run node holds.
inline constexpr size_t kMaxTextRunLength = 32'767;

constexpr bool IsLineBreakChar(wchar_t c) noexcept {
    return c == L'\r' || c == L'\n';
}

/// Shrinks the white space at each end to one character, and gives how many characters went from the start. Leading
/// white space that ends in a tab or a line feed goes altogether, unless a separator is to be kept.
size_t TrimWhitespaceInPlace(std::wstring& text, bool keepSeparator);

struct TextPiece {
    std::wstring text;
    size_t offset;  ///< Where the piece starts in the run.
    RoleFlags breaks;

    bool operator==(const TextPiece&) const = default;
};

/// Flowing text: trimmed, with spaces in place of its line breaks, and in one piece unless it is very long.
std::vector<TextPiece> SplitFlowingText(std::wstring text, bool keepSeparator);

/// Text whose line breaks count: a piece for each line, and a no-break space for an empty one.
std::vector<TextPiece> SplitIntoLines(std::wstring_view text);

}  // namespace qzdom
