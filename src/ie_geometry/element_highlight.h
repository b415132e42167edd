#pragma once

#include <optional>
#include <string>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// Highlights a whole element through its inline style, and puts back the inline look that the element had before
/// anything highlighted it. Runs of text share their container element, so that look is kept for the element, not for
/// the node, as long as any node shows the element highlighted.
/// Tags are in upper case, and taken by value because the node may be refreshed inside the events of a change.
class ElementHighlight {
public:
    ElementHighlight() = default;
    ElementHighlight(const ElementHighlight&) = delete;
    ElementHighlight& operator=(const ElementHighlight&) = delete;
    /// Leaves the page as it is.
    ~ElementHighlight();

    bool AreColorsSaved() const noexcept { return colorsSaved_; }
    bool MayColorsChange() const noexcept { return colorsMayChange_; }
    bool IsShown() const noexcept { return shown_; }

    /// Counts the colours as saved without reading any.
    void SkipSavingColors(bool mayChange) noexcept;
    /// Reads the computed colours, which tells whether the element's colours can be had at all.
    HRESULT SaveColors(IHTMLElement* element);

    /// The tag must outlast the call, which raises events in which the host may refresh the node.
    HRESULT Show(IHTMLElement* element, const std::wstring& tag, const VARIANT& textColor, const VARIANT& backColor);
    /// E_FAIL unless the colours are saved. The element gets its look back when no other node shows it highlighted.
    HRESULT Remove(IHTMLElement* element);

private:
    /// The identity of the element whose look this node holds while it shows the highlight.
    ComPtr<IUnknown> held_;
    bool colorsSaved_ = false;
    bool colorsMayChange_ = false;
    bool shown_ = false;
};

/// The IMG that uses the map which holds this AREA, or null.
ComPtr<IHTMLElement> FindImageForArea(IHTMLElement* area);

}  // namespace qzdom
