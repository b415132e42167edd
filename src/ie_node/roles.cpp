// The role code, from ARIA or else from the tag.

#include "dom/attributes.h"
#include "ie_node/edit_field_lookahead.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
#include "ie_node/tag_roles.h"
#include "node/node_queries.h"
#include "node/role_table.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

bool IsKindOfEdit(RoleCode role) noexcept {
    return GetBaseRoleCode(role, false) == RoleCode::Edit;
}

/// Leaves the number as it is unless the engine gives the attribute as a 16-bit one.
void ReadShortAttribute(IHTMLElement* element, std::wstring_view name, int32_t& number) {
    if (const Variant value = ReadAttribute(element, name); value.vt == VT_I2) {
        number = value.iVal;
    }
}

}  // namespace

void CQZDomNodeIE::ComputeRole() noexcept try {
    if (IsTextRun()) {
        role_ = RoleCode::Text;
        msaaRole_ = ROLE_SYSTEM_TEXT;
        return;
    }
    std::wstring roleString;
    usesAria_ = CollectAriaAttributes(roleString);
    if (!roleString.empty()) {
        SetRare(&RareTexts::ariaRole, roleString);
        if (role_ == RoleCode::ComboBox && HoldsEditField()) {
            role_ = RoleCode::EditComboBox;
        }
    } else {
        role_ = RoleCodeFromTag();
        if (IsTopDocument()) {
            SetHidden(true, false);
        }
    }

    if (!IsKindOfEdit(role_) && ElementIsContentEditable()) {
        role_ = RoleCode::MultiLineEdit;
    } else if (role_ == RoleCode::Button) {
        RefineButtonRole();
    }
    if (IsInsideApplication(*this) || IsGroupedListView(*this)) {
        controlState_ |= ControlState::ApplicationMode;
    }
    if (role_ >= RoleCode::Heading1 && role_ <= RoleCode::Heading6 && IsParentControlOrItemContainer(*this)) {
        role_ = RoleCode::None;
    }
}
QZ_CATCH_RETURN()

RoleCode CQZDomNodeIE::RoleCodeFromTag() {
    ElementFacts* const lent = OwnFacts();
    std::optional<ElementFacts> own;
    ElementFacts& facts = lent ? *lent : own.emplace(element_);
    if (copiesAllAttributes_) {
        if (const std::wstring* const href = FindCopiedAttribute(L"href"); href && !href->empty()) {
            facts.KnowHasHref();
        }
        if (!FindCopiedAttribute(L"isTextEdit")) {
            facts.KnowNoTextEdit();
        }
    }
    return RoleOfElement(facts, tag_, IsParentControl(*this));
}

void CQZDomNodeIE::RefineButtonRole() noexcept {
    if (FindAttribute(L"aria-pressed")) {
        role_ = RoleCode::ToggleButton;
    } else if (FindAttribute(L"aria-haspopup")) {
        role_ = RoleCode::MenuButton;
        msaaRole_ = ROLE_SYSTEM_BUTTONMENU;
        usesAria_ = true;
    }
}

bool CQZDomNodeIE::CollectAriaAttributes(std::wstring& roleString) {
    if (!element_) {
        return false;
    }
    if (!attributeMapComplete_) {
        LoadAriaAttributes();
    }
    roleString = GetAttributeValue(L"role");
    bool usesAria = !roleString.empty();
    if (!usesAria && IsOneOf(tag_, L"NAV", L"ARTICLE")) {
        roleString = SameText(tag_, L"NAV") ? L"navigation" : L"article";
    }
    if (roleString == L"grid") {
        StoreAttribute(L"datatable", L"1");
        StoreAttribute(L"SpreadsheetTable", L"1");
    }

    role_ = roleString.empty() ? RoleCode::None : RefinedAriaRole(roleString);
    if (IsOneOf(role_, RoleCode::TreeItem, RoleCode::Option)) {
        for (const auto& [name, number] : {std::pair(L"aria-posinset", &positionInSet_),
                                           std::pair(L"aria-setsize", &setSize_), std::pair(L"aria-level", &level_)}) {
            // An attribute that a copy of all the written ones lacks has no value to give.
            if (!copiesAllAttributes_ || FindCopiedAttribute(name)) {
                ReadShortAttribute(element_, name, *number);
            }
        }
    }
    for (const auto& [name, value] : Attributes()) {
        if (name.starts_with(L"aria")) {
            usesAria = true;
            ariaRelations_ |= RelationFromName(name.c_str());
        }
    }
    return usesAria;
}

void CQZDomNodeIE::LoadAriaAttributes() {
    CopyAttributes({L"aria-live",
                    L"aria-describedBy",
                    L"aria-labelledBy",
                    L"aria-labelFor",
                    L"aria-descriptionFor",
                    L"aria-grabbed",
                    L"aria-dropeffect",
                    L"role",
                    L"aria-disabled",
                    L"aria-required",
                    L"aria-invalid",
                    L"aria-readonly",
                    L"aria-activedescendant",
                    L"aria-haspopup",
                    L"aria-pressed",
                    L"aria-level",
                    L"aria-expanded",
                    L"aria-checked",
                    L"aria-multiselectable",
                    L"valuenow",
                    L"valuemin",
                    L"valuemax",
                    L"selected",
                    L"aria-label"});
    if (GetAttributeText(element_, L"aria-hidden") == L"true") {
        SetHidden(true, false);
    }
}

RoleCode CQZDomNodeIE::RefinedAriaRole(const std::wstring& roleString) noexcept {
    const RoleCode role = RoleFromAriaRole(roleString.c_str(), parent_ ? parent_->GetRole(true) : RoleCode::None);
    if (role == RoleCode::ListItem && IsParentControlOrItemContainer(*this)) {
        return RoleCode::Option;
    }
    if (role == RoleCode::ListBox && FindAttribute(L"aria-multiselectable")) {
        return RoleCode::AriaMultiSelectListBox;
    }
    return role;
}

bool CQZDomNodeIE::HoldsEditField() {
    if (kind_ == IeNodeKind::NoScopeElement) {
        return false;
    }
    const auto isEditField = [this](IHTMLElement* element) {
        const std::wstring roleString = GetAttributeText(element, L"role");
        ElementFacts facts(element);
        const RoleCode role = roleString.empty() ? RoleOfElement(facts, facts.Tag(), true)
                                                 : RoleFromAriaRole(roleString.c_str(), RoleCode::None);
        return IsKindOfEdit(role) || facts.IsContentEditable();
    };
    const CQZDomNodeIE* const container = From(parent_);
    EditFieldLookahead own;
    EditFieldLookahead* const lent = container ? container->WalkLookahead() : nullptr;
    EditFieldLookahead& lookahead = lent ? *lent : own;
    return lookahead.HasEditFieldInside(markupServices_, element_, isEditField);
}

IQZDomNode* CQZDomNodeIE::FindComboEditField() {
    if (!IsOneOf(role_, RoleCode::ComboBox, RoleCode::EditComboBox)) {
        return nullptr;
    }
    const bool hadChildren = !children_.empty();
    ThrowIfOutOfMemory(BuildChildren());
    auto criteria = CriteriaForBaseRole(RoleCode::Edit, NodeSearchFlags::IncludeHidden);
    IQZDomNode* const field = FindFirstDescendant(*this, criteria);
    if (!field && !hadChildren) {
        RemoveAllChildren();
    }
    return field;
}

bool CQZDomNodeIE::IsAriaValueWidget() const noexcept {
    return usesAria_ && IsValueWidgetRole(role_);
}

}  // namespace qzdom
