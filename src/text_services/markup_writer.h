#pragma once

// The format of marked-up text. Nothing here asks the browser.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dom/attributes.h"
#include "text_services/text_look.h"

namespace qzdom {

/// An element around a piece of text.
struct Ancestor {
    std::wstring tag;
    std::vector<NameAndValue> attributes;
};

/// Puts a piece of HTML inside the tags of its ancestors, given innermost first, and those inside the tags for its look
/// and its language. No value can end the quotation marks around it.
std::wstring ComposeMarkup(std::wstring_view language, const TextLook& look, std::span<const Ancestor> ancestors,
                           std::wstring_view html);

}  // namespace qzdom
