#pragma once

#include <cstdint>

#include "text_services/units/character_classes.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

/// The sentence at a position, looked for between two bounds that may each be kNoBound. A scan gives up after 1,024
/// positions, and the line then stands in for the sentence.
TextRange FindSentence(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds);

}  // namespace qzdom
