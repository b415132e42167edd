#include "msaa_uia/text_range.h"

#include <algorithm>
#include <cmath>

#include "msaa_uia/screen_rect.h"
#include "platform/numbers.h"
#include "platform/safe_array.h"

namespace qzdom {
namespace {

constexpr size_t kNumbersPerRect = 4;

/// The engine's provider can fault in this call, and that must not take the host down. The function stands alone
/// because a structured exception runs no destructors.
[[gnu::noinline]] SAFEARRAY* CallGetVisibleRanges(ITextProvider& provider) {
    __try {
        SAFEARRAY* ranges = nullptr;
        return SUCCEEDED(provider.GetVisibleRanges(&ranges)) ? ranges : nullptr;
    } __except (_exception_code() == EXCEPTION_ACCESS_VIOLATION ? EXCEPTION_EXECUTE_HANDLER
                                                                : EXCEPTION_CONTINUE_SEARCH) {
        return nullptr;
    }
}

/// Takes each unit of the range's text for a character, and the end back by all but one of them.
bool ShrinkToFirstUnit(ITextRangeProvider& range, size_t length) noexcept {
    if (length <= 1) {
        return true;
    }
    const int count = 1 - ClampTo<int>(length);
    int moved = 0;
    return SUCCEEDED(range.MoveEndpointByUnit(UiaEndpoint::End, UiaTextUnit::Character, count, &moved)) &&
           moved == count;
}

/// Left, top, width and height, each truncated toward zero.
RECT ToRect(std::span<const double> numbers) noexcept {
    if (!std::ranges::all_of(numbers, [](double number) { return std::isfinite(number); })) {
        return {};
    }
    const double left = std::trunc(numbers[0]);
    const double top = std::trunc(numbers[1]);
    return RECT{ClampTo<LONG>(left), ClampTo<LONG>(top), ClampTo<LONG>(left + std::trunc(numbers[2])),
                ClampTo<LONG>(top + std::trunc(numbers[3]))};
}

}  // namespace

bool HasVisibleTextRanges(ITextProvider& provider, TextRanges& ranges) {
    const SafeArray array(CallGetVisibleRanges(provider));
    for (IUnknown* element : array.Elements<IUnknown*>(VT_UNKNOWN)) {
        if (auto range = QueryAs<ITextRangeProvider>(element)) {
            ranges.push_back(std::move(range));
        }
    }
    return !ranges.empty();
}

std::optional<std::vector<RECT>> TryGetRangeRects(ITextRangeProvider& range) {
    SafeArray array;
    if (FAILED(range.GetBoundingRectangles(array.Put()))) {
        return std::nullopt;
    }
    const auto numbers = array.Elements<double>(VT_R8);
    if (numbers.size() < kNumbersPerRect) {
        return std::nullopt;
    }
    std::vector<RECT> rects;
    rects.reserve(numbers.size() / kNumbersPerRect);
    for (size_t first = 0; first + kNumbersPerRect <= numbers.size(); first += kNumbersPerRect) {
        rects.push_back(ToRect(numbers.subspan(first, kNumbersPerRect)));
    }
    return rects;
}

RECT GetRangeFirstRect(ITextRangeProvider& range) noexcept {
    SafeArray array;
    if (FAILED(range.GetBoundingRectangles(array.Put()))) {
        return {};
    }
    const auto numbers = array.Elements<double>(VT_R8);
    return numbers.size() < kNumbersPerRect ? RECT{} : ToRect(numbers.first(kNumbersPerRect));
}

CharacterCursor::CharacterCursor(ITextRangeProvider& range, std::wstring_view text) noexcept
    : text_(text), character_(text.empty() ? nullptr : ReadObject(&range, &ITextRangeProvider::Clone)) {
    if (!character_) {
        return;
    }
    if (ShrinkToFirstUnit(*character_, text.size())) {
        ReadCharacter();
    }
    if (!IsRectEmpty(&cell_)) {
        return;
    }
    // With fewer characters than units the end has gone back too far, and left the range empty.
    countsUnits_ = false;
    character_ = ReadObject(&range, &ITextRangeProvider::Clone);
    if (character_ && SUCCEEDED(character_->ExpandToEnclosingUnit(UiaTextUnit::Character))) {
        ReadCharacter();
    } else {
        character_.Reset();
    }
}

bool CharacterCursor::Next() noexcept {
    int moved = 0;
    if (IsAtLast() || FAILED(character_->Move(UiaTextUnit::Character, 1, &moved)) || moved != 1) {
        return false;
    }
    index_ += length_;
    ReadCharacter();
    return true;
}

void CharacterCursor::ReadCharacter() noexcept {
    cell_ = GetRangeFirstRect(*character_);
    Bstr units;
    const bool isKnown = !countsUnits_ && SUCCEEDED(character_->GetText(kUiaNoLengthLimit, units.Put()));
    length_ = isKnown && !units.Empty() ? units.View().size() : 1;
}

ShownCharacterCursor::ShownCharacterCursor(ITextRangeProvider& range, std::wstring_view text,
                                           std::span<const RECT> rects) noexcept
    : character_(range, text), rects_(rects) {
    Settle(character_.IsValid());
}

void ShownCharacterCursor::Next() noexcept {
    Settle(character_.Next());
}

void ShownCharacterCursor::Settle(bool more) noexcept {
    while (more && !IsShown()) {
        more = character_.Next();
    }
    isValid_ = more;
}

/// Characters come in the order of the rectangles, so the search starts at the one that showed the last.
bool ShownCharacterCursor::IsShown() noexcept {
    const RECT& cell = character_.Cell();
    if (IsRectEmpty(&cell)) {
        return false;
    }
    const POINT middle{CentreX(cell), CentreY(cell)};
    for (size_t i = 0; i < rects_.size(); ++i) {
        const size_t rect = (rect_ + i) % rects_.size();
        if (HoldsPoint(rects_[rect], rects_[rect], middle)) {
            rect_ = rect;
            middle_ = middle;
            return true;
        }
    }
    return false;
}

}  // namespace qzdom
