#pragma once

// Turns the tokens of HTML as people write it into well-nested ones: it supplies the tags that may be left out and
// drops end tags that close nothing.

#include <string_view>

#include "sim/source.h"

namespace qzdom::sim::model {

Tokens ParsePage(Tokens written, DocumentMode mode);
Tokens ParseContent(Tokens written, std::wstring_view parentTag, DocumentMode mode);

}  // namespace qzdom::sim::model
