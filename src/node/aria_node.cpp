#include "node/aria_node.h"

#include "node/node_queries.h"
#include "platform/acc_object.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::pair<std::wstring_view, RoleCode> kAriaRoles[] = {
    {L"alertdialog", RoleCode::Dialog},
    {L"application", RoleCode::Application},
    {L"article", RoleCode::Article},
    {L"banner", RoleCode::Banner},
    {L"checkbox", RoleCode::CheckBox},
    {L"columnheader", RoleCode::ColumnHeader},
    {L"combobox", RoleCode::ComboBox},
    {L"complementary", RoleCode::Complementary},
    {L"contentinfo", RoleCode::ContentInfo},
    {L"dialog", RoleCode::Dialog},
    {L"document", RoleCode::Document},
    {L"form", RoleCode::Form},
    {L"grid", RoleCode::Grid},
    {L"gridcell", RoleCode::Cell},
    {L"group", RoleCode::Group},
    {L"img", RoleCode::Image},
    {L"label", RoleCode::Text},
    {L"link", RoleCode::Link},
    {L"list", RoleCode::List},
    {L"listbox", RoleCode::ListBox},
    {L"listitem", RoleCode::ListItem},
    {L"log", RoleCode::Log},
    {L"main", RoleCode::Main},
    {L"menubar", RoleCode::MenuBar},
    {L"navigation", RoleCode::Navigation},
    {L"note", RoleCode::Note},
    {L"option", RoleCode::Option},
    {L"progressbar", RoleCode::ProgressBar},
    {L"radio", RoleCode::RadioButton},
    {L"radiogroup", RoleCode::Group},
    {L"region", RoleCode::Region},
    {L"row", RoleCode::Row},
    {L"rowheader", RoleCode::RowHeader},
    {L"search", RoleCode::Search},
    {L"separator", RoleCode::Separator},
    {L"slider", RoleCode::Slider},
    {L"spinbutton", RoleCode::SpinButton},
    {L"tab", RoleCode::TabItem},
    {L"tablist", RoleCode::TabList},
    {L"tabpanel", RoleCode::TabPanel},
    {L"textbox", RoleCode::Edit},
    {L"textfield", RoleCode::Edit},
    {L"toolbar", RoleCode::ToolBar},
    {L"tooltip", RoleCode::ToolTip},
    {L"tree", RoleCode::Tree},
    {L"treegrid", RoleCode::TreeGrid},
    {L"treeitem", RoleCode::TreeItem},
};

constexpr std::pair<AriaRelationFlags, const wchar_t*> kRelations[] = {
    {AriaRelationFlags::ControlledBy, L"controlledBy"},
    {AriaRelationFlags::ControllerFor, L"controllerFor"},
    {AriaRelationFlags::DescribedBy, L"describedBy"},
    {AriaRelationFlags::DescriptionFor, L"descriptionFor"},
    {AriaRelationFlags::EmbeddedBy, L"embeddedBy"},
    {AriaRelationFlags::Embeds, L"embeds"},
    {AriaRelationFlags::FlowsFrom, L"flowsFrom"},
    {AriaRelationFlags::FlowsTo, L"flowsTo"},
    {AriaRelationFlags::LabelFor, L"labelFor"},
    {AriaRelationFlags::LabelledBy, L"labelledBy"},
    {AriaRelationFlags::MemberOf, L"memberOf"},
    {AriaRelationFlags::NodeChildOf, L"nodeChildOf"},
    {AriaRelationFlags::ParentWindowOf, L"parentWindowOf"},
    {AriaRelationFlags::PopupFor, L"popupFor"},
    {AriaRelationFlags::SubwindowOf, L"subwindowOf"},
    {AriaRelationFlags::Owns, L"owns"},
    {AriaRelationFlags::ActiveDescendant, L"activeDescendant"},
    {AriaRelationFlags::NodeParentOf, L"nodeParentOf"},
};

/// The Active Accessibility states that mean the same for every role.
constexpr std::pair<uint32_t, ControlState> kPlainStates[] = {
    {STATE_SYSTEM_EXPANDED, ControlState::Expanded},       {STATE_SYSTEM_COLLAPSED, ControlState::Collapsed},
    {STATE_SYSTEM_SELECTED, ControlState::Selected},       {STATE_SYSTEM_PRESSED, ControlState::Pressed},
    {STATE_SYSTEM_UNAVAILABLE, ControlState::Unavailable},
};

constexpr std::pair<std::wstring_view, double> kPixelsPerUnit[] = {
    {L"em", 10}, {L"in", 96}, {L"pt", 1.33}, {L"pc", 16}, {L"cm", 96 / 2.54}, {L"mm", 96 / 25.4},
};

/// A "role" attribute may carry a namespace prefix, and fallback roles after the first.
std::wstring_view FirstRoleName(std::wstring_view role) noexcept {
    if (const size_t colon = role.find(L':'); colon != std::wstring_view::npos) {
        role.remove_prefix(colon + 1);
    }
    return role.substr(0, role.find(L' '));
}

ControlState CheckState(uint32_t msaaRole, uint32_t msaaState) noexcept {
    if (msaaState & STATE_SYSTEM_MIXED) {
        return ControlState::Mixed;
    }
    if (msaaState & STATE_SYSTEM_CHECKED) {
        return ControlState::Checked;
    }
    const bool checkable = msaaRole == ROLE_SYSTEM_CHECKBUTTON || msaaRole == ROLE_SYSTEM_RADIOBUTTON;
    return checkable ? ControlState::Unchecked : ControlState::None;
}

}  // namespace

RoleCode CQZDomNodeAria::RoleFromAriaRole(const wchar_t* role, RoleCode parentRole) noexcept {
    const std::wstring_view name = FirstRoleName(ViewOrEmpty(role));
    if (name == L"button") {
        return ButtonRole();
    }
    if (name == L"heading") {
        return HeadingRole();
    }
    if (name == L"scrollbar") {
        const bool horizontal = GetAttributeValue(L"aria-orientation") == L"horizontal";
        return horizontal ? RoleCode::HorizontalSlider : RoleCode::VerticalSlider;
    }
    if (name == L"list" && parentRole == RoleCode::ComboBox) {
        return RoleCode::ListBox;
    }
    if (name == L"listitem" && parentRole == RoleCode::ListBox) {
        return RoleCode::Option;
    }
    for (const auto& [knownName, code] : kAriaRoles) {
        if (name == knownName) {
            return code;
        }
    }
    return name.starts_with(L"menu") ? RoleCode::Menu : RoleCode::None;
}

RoleCode CQZDomNodeAria::ButtonRole() noexcept {
    if ((msaaState_ & STATE_SYSTEM_HASPOPUP) || GetAttributeValue(L"aria-haspopup") == L"true") {
        return RoleCode::MenuButton;
    }
    return HasAttribute(L"aria-pressed") ? RoleCode::ToggleButton : RoleCode::Button;
}

RoleCode CQZDomNodeAria::HeadingRole() noexcept {
    const std::wstring& level = GetAttributeValue(L"aria-level");
    if (level.size() != 1 || level[0] < L'1' || level[0] > L'6') {
        return RoleCode::Heading2;
    }
    return static_cast<RoleCode>(ToNumber(RoleCode::Heading1) + (level[0] - L'1'));
}

ControlState CQZDomNodeAria::MsaaStateToControlState(uint32_t msaaRole, uint32_t msaaState) noexcept {
    ControlState state = CheckState(msaaRole, msaaState);
    for (const auto& [bit, meaning] : kPlainStates) {
        if (msaaState & bit) {
            state |= meaning;
        }
    }
    if ((msaaState & STATE_SYSTEM_TRAVERSED) && ((msaaState & STATE_SYSTEM_LINKED) || msaaRole == ROLE_SYSTEM_LINK)) {
        state |= ControlState::Visited;
    }
    if ((msaaState & STATE_SYSTEM_HASPOPUP) && msaaRole == ROLE_SYSTEM_MENUITEM) {
        state |= ControlState::HasSubmenu;
    }
    if (HasPopupOnNonMenuRole(msaaRole, msaaState)) {
        state |= ControlState::HasPopup;
    }
    return state;
}

ControlState CQZDomNodeAria::Ia2StateToControlState(uint32_t, uint32_t ia2State) noexcept {
    return (ia2State & IA2_STATE_INVALID_ENTRY ? ControlState::Invalid : ControlState::None) |
           (ia2State & IA2_STATE_REQUIRED ? ControlState::Required : ControlState::None);
}

AriaRelationFlags CQZDomNodeAria::RelationFromName(const wchar_t* name) noexcept {
    std::wstring_view bareName = ViewOrEmpty(name);
    for (const std::wstring_view prefix : {L"aria-", L"aria"}) {
        if (StartsWithIgnoreCase(bareName, prefix)) {
            bareName.remove_prefix(prefix.size());
            break;
        }
    }
    for (const auto& [relation, relationName] : kRelations) {
        if (EqualsIgnoreCase(bareName, relationName)) {
            return relation;
        }
    }
    return AriaRelationFlags::None;
}

const wchar_t* CQZDomNodeAria::RelationName(AriaRelationFlags relation) noexcept {
    for (const auto& [knownRelation, name] : kRelations) {
        if (relation == knownRelation) {
            return name;
        }
    }
    return nullptr;
}

void CQZDomNodeAria::FillDescriptionFromTitle() {
    for (const wchar_t* source : {L"title", L"alt"}) {
        if (Rare().description.empty()) {
            SetRare(&RareTexts::description, GetAttributeValue(source));
        }
    }
}

HRESULT CQZDomNodeAria::SetFocus() noexcept {
    return FocusTree(accessible_, msaaChildId_);
}

HRESULT CQZDomNodeAria::FocusTree(IAccessible* accessible, const VARIANT& childId) noexcept {
    IQZDomNode* const tabStop = FindFocusableDescendant(*this);
    return tabStop && tabStop != this ? tabStop->SetFocus() : SelectThroughMsaa(accessible, childId);
}

HRESULT CQZDomNodeAria::SelectThroughMsaa(IAccessible* accessible, const VARIANT& childId) noexcept {
    return CQZAccObject(accessible, childId).Select(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION) ? S_OK : E_FAIL;
}

IQZDomNode* FindFocusableDescendant(IQZDomNode& node) noexcept {
    if (HasAny(node.GetAttributeFlags(), AttributeFlags::TabStop)) {
        return &node;
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        const bool isWebContent = IsOneOf(child->GetNodeSourceKind(), NodeSourceKind::IE, NodeSourceKind::Reserved10);
        if (IQZDomNode* tabStop = isWebContent ? FindFocusableDescendant(*child) : nullptr) {
            return tabStop;
        }
    }
    return nullptr;
}

bool IsInsideApplication(IQZDomNode& node) noexcept {
    IQZDomNode* const parent = node.GetParent();
    return HasAny(node.GetCategoryFlags(), CategoryFlags::Application) ||
           (parent && HasAny(parent->GetCategoryFlags(), CategoryFlags::Application) &&
            node.GetRole(true) != RoleCode::Document);
}

bool HasPopupOnNonMenuRole(uint32_t msaaRole, uint32_t msaaState) noexcept {
    return (msaaState & STATE_SYSTEM_HASPOPUP) &&
           !IsOneOf(int64_t{msaaRole}, ROLE_SYSTEM_MENUPOPUP, ROLE_SYSTEM_MENUITEM, ROLE_SYSTEM_PUSHBUTTON,
                    ROLE_SYSTEM_COMBOBOX, ROLE_SYSTEM_BUTTONMENU);
}

bool HasNonBlankText(IQZDomNode& node) {
    return !TrimBlanks(WholeTextOf(node)).empty();
}

bool IsUnnamedRegion(IQZDomNode& node) {
    return node.GetRole(true) == RoleCode::Region && node.GetName().empty() &&
           std::ranges::none_of(RelatedNodesOf(node, AriaRelationFlags::LabelledBy),
                                [](IQZDomNode* label) { return HasNonBlankText(*label); });
}

NodeList CollectSelectedTreeItems(IQZDomNode& tree) {
    if (tree.GetRole(true) != RoleCode::Tree) {
        return {};
    }
    auto criteria = CriteriaForBaseRole(RoleCode::TreeItem, NodeSearchFlags::MsaaState);
    criteria.state = STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    return FindAllDescendants(tree, criteria, Matches::Nested);
}

double CssLengthToPixels(double value, std::wstring_view unit) noexcept {
    for (const auto& [name, pixels] : kPixelsPerUnit) {
        if (StartsWithIgnoreCase(unit, name)) {
            return value * pixels;
        }
    }
    return value;
}

}  // namespace qzdom
