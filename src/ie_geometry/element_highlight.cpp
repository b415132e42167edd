#include "ie_geometry/element_highlight.h"

#include "dom/elements.h"
#include "dom/image_maps.h"
#include "ie_geometry/colors.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::wstring_view kDimmed = L"Alpha(Opacity=30)";
constexpr std::wstring_view kOpaque = L"Alpha(Opacity=100)";

/// Colours do not show on images and form fields, so those take a filter instead.
HRESULT ApplyLook(IHTMLElement* element, std::wstring_view tag, std::wstring_view filter, const VARIANT& textColor,
                  const VARIANT& backColor) {
    const auto style = ReadObject(element, &IHTMLElement::get_style);
    if (tag == L"AREA") {
        if (style && FindImageForArea(element)) {
            style->put_filter(Bstr(filter));
        }
        return S_OK;
    }
    if (!style) {
        return E_FAIL;
    }
    if (IsOneOf(tag, L"IMG", L"INPUT", L"SELECT", L"TEXTAREA")) {
        style->put_filter(Bstr(filter));
        return S_OK;
    }
    const bool takesBackColor = tag != L"FONT";
    style->put_color(textColor);
    if (takesBackColor) {
        style->put_backgroundColor(backColor);
    }
    return S_OK;
}

}  // namespace

void ElementHighlight::SkipSavingColors(bool mayChange) noexcept {
    colorsMayChange_ = mayChange;
    keepsInlineColors_ = true;
    colorsSaved_ = true;
}

HRESULT ElementHighlight::SaveColors(IHTMLElement* element) {
    const auto styled = QueryAs<IHTMLElement2>(element);
    if (!styled) {
        return E_FAIL;
    }
    ComPtr<IHTMLCurrentStyle> style;
    QZ_RETURN_IF_FAILED(styled->get_currentStyle(style.Put()));
    if (style) {
        QZ_RETURN_IF_FAILED(style->get_color(saved_.text.Put()));
        QZ_RETURN_IF_FAILED(style->get_backgroundColor(saved_.back.Put()));
        NormalizeColorVariant(saved_.text);
        NormalizeColorVariant(saved_.back);
        colorsMayChange_ = true;
        colorsSaved_ = true;
    }
    return S_OK;
}

HRESULT ElementHighlight::Show(IHTMLElement* element, const std::wstring& tag, const VARIANT& textColor,
                               const VARIANT& backColor) {
    const bool replacesOwnLook = !std::exchange(shown_, true) && keepsInlineColors_;
    Colors before = replacesOwnLook ? InlineColorsOf(element) : Colors{};
    SaveOrRestoreBackground(element, true);
    const HRESULT result = ApplyLook(element, tag, kDimmed, textColor, backColor);
    if (replacesOwnLook) {
        // Runs of text share their element. If its look has not changed, that was the highlight of another run.
        const Colors after = InlineColorsOf(element);
        const bool changed =
            before.text.AsString() != after.text.AsString() || before.back.AsString() != after.back.AsString();
        saved_ = changed ? std::move(before) : Colors{};
    }
    return result;
}

HRESULT ElementHighlight::Remove(IHTMLElement* element, const std::wstring& tag) {
    if (!colorsSaved_) {
        return E_FAIL;
    }
    shown_ = false;
    SaveOrRestoreBackground(element, false);
    return ApplyLook(element, tag, kOpaque, saved_.text, saved_.back);
}

ElementHighlight::Colors ElementHighlight::InlineColorsOf(IHTMLElement* element) noexcept {
    const auto style = ReadObject(element, &IHTMLElement::get_style);
    return {ReadVariant(style, &IHTMLStyle::get_color), ReadVariant(style, &IHTMLStyle::get_backgroundColor)};
}

void ElementHighlight::SaveOrRestoreBackground(IHTMLElement* element, bool save) {
    if (!SaveOrRestoreBackgroundAs<IHTMLBodyElement>(element, save) &&
        !SaveOrRestoreBackgroundAs<IHTMLTable>(element, save)) {
        SaveOrRestoreBackgroundAs<IHTMLTableCell>(element, save);
    }
}

template <typename Backed>
bool ElementHighlight::SaveOrRestoreBackgroundAs(IHTMLElement* element, bool save) {
    const auto backed = QueryAs<Backed>(element);
    if (!backed) {
        return false;
    }
    if (!save) {
        if (const auto image = std::exchange(savedBackground_, std::nullopt)) {
            backed->put_background(*image);
        }
    } else if (Bstr image; !savedBackground_ && SUCCEEDED(backed->get_background(image.Put())) && !image.Empty()) {
        savedBackground_ = std::move(image);
        backed->put_background(Bstr(L""));
    }
    return true;
}

ComPtr<IHTMLElement> FindImageForArea(IHTMLElement* area) {
    const auto map = ParentOf(area);
    return FindImageUsingMap(map, ReadString(QueryAs<IHTMLMapElement>(map), &IHTMLMapElement::get_name));
}

}  // namespace qzdom
