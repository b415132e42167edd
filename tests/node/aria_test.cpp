#include <gmock/gmock.h>

#include "tests/node/test_node.h"

namespace qzdom::test {
namespace {

TEST(Aria, MapsRoles) {
    const struct {
        const wchar_t* role;
        RoleCode expected;
        const wchar_t* attribute = L"";
        const wchar_t* value = L"";
        RoleCode parent = RoleCode::None;
    } cases[] = {
        {nullptr, RoleCode::None},
        {L"Button", RoleCode::None},
        {L"presentation", RoleCode::None},
        {L"wairole:button link", RoleCode::Button},
        {L"button", RoleCode::ToggleButton, L"aria-pressed"},
        {L"button", RoleCode::MenuButton, L"aria-haspopup", L"true"},
        {L"menubar", RoleCode::MenuBar},
        {L"menuitemcheckbox", RoleCode::Menu},
        {L"textfield", RoleCode::Edit},
        {L"heading", RoleCode::Heading6, L"aria-level", L"6"},
        {L"heading", RoleCode::Heading2, L"aria-level", L"7"},
        {L"heading", RoleCode::Heading2, L"aria-level", L"11"},
        {L"scrollbar", RoleCode::HorizontalSlider, L"aria-orientation", L"horizontal"},
        {L"scrollbar", RoleCode::VerticalSlider},
        {L"list", RoleCode::ListBox, L"", L"", RoleCode::ComboBox},
        {L"listitem", RoleCode::Option, L"", L"", RoleCode::ListBox},
        {L"listitem", RoleCode::ListItem},
    };
    for (const auto& test : cases) {
        const auto node = MakeRef<TestNode>();
        node->SetAttribute(test.attribute, test.value);
        EXPECT_EQ(node->RoleFromAriaRole(test.role, test.parent), test.expected) << "case " << &test - cases;
    }
}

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
    EXPECT_EQ(node->Ia2StateToControlState(0, 0x841), S::Invalid | S::Required);
}

TEST(Aria, NamesRelations) {
    const auto node = MakeRef<TestNode>();
    for (const wchar_t* name : {L"aria-DescribedBy", L"ARIAdescribedby", L"describedby"}) {
        EXPECT_EQ(node->RelationFromName(name), AriaRelationFlags::DescribedBy) << name;
    }
    EXPECT_EQ(node->RelationFromName(L"aria-"), AriaRelationFlags::None);
    EXPECT_STREQ(node->RelationName(AriaRelationFlags{0x20000}), L"nodeParentOf");
    EXPECT_EQ(node->RelationName(AriaRelationFlags{0x3}), nullptr);
}

TEST(Aria, KnowsAnUnnamedRegionAndATreesSelection) {
    const auto region = MakeRef<TestNode>(RoleCode::Region);
    region->related = {AddText(region, L" \t")};
    EXPECT_TRUE(IsUnnamedRegion(*region));
    region->related.push_back(AddText(region, L"label"));
    EXPECT_FALSE(IsUnnamedRegion(*region));

    TestNode* const tree = region->Add(RoleCode::Tree);
    TestNode* const focused = tree->Add(RoleCode::TreeItem);
    TestNode* const selected = focused->Add(RoleCode::TreeItem)->Add(RoleCode::TreeItem);
    focused->msaaState_ = STATE_SYSTEM_FOCUSED;
    selected->msaaState_ = STATE_SYSTEM_SELECTED;
    EXPECT_EQ(CollectSelectedTreeItems(*tree), (NodeList{focused, selected}));
    EXPECT_EQ(CollectSelectedTreeItems(*region), NodeList{});
}

TEST(Aria, ConvertsCssLengths) {
    EXPECT_EQ(CssLengthToPixels(2, L"INches"), 192);
    EXPECT_NEAR(CssLengthToPixels(1, L"cm"), 37.8, 0.01);
    EXPECT_EQ(CssLengthToPixels(5, L"%"), 5);
}

}  // namespace
}  // namespace qzdom::test
