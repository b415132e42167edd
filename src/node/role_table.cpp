/*
 * Answers, from one constant table and three fixed role lists, what a node's role alone implies:
 * its category flags, the breaks around its text, the simpler role it is a kind of, and whether
 * its name or value serves as text or label. The table is indexed directly by role number, which
 * is checked while compiling, so a lookup costs one bounds test and one array access. Both table
 * lookups go through FindRow and differ in what they make of a code beyond the table:
 * GetRoleTableEntry gives nothing, GetBaseRoleCode gives the code back. Nothing here changes at
 * run time, so calls need no order or lock.
 */
#include "node/role_table.h"

#include "platform/strings.h"

namespace qzdom {
namespace {

using R = RoleCode;
using C = CategoryFlags;

// CQZDomNode::GetTextBreaks asks only whether some flag stands before or after, so these
// combinations count alike when leaf texts are joined; the difference between a line, a paragraph
// and a cell matters only to code that tests the single flags.
constexpr RoleFlags kOwnLine = RoleFlags::BreakBefore | RoleFlags::BreakAfter;
constexpr RoleFlags kOwnParagraph = RoleFlags::BlankLineBefore | RoleFlags::BlankLineAfter;
constexpr RoleFlags kOpensSection = RoleFlags::BlankLineBefore | RoleFlags::BreakAfter;
constexpr RoleFlags kClosesSection = RoleFlags::BreakBefore | RoleFlags::BlankLineAfter;
constexpr RoleFlags kCell = RoleFlags::CellBefore | RoleFlags::CellAfter;

// A row may end after its third value. The default of baseRole reads role, which must therefore
// stay declared before it: {R::Slider, C::Control, kOwnLine} is its own base, while
// HorizontalSlider names R::Slider as a fourth value.
struct RoleRow {
    RoleCode role;
    CategoryFlags categories;
    RoleFlags separation;
    RoleCode baseRole = role;
};

// Rows stand in the order of the role numbers, so a new role goes in at its number, not beside its
// relatives. Each base named in a fourth column is itself a row without one, which is why a single
// lookup reaches the final base; a base that had another base would be returned as it is. Rows
// with {} for the separation, such as Text, ask for no break of their own.
constexpr RoleRow kRoleTable[kRoleCodeCount] = {
    {R::None, {}, {}},
    {R::Button, C::Control, kOwnLine},
    {R::ComboBox, C::Control | C::ItemContainer, kOwnLine},
    {R::Edit, C::Control | C::EditableText, kOwnLine},
    {R::ListBox, C::Control | C::ItemContainer, kOwnLine},
    {R::ScrollBar, C::Graphic, kOwnLine},
    {R::Text, C::Text, {}},
    {R::ToolBar, C::ToolBar, kOwnLine},
    {R::StatusBar, {}, kOwnLine},
    {R::Header, C::HeaderCell | C::Control, kCell},
    {R::DropDownButton, C::Control | C::ItemContainer, kOwnLine, R::ListBox},
    {R::Slider, C::Control, kOwnLine},
    {R::Reserved12, C::Control, kOwnLine},
    {R::Menu, C::Control, kOwnLine},
    {R::Reserved14, {}, {}},
    {R::Reserved15, {}, {}},
    {R::Reserved16, C::Graphic, kOwnLine},
    {R::Reserved17, {}, kOwnLine},
    {R::Dialog, {}, kOwnLine},
    {R::RadioButton, C::Control, kOwnLine},
    {R::CheckBox, C::Control, kOwnLine},
    {R::Group, {}, kOwnLine},
    {R::Reserved22, C::Control, kOwnLine, R::CheckBox},
    {R::Reserved23, {}, {}},
    {R::Image, C::Graphic, kOwnLine},
    {R::Reserved25, C::Graphic, kOwnLine},
    {R::ProgressBar, {}, kOwnLine},
    {R::ToolTip, C::Text, kOwnLine},
    {R::HotKeyField, C::Control | C::EditableText, kOwnLine, R::Edit},
    {R::TabItem, C::Control | C::ItemContainer, kOwnLine},
    {R::Reserved30, C::Control | C::ItemContainer, kOwnLine},
    {R::Tree, C::Control | C::ItemContainer | C::TreeView, kOwnLine},
    {R::Reserved32, {}, {}, R::Button},
    {R::Reserved33, {}, {}, R::Menu},
    {R::ContextMenu, C::Control | C::ItemContainer, kOwnLine, R::Menu},
    {R::Reserved35, {}, {}, R::TabItem},
    {R::MenuBar, C::MenuBar, kOpensSection},
    {R::AriaMultiSelectListBox, C::Control | C::ItemContainer, kOwnLine, R::ListBox},
    {R::MultiSelectListBox, C::Control | C::ItemContainer, kOwnLine, R::ListBox},
    {R::HorizontalSlider, C::Control, kOwnLine, R::Slider},
    {R::VerticalSlider, C::Control, kOwnLine, R::Slider},
    {R::EditComboBox, C::Control | C::ItemContainer | C::EditableText, kOwnLine, R::Edit},
    {R::PasswordEdit, C::Control | C::EditableText, kOwnLine, R::Edit},
    {R::ReadOnlyEdit, C::Control | C::MultiLineText, kOwnLine, R::Edit},
    {R::Reserved44, {}, kOwnLine},
    {R::Reserved45, {}, kOwnLine, R::ScrollBar},
    {R::Reserved46, {}, kOwnLine, R::ScrollBar},
    {R::Link, C::Link, kOwnLine},
    {R::Reserved48, C::Link, kOwnLine, R::Link},
    {R::Reserved49, C::Link, kOwnLine, R::Link},
    {R::Reserved50, C::Link | C::Graphic, kOwnLine, R::Link},
    {R::Reserved51, {}, {}},
    {R::Frame, C::Frame, kOwnLine},
    {R::Document, {}, {}, R::Landmark},
    {R::Table, C::Table, kOwnParagraph},
    {R::Option, C::Control, kOwnLine},
    {R::TreeItem, C::Control, kOwnLine},
    {R::Reserved57, C::Control, kOwnLine},
    {R::MenuButton, C::Control | C::ItemContainer, kOwnLine, R::Menu},
    {R::Reserved59, C::Link, kOwnLine, R::Link},
    {R::Reserved60, C::Link, kOwnLine, R::Link},
    {R::Reserved61, {}, {}, R::ToolBar},
    {R::SpinButton, C::Control, kOwnLine, R::Edit},
    {R::TabList, C::Frame, kOwnParagraph},
    {R::Cell, C::Cell, kCell},
    {R::PropertyPage, {}, {}, R::Dialog},
    {R::MultiLineEdit, C::Control | C::MultiLineText | C::EditableText, kOwnLine, R::Edit},
    {R::FileInput, C::Control | C::EditableText, kOwnLine, R::Edit},
    {R::Heading1, C::Heading, kOpensSection},
    {R::Heading2, C::Heading, kOpensSection},
    {R::Heading3, C::Heading, kOpensSection},
    {R::Heading4, C::Heading, kOpensSection},
    {R::Heading5, C::Heading, kOpensSection},
    {R::Heading6, C::Heading, kOpensSection},
    {R::Reserved74, {}, kOwnLine},
    {R::Reserved75, C::Control | C::EditableText, kOwnLine, R::Edit},
    {R::Reserved76, C::Control | C::ItemContainer, kOwnLine, R::Button},
    {R::DropDownGridButton, C::Control | C::ItemContainer, kOwnLine, R::Button},
    {R::SplitButton, C::Control, kOwnLine, R::Button},
    {R::Reserved79, C::Control, kOwnLine, R::Button},
    {R::Row, {}, kOwnLine},
    {R::Reserved81, {}, {}},
    {R::RowHeader, C::Cell | C::HeaderCell, kCell, R::Cell},
    {R::ColumnHeader, C::Cell | C::HeaderCell, kCell, R::Cell},
    {R::Reserved84, C::Control, kOwnLine},
    {R::List, C::List, kOwnLine},
    {R::ListItem, C::ListItem, kOwnLine},
    {R::Reserved87, C::Control, kOwnLine, R::Edit},
    {R::Separator, {}, kClosesSection},
    {R::Reserved89, C::Graphic, kOwnLine},
    {R::Svg, C::Graphic, kOwnLine},
    {R::Reserved91, C::Text, kOwnLine},
    {R::Reserved92, C::Text | C::HeaderCell, kOpensSection},
    {R::Reserved93, C::Text, kClosesSection},
    {R::Reserved94, C::Reserved | C::Graphic, kOwnLine},
    {R::Reserved95, C::Control, kOwnLine},
    {R::Reserved96, C::Control, kOwnLine},
    {R::Application, C::Application, {}, R::Landmark},
    {R::Anchor, C::Anchor, kOwnLine},
    {R::Paragraph, {}, kOwnParagraph},
    {R::ToggleButton, C::Control, kOwnLine, R::Button},
    {R::Block, {}, kOwnLine},
    {R::TreeGrid, C::Control | C::TreeView, kOwnLine},
    {R::Region, {}, kOwnLine, R::Landmark},
    {R::Article, {}, kOwnLine, R::Landmark},
    {R::Banner, {}, kOwnLine, R::Landmark},
    {R::Complementary, {}, kOwnLine, R::Landmark},
    {R::ContentInfo, {}, kOwnLine, R::Landmark},
    {R::Form, {}, kOwnLine, R::Landmark},
    {R::Main, {}, kOwnLine, R::Landmark},
    {R::Navigation, {}, kOwnLine, R::Landmark},
    {R::Search, {}, kOwnLine, R::Landmark},
    {R::Log, {}, kOwnLine},
    {R::Landmark, {}, {}},
    {R::Note, {}, kOwnLine},
    {R::Grid, C::Table, kOwnLine, R::Table},
    {R::TabPanel, {}, kOwnLine},
};

// Compares each row's address with that of the slot its role number selects, so swapped or doubled
// rows stop the build. So does a row that is left out: those after it move up, and the unfilled
// last slot is zeroed, claims number 0 and fails the test.
static_assert(std::ranges::all_of(kRoleTable,
                                  [](const RoleRow& row) { return &kRoleTable[ToNumber(row.role)] == &row; }),
              "the table is indexed by role code");

// The bounds test comes before the indexing, because a RoleCode can hold a number that no row has.
// The pointer refers to constant data and stays valid for the whole run.
const RoleRow* FindRow(RoleCode role) noexcept {
    return ToNumber(role) < kRoleCodeCount ? &kRoleTable[ToNumber(role)] : nullptr;
}

}  // namespace

std::optional<RoleTableEntry> GetRoleTableEntry(RoleCode role, bool isContainer) noexcept {
    const RoleRow* const row = FindRow(role);
    if (!row) {
        return std::nullopt;
    }
    // A copy, so the flags added below belong to this answer and leave the shared row as it is.
    RoleTableEntry entry{row->categories, row->separation};
    if (isContainer) {
        entry.roleFlags |= RoleFlags::Container;
    } else if (!HasAny(entry.categoryFlags, C::Graphic)) {
        entry.categoryFlags |= C::Text;
    }
    return entry;
}

RoleCode GetBaseRoleCode(RoleCode role, bool menuButtonAsButton) noexcept {
    // Must come before the lookup, since the row of MenuButton names Menu as its base. The flag
    // has no effect on other roles.
    if (role == R::MenuButton && menuButtonAsButton) {
        return R::Button;
    }
    const RoleRow* const row = FindRow(role);
    return row ? row->baseRole : role;
}

// Tests the code as given, not its base: Menu is listed but ContextMenu, whose base is Menu, is
// not. A new role is left out until it is added here. No role is both in this list and in that of
// RoleUsesNameAsLabel.
bool RoleUsesNameAsText(RoleCode role) noexcept {
    return IsOneOf(role, R::Button, R::Text, R::Menu, R::RadioButton, R::CheckBox, R::Group, R::Reserved22, R::Image,
                   R::ToolTip, R::TabItem, R::Link, R::Option, R::TreeItem, R::Reserved57, R::MenuButton, R::Reserved76,
                   R::DropDownGridButton, R::SplitButton, R::Reserved79, R::ToggleButton);
}

bool RoleUsesNameAsLabel(RoleCode role) noexcept {
    return IsOneOf(role, R::ComboBox, R::Edit, R::ListBox, R::Slider, R::ProgressBar, R::Tree,
                   R::AriaMultiSelectListBox, R::MultiSelectListBox, R::HorizontalSlider, R::VerticalSlider,
                   R::EditComboBox, R::PasswordEdit, R::ReadOnlyEdit, R::SpinButton, R::MultiLineEdit);
}

// Overlaps the label list on purpose of both questions being separate: an Edit has its name as
// label and its value as text, a ListBox only the label, and a Cell only the value.
bool RoleUsesValueAsText(RoleCode role) noexcept {
    return IsOneOf(role, R::ComboBox, R::Edit, R::Slider, R::ProgressBar, R::EditComboBox, R::PasswordEdit,
                   R::ReadOnlyEdit, R::SpinButton, R::Cell, R::MultiLineEdit, R::FileInput, R::Reserved87);
}

}  // namespace qzdom
