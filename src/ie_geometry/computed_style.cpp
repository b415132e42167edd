#include "ie_geometry/computed_style.h"

#include "dom/elements.h"
#include "dom/markup_pointers.h"
#include "ie_geometry/colors.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr LONG kTwipsPerPoint = 20;

/// The engine is not told the size of the buffer, so it gets far more than a face name can take.
constexpr size_t kFontNameCapacity = 512;

struct StyleBit {
    FontStyle bit;
    Getter<IHTMLComputedStyle, VARIANT_BOOL> getter;
};

constexpr StyleBit kStyleBits[] = {
    {FontStyle::Bold, &IHTMLComputedStyle::get_bold},
    {FontStyle::Italic, &IHTMLComputedStyle::get_italic},
    {FontStyle::StrikeOut, &IHTMLComputedStyle::get_strikeOut},
    {FontStyle::Subscript, &IHTMLComputedStyle::get_subScript},
    {FontStyle::Superscript, &IHTMLComputedStyle::get_superScript},
    {FontStyle::Underline, &IHTMLComputedStyle::get_underline},
};

constexpr std::pair<std::wstring_view, TextAlignment> kAlignments[] = {
    {L"left", TextAlignment::Left},
    {L"right", TextAlignment::Right},
    {L"center", TextAlignment::Center},
    {L"justify", TextAlignment::Justify},
};

}  // namespace

HRESULT ComputedStyleCache::Load(const PageElement& page, IDisplayServices& display) noexcept {
    const auto pointer = CreateMarkupPointer(page.markupServices);
    if (!pointer) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(MoveIntoElement(*pointer, page.element));
    QZ_RETURN_IF_FAILED(display.GetComputedStyle(pointer, style_.Put()));
    return style_ ? S_OK : E_FAIL;
}

FontStyle ComputedStyleCache::ReadFontStyle(FontStyle mask) const noexcept {
    FontStyle found{};
    for (const auto& [bit, getter] : kStyleBits) {
        if (HasAny(mask, bit) && ReadFlag(style_, getter)) {
            found |= bit;
        }
    }
    return found;
}

HRESULT ComputedStyleCache::ReadBackgroundColor(uint32_t& rgb) noexcept {
    return ReadColor(&IHTMLComputedStyle::get_backgroundColor, values_.backgroundColor, rgb);
}

HRESULT ComputedStyleCache::ReadTextColor(uint32_t& rgb) noexcept {
    return ReadColor(&IHTMLComputedStyle::get_textColor, values_.textColor, rgb);
}

HRESULT ComputedStyleCache::ReadColor(Getter<IHTMLComputedStyle, DWORD> getter, uint32_t& kept,
                                      uint32_t& rgb) noexcept {
    if (kept == 0) {
        COLORREF color = 0;
        QZ_RETURN_UNLESS_OK((style_.Get()->*getter)(&color));
        kept = ColorRefToRgb(color);
    }
    rgb = kept;
    return S_OK;
}

HRESULT ComputedStyleCache::ReadFontSize(uint32_t& points) noexcept {
    if (values_.fontSize == 0) {
        LONG twips = 0;
        QZ_RETURN_UNLESS_OK(style_->get_fontSize(&twips));
        values_.fontSize = ClampTo<uint32_t>(twips / kTwipsPerPoint);
    }
    points = values_.fontSize;
    return S_OK;
}

HRESULT ComputedStyleCache::ReadFontName(std::wstring& name) {
    if (values_.fontName.empty()) {
        wchar_t buffer[kFontNameCapacity]{};
        QZ_RETURN_UNLESS_OK(style_->get_fontName(buffer));
        values_.fontName = FieldText(buffer);
    }
    name = values_.fontName;
    return S_OK;
}

HRESULT ReadTextAlignment(IHTMLElement* element, TextAlignment& alignment) noexcept {
    const auto style = CurrentStyleOf(element);
    if (!style) {
        return E_FAIL;
    }
    Bstr keyword;
    QZ_RETURN_UNLESS_OK(style->get_textAlign(keyword.Put()));
    const auto known = std::ranges::find_if(
        kAlignments, [&](const auto& entry) { return EqualsIgnoreCase(keyword.View(), entry.first); });
    alignment = known != std::end(kAlignments) ? known->second : TextAlignment::Unknown;
    return S_OK;
}

}  // namespace qzdom
