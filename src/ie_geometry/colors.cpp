#include "ie_geometry/colors.h"

#include "platform/strings.h"

namespace qzdom {

Variant ColorRefToHtmlColor(COLORREF color) {
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    std::wstring text = L"#";
    for (const BYTE channel : {GetRValue(color), GetGValue(color), GetBValue(color)}) {
        text += {kDigits[channel / kDigits.size()], kDigits[channel % kDigits.size()]};
    }
    return Variant::FromString(text);
}

void NormalizeColorVariant(Variant& color) {
    const std::wstring_view text = color.StringOrEmpty();
    if (text.size() == 4 && text[0] == L'#') {
        color = Variant::FromString(std::wstring{L'#', text[1], text[1], text[2], text[2], text[3], text[3]});
    }
}

bool CompareRenderColor(Variant styleColor, COLORREF color) {
    if (const auto number = styleColor.AsI4()) {
        return static_cast<COLORREF>(*number) == color;
    }
    NormalizeColorVariant(styleColor);
    return EqualsIgnoreCase(styleColor.StringOrEmpty(), ColorRefToHtmlColor(color).StringOrEmpty());
}

}  // namespace qzdom
