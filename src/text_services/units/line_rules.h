#pragma once

// The units that lie within a line or consist of lines. A range found here may be empty.

#include <cstdint>

#include "text_services/units/text_reader.h"

namespace qzdom {

TextRange FindPhrase(const TextReader& text, int32_t pos);

TextRange FindFontRun(const TextReader& text, int32_t pos);
TextRange FindFontRunAll(const TextReader& text, int32_t pos);
TextRange FindAttributeRun(const TextReader& text, int32_t pos);
TextRange FindStyleRun(const TextReader& text, int32_t pos);
TextRange FindStyleRunOrPrevious(const TextReader& text, int32_t pos);

/// A number of lines, from the line of a position on.
TextRange FindPageFrom(const TextReader& text, int32_t pos, uint32_t lines);
/// A number of lines above the line of a position, and that line.
TextRange FindPageAbove(const TextReader& text, int32_t pos, uint32_t lines);

}  // namespace qzdom
