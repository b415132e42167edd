#pragma once

// The operations on UI Automation text ranges that the screen model and the text-at-point object share.

#include <optional>
#include <span>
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

/// Steps through the characters that a range shows, each in the rectangle of the range that holds the middle of its
/// cell. A character without a cell, or one that no rectangle holds, such as a break between lines, is passed over.
class ShownCharacterCursor {
public:
    /// The text and the rectangles are the range's own, and are lent.
    ShownCharacterCursor(ITextRangeProvider& range, std::wstring_view text, std::span<const RECT> rects) noexcept;

    /// False once the characters have run out, or the provider has stopped moving through them.
    bool IsValid() const noexcept { return isValid_; }
    void Next() noexcept;

    const CharacterCursor& Character() const noexcept { return character_; }
    /// The index of the rectangle that shows the character.
    size_t Rect() const noexcept { return rect_; }
    POINT Middle() const noexcept { return middle_; }

private:
    /// Leaves the cursor at the first character from here on that a rectangle shows.
    void Settle(bool more) noexcept;
    bool IsShown() noexcept;

    CharacterCursor character_;
    std::span<const RECT> rects_;
    bool isValid_ = false;
    size_t rect_ = 0;
    POINT middle_{};
};

}  // namespace qzdom
