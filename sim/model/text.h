#pragma once

// A markup read as text and as HTML.

#include <optional>
#include <string>

#include "sim/model/element.h"

namespace qzdom::sim::model {

/// The characters as they stand, without anything for tags.
std::wstring RawText(Extent extent);
/// The text of a range: a character for each character, white space as a space unless it is preformatted, and CR LF
/// for a line break and between blocks.
std::wstring RangeText(Extent extent);
/// The same with white space collapsed as it is shown. Hidden text is part of both.
std::wstring InnerText(const Element& element);

/// Tags that open or close outside the extent are supplied, so the result is balanced.
std::wstring HtmlText(Extent extent);

/// Moves a position over characters, within the bounds, and gives the number moved, negative for backward. A replaced
/// element and the break between two blocks count as one character each, other tags as none.
int MoveByCharacters(Extent bounds, int& position, int count);

struct SearchOptions {
    bool backward = false;
    bool wholeWord = false;
    bool matchCase = false;
    /// Whether text that is not displayed is searched too.
    bool undisplayed = false;
};

/// The first or last displayed occurrence within the extent, unless the options say otherwise. Any run of white space
/// matches one space.
std::optional<Extent> Search(Extent within, std::wstring_view text, SearchOptions options);

/// The innermost element that holds all the content of the extent.
Element* EnclosingElement(Extent extent);

}  // namespace qzdom::sim::model
