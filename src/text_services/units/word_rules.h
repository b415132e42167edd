#pragma once

#include <cstdint>

#include "text_services/units/character_classes.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

/// The word at a position: its openers, its letters with the punctuation between them, and its closers. A white-space
/// character is a word by itself. The bounds may each be kNoBound, for the start or end of the line.
TextRange FindWord(const TextReader& text, const CharacterClasses& classes, int32_t pos, TextRange bounds);

/// Whether a word starts at a character, judged by its neighbours alone; 0 stands for none.
bool StartsWord(const CharacterClasses& classes, wchar_t c, wchar_t previous, wchar_t next) noexcept;

}  // namespace qzdom
