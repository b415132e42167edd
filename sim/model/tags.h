#pragma once

// What the parser, the style and the layout know about each tag.

#include <string_view>

namespace qzdom::sim::model {

/// The tag of a comment.
inline constexpr std::wstring_view kCommentTag = L"!";

enum class Content {
    Normal,
    /// There is no end tag.
    Void,
    /// Everything up to the end tag stays out of the markup.
    Opaque,
    /// Everything up to the end tag is text.
    TextOnly,
};

struct TagInfo {
    std::wstring_view tag;
    Content content = Content::Normal;
    /// The default "display", and further default declarations.
    std::wstring_view display = L"inline";
    std::wstring_view style;

    bool IsBlock() const { return display != L"inline" && display != L"inline-block" && display != L"none"; }
};

/// Takes an upper-case tag. One that is not known is an ordinary inline element. Without scripts a NOSCRIPT is one too.
const TagInfo& InfoOf(std::wstring_view tag, bool scripting = true);

constexpr bool IsHtmlSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

}  // namespace qzdom::sim::model
