#include "msaa_uia/msaa_roles.h"

#include <algorithm>

#include "platform/accessible2.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr RoleFlags kInline{};
constexpr RoleFlags kSoftLine = RoleFlags::SoftBreakBefore | RoleFlags::SoftBreakAfter;
constexpr RoleFlags kOwnLine = RoleFlags::BreakBefore | RoleFlags::BreakAfter;
constexpr RoleFlags kSetApart = RoleFlags::BlankLineBefore | RoleFlags::BlankLineAfter;
constexpr RoleFlags kContainer = RoleFlags::Container;

/// What a role means for an object that has no state.
struct RoleRow {
    uint32_t msaaRole;
    RoleCode role;
    CategoryFlags categories;
    RoleFlags behaviour;
};

constexpr RoleRow kUnknownRole = {0, RoleCode::None, CategoryFlags::Text, kInline};

constexpr RoleRow kRoles[] = {
    {ROLE_SYSTEM_TITLEBAR, RoleCode::None, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_MENUBAR, RoleCode::MenuBar, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_SCROLLBAR, RoleCode::ScrollBar, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_GRIP, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_SOUND, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_CURSOR, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_CARET, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_ALERT, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_WINDOW, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_CLIENT, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_MENUPOPUP, RoleCode::Menu, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_MENUITEM, RoleCode::Menu, CategoryFlags::Control, kSoftLine},
    {ROLE_SYSTEM_TOOLTIP, RoleCode::ToolTip, CategoryFlags::Text, kSetApart},
    {ROLE_SYSTEM_APPLICATION, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_DOCUMENT, RoleCode::Document, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_PANE, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_CHART, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_DIALOG, RoleCode::Dialog, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_BORDER, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_GROUPING, RoleCode::Group, CategoryFlags::Text, kSetApart | kContainer},
    {ROLE_SYSTEM_SEPARATOR, RoleCode::None, CategoryFlags::Text, RoleFlags::BlankLineBefore | kContainer},
    {ROLE_SYSTEM_TOOLBAR, RoleCode::ToolBar, CategoryFlags::Text, kSetApart | kContainer},
    {ROLE_SYSTEM_STATUSBAR, RoleCode::StatusBar, CategoryFlags::Text, RoleFlags::BlankLineBefore},
    {ROLE_SYSTEM_TABLE, RoleCode::Table, CategoryFlags::Table, kSetApart | kContainer},
    {ROLE_SYSTEM_COLUMNHEADER, RoleCode::ColumnHeader, CategoryFlags::Cell | CategoryFlags::HeaderCell,
     kOwnLine | kContainer},
    {ROLE_SYSTEM_ROWHEADER, RoleCode::RowHeader, CategoryFlags::Cell | CategoryFlags::HeaderCell,
     kOwnLine | kContainer},
    {ROLE_SYSTEM_COLUMN, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_ROW, RoleCode::Row, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_CELL, RoleCode::Cell, CategoryFlags::Cell, kOwnLine | kContainer},
    {ROLE_SYSTEM_LINK, RoleCode::Text, {}, kOwnLine},
    {ROLE_SYSTEM_HELPBALLOON, RoleCode::ToolTip, CategoryFlags::Text, kSetApart},
    {ROLE_SYSTEM_CHARACTER, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_LIST, RoleCode::ListBox, CategoryFlags::List, kOwnLine | kContainer},
    {ROLE_SYSTEM_LISTITEM, RoleCode::Option, CategoryFlags::ListItem, kOwnLine},
    {ROLE_SYSTEM_OUTLINE, RoleCode::Tree, CategoryFlags::Control | CategoryFlags::ItemContainer,
     kSetApart | kContainer},
    {ROLE_SYSTEM_OUTLINEITEM, RoleCode::TreeItem, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_PAGETAB, RoleCode::TabItem, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_PROPERTYPAGE, RoleCode::PropertyPage, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_INDICATOR, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_GRAPHIC, RoleCode::Image, CategoryFlags::Graphic, kOwnLine},
    {ROLE_SYSTEM_STATICTEXT, RoleCode::Text, CategoryFlags::StaticText, kSoftLine},
    {ROLE_SYSTEM_TEXT, RoleCode::None, CategoryFlags::Text, kInline},
    {ROLE_SYSTEM_PUSHBUTTON, RoleCode::Button, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_CHECKBUTTON, RoleCode::CheckBox, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_RADIOBUTTON, RoleCode::RadioButton, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_COMBOBOX, RoleCode::ComboBox, CategoryFlags::Control | CategoryFlags::ItemContainer, kOwnLine},
    {ROLE_SYSTEM_DROPLIST, RoleCode::None, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_PROGRESSBAR, RoleCode::ProgressBar, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_DIAL, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_HOTKEYFIELD, RoleCode::HotKeyField, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_SLIDER, RoleCode::Slider, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_SPINBUTTON, RoleCode::SpinButton, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_DIAGRAM, RoleCode::None, CategoryFlags::Text, kSetApart | kContainer},
    {ROLE_SYSTEM_ANIMATION, RoleCode::None, CategoryFlags::Text, kContainer},
    {ROLE_SYSTEM_EQUATION, RoleCode::None, CategoryFlags::Text, kSetApart},
    {ROLE_SYSTEM_BUTTONDROPDOWN, RoleCode::DropDownButton, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_BUTTONMENU, RoleCode::MenuButton, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_BUTTONDROPDOWNGRID, RoleCode::DropDownGridButton, CategoryFlags::Control, kOwnLine},
    {ROLE_SYSTEM_WHITESPACE, RoleCode::None, CategoryFlags::Text, kInline},
    {ROLE_SYSTEM_PAGETABLIST, RoleCode::TabItem, CategoryFlags::Text, kOwnLine | kContainer},
    {ROLE_SYSTEM_CLOCK, RoleCode::None, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_SPLITBUTTON, RoleCode::None, CategoryFlags::Text, kSoftLine},
    {ROLE_SYSTEM_IPADDRESS, RoleCode::None, CategoryFlags::Text, kOwnLine},
    {ROLE_SYSTEM_OUTLINEBUTTON, RoleCode::None, CategoryFlags::Text, kOwnLine},
    {IA2_ROLE_CHECK_MENU_ITEM, RoleCode::Menu, CategoryFlags::Text, kSoftLine},
    {IA2_ROLE_RADIO_MENU_ITEM, RoleCode::Menu, CategoryFlags::Text, kSoftLine},
};
static_assert(std::ranges::is_sorted(kRoles, {}, &RoleRow::msaaRole));

constexpr std::pair<uint32_t, ControlState> kPlainStates[] = {
    {STATE_SYSTEM_CHECKED, ControlState::Checked},     {STATE_SYSTEM_UNAVAILABLE, ControlState::Unavailable},
    {STATE_SYSTEM_SELECTED, ControlState::Selected},   {STATE_SYSTEM_EXPANDED, ControlState::Expanded},
    {STATE_SYSTEM_COLLAPSED, ControlState::Collapsed},
};

const RoleRow& RowOf(uint32_t msaaRole) noexcept {
    const auto* const row = std::ranges::lower_bound(kRoles, msaaRole, {}, &RoleRow::msaaRole);
    return row != std::end(kRoles) && row->msaaRole == msaaRole ? *row : kUnknownRole;
}

/// The digit after the "h" of a heading's role string; 1 for "h" alone.
std::optional<int> HeadingDigit(std::wstring_view roleString) noexcept {
    if (!StartsWithIgnoreCase(roleString, L"h")) {
        return std::nullopt;
    }
    const int digit = roleString.size() == 1 ? 1 : roleString[1] - L'0';
    return digit >= 0 && digit <= 9 ? std::optional(digit) : std::nullopt;
}

std::optional<RoleCode> RoleFromRoleString(std::wstring_view roleString) noexcept {
    if (const int level = HeadingDigit(roleString).value_or(0); level >= 1 && level <= 6) {
        return static_cast<RoleCode>(ToNumber(RoleCode::Heading1) + level - 1);
    }
    if (IsFrameRoleString(roleString)) {
        return RoleCode::Frame;
    }
    if (IsOneOfIgnoreCase(roleString, L"tbody", L"thead", L"tfoot")) {
        return RoleCode::None;
    }
    return std::nullopt;
}

RoleCode RoleOfText(const MsaaKind& kind) noexcept {
    if (kind.Has(STATE_SYSTEM_LINKED)) {
        return RoleCode::Text;
    }
    if (kind.Has(STATE_SYSTEM_READONLY)) {
        return kind.Has(STATE_SYSTEM_FOCUSABLE) ? RoleCode::ReadOnlyEdit : RoleCode::Text;
    }
    if (!kind.Has(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)) {
        return RoleCode::None;
    }
    return kind.Has(STATE_SYSTEM_PROTECTED) ? RoleCode::PasswordEdit : RoleCode::Edit;
}

}  // namespace

bool IsFrameRoleString(std::wstring_view roleString) noexcept {
    return IsOneOfIgnoreCase(roleString, L"frame", L"iframe");
}

RoleCode RoleCodeOf(const MsaaKind& kind) noexcept {
    if (const auto role = RoleFromRoleString(kind.roleString)) {
        return *role;
    }
    if (kind.role == ROLE_SYSTEM_LINK && kind.Has(STATE_SYSTEM_LINKED)) {
        return RoleCode::Link;
    }
    return kind.role == ROLE_SYSTEM_TEXT ? RoleOfText(kind) : RowOf(kind.role).role;
}

CategoryFlags CategoriesOf(const MsaaKind& kind) noexcept {
    if (HeadingDigit(kind.roleString)) {
        return CategoryFlags::Heading;
    }
    if (EqualsIgnoreCase(kind.roleString, L"form")) {
        return CategoryFlags::Form;
    }
    if (kind.Is(ROLE_SYSTEM_LINK, ROLE_SYSTEM_TEXT) && kind.Has(STATE_SYSTEM_LINKED)) {
        return CategoryFlags::Link;
    }
    if (kind.Is(ROLE_SYSTEM_LINK) && kind.Has(STATE_SYSTEM_SELECTABLE)) {
        return CategoryFlags::Anchor;
    }
    if (kind.Is(ROLE_SYSTEM_LIST) && kind.Has(STATE_SYSTEM_FOCUSABLE)) {
        return CategoryFlags::Control | CategoryFlags::ItemContainer;
    }
    if (kind.Is(ROLE_SYSTEM_LISTITEM, ROLE_SYSTEM_TEXT) && kind.Has(STATE_SYSTEM_FOCUSABLE)) {
        return CategoryFlags::Control;
    }
    return RowOf(kind.role).categories;
}

RoleFlags BehaviourOf(const MsaaKind& kind, CategoryFlags categories, bool breakAroundText) noexcept {
    if (HeadingDigit(kind.roleString)) {
        return kContainer | RoleFlags::BlankLineBefore | RoleFlags::BreakAfter;
    }
    bool ownLine = kind.Is(ROLE_SYSTEM_STATICTEXT) && breakAroundText;
    if (kind.Is(ROLE_SYSTEM_TEXT) && !kind.Has(STATE_SYSTEM_LINKED)) {
        ownLine = kind.Has(STATE_SYSTEM_FOCUSABLE) || (breakAroundText && !HasAny(categories, CategoryFlags::ListItem));
    }
    return RowOf(kind.role).behaviour | (ownLine ? kOwnLine : kInline);
}

bool IsContainerWithChildren(const MsaaKind& kind) noexcept {
    return kind.Is(ROLE_SYSTEM_LINK, ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_LISTITEM) ||
           (kind.role == 0 && !kind.roleString.empty());
}

ControlState ControlStateOf(const MsaaKind& kind) noexcept {
    ControlState state{};
    for (const auto& [bit, meaning] : kPlainStates) {
        if (kind.Has(bit)) {
            state |= meaning;
        }
    }
    if (kind.Is(ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON) && !kind.Has(STATE_SYSTEM_CHECKED)) {
        state |= ControlState::Unchecked;
    }
    if (kind.Is(ROLE_SYSTEM_PUSHBUTTON, IA2_ROLE_TOGGLE_BUTTON) && kind.Has(STATE_SYSTEM_PRESSED)) {
        state |= ControlState::Pressed;
    }
    if (kind.Has(STATE_SYSTEM_TRAVERSED) && (kind.Has(STATE_SYSTEM_LINKED) || kind.Is(ROLE_SYSTEM_LINK))) {
        state |= ControlState::Visited;
    }
    return state;
}

}  // namespace qzdom
