#pragma once

// How a run of the page's text is cut into the texts of nodes.

#include <string>
#include <string_view>

#include <boost/container/small_vector.hpp>

#include "platform/build_arena.h"
#include "qzdom/node_flags.h"

namespace qzdom {

/// The most characters that one text-run node holds.
inline constexpr size_t kMaxTextRunLength = 32'767;

constexpr bool IsLineBreakChar(wchar_t c) noexcept {
    return c == L'\r' || c == L'\n';
}

/// Shrinks the white space at each end to one character, and gives how many characters went from the start. Leading
/// white space that ends in a tab or a line feed goes altogether, unless a separator is to be kept.
size_t TrimWhitespaceInPlace(ArenaText& text, bool keepSeparator);

struct TextPiece {
    ArenaText text;
    size_t offset;  ///< Where the piece starts in the run.
    RoleFlags breaks;

    bool operator==(const TextPiece&) const = default;
};

/// Most runs give one piece, which then needs no block of its own.
using TextPieces = boost::container::small_vector<TextPiece, 1>;

/// What the white space at the start of a run of flowing text is worth, by what came before it on its line.
enum class LeadingSpace {
    Trim,     ///< At the start of a line: shrunk, and dropped when it ends in a tab or a line feed.
    KeepOne,  ///< After a word: one space stays, to keep the words apart.
    Drop,     ///< After a space: the line shows one already.
};

/// Flowing text: trimmed, with spaces in place of its line breaks, and in one piece unless it is very long.
TextPieces SplitFlowingText(ArenaText text, LeadingSpace leading);

/// Text whose line breaks count: a piece for each line, and a no-break space for an empty one.
TextPieces SplitIntoLines(std::wstring_view text);

}  // namespace qzdom
