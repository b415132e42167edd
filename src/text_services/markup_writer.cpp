/*
 * Wraps a piece of HTML in layers of tags and returns one string. From the outside in, the layers
 * are the language, the fonts, the character styles and the ancestors. ComposeMarkup writes them
 * on both sides of the HTML, while the helpers before it format single tags and attributes. Values
 * go through Quote, and names that could break a tag are left out.
 */
#include "text_services/markup_writer.h"

#include <cwchar>

#include "ie_geometry/colors.h"
#include "platform/strings.h"
#include "text_services/proofing/text_run_attributes.h"

namespace qzdom {
namespace {

/// Enough for the tags around most units.
constexpr size_t kRoomForTags = 1024;

// The order here is the order of the tags on both sides: bold italic text opens B, then I, and
// closes B, then I.
constexpr std::pair<FontStyle, std::wstring_view> kStyleTags[] = {
    {FontStyle::Bold, L"B"},      {FontStyle::Italic, L"I"},        {FontStyle::Underline, L"U"},
    {FontStyle::StrikeOut, L"S"}, {FontStyle::Superscript, L"SUP"}, {FontStyle::Subscript, L"SUB"},
};

enum class TagSide { Opening, Closing };

// Only the quotation mark is replaced, as it alone could end a quoted value early.
std::wstring EscapeQuotes(std::wstring_view value) {
    std::wstring escaped;
    for (const wchar_t c : value) {
        escaped += c == L'"' ? std::wstring_view(L"&quot;") : std::wstring_view(&c, 1);
    }
    return escaped;
}

std::wstring Quote(std::wstring_view value) {
    return L'"' + EscapeQuotes(value) + L'"';
}

// Attribute names are written without quotes, so one that holds such a character could end the tag
// or start another.
bool HasMarkupDelimiters(std::wstring_view name) noexcept {
    return name.find_first_of(L"()<>\"") != std::wstring_view::npos;
}

std::wstring QuoteColor(COLORREF color) {
    // The array has room for the seven characters and the terminating null. Padding to six digits
    // keeps the leading zeros, so a pure blue gives "#0000ff".
    wchar_t text[std::size(L"#rrggbb")]{};
    std::swprintf(text, std::size(text), L"#%06x", ColorRefToRgb(color));
    return Quote(text);
}

void AppendBareTag(std::wstring_view tag, TagSide side, std::wstring& out) {
    out.append(side == TagSide::Opening ? L"<" : L"</").append(tag).append(L">");
}

/// Hosts expect the closing tags in the order of the opening ones, not mirrored.
void AppendFormatTags(FontStyle style, TagSide side, std::wstring& out) {
    for (const auto& [bit, tag] : kStyleTags) {
        if (HasAny(style, bit)) {
            AppendBareTag(tag, side, out);
        }
    }
}

void AppendElementAttributes(std::span<const NameAndValue> attributes, std::wstring& out) {
    for (const auto& [name, value] : attributes) {
        if (!name.empty() && !HasMarkupDelimiters(name)) {
            // An attribute without a value is written as its bare name, with no equals sign.
            out += L' ' + name + (value.empty() ? L"" : L'=' + Quote(value));
        }
    }
}

/// The attribute of each FONT element, outermost first.
std::vector<std::wstring> FontAttributes(const TextLook& look) {
    std::vector<std::wstring> attributes;
    if (!look.fontName.empty()) {
        attributes.push_back(L"face=" + Quote(look.fontName));
    }
    if (look.points > 0) {
        attributes.push_back(L"size=" + std::to_wstring(look.points));
    }
    // The two colours go together: if either is unknown, neither is written.
    if (look.colors && !IsOneOf(TextRunAttributes::kNoColor, look.colors->text, look.colors->background)) {
        attributes.push_back(L"color=" + QuoteColor(look.colors->text));
        attributes.push_back(L"bgcolor=" + QuoteColor(look.colors->background));
    }
    return attributes;
}

}  // namespace

std::wstring ComposeMarkup(std::wstring_view language, const TextLook& look, std::span<const Ancestor> ancestors,
                           std::wstring_view html) {
    // Kept for both sides, since each entry needs one closing tag. A font name, a size and both
    // colours make four FONT elements.
    const std::vector<std::wstring> fonts = FontAttributes(look);
    std::wstring out;
    out.reserve(html.size() + kRoomForTags);

    if (!language.empty()) {
        out += L"<LANG langid=" + Quote(language) + L'>';
    }
    for (const std::wstring& font : fonts) {
        out += L"<FONT " + font + L'>';
    }
    AppendFormatTags(look.style, TagSide::Opening, out);
    // Ancestors come innermost first, so opening walks them backwards and closing walks them
    // forwards. For SPAN, then DIV, this opens DIV and SPAN, and the loop below closes SPAN and
    // DIV.
    for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend(); ++ancestor) {
        out += L'<' + ancestor->tag;
        AppendElementAttributes(ancestor->attributes, out);
        out += L'>';
    }

    // Empty HTML becomes a no-break space, so the tags always enclose a character.
    out += html.empty() ? kNoBreakSpace : html;

    for (const Ancestor& ancestor : ancestors) {
        AppendBareTag(ancestor.tag, TagSide::Closing, out);
    }
    AppendFormatTags(look.style, TagSide::Closing, out);
    for (size_t i = 0; i < fonts.size(); ++i) {
        AppendBareTag(L"FONT", TagSide::Closing, out);
    }
    if (!language.empty()) {
        AppendBareTag(L"LANG", TagSide::Closing, out);
    }
    return out;
}

}  // namespace qzdom
