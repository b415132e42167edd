#include "msaa_uia/screen_item.h"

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

void CQZScreenItem::GetLayout(const RECT& clip, std::wstring& text, std::vector<CharRecord>& records,
                              std::vector<std::wstring>& /*runStrings*/) {
    if (cache_.text.empty()) {
        cache_ = Measure(clip);
    }
    text += cache_.text;
    records.insert(records.end(), cache_.records.begin(), cache_.records.end());
}

PositionedText CQZScreenTextRangeItem::Measure(const RECT& clip) const {
    Bstr wholeText;
    if (FAILED(range_->GetText(kUiaNoLengthLimit, wholeText.Put())) || wholeText.Empty()) {
        return {};
    }
    const LONG baseline = Baseline(GetRangeFirstRect(*range_)).value_or(INT_MIN);

    PositionedText shown;
    CharacterCursor cursor(*range_, wholeText.View());
    for (bool more = cursor.IsValid(); more && !IsRectEmpty(&cursor.Cell()); more = cursor.Next()) {
        const LONG x = CentreX(cursor.Cell());
        if (x < clip.left || x >= clip.right) {
            continue;
        }
        const CharRecord record{.x = x,
                                .y = baseline,
                                .foreground = ReadColor(cursor.Range(), kForegroundColorAttribute),
                                .background = ReadColor(cursor.Range(), kBackgroundColorAttribute)};
        for (const wchar_t unit : cursor.Units()) {
            shown.Append(unit, record);
        }
    }
    return shown;
}

PositionedText CQZScreenGraphicItem::Measure(const RECT& clip) const {
    if (name_.empty()) {
        return {};
    }
    const int64_t step = Width(clip) / std::ssize(name_);
    const LONG baseline = Baseline(clip).value_or(clip.top);

    PositionedText shown;
    int64_t cellLeft = clip.left;
    for (const wchar_t character : name_) {
        shown.Append(character, {.x = static_cast<int32_t>(cellLeft + step / 2), .y = baseline});
        cellLeft += step;
    }
    return shown;
}

}  // namespace qzdom
