// Fonts, colours and alignment.

#include "ie_node/ie_node.h"

namespace qzdom {

HRESULT CQZDomNodeIE::EnsureComputedStyle() {
    if (!style_) {
        style_ = std::make_unique<ComputedStyleCache>();
    }
    if (style_->IsLoaded()) {
        return S_OK;
    }
    QZ_RETURN_IF_FAILED(GetDisplayServices());
    return style_->Load(OnPage(), *displayServices_);
}

void CQZDomNodeIE::ResetStyleCache() noexcept {
    if (style_) {
        style_->ForgetValues();
    }
}

HRESULT CQZDomNodeIE::GetFontStyle(uint64_t reserved, FontStyle mask, FontStyle* style) noexcept try {
    if (!style) {
        return E_INVALIDARG;
    }
    if (IQZDomNode* parent = StyleParent()) {
        return parent->GetFontStyle(reserved, mask, style);
    }
    if (!style_ || style_->KeptFontStyle() == FontStyle::None) {
        const bool isGraphic = HasAny(categoryFlags_, CategoryFlags::Graphic);
        if (const HRESULT result = EnsureComputedStyle(); FAILED(result) && !isGraphic) {
            return result;
        }
        style_->KeepFontStyle(*style | style_->ReadFontStyle(mask) |
                              (isGraphic ? FontStyle::Graphic : FontStyle::StyleRead));
    }
    return Answer(style, style_->KeptFontStyle());
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::GetBackgroundColor(uint64_t reserved, uint32_t* color) noexcept {
    return StyleParent() ? parent_->GetBackgroundColor(reserved, color)
                         : ReadStyleValue(&ComputedStyleCache::ReadBackgroundColor, color);
}

HRESULT CQZDomNodeIE::GetTextColor(uint64_t reserved, uint32_t* color) noexcept {
    return StyleParent() ? parent_->GetTextColor(reserved, color)
                         : ReadStyleValue(&ComputedStyleCache::ReadTextColor, color);
}

HRESULT CQZDomNodeIE::GetFontSize(uint64_t reserved, uint32_t* points) noexcept {
    return StyleParent() ? parent_->GetFontSize(reserved, points)
                         : ReadStyleValue(&ComputedStyleCache::ReadFontSize, points);
}

HRESULT CQZDomNodeIE::GetFontName(uint64_t reserved, std::wstring& name) noexcept {
    return StyleParent() ? parent_->GetFontName(reserved, name)
                         : ReadStyleValue(&ComputedStyleCache::ReadFontName, &name);
}

template <typename Reader, typename Value>
HRESULT CQZDomNodeIE::ReadStyleValue(Reader reader, Value* value) noexcept try {
    if (!value) {
        return E_INVALIDARG;
    }
    QZ_RETURN_IF_FAILED(EnsureComputedStyle());
    return (*style_.*reader)(*value);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::GetTextAlignment(TextAlignment* alignment) noexcept {
    QZ_RETURN_IF_FAILED(Answer(alignment, TextAlignment::Unknown));
    return ReadTextAlignment(element_, *alignment);
}

}  // namespace qzdom
