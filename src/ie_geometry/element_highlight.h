#pragma once

#include <optional>
#include <string>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// Highlights a whole element through its inline style, and remembers the look to put back.
/// Tags are in upper case, and taken by value because the node may be refreshed inside the events of a change.
class ElementHighlight {
public:
    bool AreColorsSaved() const noexcept { return colorsSaved_; }
    bool MayColorsChange() const noexcept { return colorsMayChange_; }
    bool IsShown() const noexcept { return shown_; }

    /// Counts the colours as saved without reading any. Show then keeps the inline colours that it replaces.
    void SkipSavingColors(bool mayChange) noexcept;
    HRESULT SaveColors(IHTMLElement* element);

    /// The tag must outlast the call, which raises events in which the host may refresh the node.
    HRESULT Show(IHTMLElement* element, const std::wstring& tag, const VARIANT& textColor, const VARIANT& backColor);
    /// E_FAIL unless the colours are saved.
    HRESULT Remove(IHTMLElement* element, const std::wstring& tag);

private:
    struct Colors {
        Variant text;
        Variant back;
    };

    static Colors InlineColorsOf(IHTMLElement* element) noexcept;

    /// An image would cover the background colour, so it is blanked while the highlight shows.
    void SaveOrRestoreBackground(IHTMLElement* element, bool save);
    template <typename Backed>
    bool SaveOrRestoreBackgroundAs(IHTMLElement* element, bool save);

    Colors saved_;
    std::optional<Bstr> savedBackground_;  ///< Held only while the image is blanked.
    bool colorsSaved_ = false;
    bool keepsInlineColors_ = false;
    bool colorsMayChange_ = false;
    bool shown_ = false;
};

/// The IMG that uses the map which holds this AREA, or null.
ComPtr<IHTMLElement> FindImageForArea(IHTMLElement* area);

}  // namespace qzdom
