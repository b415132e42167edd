#pragma once

// The operations on UI Automation text ranges that the screen model and the text-at-point object share.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/com.h"
#include "platform/uia_text_pattern.h"

namespace qzdom {

using TextRanges = std::vector<ComPtr<ITextRangeProvider>>;

/// Appends the ranges in the provider's order. A provider that fails, or that raises an access violation, has none.
bool HasVisibleTextRanges(ITextProvider& provider, TextRanges& ranges);

/// The rectangles that show the range, usually one for each line or part of a line; nothing when the range has none.
/// A rectangle is all zero where the provider's numbers are not finite.
std::optional<std::vector<RECT>> TryGetRangeRects(ITextRangeProvider& range);

/// The first of them, all zero when the range has none.
RECT GetRangeFirstRect(ITextRangeProvider& range) noexcept;

/// Steps through the characters of a range with a clone of it. A provider may count several UTF-16 units as one
/// character: a surrogate pair, or a letter with its combining marks.
class CharacterCursor {
public:
    /// The text is the range's own, and is lent.
    CharacterCursor(ITextRangeProvider& range, std::wstring_view text) noexcept;

    /// False when the provider did not single out the first character. Nothing else may then be asked.
    bool IsValid() const noexcept { return character_ != nullptr; }
    bool IsAtLast() const noexcept { return index_ + length_ >= text_.size(); }
    /// False at the last character, and when the provider did not move by exactly one.
    bool Next() noexcept;

    /// The place of the character's first unit in the text.
    size_t Index() const noexcept { return index_; }
    std::wstring_view Units() const noexcept { return text_.substr(index_, length_); }
    const RECT& Cell() const noexcept { return cell_; }
    ITextRangeProvider& Range() const noexcept { return *character_; }

private:
    void ReadCharacter() noexcept;

    std::wstring_view text_;
    ComPtr<ITextRangeProvider> character_;
    bool countsUnits_ = true;
    size_t index_ = 0;
    size_t length_ = 1;
    RECT cell_{};
};

}  // namespace qzdom
