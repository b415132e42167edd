/*
 * Puts English words to the role and state codes of nodes, for output that people read. Two
 * constant tables pair codes with names, and both lookups walk them from the front. The lookups
 * differ in what they do with a code that has no entry: RoleName falls back to its number, while
 * StateNames leaves it out. Both answer strings of their own, so a caller may change or keep them.
 */
#include "names.h"

#include <algorithm>

namespace qzdom::example {
namespace {

// A row of either table. The name is a view of a string literal, which lasts as long as the
// program, so the tables copy no text.
template <typename Value>
struct Named {
    Value value;
    std::wstring_view name;
};

// The order of rows has no effect on RoleName as long as each code stands here once; of two rows
// with the same code, the first would win. RoleCode::None has no row, and the tree view prints the
// tag in its place.
constexpr Named<RoleCode> kRoleNames[] = {
    {RoleCode::Button, L"button"},
    {RoleCode::ComboBox, L"combo box"},
    {RoleCode::Edit, L"edit"},
    {RoleCode::ListBox, L"list box"},
    {RoleCode::ScrollBar, L"scroll bar"},
    {RoleCode::Text, L"text"},
    {RoleCode::ToolBar, L"tool bar"},
    {RoleCode::StatusBar, L"status bar"},
    {RoleCode::Header, L"header"},
    {RoleCode::DropDownButton, L"drop-down button"},
    {RoleCode::Slider, L"slider"},
    {RoleCode::Menu, L"menu"},
    {RoleCode::Dialog, L"dialog"},
    {RoleCode::RadioButton, L"radio button"},
    {RoleCode::CheckBox, L"check box"},
    {RoleCode::Group, L"group"},
    {RoleCode::Image, L"image"},
    {RoleCode::ProgressBar, L"progress bar"},
    {RoleCode::ToolTip, L"tool tip"},
    {RoleCode::HotKeyField, L"hot key field"},
    {RoleCode::TabItem, L"tab item"},
    {RoleCode::Tree, L"tree"},
    {RoleCode::ContextMenu, L"context menu"},
    {RoleCode::MenuBar, L"menu bar"},
    {RoleCode::AriaMultiSelectListBox, L"ARIA multi-select list box"},
    {RoleCode::MultiSelectListBox, L"multi-select list box"},
    {RoleCode::HorizontalSlider, L"horizontal slider"},
    {RoleCode::VerticalSlider, L"vertical slider"},
    {RoleCode::EditComboBox, L"edit combo box"},
    {RoleCode::PasswordEdit, L"password edit"},
    {RoleCode::ReadOnlyEdit, L"read-only edit"},
    {RoleCode::Link, L"link"},
    {RoleCode::Frame, L"frame"},
    {RoleCode::Document, L"document"},
    {RoleCode::Table, L"table"},
    {RoleCode::Option, L"option"},
    {RoleCode::TreeItem, L"tree item"},
    {RoleCode::MenuButton, L"menu button"},
    {RoleCode::SpinButton, L"spin button"},
    {RoleCode::TabList, L"tab list"},
    {RoleCode::Cell, L"cell"},
    {RoleCode::PropertyPage, L"property page"},
    {RoleCode::MultiLineEdit, L"multi-line edit"},
    {RoleCode::FileInput, L"file input"},
    {RoleCode::Heading1, L"heading 1"},
    {RoleCode::Heading2, L"heading 2"},
    {RoleCode::Heading3, L"heading 3"},
    {RoleCode::Heading4, L"heading 4"},
    {RoleCode::Heading5, L"heading 5"},
    {RoleCode::Heading6, L"heading 6"},
    {RoleCode::DropDownGridButton, L"drop-down grid button"},
    {RoleCode::SplitButton, L"split button"},
    {RoleCode::Row, L"row"},
    {RoleCode::RowHeader, L"row header"},
    {RoleCode::ColumnHeader, L"column header"},
    {RoleCode::List, L"list"},
    {RoleCode::ListItem, L"list item"},
    {RoleCode::Separator, L"separator"},
    {RoleCode::Svg, L"drawing"},
    {RoleCode::Application, L"application"},
    {RoleCode::Anchor, L"anchor"},
    {RoleCode::Paragraph, L"paragraph"},
    {RoleCode::ToggleButton, L"toggle button"},
    {RoleCode::Block, L"block"},
    {RoleCode::TreeGrid, L"tree grid"},
    {RoleCode::Region, L"region"},
    {RoleCode::Article, L"article"},
    {RoleCode::Banner, L"banner"},
    {RoleCode::Complementary, L"complementary"},
    {RoleCode::ContentInfo, L"content info"},
    {RoleCode::Form, L"form"},
    {RoleCode::Main, L"main"},
    {RoleCode::Navigation, L"navigation"},
    {RoleCode::Search, L"search"},
    {RoleCode::Log, L"log"},
    {RoleCode::Landmark, L"landmark"},
    {RoleCode::Note, L"note"},
    {RoleCode::Grid, L"grid"},
    {RoleCode::TabPanel, L"tab panel"},
};

// The order of rows is the order in which a node's states are printed. Opposites such as Checked
// and Unchecked have a row each, so the lack of one is not reported as the other.
constexpr Named<ControlState> kStateNames[] = {
    {ControlState::Checked, L"checked"},
    {ControlState::Unchecked, L"unchecked"},
    {ControlState::Unavailable, L"unavailable"},
    {ControlState::HasSubmenu, L"has submenu"},
    {ControlState::Pressed, L"pressed"},
    {ControlState::TabExpanded, L"tab expanded"},
    {ControlState::TabCollapsed, L"tab collapsed"},
    {ControlState::Selected, L"selected"},
    {ControlState::Expanded, L"expanded"},
    {ControlState::Collapsed, L"collapsed"},
    {ControlState::Visited, L"visited"},
    {ControlState::Mixed, L"mixed"},
    {ControlState::Required, L"required"},
    {ControlState::Invalid, L"invalid"},
    {ControlState::HasPopup, L"has popup"},
    {ControlState::ApplicationMode, L"application mode"},
};

}  // namespace

// Never answers an empty string for a code without a row: if 900 were such a code, the result
// would be "role 900".
std::wstring RoleName(RoleCode role) {
    // The projection compares the codes alone. The found name is converted to a std::wstring so
    // that both branches of the conditional have one type.
    const auto found = std::ranges::find(kRoleNames, role, &Named<RoleCode>::value);
    return found == std::end(kRoleNames) ? L"role " + std::to_wstring(ToNumber(role)) : std::wstring(found->name);
}

// A state is a set of flags, so there may be several names: Checked with Required gives "checked"
// and "required", in table order. The list is empty when no flag of the table is set.
std::vector<std::wstring> StateNames(ControlState state) {
    std::vector<std::wstring> names;
    for (const auto& [flag, name] : kStateNames) {
        if (HasAny(state, flag)) {
            // A std::wstring is made from a view only explicitly, which emplace_back does and
            // push_back would not.
            names.emplace_back(name);
        }
    }
    return names;
}

}  // namespace qzdom::example
