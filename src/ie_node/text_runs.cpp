#include "ie_node/text_runs.h"

#include <windows.h>

#include "platform/strings.h"

namespace qzdom {
namespace {

bool IsTabOrLineFeed(wchar_t c) noexcept {
    return c == L'\t' || c == L'\n';
}

/// Appends the piece, cut as often as its length demands but never inside a surrogate pair.
void AppendPiece(TextPieces& pieces, std::wstring_view text, size_t offset, RoleFlags breaks) {
    while (text.size() > kMaxTextRunLength) {
        const size_t length = kMaxTextRunLength - (IS_HIGH_SURROGATE(text[kMaxTextRunLength - 1]) ? 1 : 0);
        pieces.push_back({ArenaText(text.substr(0, length)), offset, breaks & RoleFlags::BreakBefore});
        breaks = Without(breaks, RoleFlags::BreakBefore);
        text.remove_prefix(length);
        offset += length;
    }
    pieces.push_back({ArenaText(text), offset, breaks});
}

}  // namespace

size_t TrimWhitespaceInPlace(ArenaText& text, bool keepSeparator) {
    size_t skipped = std::ranges::find_if_not(text, IsWhitespace) - text.begin();
    if (skipped > 0 && (keepSeparator || !IsTabOrLineFeed(text[skipped - 1]))) {
        --skipped;
        text[skipped] = IsTabOrLineFeed(text[skipped]) ? L' ' : text[skipped];
    }
    text.erase(0, skipped);

    while (text.size() >= 2 && IsWhitespace(text.back()) && IsWhitespace(text[text.size() - 2])) {
        const bool wasLineFeed = text.back() == L'\n';
        text.pop_back();
        text.back() = wasLineFeed ? L'\n' : text.back();
    }
    return skipped;
}

TextPieces SplitFlowingText(ArenaText text, LeadingSpace leading) {
    size_t offset = 0;
    if (leading == LeadingSpace::Drop) {
        offset = std::ranges::find_if_not(text, IsWhitespace) - text.begin();
        text.erase(0, offset);
    }
    offset += TrimWhitespaceInPlace(text, leading == LeadingSpace::KeepOne);
    const auto firstReplaced = text.size() == 1 ? text.begin() : std::ranges::find_if_not(text, IsWhitespace);
    std::replace_if(firstReplaced, text.end(), IsLineBreakChar, L' ');

    TextPieces pieces;
    if (text.size() > kMaxTextRunLength) {
        AppendPiece(pieces, text, offset, RoleFlags::None);
    } else if (!text.empty()) {
        pieces.push_back({std::move(text), offset, RoleFlags::None});
    }
    return pieces;
}

TextPieces SplitIntoLines(std::wstring_view text) {
    TextPieces pieces;
    for (size_t start = 0; start < text.size();) {
        const size_t lineBreak = std::find_if(text.begin() + start, text.end(), IsLineBreakChar) - text.begin();
        // A break at the very end stays in its line.
        const size_t end = lineBreak + 1 < text.size() ? lineBreak : text.size();
        const RoleFlags breaks = (start > 0 ? RoleFlags::BreakBefore : RoleFlags::None) |
                                 (lineBreak < text.size() ? RoleFlags::BreakAfter : RoleFlags::None);
        AppendPiece(pieces, end > start ? text.substr(start, end - start) : kNoBreakSpace, start, breaks);
        start = lineBreak + 1;
    }
    return pieces;
}

}  // namespace qzdom
