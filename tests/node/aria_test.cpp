/*
 * Pins down how ARIA and MSAA data become the roles, states, relations and lengths of the node
 * model. Most tests are tables: each case sets up a node or passes in raw values, calls one
 * conversion and compares the outcome. The rest build small trees of TestNode, whose related list
 * stands for the nodes that label it, and ask the free query functions about them.
 */
#include <gmock/gmock.h>

#include "tests/node/test_node.h"

namespace qzdom::test {
namespace {

// The role text alone does not decide: an attribute, the parent's role or an MSAA state can turn
// the same text into another role. A button becomes a ToggleButton when aria-pressed is there at
// all, even as false, but a MenuButton only when aria-haspopup is not false.
TEST(Aria, MapsRoles) {
    using R = RoleCode;
    // The members after the expected role have defaults, so a case names only what it needs. Role
    // texts are matched in lower case: Button gives None. A heading level outside 1 to 6, such as
    // 7 or 11, gives the same Heading2 as no level.
    const struct {
        const wchar_t* role;
        RoleCode expected;
        const wchar_t* attribute = L"";
        const wchar_t* value = L"";
        RoleCode parent = RoleCode::None;
        uint32_t msaaState = 0;
    } cases[] = {
        {nullptr, R::None},
        {L"", R::None},
        {L"Button", R::None},
        {L"banana", R::None},
        {L"wairole:button link", R::Button},
        {L"alert", R::None},
        {L"alertdialog", R::Dialog},
        {L"application", R::Application},
        {L"article", R::Article},
        {L"banner", R::Banner},
        {L"complementary", R::Complementary},
        {L"contentinfo", R::ContentInfo},
        {L"form", R::Form},
        {L"main", R::Main},
        {L"navigation", R::Navigation},
        {L"search", R::Search},
        {L"region", R::Region},
        {L"document", R::Document},
        {L"button", R::Button},
        {L"button", R::ToggleButton, L"aria-pressed"},
        {L"button", R::ToggleButton, L"aria-pressed", L"false"},
        {L"button", R::MenuButton, L"aria-haspopup", L"true"},
        {L"button", R::Button, L"aria-haspopup", L"false"},
        {L"button", R::MenuButton, L"", L"", R::None, STATE_SYSTEM_HASPOPUP},
        {L"checkbox", R::CheckBox},
        {L"checkbox", R::CheckBox, L"aria-checked", L"mixed"},
        {L"columnheader", R::ColumnHeader},
        {L"combobox", R::ComboBox},
        {L"dialog", R::Dialog},
        {L"grid", R::Grid},
        {L"gridcell", R::Cell},
        {L"group", R::Group},
        {L"img", R::Image},
        {L"label", R::Text},
        {L"link", R::Link},
        {L"list", R::List},
        {L"list", R::ListBox, L"", L"", R::ComboBox},
        {L"listbox", R::ListBox},
        {L"listitem", R::ListItem},
        {L"listitem", R::Option, L"", L"", R::ListBox},
        {L"log", R::Log},
        {L"menubar", R::MenuBar},
        {L"menu", R::Menu},
        {L"menuitem", R::Menu},
        {L"menuitemcheckbox", R::Menu},
        {L"menuitemradio", R::Menu},
        {L"note", R::Note},
        {L"option", R::Option},
        {L"presentation", R::None},
        {L"progressbar", R::ProgressBar},
        {L"radio", R::RadioButton},
        {L"radiogroup", R::Group},
        {L"row", R::Row},
        {L"rowheader", R::RowHeader},
        {L"separator", R::Separator},
        {L"slider", R::Slider},
        {L"spinbutton", R::SpinButton},
        {L"tab", R::TabItem},
        {L"tablist", R::TabList},
        {L"tabpanel", R::TabPanel},
        {L"textbox", R::Edit},
        {L"textfield", R::Edit},
        {L"toolbar", R::ToolBar},
        {L"tooltip", R::ToolTip},
        {L"tree", R::Tree},
        {L"treegrid", R::TreeGrid},
        {L"treeitem", R::TreeItem},
        {L"heading", R::Heading2},
        {L"heading", R::Heading1, L"aria-level", L"1"},
        {L"heading", R::Heading6, L"aria-level", L"6"},
        {L"heading", R::Heading2, L"aria-level", L"7"},
        {L"heading", R::Heading2, L"aria-level", L"11"},
        {L"scrollbar", R::HorizontalSlider, L"aria-orientation", L"horizontal"},
        {L"scrollbar", R::VerticalSlider},
    };
    for (const auto& test : cases) {
        const auto node = MakeRef<TestNode>();
        // Cases without an attribute pass an empty name, which SetAttribute refuses, so their node
        // has no attribute.
        node->SetAttribute(test.attribute, test.value);
        node->msaaState_ = test.msaaState;
        EXPECT_EQ(ToNumber(node->RoleFromAriaRole(test.role, test.parent)), ToNumber(test.expected))
            << "case " << &test - cases;
    }
}

// The role decides what a state means. A popup is a submenu on a menu item, is dropped on a push
// button and stays a popup on a window. Mixed replaces checked, and a check button without either
// is reported as Unchecked.
TEST(Aria, MapsStates) {
    using S = ControlState;
    const std::tuple<uint32_t, uint32_t, S> cases[] = {
        {ROLE_SYSTEM_CHECKBUTTON, 0, S::Unchecked},
        {ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED, S::Mixed},
        {ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED, S::Checked | S::Selected},
        {ROLE_SYSTEM_MENUITEM, STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_UNAVAILABLE, S::HasSubmenu | S::Unavailable},
        {ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED, S::Pressed},
        {ROLE_SYSTEM_WINDOW, STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_TRAVERSED, S::HasPopup},
        {ROLE_SYSTEM_LINK, STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_COLLAPSED, S::Visited | S::Collapsed},
    };
    const auto node = MakeRef<TestNode>();
    for (const auto& [role, state, expected] : cases) {
        EXPECT_EQ(node->MsaaStateToControlState(role, state), expected) << role << ", " << state;
    }
    // Three bits are set but two states are expected, so the extra bit must add nothing.
    EXPECT_EQ(node->Ia2StateToControlState(0, 0x841), S::Invalid | S::Required);
}

TEST(Aria, NamesRelations) {
    const auto node = MakeRef<TestNode>();
    // The prefix may be aria-, aria or missing, in any case of letters; what follows it must name
    // a relation, so the bare prefix gives None.
    for (const wchar_t* name : {L"aria-DescribedBy", L"ARIAdescribedby", L"describedby"}) {
        EXPECT_EQ(node->RelationFromName(name), AriaRelationFlags::DescribedBy) << name;
    }
    EXPECT_EQ(node->RelationFromName(L"aria-"), AriaRelationFlags::None);
    EXPECT_STREQ(node->RelationName(AriaRelationFlags{0x20000}), L"nodeParentOf");
    // Two bits at once are no single relation, so there is no name to give.
    EXPECT_EQ(node->RelationName(AriaRelationFlags{0x3}), nullptr);
}

TEST(Aria, KnowsAnUnnamedRegionAndATreesSelection) {
    const auto region = MakeRef<TestNode>(RoleCode::Region);
    // A label of blanks alone does not name the region; a second one with real text does.
    region->related = {AddText(region, L" \t")};
    EXPECT_TRUE(IsUnnamedRegion(*region));
    region->related.push_back(AddText(region, L"label"));
    EXPECT_FALSE(IsUnnamedRegion(*region));

    TestNode* const tree = region->Add(RoleCode::Tree);
    // The focused item has no selected state and yet counts as selected. The other lies two levels
    // further down, so the whole subtree must be walked, and the result is in document order.
    // Asked of the region, which is no tree, the function gives nothing.
    TestNode* const focused = tree->Add(RoleCode::TreeItem);
    TestNode* const selected = focused->Add(RoleCode::TreeItem)->Add(RoleCode::TreeItem);
    focused->msaaState_ = STATE_SYSTEM_FOCUSED;
    selected->msaaState_ = STATE_SYSTEM_SELECTED;
    EXPECT_EQ(CollectSelectedTreeItems(*tree), (NodeList{focused, selected}));
    EXPECT_EQ(CollectSelectedTreeItems(*region), NodeList{});
}

TEST(Aria, ConvertsCssLengths) {
    // An inch is 96 pixels, so 2 give 192, and a centimetre is 96 / 2.54, about 37.8. The unit is
    // matched without regard to case, and a percentage keeps its number.
    EXPECT_EQ(CssLengthToPixels(2, L"INches"), 192);
    EXPECT_NEAR(CssLengthToPixels(1, L"cm"), 37.8, 0.01);
    EXPECT_EQ(CssLengthToPixels(5, L"%"), 5);
}

}  // namespace
}  // namespace qzdom::test
