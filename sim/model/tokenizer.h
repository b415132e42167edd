#pragma once

#include <string_view>

#include "sim/source.h"

namespace qzdom::sim::model {

/// The tags and texts of HTML as written, with upper-case tags, lower-case attribute names, character references
/// decoded and every line break a line feed. The document type and processing instructions are dropped.
Tokens Tokenize(std::wstring_view html, bool scripting = true);

}  // namespace qzdom::sim::model
