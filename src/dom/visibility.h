#pragma once

// The ways in which a page hides an element. A value that cannot be read hides nothing, unless it says otherwise.

#include "dom/elements.h"

namespace qzdom {

/// Whether "aria-hidden" is "true", in any case; nothing without the attribute.
std::optional<bool> GetAriaHidden(IHTMLElement* element);

bool HasDisplayNone(IHTMLCurrentStyle* style);

/// A current style whose display and visibility are each read once, however many rules ask for them.
class StyleDisplay {
public:
    explicit StyleDisplay(IHTMLCurrentStyle* style) noexcept : style_(style) {}
    IHTMLCurrentStyle* Style() const noexcept { return style_; }
    bool IsNone();
    std::wstring_view Visibility();
    /// Whether the display is "none" or the visibility "hidden".
    bool IsUndisplayedOrHidden();
    /// Whether the element is laid out as a box of its own lines: a block, list item, table part and the like. An
    /// inline element, an undisplayed one and one whose display cannot be read are not.
    bool IsBlockLevel();

private:
    std::wstring_view Display();

    IHTMLCurrentStyle* style_;
    std::optional<Bstr> display_;
    std::optional<Bstr> visibility_;
};

/// Whether the display is "none" or the visibility "hidden".
bool IsUndisplayedOrHidden(IHTMLCurrentStyle* style);

/// Whether the page shows the element to anyone: neither it nor an ancestor has display "none" or "aria-hidden" true,
/// and the nearest visibility that is not inherited is not "hidden". False for an element without a current style, such
/// as one that has been removed.
bool IsShownThroughAncestors(IHTMLElement* element);

/// What the markup of a FRAME or IFRAME says about its size and place. Pages keep frames out of sight to load data.
class CQZFrameProbe {
public:
    explicit CQZFrameProbe(IHTMLElement* element) noexcept;

    bool HasZeroSizeAttribute() const noexcept;
    bool HasPositiveStyleSize() const noexcept;
    bool IsPositionedOffScreen() const;

private:
    ComPtr<IHTMLFrameElement2> frame_;
    ComPtr<IHTMLIFrameElement2> inlineFrame_;
    ComPtr<IHTMLStyle> style_;
};

}  // namespace qzdom
