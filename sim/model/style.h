#pragma once

// Style comes from the tag's defaults, a few presentational attributes and the "style" attribute.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/model/pool.h"

namespace qzdom::sim::model {

class Element;

enum class Property {
    BackgroundColor,
    Color,
    Display,
    FontFamily,
    FontSize,
    FontStyle,
    FontWeight,
    Height,
    Left,
    ListStyleType,
    Overflow,
    Position,
    TextAlign,
    TextDecoration,
    Top,
    VerticalAlign,
    Visibility,
    WhiteSpace,
    Width,
    Count,
};

/// How an element takes part in the flow of text.
enum class Flow { Inline, Block, Cell };

/// 0x00BBGGRR, as the engine reports colours.
using ColorRef = uint32_t;
inline constexpr ColorRef kNoColor = 0xFF000000;

struct Font {
    std::wstring_view name = L"Times New Roman";
    int twips = 240;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool subscript = false;
    bool superscript = false;
    ColorRef textColor = 0x000000;
    ColorRef backgroundColor = 0xFFFFFF;
};

/// The texts are views into attributes, so a style is good only until an attribute of the page changes.
struct Style : Pooled {
    /// The style that the root element inherits from.
    Style();
    Style(const Element& element, const Style& parent);

    /// The value as it was declared or inherited, or the property's initial one.
    std::wstring_view operator[](Property property) const { return values[static_cast<size_t>(property)]; }

    std::array<std::wstring_view, static_cast<size_t>(Property::Count)> values;
    Font font;
    Flow flow = Flow::Inline;
    /// False inside "display: none".
    bool displayed = true;
    bool visible = true;
    bool keepsWhiteSpace = false;
    bool wraps = true;
    bool contentEditable = false;
};

/// The value of a property in the text of a "style" attribute; empty when it is not there.
std::wstring_view DeclaredValue(std::wstring_view declarations, std::wstring_view property);
/// The declarations with one property set, or removed if the value is empty.
std::wstring WithDeclaration(std::wstring_view declarations, std::wstring_view property, std::wstring_view value);

/// A length in px, pt, em or without a unit, as whole pixels; an em is 16 pixels.
std::optional<int> ParsePixels(std::wstring_view length);
/// "#rgb", "#rrggbb", "rgb(r, g, b)", one of the sixteen basic names, or "transparent".
std::optional<ColorRef> ParseColor(std::wstring_view color);
/// "#rrggbb".
std::wstring FormatColor(ColorRef color);

}  // namespace qzdom::sim::model
