#include "ie_geometry/element_highlight.h"

#include <algorithm>
#include <vector>

#include "dom/elements.h"
#include "dom/image_maps.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::wstring_view kDimmed = L"Alpha(Opacity=30)";

/// Colours do not show on images and form fields, so those take a filter instead.
HRESULT ApplyLook(IHTMLElement* element, std::wstring_view tag, const VARIANT& textColor, const VARIANT& backColor) {
    const auto style = ReadObject(element, &IHTMLElement::get_style);
    if (tag == L"AREA") {
        if (style && FindImageForArea(element)) {
            style->put_filter(Bstr(kDimmed));
        }
        return S_OK;
    }
    if (!style) {
        return E_FAIL;
    }
    if (IsOneOf(tag, L"IMG", L"INPUT", L"SELECT", L"TEXTAREA")) {
        style->put_filter(Bstr(kDimmed));
        return S_OK;
    }
    const bool takesBackColor = tag != L"FONT";
    style->put_color(textColor);
    if (takesBackColor) {
        style->put_backgroundColor(backColor);
    }
    return S_OK;
}

/// What a highlight changes in an element.
struct Look {
    Variant text;
    Variant back;
    Bstr filter;
    std::optional<Bstr> background;
};

/// An element's look from before its first highlight, and how many nodes show it highlighted. Each of those nodes holds
/// a reference to the element, so its identity stays its own while the entry lasts; the entry holds none, so that
/// nothing is released when the library is unloaded.
struct HeldLook {
    const void* element;
    Look look;
    size_t holders = 0;
};

/// Few elements are highlighted at once. Nodes run on the host's thread.
std::vector<HeldLook>& HeldLooks() {
    static std::vector<HeldLook> looks;
    return looks;
}

auto FindHeld(const void* identity) {
    return std::ranges::find_if(HeldLooks(), [&](const HeldLook& held) { return held.element == identity; });
}

/// Calls the operation on the first of BODY, TABLE and cell that the element is. An image there would cover the
/// background colour, so it is blanked while the highlight shows.
template <typename Operation>
void WithBackground(IHTMLElement* element, Operation operation) {
    if (const auto body = QueryAs<IHTMLBodyElement>(element)) {
        operation(*body);
    } else if (const auto table = QueryAs<IHTMLTable>(element)) {
        operation(*table);
    } else if (const auto cell = QueryAs<IHTMLTableCell>(element)) {
        operation(*cell);
    }
}

std::optional<Bstr> ReadBackground(IHTMLElement* element) {
    std::optional<Bstr> background;
    WithBackground(element, [&](auto& backed) {
        if (Bstr image; SUCCEEDED(backed.get_background(image.Put())) && !image.Empty()) {
            background = std::move(image);
        }
    });
    return background;
}

void WriteBackground(IHTMLElement* element, const Bstr& image) {
    WithBackground(element, [&](auto& backed) { backed.put_background(image); });
}

bool IsSameValue(const VARIANT& a, const VARIANT& b) noexcept {
    const auto text = [](const VARIANT& value) { return value.vt == VT_BSTR ? ViewOf(value.bstrVal) : L""; };
    return a.vt == b.vt && (a.vt != VT_I4 || a.lVal == b.lVal) && text(a) == text(b);
}

/// Puts back what any node's highlight changed, whatever the tag of the node that changed it, and nothing else.
HRESULT RestoreLook(IHTMLElement* element, const Look& look) {
    const auto style = ReadObject(element, &IHTMLElement::get_style);
    if (!style) {
        return E_FAIL;
    }
    if (!IsSameValue(ReadVariant(style, &IHTMLStyle::get_color), look.text)) {
        style->put_color(look.text);
    }
    if (!IsSameValue(ReadVariant(style, &IHTMLStyle::get_backgroundColor), look.back)) {
        style->put_backgroundColor(look.back);
    }
    if (ReadString(style, &IHTMLStyle::get_filter) != look.filter.View()) {
        style->put_filter(look.filter.Get());
    }
    return S_OK;
}

/// The first node to show the element highlighted saves its look, and blanks its background image. The entry is
/// complete before the page changes, since the host may take the highlight off inside the events of the change.
void HoldLook(const void* identity, IHTMLElement* element) {
    if (const auto held = FindHeld(identity); held != HeldLooks().end()) {
        ++held->holders;
        return;
    }
    const auto style = ReadObject(element, &IHTMLElement::get_style);
    HeldLook held{.element = identity,
                  .look = {.text = ReadVariant(style, &IHTMLStyle::get_color),
                           .back = ReadVariant(style, &IHTMLStyle::get_backgroundColor),
                           .filter = Bstr(ReadString(style, &IHTMLStyle::get_filter)),
                           .background = ReadBackground(element)},
                  .holders = 1};
    const bool hasImage = held.look.background.has_value();
    HeldLooks().push_back(std::move(held));
    if (hasImage) {
        WriteBackground(element, Bstr(L""));
    }
}

/// The look to put back, when the last node lets go of it.
std::optional<Look> ReleaseLook(const void* identity) {
    const auto held = FindHeld(identity);
    if (held == HeldLooks().end() || --held->holders > 0) {
        return std::nullopt;
    }
    Look look = std::move(held->look);
    HeldLooks().erase(held);
    return look;
}

}  // namespace

ElementHighlight::~ElementHighlight() {
    if (held_) {
        ReleaseLook(held_.Get());
    }
}

void ElementHighlight::SkipSavingColors(bool mayChange) noexcept {
    colorsMayChange_ = mayChange;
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
        Variant color;
        QZ_RETURN_IF_FAILED(style->get_color(color.Put()));
        QZ_RETURN_IF_FAILED(style->get_backgroundColor(color.Put()));
        colorsMayChange_ = true;
        colorsSaved_ = true;
    }
    return S_OK;
}

HRESULT ElementHighlight::Show(IHTMLElement* element, const std::wstring& tag, const VARIANT& textColor,
                               const VARIANT& backColor) {
    if (!std::exchange(shown_, true)) {
        held_ = QueryAs<IUnknown>(element);
        if (held_) {
            HoldLook(held_.Get(), element);
        }
    }
    return ApplyLook(element, tag, textColor, backColor);
}

HRESULT ElementHighlight::Remove(IHTMLElement* element) {
    if (!colorsSaved_) {
        return E_FAIL;
    }
    shown_ = false;
    const auto held = std::exchange(held_, nullptr);
    const auto look = held ? ReleaseLook(held.Get()) : std::nullopt;
    if (!look) {
        return S_OK;
    }
    if (look->background) {
        WriteBackground(element, *look->background);
    }
    return RestoreLook(element, *look);
}

ComPtr<IHTMLElement> FindImageForArea(IHTMLElement* area) {
    const auto map = ParentOf(area);
    return FindImageUsingMap(map, ReadString(QueryAs<IHTMLMapElement>(map), &IHTMLMapElement::get_name));
}

}  // namespace qzdom
