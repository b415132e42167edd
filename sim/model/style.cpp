/*
 * Works out an element's style in layers, each overwriting the one before: inherited or initial
 * values, the tag's display and default declarations, presentational attributes, and last the
 * "style" attribute. The font, flow and flags are then derived from the finished texts and the
 * parent's results, so a parent's style must be built before its children's. The remaining
 * functions read and rewrite declaration text and convert lengths and colours, using the same
 * splitting and parsing as the constructor.
 */
#include "sim/model/style.h"

#include <cwchar>

#include "platform/numbers.h"
#include "platform/strings.h"
#include "sim/model/element.h"

namespace qzdom::sim::model {
namespace {

using enum Property;

struct PropertyInfo {
    std::wstring_view name;
    std::wstring_view initial;
    bool inherited = false;
};

/// In the order of Property. The engine reports an undeclared visibility as "inherit" instead of resolving it.
constexpr PropertyInfo kProperties[] = {
    {L"background-color", L"transparent"},
    {L"color", L"#000000", true},
    {L"display", L"inline"},
    {L"font-family", L"Times New Roman", true},
    {L"font-size", L""},
    {L"font-style", L"normal", true},
    {L"font-weight", L"normal", true},
    {L"height", L"auto"},
    {L"left", L"auto"},
    {L"list-style-type", L"disc", true},
    {L"overflow", L"visible"},
    {L"position", L"static"},
    {L"text-align", L"left", true},
    {L"text-decoration", L"none"},
    {L"top", L"auto"},
    {L"vertical-align", L"baseline"},
    {L"visibility", L"inherit"},
    {L"white-space", L"normal", true},
    {L"width", L"auto"},
};
// Catches a missing or extra row but not a swapped one; rows are matched to Property by index
// alone.
static_assert(std::size(kProperties) == static_cast<size_t>(Count));

// Compared with case, since "a" and "A" name different numberings.
constexpr std::pair<std::wstring_view, std::wstring_view> kListTypes[] = {
    {L"1", L"decimal"}, {L"a", L"lower-alpha"}, {L"A", L"upper-alpha"}, {L"i", L"lower-roman"}, {L"I", L"upper-roman"},
    {L"disc", L"disc"}, {L"circle", L"circle"}, {L"square", L"square"}, {L"none", L"none"},
};

// Red is the low byte, so these read backwards from the HTML notation: red is 0x0000FF and blue
// 0xFF0000.
constexpr std::pair<std::wstring_view, ColorRef> kColorNames[] = {
    {L"aqua", 0xFFFF00},        {L"black", 0x000000}, {L"blue", 0xFF0000},   {L"fuchsia", 0xFF00FF},
    {L"gray", 0x808080},        {L"green", 0x008000}, {L"lime", 0x00FF00},   {L"maroon", 0x000080},
    {L"navy", 0x800000},        {L"olive", 0x008080}, {L"purple", 0x800080}, {L"red", 0x0000FF},
    {L"silver", 0xC0C0C0},      {L"teal", 0x808000},  {L"white", 0xFFFFFF},  {L"yellow", 0x00FFFF},
    {L"transparent", kNoColor},
};

/// The sizes 1 to 7 of a FONT element.
constexpr std::wstring_view kFontSizes[] = {L"7.5pt", L"10pt", L"12pt", L"13.5pt", L"18pt", L"24pt", L"36pt"};

// A twip is a twentieth of a point and a pixel three quarters of one, so a font's default 240
// twips are 12pt or 16 pixels.
constexpr double kTwipsPerPixel = 15;
constexpr double kDefaultEm = 16;

std::wstring_view Trim(std::wstring_view text, std::wstring_view characters = L" \t\r\n") {
    // If there is nothing but characters to trim, the min empties the view, and npos + 1 below
    // then gives a length of 0.
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

template <typename Visit>
void ForEachDeclaration(std::wstring_view declarations, Visit visit) {
    while (!declarations.empty()) {
        const std::wstring_view one = declarations.substr(0, declarations.find(L';'));
        // The last declaration may lack its semicolon, and then size + 1 would reach past the end.
        declarations.remove_prefix(std::min(one.size() + 1, declarations.size()));
        if (const size_t colon = one.find(L':'); colon != one.npos) {
            const std::wstring_view value = one.substr(colon + 1);
            // Cuts off "!important", which gives no precedence here: "color: red !important"
            // yields "color" and "red".
            visit(Trim(one.substr(0, colon)), Trim(value.substr(0, value.find(L'!'))));
        }
    }
}

// The unit must follow the number directly. With an em of 16, "12pt" gives 16 and "1.5em" gives
// 24, while "50%", "auto" and an empty text give nothing.
std::optional<double> ParseLength(std::wstring_view length, double em) {
    const std::wstring text(length);
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    const std::wstring_view unit = end;
    if (end == text.c_str() || !IsOneOfIgnoreCase(unit, L"", L"px", L"pt", L"em")) {
        return std::nullopt;
    }
    if (EqualsIgnoreCase(unit, L"pt")) {
        return number * 4 / 3;
    }
    return EqualsIgnoreCase(unit, L"em") ? number * em : number;
}

void Set(Style& style, Property property, std::wstring_view value) {
    // An empty value leaves in place what an earlier layer has set.
    if (!value.empty()) {
        style.values[static_cast<size_t>(property)] = value;
    }
}

void Declare(Style& style, const Style& parent, std::wstring_view declarations) {
    ForEachDeclaration(declarations, [&](std::wstring_view name, std::wstring_view value) {
        if (EqualsIgnoreCase(name, L"list-style")) {
            name = L"list-style-type";
        } else if (EqualsIgnoreCase(name, L"background") && ParseColor(value)) {
            name = L"background-color";
        }
        for (size_t i = 0; i < std::size(kProperties); ++i) {
            if (EqualsIgnoreCase(name, kProperties[i].name)) {
                // Takes the parent's text even where the tag has set its own, so "font-weight:
                // inherit" gives a B its parent's weight. For properties that are not inherited
                // the word itself is stored, which the constructor looks for in visibility.
                const bool inherits = kProperties[i].inherited && EqualsIgnoreCase(value, L"inherit");
                Set(style, static_cast<Property>(i), inherits ? parent.values[i] : value);
            }
        }
    });
}

void ApplyPresentationalAttributes(Style& style, const Element& element) {
    if (element.Attributes().empty()) {
        return;
    }
    Set(style, BackgroundColor, element.Get(L"bgcolor"));
    // On a TABLE, align places the table itself and not the text in it.
    if (element.Info().IsBlock() && !element.Is(L"TABLE")) {
        Set(style, TextAlign, element.Get(L"align"));
    }
    if (element.Has(L"hidden") && element.Mode() == DocumentMode::Standards) {
        Set(style, Display, L"none");
    }
    if (element.Is(L"A") && element.Has(L"href")) {
        Set(style, Color, L"#0000ff");
        Set(style, TextDecoration, L"underline");
    } else if (element.Is(L"FONT")) {
        Set(style, Color, element.Get(L"color"));
        Set(style, FontFamily, element.Get(L"face"));
        if (element.Has(L"size")) {
            // The clamp keeps the index inside the array: 3 gives "12pt", while 9 counts as 7 and
            // gives "36pt".
            Set(style, FontSize, kFontSizes[std::clamp(element.Number(L"size", 0), 1, 7) - 1]);
        }
    } else if (element.Is(L"OL", L"UL", L"LI")) {
        for (const auto& [type, listStyle] : kListTypes) {
            if (element.Get(L"type") == type) {
                Set(style, ListStyleType, listStyle);
            }
        }
    }
}

Font FontOf(const Style& style, Font font) {
    font.name = Trim(style[FontFamily].substr(0, style[FontFamily].find(L',')), L" \"'");
    // The size is inherited as twips and not as text, or "2em" would double again at each level.
    // Under a parent of 240 twips it makes 32 pixels, stored as 480, and a child without a size
    // keeps 480. A size that cannot be read keeps the parent's too.
    if (!style[FontSize].empty()) {
        const double inherited = font.twips / kTwipsPerPixel;
        const double pixels = ParseLength(style[FontSize], inherited).value_or(inherited);
        font.twips = ClampTo<int>(std::max(pixels, 0.0) * kTwipsPerPixel + 0.5);
    }
    font.bold = IsOneOfIgnoreCase(style[FontWeight], L"bold", L"bolder", L"600", L"700", L"800", L"900");
    font.italic = IsOneOfIgnoreCase(style[FontStyle], L"italic", L"oblique");
    // These four are only ever switched on: a parent's line or shift also holds for the text
    // inside it, even where the child says "none" or "baseline".
    font.underline |= Contains(style[TextDecoration], L"underline");
    font.strikeOut |= Contains(style[TextDecoration], L"line-through");
    font.subscript |= EqualsIgnoreCase(style[VerticalAlign], L"sub");
    font.superscript |= EqualsIgnoreCase(style[VerticalAlign], L"super");
    font.textColor = ParseColor(style[Color]).value_or(font.textColor);
    // A transparent background lets the colour from the parent's font stay.
    if (const auto background = ParseColor(style[BackgroundColor]); background && background != kNoColor) {
        font.backgroundColor = *background;
    }
    return font;
}

// Any value not named here, such as "list-item" or "table-row", makes a Block.
Flow FlowOf(const Element& element, std::wstring_view display) {
    if (EqualsIgnoreCase(display, L"table-cell")) {
        return Flow::Cell;
    }
    const bool isInline = StartsWithIgnoreCase(display, L"inline") || EqualsIgnoreCase(display, L"none");
    // The grid has no boxes with lines of their own inside a line.
    return isInline && !element.Is(L"TEXTAREA") ? Flow::Inline : Flow::Block;
}

std::optional<ColorRef> ParseHexColor(std::wstring_view digits) {
    if (!IsOneOf(digits.size(), 3u, 6u) || digits.find_first_not_of(L"0123456789abcdefABCDEF") != digits.npos) {
        return std::nullopt;
    }
    const size_t width = digits.size() / 3;
    ColorRef color = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        // With three digits the width is 1 and both indexes meet, which doubles the digit: "f80"
        // gives ff, 88 and 00, so 0x0088FF.
        const wchar_t pair[] = {digits[channel * width], digits[channel * width + width - 1], L'\0'};
        color |= std::wcstoul(pair, nullptr, 16) << (8 * channel);
    }
    return color;
}

ColorRef ParseChannels(std::wstring_view list) {
    ColorRef color = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        // Without the clamp, a number above 255 would spill into the next channel.
        color |= std::clamp(ParseLeadingInteger(list), 0, 0xFF) << (8 * channel);
        // When no comma is left, npos + 1 wraps to 0 and nothing is removed.
        list.remove_prefix(list.find(L',') + 1);
    }
    return color;
}

}  // namespace

Style::Style() {
    std::ranges::transform(kProperties, values.begin(), &PropertyInfo::initial);
}

Style::Style(const Element& element, const Style& parent) {
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = kProperties[i].inherited ? parent.values[i] : kProperties[i].initial;
    }
    Set(*this, Display, element.Info().display);
    Declare(*this, parent, element.Info().style);
    ApplyPresentationalAttributes(*this, element);
    Declare(*this, parent, element.Get(L"style"));

    const Style& style = *this;
    font = FontOf(style, parent.font);
    flow = FlowOf(element, style[Display]);
    // An element inside an undisplayed one cannot bring itself back, whereas one inside an
    // invisible element can, with "visible".
    displayed = parent.displayed && !EqualsIgnoreCase(style[Display], L"none");
    visible = EqualsIgnoreCase(style[Visibility], L"inherit") ? parent.visible
                                                              : EqualsIgnoreCase(style[Visibility], L"visible");
    // The prefix covers "pre", "pre-wrap" and "pre-line", of which only "pre" also stops wrapping.
    // An INPUT keeps its spaces and does not wrap, whatever its style says.
    keepsWhiteSpace = StartsWithIgnoreCase(style[WhiteSpace], L"pre") || element.Is(L"INPUT");
    wraps = !IsOneOfIgnoreCase(style[WhiteSpace], L"pre", L"nowrap") && !element.Is(L"INPUT");

    // An empty value means true, and a word that is not listed, such as "inherit", takes the
    // parent's answer.
    const std::wstring* const editable = element.Find(L"contenteditable");
    contentEditable = editable && IsOneOfIgnoreCase(*editable, L"", L"true", L"false")
                          ? !EqualsIgnoreCase(*editable, L"false")
                          : parent.contentEditable;
}

std::wstring_view DeclaredValue(std::wstring_view declarations, std::wstring_view property) {
    std::wstring_view found;
    ForEachDeclaration(declarations, [&](std::wstring_view name, std::wstring_view value) {
        if (EqualsIgnoreCase(name, property)) {
            // Runs on to the end, so the last of several declarations wins, as it does in Declare.
            found = value;
        }
    });
    return found;
}

// Drops every declaration of the property and appends the new one: setting color to blue in
// "color: red; width: 5px" leaves width first and color last. The others are written anew, without
// any "!important", and those with no value disappear.
std::wstring WithDeclaration(std::wstring_view declarations, std::wstring_view property, std::wstring_view value) {
    std::wstring result;
    const auto append = [&](std::wstring_view name, std::wstring_view text) {
        if (!text.empty()) {
            AppendWithSpace(result, std::wstring(name).append(L": ").append(text).append(L";"));
        }
    };
    ForEachDeclaration(declarations, [&](std::wstring_view name, std::wstring_view text) {
        append(name, EqualsIgnoreCase(name, property) ? L"" : text);
    });
    append(property, value);
    return result;
}

std::optional<int> ParsePixels(std::wstring_view length) {
    const auto pixels = ParseLength(length, kDefaultEm);
    return pixels ? std::optional(ClampTo<int>(*pixels)) : std::nullopt;
}

// "transparent" comes back as kNoColor and not as nothing, so callers that need a real colour must
// test for both.
std::optional<ColorRef> ParseColor(std::wstring_view color) {
    if (color.starts_with(L'#')) {
        return ParseHexColor(color.substr(1));
    }
    if (StartsWithIgnoreCase(color, L"rgb(")) {
        return ParseChannels(color.substr(4));
    }
    for (const auto& [name, value] : kColorNames) {
        if (EqualsIgnoreCase(color, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::wstring FormatColor(ColorRef color) {
    std::wstring text = L"#";
    // The shifts take the high and low digit of red, then green, then blue: 0x0080FF gives
    // "#ff8000". The top byte is not written, so kNoColor would come out as "#000000".
    for (const int shift : {4, 0, 12, 8, 20, 16}) {
        text += L"0123456789abcdef"[(color >> shift) & 0xF];
    }
    return text;
}

}  // namespace qzdom::sim::model
