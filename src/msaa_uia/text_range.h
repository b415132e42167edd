#pragma once

// The operations on UI Automation text ranges that the screen model and the text-at-point object share.

#include <optional>
#include <vector>

#include "platform/com.h"
#include "platform/uia_text_pattern.h"

namespace qzdom {

/// In the provider's order. A provider that fails, or that raises an access violation, has none.
std::vector<ComPtr<ITextRangeProvider>> GetVisibleTextRanges(ITextProvider& provider);

/// The rectangle of the range's first line; nothing when the range has none. It is all zero when the provider's
/// numbers are not finite.
std::optional<RECT> TryGetRangeFirstRect(ITextRangeProvider& range) noexcept;

/// The same, but all zero when the range has none.
RECT GetRangeFirstRect(ITextRangeProvider& range) noexcept;

/// Makes a range whose text has the given length cover only its first character. False when the provider did not.
bool ShrinkToFirstCharacter(ITextRangeProvider& range, size_t length) noexcept;

/// False when the provider did not move the range by exactly one character.
bool MoveToNextCharacter(ITextRangeProvider& range) noexcept;

}  // namespace qzdom
