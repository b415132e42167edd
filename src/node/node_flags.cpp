#include "node/node.h"
#include "node/node_queries.h"
#include "node/role_table.h"
#include "node/tree_revision.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::pair<std::wstring_view, AttributeFlags> kFlagsByPresence[] = {
    {L"alt", AttributeFlags::HasAlt},
    {L"aria-live", AttributeFlags::HasAriaLive},
    {L"contexthelp", AttributeFlags::HasContextHelp},
    {L"id", AttributeFlags::HasId},
    {L"longdesc", AttributeFlags::HasLongDesc},
    {L"name", AttributeFlags::HasName},
    {L"tabindex", AttributeFlags::HasTabIndex},
    {L"title", AttributeFlags::HasTitle},
};

/// A handler on a document or a form only catches the clicks of what is inside; controls and links are clickable
/// anyway.
bool OnClickMakesClickable(IQZDomNode& node) noexcept {
    return !IsOneOf(node.GetRole(true), RoleCode::Document, RoleCode::Form) && !SameText(node.GetTagName(), L"FORM") &&
           !HasAny(node.GetCategoryFlags(), CategoryFlags::Control | CategoryFlags::Link);
}

bool IsTextNodeWithBreakOption(RoleCode role, IQZNodeFactory* ownFactory) noexcept {
    return role == RoleCode::Text && ownFactory && HasAny(ownFactory->GetOptions(), FactoryOption::BreakAroundText);
}

/// The flag that an attribute gives by its value, or only on some nodes.
AttributeFlags ConditionalFlag(IQZDomNode& node, std::wstring_view name, std::wstring_view value) noexcept {
    if (name == L"onclick" && OnClickMakesClickable(node)) {
        return AttributeFlags::HasOnClick;
    }
    if (name == L"onmouseover" && node.GetRole(true) != RoleCode::Document) {
        return AttributeFlags::HasOnMouseOver;
    }
    if (name == L"tabindex" && !value.empty() && ParseLeadingInteger(value) >= 0) {
        return AttributeFlags::TabStop;
    }
    if (name == L"aria-grabbed" && IsOneOf(value, L"true", L"false")) {
        return value == L"true" ? AttributeFlags::GrabbedTrue : AttributeFlags::GrabbedFalse;
    }
    if (name == L"aria-dropeffect" && value != L"none") {
        return AttributeFlags::DropEffect;
    }
    return AttributeFlags::None;
}

/// A table starts afresh inside a cell, and so does a list inside a heading.
CategoryFlags CategoriesEndedBy(RoleCode role) noexcept {
    if (GetBaseRoleCode(role, false) == RoleCode::Table) {
        return CategoryFlags::Cell;
    }
    return role == RoleCode::List ? CategoryFlags::Heading : CategoryFlags::None;
}

}  // namespace

RoleCode CQZDomNode::GetRole(bool raw) noexcept {
    return raw ? role_ : GetBaseRoleCode(role_, false);
}

void CQZDomNode::SetRoleAndTag(RoleCode role, const wchar_t* tag) noexcept {
    role_ = role;
    if (!ViewOrEmpty(tag).empty()) {
        CopyText(tag, tag_);
    }
    ComputeRoleFlags();
}

void CQZDomNode::ComputeRoleFlags() noexcept {
    if (const auto entry = GetRoleTableEntry(role_, CanHaveChildren())) {
        categoryFlags_ = entry->categoryFlags;
        roleFlags_ = entry->roleFlags;
    }
    if (IsTextNodeWithBreakOption(role_, factory_)) {
        roleFlags_ |= RoleFlags::BreakBefore | RoleFlags::BreakAfter;
    }
    if (GetRole(false) == RoleCode::Landmark) {
        categoryFlags_ |= CategoryFlags::Landmark;
    }
    if (role_ == RoleCode::Grid) {
        categoryFlags_ |= CategoryFlags::Grid;
    }
    if (role_ == RoleCode::TabItem) {
        extraCategoryFlags_ |= ExtraCategoryFlags::TabItem;
    }
    if (parent_) {
        categoryFlags_ |=
            Without(parent_->GetCategoryFlags(), CategoriesWithheldFrom(*this) | CategoriesEndedBy(role_));
    }
}

void CQZDomNode::ComputeAttributeFlags() noexcept {
    attributeFlags_ = AttributeFlags::None;
    if (HasAny(categoryFlags_, CategoryFlags::Control | CategoryFlags::Link) || IsFocusable()) {
        attributeFlags_ |= AttributeFlags::Interactive;
    }
    for (const auto& [name, value] : Attributes()) {
        for (const auto& [flagName, flag] : kFlagsByPresence) {
            if (name == flagName) {
                attributeFlags_ |= flag;
            }
        }
        attributeFlags_ |= ConditionalFlag(*this, name, value);
    }
    if (parent_) {
        attributeFlags_ |= AttributeFlagsForChildren(*parent_);
    }
}

BOOL CQZDomNode::UsesNameAsText(RoleCode role) noexcept {
    return RoleUsesNameAsText(role);
}

BOOL CQZDomNode::UsesNameAsLabel(RoleCode role) noexcept {
    return RoleUsesNameAsLabel(role);
}

BOOL CQZDomNode::UsesValueAsText(RoleCode role) noexcept {
    return RoleUsesValueAsText(role);
}

HRESULT CQZDomNode::SetCategoryFlags(CategoryFlags flags) noexcept {
    categoryFlags_ = Without(flags, CategoriesEndedBy(role_));
    // As when each child was linked, so that a subtree has the same flags whether it was built before or after its
    // parent got them. A frame's document is built before it is linked, and a table in a link there is no link.
    for (const auto& child : children_) {
        child->SetCategoryFlags(child->GetCategoryFlags() | Without(categoryFlags_, CategoriesWithheldFrom(*child)));
    }
    return S_OK;
}

HRESULT CQZDomNode::ClearCategoryFlags(CategoryFlags flags, bool recurse) noexcept {
    categoryFlags_ &= ~flags;
    if (recurse) {
        for (const auto& child : children_) {
            child->ClearCategoryFlags(flags, recurse);
        }
    }
    return S_OK;
}

HRESULT CQZDomNode::AddCategoryFlags(CategoryFlags flags, bool recurse) noexcept {
    categoryFlags_ |= flags;
    if (recurse) {
        for (const auto& child : children_) {
            child->AddCategoryFlags(flags, recurse);
        }
    }
    return S_OK;
}

HRESULT CQZDomNode::SetExtraCategoryFlags(ExtraCategoryFlags flags) noexcept {
    extraCategoryFlags_ = flags;
    for (const auto& child : children_) {
        child->SetExtraCategoryFlags(child->GetExtraCategoryFlags() | flags);
    }
    return S_OK;
}

HRESULT CQZDomNode::ClearExtraCategoryFlags(ExtraCategoryFlags flags) noexcept {
    extraCategoryFlags_ &= ~flags;
    for (const auto& child : children_) {
        child->ClearExtraCategoryFlags(flags);
    }
    return S_OK;
}

HRESULT CQZDomNode::AddExtraCategoryFlags(ExtraCategoryFlags flags) noexcept {
    extraCategoryFlags_ |= flags;
    for (const auto& child : children_) {
        child->AddExtraCategoryFlags(flags);
    }
    return S_OK;
}

void CQZDomNode::SetHidden(bool hidden, bool recurse) noexcept {
    NoteTreeChanged();
    hidden_ = hidden;
    if (recurse) {
        for (const auto& child : children_) {
            child->SetHidden(hidden, recurse);
        }
    }
}

void CQZDomNode::SetExcluded(bool excluded, uint32_t exceptKey) noexcept {
    const bool isException = exceptKey != 0 && exceptKey == GetElementKey();
    excluded_ = excluded != isException;
    for (const auto& child : children_) {
        child->SetExcluded(excluded_, isException ? 0 : exceptKey);
    }
}

void CQZDomNode::SetElementMark(uint8_t mark) noexcept {
    if (role_ != RoleCode::Text) {
        elementMark_ = mark;
    } else if (parent_) {
        parent_->SetElementMark(mark);
    }
}

}  // namespace qzdom
