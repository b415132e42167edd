#pragma once

#include "node/node.h"
#include "qzdom/node_interfaces.h"

namespace qzdom {

/// The level between the base node and a node over web content: ARIA's roles, states and relations.
/// The derived class supplies the identity and the reference count of both interfaces.
class CQZDomNodeAria : public CQZDomNode, public IQZNodeUserValue {
public:
    /// The code for the text of a "role" attribute; None for an unknown one. Some depend on the node's attributes.
    virtual RoleCode RoleFromAriaRole(const wchar_t* role, RoleCode parentRole) noexcept;
    virtual ControlState MsaaStateToControlState(uint32_t msaaRole, uint32_t msaaState) noexcept;
    virtual ControlState Ia2StateToControlState(uint32_t role, uint32_t ia2State) noexcept;
    virtual bool IsTopDocument() noexcept { return role_ == RoleCode::Document && !parent_; }
    /// Takes a relation's name in any case, with or without "aria-" or "aria" before it.
    virtual AriaRelationFlags RelationFromName(const wchar_t* name) noexcept;
    /// Null unless given exactly one relation.
    virtual const wchar_t* RelationName(AriaRelationFlags relation) noexcept;
    /// Gives a node without a description that of its "title", else of its "alt". Throws std::bad_alloc.
    virtual void FillDescriptionFromTitle();

    /// How a tree takes the focus: through its first tab stop, else through Active Accessibility.
    HRESULT SetFocus() noexcept override;

    HRESULT GetUserValue(uint32_t* value) noexcept final { return Answer(value, userValue_); }
    HRESULT SetUserValue(uint32_t value) noexcept final { return Answer(&userValue_, value); }

protected:
    CQZDomNodeAria() noexcept = default;

    /// The tree's way to the focus when the accessible object that stands for the node is not its own, as for a node
    /// over an element, which leaves the object to the element.
    HRESULT FocusTree(IAccessible* accessible, const VARIANT& childId) noexcept;
    static HRESULT SelectThroughMsaa(IAccessible* accessible, const VARIANT& childId) noexcept;

    Variant msaaChildId_;

private:
    RoleCode ButtonRole() noexcept;
    RoleCode HeadingRole() noexcept;

    uint32_t userValue_ = 0;
};

/// The first tab stop among the node and its descendants of web content, or null.
IQZDomNode* FindFocusableDescendant(IQZDomNode& node) noexcept;

/// Also answers for a node whose own categories have not been computed yet.
bool IsInsideApplication(IQZDomNode& node) noexcept;

/// Whether the state says "has popup" for a role that does not imply one.
bool HasPopupOnNonMenuRole(uint32_t msaaRole, uint32_t msaaState) noexcept;

/// Whether the subtree's text, hidden or not, holds more than spaces and tabs.
bool HasNonBlankText(IQZDomNode& node);

bool IsUnnamedRegion(IQZDomNode& node);

/// The selected and the focused items of a Tree node; none for any other node.
NodeList CollectSelectedTreeItems(IQZDomNode& tree);

/// The value is taken as pixels when its unit is unknown.
double CssLengthToPixels(double value, std::wstring_view unit) noexcept;

}  // namespace qzdom
