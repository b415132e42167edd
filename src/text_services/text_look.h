#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "qzdom/node_flags.h"

namespace qzdom {

/// As the engine gives them: 0x00BBGGRR, or TextRunAttributes::kNoColor.
struct TextColors {
    COLORREF text;
    COLORREF background;
};

/// How a character looks. What could not be read is empty or 0.
struct TextLook {
    std::wstring fontName;
    int32_t points = 0;
    FontStyle style = FontStyle::None;
    std::optional<TextColors> colors;
};

}  // namespace qzdom
