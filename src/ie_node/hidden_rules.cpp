// Whether an IE node is hidden, and why.

#include <cmath>
#include <cwchar>

#include "dom/attributes.h"
#include "dom/frames.h"
#include "dom/visibility.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
#include "node/node_queries.h"
#include "node/tree_revision.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

// Works out whether a node is hidden by its style, and which hidden state and reason it gets.
// ApplyHiddenRules reads the current style once, hands it on as a StyleDisplay, and sets the
// hidden-by-style mark before ComputeHiddenState runs, because the later rules read that mark.
// Both steps also ask the parent, so a parent must be settled before its children.
// GetHiddenStateFromStyle is a list in which the first rule that applies wins, so moving a rule
// changes results. IsFrameVisible stands apart and judges a frame by its size and place.
constexpr double kSmallestVisibleClip = 1.1;
constexpr double kFirstOffScreenLeft = -990;

struct CssLength {
    double number;
    std::wstring unit;

    double Pixels() const noexcept { return CssLengthToPixels(number, unit); }
};

// The number ends where wcstod stops, and the rest is the unit: "-999px" gives -999 and "px". A
// text without a number gives 0 with the whole text as its unit, so ParseSize takes out "auto"
// first, lest an automatic size pass for a zero.
std::optional<CssLength> ParseLength(const Variant& value) {
    if (value.StringOrEmpty().empty()) {
        return std::nullopt;
    }
    wchar_t* unit = nullptr;
    const double number = std::wcstod(value.bstrVal, &unit);
    return CssLength{number, unit};
}

std::optional<CssLength> ParseSize(const Variant& value) {
    return EqualsIgnoreCase(value.StringOrEmpty(), L"auto") ? std::nullopt : ParseLength(value);
}

/// The two ways to keep an absolutely positioned text for screen readers alone: clip it, or push it off to the left.
bool IsClippedOrOffScreen(IHTMLCurrentStyle* style) {
    const auto left = ParseLength(ReadVariant(style, &IHTMLCurrentStyle::get_left));
    const auto width = ParseSize(ReadVariant(style, &IHTMLCurrentStyle::get_width));
    const auto height = ParseSize(ReadVariant(style, &IHTMLCurrentStyle::get_height));
    // A box of 1 by 1 pixel with hidden overflow counts as clipped. One of 1 by 20 does not, and
    // goes on to the test of its left edge.
    if (width && height && width->Pixels() < kSmallestVisibleClip && height->Pixels() < kSmallestVisibleClip &&
        EqualsIgnoreCase(ReadString(style, &IHTMLCurrentStyle::get_overflow), L"hidden")) {
        return true;
    }
    if (left && left->Pixels() > kFirstOffScreenLeft) {
        return false;
    }
    // The box must lie wholly beyond the edge: a left of -1000 with a width of 300 is off screen,
    // but with a width of 1200 it reaches back into view. Where the left or the width is not
    // known, the answer is that it is hidden.
    return !left || !width || std::abs(left->Pixels()) > width->Pixels();
}

bool IsHiddenByCss(CQZDomNodeIE& node, StyleDisplay& style) {
    // The mark passes down from parent to child, whatever the child's own style says.
    if (node.GetParent() && node.GetParent()->IsHiddenByStyle()) {
        return true;
    }
    const auto position = TryReadBstr(style.Style(), &IHTMLCurrentStyle::get_position);
    if (!position) {
        return false;
    }
    if (EqualsIgnoreCase(position->View(), L"absolute")) {
        return IsClippedOrOffScreen(style.Style());
    }
    // Outside absolute positioning only these spans get the mark. Other elements with "display:
    // none" are left to GetHiddenStateFromStyle.
    return SameText(node.GetTagName(), L"SPAN") &&
           HasAny(node.GetCategoryFlags(), CategoryFlags::TreeView | CategoryFlags::StaticText | CategoryFlags::Link) &&
           style.IsUndisplayedOrHidden();
}

bool IsLabelForAncestor(IQZDomNode& node) {
    const std::wstring& id = node.GetAttributeValue(L"id");
    const auto isLabelledByNode = [&](IQZDomNode& ancestor) {
        return ContainsWholeWord(ancestor.GetAttributeValue(L"aria-labelledBy"), id, L"- ");
    };
    // Only ancestors are searched, so a label for an element elsewhere on the page does not count.
    return !id.empty() && FindUpward(node.GetParent(), isLabelledByNode);
}

/// Whether the element holds all the text of the link around it, and that link has no "alt" or "title" in its place.
/// Unless the test is skipped, its style must hide the element too.
bool IsHiddenLinkTextDuplicate(IHTMLElement* element, bool skipStyleTest, StyleDisplay& style) {
    if (!skipStyleTest && !style.IsUndisplayedOrHidden()) {
        return false;
    }
    const std::wstring text = ReadString(element, &IHTMLElement::get_innerText);
    const auto link = text.empty() ? nullptr : FindAncestorByTag(element, L"A");
    const std::wstring linkText = ReadString(link, &IHTMLElement::get_innerText);
    return !linkText.empty() && EqualsIgnoringOuterWhitespace(text, linkText) && !HasAltOrTitle(link);
}

/// Whether this is the only text of a link, or part of a label or a tree item. No style may take those from the user.
bool KeepsHiddenText(CQZDomNodeIE& node, StyleDisplay& style) {
    if (!SameText(node.GetTagName(), L"SPAN")) {
        return SameText(node.GetTagName(), L"LABEL");
    }
    const CategoryFlags categories = node.GetCategoryFlags();
    if (!HasAny(categories, CategoryFlags::Link)) {
        return HasAny(categories, CategoryFlags::TreeView | CategoryFlags::StaticText);
    }
    if (!IsHiddenLinkTextDuplicate(node.Element(), HasAny(categories, CategoryFlags::HiddenLinkText), style)) {
        return false;
    }
    // The test leaves a trace: from now on the style is no longer asked for this span, and the
    // comparison of the texts alone decides.
    node.AddCategoryFlags(CategoryFlags::HiddenLinkText, false);
    return true;
}

}  // namespace

void CQZDomNodeIE::ApplyHiddenRules() {
    const auto style =
        IsTextOfParentElement() ? nullptr : ReadObject(ElementAsElement2(), &IHTMLElement2::get_currentStyle);
    StyleDisplay display(style);
    breaksLine_ = !IsTextRun() && (SameText(tag_, L"BR") || display.IsBlockLevel());
    SetHiddenByStyle(IsHiddenByCss(*this, display));
    if (IsHiddenByStyle() && msaaRole_ == ROLE_SYSTEM_TEXT && role_ == RoleCode::Text && tag_.empty() && parent_ &&
        parent_->IsHiddenByStyle() && parent_->GetRole(true) == RoleCode::Paragraph &&
        HasAny(parent_->GetCategoryFlags(), CategoryFlags::ListItem)) {
        StoreAttribute(L"qz:irfvlc", L"1");
    }
    ComputeHiddenState(display);
}

void CQZDomNodeIE::ComputeHiddenState(StyleDisplay& style) {
    if (IsTextRun()) {
        return;
    }
    // A parent that is not displayed overrules every rule for its children. One that is merely
    // invisible does not, since a child may set its own visibility.
    const Hiding hiding = GetParentHiddenState(*this) == HiddenState::NotDisplayed
                              ? Hiding{HiddenState::NotDisplayed, HiddenReason::HiddenParent}
                              : GetHiddenStateFromStyle(style);
    NoteTreeChanged();
    hiddenReason_ = hiding.reason;
    // For a shown node only the reason is written here, not the state.
    if (hiding.state != HiddenState::Shown) {
        Hide(hiding.state);
    }
}

CQZDomNodeIE::Hiding CQZDomNodeIE::GetHiddenStateFromStyle(StyleDisplay& style) {
    if (IsHiddenByStyle() && SameText(tag_, L"IFRAME")) {
        return {HiddenState::NotDisplayed, HiddenReason::OffScreenFrame};
    }
    if (SameText(tag_, L"INPUT") && role_ == RoleCode::None) {
        return {HiddenState::Invisible};
    }
    // Links that skip to the content are hidden from sight on purpose.
    if (role_ == RoleCode::Link && LinksWithinPage()) {
        return {};
    }
    // Either value ends the search: false leaves the node shown even with "display: none", and
    // true yields if the node labels an ancestor.
    if (const auto ariaHidden = ReadAriaHidden()) {
        hasAriaHidden_ = true;
        return *ariaHidden && !IsLabelForAncestor(*this) ? Hiding{HiddenState::NotDisplayed, HiddenReason::AriaHidden}
                                                         : Hiding{};
    }
    // The parent is asked first, so below a hidden parent KeepsHiddenText neither saves the text
    // nor sets its flag.
    if ((!IsParentHidden(*this) && KeepsHiddenText(*this, style)) ||
        (HasAny(categoryFlags_, CategoryFlags::Heading) && factory_ &&
         HasAny(factory_->GetOptions(), FactoryOption::HeadingsAlwaysShown))) {
        return {};
    }
    if (style.IsNone()) {
        return SameText(tag_, L"IFRAME") && IsAppxDocument(element_)
                   ? Hiding{}
                   : Hiding{HiddenState::NotDisplayed, HiddenReason::DisplayNone};
    }
    const std::wstring_view visibility = style.Visibility();
    if (EqualsIgnoreCase(visibility, L"hidden")) {
        return {HiddenState::Invisible, HiddenReason::VisibilityHidden};
    }
    // Inheriting alone hides nothing; the parent must be hidden as well.
    if (EqualsIgnoreCase(visibility, L"inherit") && IsParentHidden(*this)) {
        return {HiddenState::Invisible, HiddenReason::InheritedVisibility};
    }
    return {};
}

bool CQZDomNodeIE::IsFrameVisible() {
    const CQZFrameProbe probe(element_);
    // A positive size in the style makes up for a zero size in the attributes, but nothing makes
    // up for a place off screen. Only an IFRAME also depends on its parent here.
    return (!probe.HasZeroSizeAttribute() || probe.HasPositiveStyleSize()) && !probe.IsPositionedOffScreen() &&
           !(SameText(tag_, L"IFRAME") && IsParentHidden(*this));
}

}  // namespace qzdom
