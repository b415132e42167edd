#pragma once

#include <string>

#include "ie_geometry/page_element.h"
#include "qzdom/dom_node.h"

namespace qzdom {

/// The style that the engine has computed for the start of an element's content, and the values read from it so far.
/// Reading a value needs IsLoaded. It passes on any result but S_OK, and then leaves the output as it is.
class ComputedStyleCache {
public:
    ComputedStyleCache() = default;
    /// For a style that the caller has had computed at another place.
    explicit ComputedStyleCache(ComPtr<IHTMLComputedStyle> style) noexcept : style_(std::move(style)) {}

    bool IsLoaded() const noexcept { return style_ != nullptr; }
    HRESULT Load(const PageElement& page, IDisplayServices& display) noexcept;

    /// Those bits of the mask that apply; none while nothing is loaded.
    FontStyle ReadFontStyle(FontStyle mask) const noexcept;
    HRESULT ReadBackgroundColor(uint32_t& rgb) noexcept;
    HRESULT ReadTextColor(uint32_t& rgb) noexcept;
    HRESULT ReadFontSize(uint32_t& points) noexcept;
    HRESULT ReadFontName(std::wstring& name);

    /// The first answer that the host got, which stands for all later ones; None before that.
    FontStyle KeptFontStyle() const noexcept { return values_.fontStyle; }
    void KeepFontStyle(FontStyle style) noexcept { values_.fontStyle = style; }

    /// Keeps the style object.
    void ForgetValues() noexcept { values_ = {}; }

private:
    /// 0 or empty means "not read", so black is read again each time.
    struct Values {
        FontStyle fontStyle{};
        uint32_t fontSize = 0;
        uint32_t textColor = 0;
        uint32_t backgroundColor = 0;
        std::wstring fontName;
    };

    HRESULT ReadColor(Getter<IHTMLComputedStyle, DWORD> getter, uint32_t& kept, uint32_t& rgb) noexcept;

    ComPtr<IHTMLComputedStyle> style_;
    Values values_;
};

/// The alignment is written only on S_OK.
HRESULT ReadTextAlignment(IHTMLElement* element, TextAlignment& alignment) noexcept;

}  // namespace qzdom
