#include "dom/visibility.h"

#include <cwctype>

#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr LONG kLastOnScreenFrameOffset = -1000;

/// The number of a size that is given as one, or as a text that begins with one.
std::optional<LONG> SizeOf(const Variant& size) noexcept {
    const std::wstring_view text = size.StringOrEmpty();
    return !text.empty() && std::iswdigit(text.front()) ? ParseLeadingInteger(text) : size.AsI4();
}

}  // namespace

std::optional<bool> GetAriaHidden(IHTMLElement* element) {
    const Variant value = ReadAttribute(element, L"aria-hidden");
    return value.AsString() ? std::optional(EqualsIgnoreCase(value.StringOrEmpty(), L"true")) : std::nullopt;
}

bool HasDisplayNone(IHTMLCurrentStyle* style) {
    return EqualsIgnoreCase(ReadString(style, &IHTMLCurrentStyle::get_display), L"none");
}

std::wstring_view StyleDisplay::Display() {
    if (!display_) {
        display_ = TryReadBstr(style_, &IHTMLCurrentStyle::get_display).value_or(Bstr());
    }
    return display_->View();
}

bool StyleDisplay::IsNone() {
    return EqualsIgnoreCase(Display(), L"none");
}

std::wstring_view StyleDisplay::Visibility() {
    if (!visibility_) {
        visibility_ = TryReadBstr(style_, &IHTMLCurrentStyle::get_visibility).value_or(Bstr());
    }
    return visibility_->View();
}

bool StyleDisplay::IsUndisplayedOrHidden() {
    return IsNone() || EqualsIgnoreCase(Visibility(), L"hidden");
}

bool StyleDisplay::IsBlockLevel() {
    const std::wstring_view display = Display();
    return !display.empty() && !EqualsIgnoreCase(display, L"none") && !EqualsIgnoreCase(display, L"contents") &&
           !StartsWithIgnoreCase(display, L"inline") && !StartsWithIgnoreCase(display, L"ruby");
}

bool IsUndisplayedOrHidden(IHTMLCurrentStyle* style) {
    return HasDisplayNone(style) || EqualsIgnoreCase(ReadString(style, &IHTMLCurrentStyle::get_visibility), L"hidden");
}

bool IsShownThroughAncestors(IHTMLElement* element) {
    if (!CurrentStyleOf(element)) {
        return false;
    }
    bool visibilityDecided = false;
    for (ComPtr<IHTMLElement> current = element; current; current = ParentOf(current)) {
        const auto style = CurrentStyleOf(current);
        if (HasDisplayNone(style) || GetAriaHidden(current).value_or(false)) {
            return false;
        }
        if (!visibilityDecided) {
            const std::wstring visibility = ReadString(style, &IHTMLCurrentStyle::get_visibility);
            if (EqualsIgnoreCase(visibility, L"hidden")) {
                return false;
            }
            visibilityDecided = !visibility.empty() && !EqualsIgnoreCase(visibility, L"inherit");
        }
    }
    return true;
}

CQZFrameProbe::CQZFrameProbe(IHTMLElement* element) noexcept
    : frame_(QueryAs<IHTMLFrameElement2>(element)),
      inlineFrame_(QueryAs<IHTMLIFrameElement2>(element)),
      style_(ReadObject(element, &IHTMLElement::get_style)) {}

bool CQZFrameProbe::HasZeroSizeAttribute() const noexcept {
    return SizeOf(ReadVariant(frame_, &IHTMLFrameElement2::get_width)) == 0 ||
           SizeOf(ReadVariant(frame_, &IHTMLFrameElement2::get_height)) == 0 ||
           SizeOf(ReadVariant(inlineFrame_, &IHTMLIFrameElement2::get_width)) == 0 ||
           SizeOf(ReadVariant(inlineFrame_, &IHTMLIFrameElement2::get_height)) == 0;
}

bool CQZFrameProbe::HasPositiveStyleSize() const noexcept {
    const int64_t width = SizeOf(ReadVariant(style_, &IHTMLStyle::get_width)).value_or(0);
    const int64_t height = SizeOf(ReadVariant(style_, &IHTMLStyle::get_height)).value_or(0);
    return width * height > 0;
}

bool CQZFrameProbe::IsPositionedOffScreen() const {
    return ReadString(style_, &IHTMLStyle::get_position) == L"absolute" &&
           (ReadValue(style_, &IHTMLStyle::get_pixelLeft).value_or(0) < kLastOnScreenFrameOffset ||
            ReadValue(style_, &IHTMLStyle::get_pixelTop).value_or(0) < kLastOnScreenFrameOffset);
}

}  // namespace qzdom
