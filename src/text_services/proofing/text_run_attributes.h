#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace qzdom {

/// The look and the language of a run of text.
struct TextRunAttributes {
    static constexpr uint32_t kNoColor = 0xFF000000;

    std::wstring text;
    /// The font style bits; 0 until the style has been read.
    uint16_t styleBits = 0;
    uint32_t textColor = kNoColor;
    uint32_t backgroundColor = kNoColor;
    /// The CRC-32 of the font's name; 0 until it has been read, and for an empty name.
    uint32_t fontNameHash = 0;
    uint16_t points = 0;
    LANGID language = 0;
};

}  // namespace qzdom
