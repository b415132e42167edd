#include "msaa_uia/screen_item.h"

#include <algorithm>

#include "msaa_uia/screen_rect.h"
#include "msaa_uia/text_range.h"
#include "msaa_uia/uia_identifiers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// No provider tells where the baseline is, so it is taken to lie three quarters of the way down.
std::optional<LONG> Baseline(const RECT& rect) noexcept {
    if (Height(rect) <= 0) {
        return std::nullopt;
    }
    return static_cast<LONG>(rect.top + Height(rect) * 3 / 4);
}

/// For an attribute that is mixed or not supported a provider gives an object, which is no colour.
uint32_t ReadColor(ITextRangeProvider& range, size_t attribute) noexcept {
    Variant value;
    if (FAILED(range.GetAttributeValue(GetUiaIdentifierTable().Id(attribute), value.Put()))) {
        return 0;
    }
    return IsOneOf(value.vt, VT_I4, VT_UI4, VT_INT, VT_UINT) ? value.ulVal : 0;
}

}  // namespace

void RangeCharacters::AppendShown(size_t rect, const RECT& placed, const RECT& part, PositionedText& shown) {
    if (!measured_) {
        // Measuring pumps messages, and a request made meanwhile may have measured the range already.
        Measured measured = Measure();
        if (!measured_ && !measured.text.empty()) {
            measured_ = std::move(measured);
        }
    }
    if (!measured_ || rect >= measured_->byRect.size()) {
        return;
    }
    for (const Character& character : measured_->byRect[rect]) {
        if (HoldsPoint(placed, part, character.middle)) {
            for (const wchar_t unit : std::wstring_view(measured_->text).substr(character.offset, character.length)) {
                shown.Append(unit, character.record);
            }
        }
    }
}

RangeCharacters::Measured RangeCharacters::Measure() const {
    Bstr wholeText;
    if (FAILED(range_->GetText(kUiaNoLengthLimit, wholeText.Put())) || wholeText.Empty()) {
        return {};
    }
    std::vector<std::vector<Character>> byRect(rects_.size());
    for (ShownCharacterCursor shown(*range_, wholeText.View(), rects_); shown.IsValid(); shown.Next()) {
        const CharacterCursor& character = shown.Character();
        const CharRecord record{.x = shown.Middle().x,
                                .y = Baseline(rects_[shown.Rect()]).value_or(INT_MIN),
                                .foreground = ReadColor(character.Range(), kForegroundColorAttribute),
                                .background = ReadColor(character.Range(), kBackgroundColorAttribute)};
        byRect[shown.Rect()].push_back({shown.Middle(), record, character.Index(), character.Units().size()});
    }
    if (std::ranges::all_of(byRect, &std::vector<Character>::empty)) {
        return {};
    }
    return {std::wstring(wholeText.View()), std::move(byRect)};
}

void CQZScreenTextRangeItem::GetLayout(const RECT& placed, const RECT& part, std::wstring& text,
                                       std::vector<CharRecord>& records, std::vector<std::wstring>& /*runStrings*/) {
    PositionedText shown;
    characters_->AppendShown(rect_, placed, part, shown);
    text += shown.text;
    records.insert(records.end(), shown.records.begin(), shown.records.end());
}

void CQZScreenGraphicItem::GetLayout(const RECT& placed, const RECT& part, std::wstring& text,
                                     std::vector<CharRecord>& records, std::vector<std::wstring>& /*runStrings*/) {
    if (name_.empty()) {
        return;
    }
    if (records_.empty()) {
        const int64_t step = Width(placed) / std::ssize(name_);
        const LONG baseline = Baseline(placed).value_or(placed.top);
        records_.reserve(name_.size());
        for (int64_t cellLeft = placed.left; records_.size() < name_.size(); cellLeft += step) {
            records_.push_back({.x = static_cast<int32_t>(cellLeft + step / 2), .y = baseline});
        }
    }
    for (size_t i = 0; i < name_.size(); ++i) {
        if (HoldsPoint(placed, part, {records_[i].x, CentreY(placed)})) {
            text += name_[i];
            records.push_back(records_[i]);
        }
    }
}

}  // namespace qzdom
