/*
 * Searches one small tree by criteria, keys, focus and paragraph, and pins down which nodes come
 * back and in what order. The fixture builds the tree before each test and gives single nodes the
 * one property that a criterion looks for. Find runs FindDescendants and joins the names of the
 * matches, so a string such as LiM shows both the choice and the document order. Tests may change
 * the tree, since the next one starts with a fresh copy.
 */
#include <gtest/gtest.h>

#include "node/node_queries.h"
#include "platform/strings.h"
#include "tests/node/test_node.h"

namespace qzdom::test {
namespace {

using F = NodeSearchFlags;

/// Each node is named by one letter:  L(i(M(j)) k)  P(b m)  H(h)  x, with H hidden and x excluded.
class Search : public testing::Test {
protected:
    // The offsets, bounds, states and ids are chosen so that neighbours differ in one point: b and
    // m touch at x 50, b is unavailable while m is not, and k has an id with a value while b has
    // an empty one.
    Search() {
        list->Add(RoleCode::ListItem, L"i")->Add(RoleCode::List, L"M")->Add(RoleCode::ListItem, L"j");
        list->Add(RoleCode::ListItem, L"k")->SetAttribute(L"id", L"Key");

        TestNode* const paragraph = root->Add(RoleCode::Paragraph, L"P");
        button = paragraph->Add(RoleCode::Button, L"b");
        menuButton = paragraph->Add(RoleCode::MenuButton, L"m");
        // The constructor tags each node T, so this gives P the one tag that differs.
        paragraph->SetRoleAndTag(RoleCode::Paragraph, L"P");
        paragraph->bounds_ = {0, 0, 200, 10};
        paragraph->SetStartOffset(100);
        button->SetText(L"x\u00C4b");
        button->SetStartOffset(100);
        button->SetEndOffset(103);
        button->SetAttribute(L"id", L"");
        button->SetControlState(ControlState::Unavailable);
        button->bounds_ = {0, 0, 50, 10};
        menuButton->bounds_ = {50, 0, 100, 10};
        menuButton->msaaState_ = STATE_SYSTEM_FOCUSED;
        menuButton->value_ = L"v";

        TestNode* const hidden = root->Add(RoleCode::Heading1, L"H");
        hidden->Add(RoleCode::Heading6, L"h");
        // The second argument keeps the flag from the child, so h is still found below its hidden
        // parent.
        hidden->SetHidden(true, false);
        root->Add(RoleCode::Button, L"x")->SetExcluded(true, 0);
    }

    static std::wstring Find(IQZDomNode* start, NodeSearchCriteria criteria, uint32_t max = kUnlimitedMatches,
                             BOOL descend = TRUE) {
        // The count and the list are filled separately, so each search also checks that they
        // agree.
        NodeList found;
        uint32_t count = 0;
        EXPECT_EQ(start->FindDescendants(&criteria, max, &count, &found, descend), S_OK);
        EXPECT_EQ(count, found.size());
        std::wstring names;
        for (IQZDomNode* node : found) {
            names += node->GetName();
        }
        return names;
    }

    const ComPtr<TestNode> root = MakeRef<TestNode>(RoleCode::Document);
    TestNode* const list = root->Add(RoleCode::List, L"L");
    TestNode* button;
    TestNode* menuButton;
};

TEST_F(Search, AppliesEachCriterion) {
    // MenuButton as a base role also finds b, as an exact role only m. Text, tag and attribute
    // values ignore case unless caseSensitive is set. An empty attributeValue matches b, whose id
    // is empty, while HasAttributeValue wants some text and finds k. For MsaaState one of the
    // given bits is enough. Right edges are outside, so x 50 belongs to m and x 49 to b. Rect
    // wants equal bounds, and SkipRoleSubtrees drops the node with all below it.
    const std::pair<NodeSearchCriteria, const wchar_t*> cases[] = {
        {{}, L"LiMjkPbmh"},
        {{.flags = F::BaseRole, .role = RoleCode::MenuButton}, L"bm"},
        {{.flags = F::Role, .role = RoleCode::MenuButton}, L"m"},
        {{.flags = F::Role | F::IncludeHidden, .role = RoleCode::Heading1, .roleMaximum = RoleCode::Heading6}, L"Hh"},
        {{.flags = F::Tag, .tag = L"p"}, L"P"},
        {{.flags = F::Name, .name = L"m"}, L"m"},
        {{.flags = F::Value, .value = L"v"}, L"m"},
        {{.flags = F::Value}, L""},
        {{.flags = F::Text, .text = L"\u00E4B"}, L"b"},
        {{.flags = F::Text, .text = L"\u00E4B", .caseSensitive = TRUE}, L""},
        {{.flags = F::NonEmptyText}, L"Pb"},
        {{.flags = F::Attribute, .attributeName = L"id", .attributeValue = L"KEY"}, L"k"},
        {{.flags = F::Attribute, .attributeName = L"id"}, L"b"},
        {{.flags = F::HasAttributeValue, .attributeName = L"id"}, L"k"},
        {{.flags = F::ControlState, .state = 0x8}, L"b"},
        {{.flags = F::MsaaState, .state = 0x6}, L"m"},
        {{.flags = F::AllCategories | F::Available, .categories = CategoryFlags::Control}, L"m"},
        {{.flags = F::NoCategories, .categories = CategoryFlags::List | CategoryFlags::Control}, L"Ph"},
        {{.flags = F::Point, .point = {50, 5}}, L"m"},
        {{.flags = F::PointX, .point = {49, 99}}, L"b"},
        {{.flags = F::PointY, .point = {999, 5}}, L"bm"},
        {{.flags = F::Rect, .rect = {0, 0, 200, 10}}, L"P"},
        {{.flags = F::Offset, .offset = 102}, L"b"},
        {{.flags = F::ChildCount, .childCount = 2}, L"LP"},
        {{.flags = F::SkipRoleSubtrees, .skippedRoles = {RoleCode::ListItem, RoleCode::Paragraph}}, L"Lh"},
        {{.flags = F::CustomNumber}, L""},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Find(root, test.first), test.second) << "case " << &test - cases;
    }
}

TEST_F(Search, LeavesOutANodeThatTheHostSuppressesAndItsText) {
    // The path goes from the list through i and M down to j.
    IQZDomNode* const j = list->GetChild(0)->GetChild(0)->GetChild(0);
    IQZDomNode* const k = list->GetChild(1);
    j->SetText(L"j ");
    k->SetText(L"k");
    k->SetSuppressed(true);
    EXPECT_EQ(Find(root, {}), L"LiMjPbmh");
    // IncludeHidden brings back the suppressed k and the hidden H, but not x, which is excluded.
    EXPECT_EQ(Find(root, {.flags = F::IncludeHidden}), L"LiMjkPbmHh");
    EXPECT_EQ(ShownTextOf(*list), L"j ");
    EXPECT_EQ(WholeTextOf(*list), L"j k");
    k->SetSuppressed(false);
    EXPECT_EQ(ShownTextOf(*list), L"j k");
}

TEST_F(Search, HonoursTheLimitAndWhereToStop) {
    auto items = CriteriaForBaseRole(RoleCode::ListItem);
    // The limit takes the first matches in document order, and 0 means none. Without descending,
    // the search does not look inside a match, so j within i is missed. SkipStartRole leaves out
    // M, which has the role of the start node, together with its content.
    EXPECT_EQ(Find(root, items, 2), L"ij");
    EXPECT_EQ(Find(root, items, 0), L"");
    EXPECT_EQ(Find(root, items, kUnlimitedMatches, FALSE), L"ik");
    EXPECT_EQ(Find(list, {.flags = F::SkipStartRole}), L"ik");

    uint32_t count = 0;
    // With no list to fill, the limit of 1 is ignored and i, j and k are all counted.
    root->FindDescendants(&items, 1, &count, nullptr, TRUE);
    EXPECT_EQ(count, 3u) << "a count has no limit";
    EXPECT_EQ(root->CountDescendantsWithRole(RoleCode::List), 2u);
}

TEST_F(Search, GivesTheOffsetOfTheTextFound) {
    NodeSearchCriteria criteria{.flags = F::Text, .text = L"B"};
    uint32_t offset = 0;
    EXPECT_EQ(button->FindAncestorOrSelf(&criteria, &offset), button);
    // The match is at index 2 of the button's text, which starts at offset 100.
    EXPECT_EQ(offset, 102u);
}

TEST_F(Search, ReadsNoFieldPastItsEnd) {
    NodeSearchCriteria criteria{.flags = F::Name | F::Attribute, .value = L"spills", .attributeValue = L"v"};
    // The fills leave no terminator in either array. The node has 255 letters for each, so the
    // match holds only if reading stops within the field.
    std::ranges::fill(criteria.name, L'n');
    std::ranges::fill(criteria.attributeName, L'a');
    TestNode* const node = root->Add(RoleCode::Block, std::wstring(255, L'n'));
    node->SetAttribute(std::wstring(255, L'a'), L"v");
    EXPECT_TRUE(node->MatchesCriteria(&criteria, nullptr));
}

TEST_F(Search, FindsByKeyFocusAndParagraph) {
    // Only the low 32 bits of a key count: the first becomes 7, and the second becomes 0, which
    // finds no node.
    button->SetElementKey(0x1'0000'0007);
    menuButton->SetElementKey(0x1'0000'0000);
    EXPECT_EQ(root->FindByElementKey(7), button);
    EXPECT_EQ(root->FindByElementKey(0), nullptr);
    EXPECT_EQ(root->FindFocusedNode(), menuButton);

    // The flag tells whether both nodes are in a paragraph at all. With another paragraph the
    // answer is FALSE but the flag TRUE; with the list both are FALSE.
    BOOL both = FALSE;
    EXPECT_TRUE(button->IsInSameParagraph(menuButton, &both));
    EXPECT_FALSE(button->IsInSameParagraph(root->Add(RoleCode::Paragraph), &both));
    EXPECT_TRUE(both);
    EXPECT_FALSE(button->IsInSameParagraph(list, &both));
    EXPECT_FALSE(both);
}

// Without a key or focus the role and name must fit exactly one node, so a second button b leaves
// no answer. An equal key goes before role and name, and focus goes before the key.
TEST_F(Search, FindsACorrespondingNodeOnlyWhenItIsUnambiguous) {
    const auto old = MakeRef<TestNode>(RoleCode::Button, L"b");
    EXPECT_EQ(FindCorrespondingNode(*old, *root), button);
    list->Add(RoleCode::Button, L"b");
    EXPECT_EQ(FindCorrespondingNode(*old, *root), nullptr);

    old->SetElementKey(list->GetElementKey());
    EXPECT_EQ(FindCorrespondingNode(*old, *root), list);
    old->msaaState_ = STATE_SYSTEM_FOCUSED;
    EXPECT_EQ(FindCorrespondingNode(*old, *root), menuButton);

    // The name is far longer than a criteria field, and must give no match instead of a search for
    // its beginning.
    EXPECT_EQ(FindCorrespondingNode(*MakeRef<TestNode>(RoleCode::Button, std::wstring(5000, L'n')), *root), nullptr);
}

}  // namespace
}  // namespace qzdom::test
