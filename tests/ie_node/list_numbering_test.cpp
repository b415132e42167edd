#include "node/node_queries.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using ListNumbering = PageTreeTest;

TEST_F(ListNumbering, MarksTheItemsOfEachListWithoutReplacingText) {
    const std::pair<const char*, const char*> cases[] = {
        {"<ol start=5><li>a<li value=10>b<li>c</ol>", "OL(LI(PH'5. ' 'a') LI(PH'10. ' 'b') LI(PH'11. ' 'c'))"},
        {"<ol type=I><li>a<ul><li>b</ul><li>c</ol>", "OL(LI(PH'I. ' 'a' UL(LI(PH'• ' 'b'))) LI(PH'II. ' 'c'))"},
        {"<ol style='list-style-type:lower-alpha'><li style='display:none'>a<li>b</ol>",
         "OL(~LI(PH'' ~'a') LI(PH'a. ' 'b'))"},
        {"<ol><li aria-busy=false>a<li title=b></li></ol>", "OL(LI(PH'1. ' 'a') LI(PH'2. ' PH'b'))"},
        {"<ol role=list><li>a</ol>", "OL(LI(PH'' 'a'))"},
    };
    for (const auto& [html, tree] : cases) {
        EXPECT_EQ(TreeOf(html), tree);
    }
}

TEST_F(ListNumbering, AnItemKeepsItsMarkerThroughARefresh) {
    Build("<ol><li>a<li id=x>b</ol>");
    Element(L"x").SetText(L"c");
    Refresh(Node(L"x"));
    EXPECT_EQ(DumpTree(Node(L"x")), "LI(PH'2. ' 'c')");

    IQZDomNode& marker = *Node(L"x").GetChild(0);
    EXPECT_EQ(marker.GetRoleFlags(), RoleFlags::ListMarker);
    EXPECT_EQ(marker.GetAttributeValue(L"qz:list-item-marker"), L"1");
    EXPECT_EQ(marker.GetAttributeValue(L"qz:irfvlc"), L"1");
}

TEST_F(ListNumbering, SurvivesTheRefreshOfAWrapperAroundItems) {
    Build("<ol><li>a</li><div id=wrapper><li>b</li></div></ol>");
    Node(L"wrapper").SetRefreshRequest(1);
    RefreshRequested();
    EXPECT_EQ(WholeTextOf(*root_), L"1. a 2. b");
}

}  // namespace
}  // namespace qzdom::test
