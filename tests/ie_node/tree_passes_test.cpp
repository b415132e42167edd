#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

class TreePasses : public PageTreeTest {
protected:
    /// "level position/size items"
    std::string PlaceOf(std::wstring_view id) {
        int32_t level = 0, position = 0, size = 0, items = 0;
        Node(id).GetPositionInfo(&level, &position, &size, &items);
        return (std::stringstream() << level << ' ' << position << '/' << size << ' ' << items).str();
    }

    std::wstring DescriptionOf(std::wstring_view id) {
        std::wstring description;
        Node(id).GetDescription(description);
        return description;
    }
};

TEST_F(TreePasses, NumberRunsOfRadioButtonsAndKeepThemThroughARefresh) {
    Build(
        "<input type=radio name=a id=a1><p id=p><input type=radio name=a id=a2></p>"
        "<input type=radio name=z radiogroup=a id=a3><input type=radio name=b id=b><input type=radio name=a id=a4>");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(PlaceOf(L"a1"), "-1 1/3 -1");
        EXPECT_EQ(PlaceOf(L"a2"), "-1 2/3 -1");
        EXPECT_EQ(PlaceOf(L"a3"), "-1 3/3 -1");
        EXPECT_EQ(PlaceOf(L"b"), "-1 1/1 -1");
        EXPECT_EQ(PlaceOf(L"a4"), "-1 1/1 -1");
        Refresh(Node(L"p"));
        Refresh(Node(L"a3"));
    }
}

TEST_F(TreePasses, SelectTheActiveDescendantInEitherDocumentMode) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        EXPECT_EQ(TreeOf("<div role=listbox aria-activedescendant=B><p id=a>a<p id=b>b<p id=''>c</div>"
                         "<div role=toolbar aria-activedescendant=e><p>d<p id=e>e</div>"
                         "<div role=listbox aria-activedescendant=''><p id=''>f<p>g</div>",
                         {.mode = mode}),
                  "DIV(~P(~'a') P('b') ~P(~'c')) DIV(P('d') P('e')) DIV(P('f') P('g'))");
        EXPECT_EQ(Node(L"b").GetAttributeValue(L"selected"), L"true");
        EXPECT_EQ(Node(L"e").GetAttributeValue(L"selected"), L"true");
    }
}

TEST_F(TreePasses, MoveOwnedNodesButNeverIntoACycle) {
    const std::pair<const char*, const char*> cases[] = {
        {"<i id=i>1</i><b aria-owns='U none i s'><s id=s>2</s>3</b><u id=u>4</u>", "B(S('2') '3' U('4') I('1'))"},
        {"<b aria-owns=u>1</b><i aria-owns=u>2</i><u id=u>3</u>", "B('1') I('2' U('3'))"},
        {"<b id=b aria-owns=b>1<i aria-owns=b>2</i></b>", "B('1' I('2'))"},
        {"<b id=b aria-owns=i>1</b><i id=i aria-owns=u>2</i><u id=u aria-owns=b>3</u>", "B('1' I('2' U('3')))"},
        {"<b aria-owns=u><i><u id=u>1</u></i>2</b>", "B(I '2' U('1'))"},
        // The button drops its content, and with it the owner.
        {"<p role=button><b aria-owns=u></b></p><u id=u>1</u>", "P('_') U('1')"},
        {"<u id=u>1</u><iframe srcdoc='<b aria-owns=u></b><u id=u>2</u>'></iframe>", "U('1') IFRAME(~BODY(B(U('2'))))"},
    };
    for (const auto& [html, tree] : cases) {
        EXPECT_EQ(TreeOf(html), tree);
    }
}

// What lies inside a moved node takes the owner's flags as it would have taken them had it been built there.
TEST_F(TreePasses, WhatAnOwnerTakesActsWithIt) {
    for (const char* html : {"<p><a href=#a aria-owns=d>link</a></p><div id=d><b><i id=i>x</i></b></div>",
                             "<p><a href=#a>link<span><b><i id=i>x</i></b></span></a></p>"}) {
        Build(html);
        EXPECT_EQ(Node(L"i").GetAttributeFlags(), AttributeFlags::Interactive | AttributeFlags::HasId) << html;
    }
}

TEST_F(TreePasses, AChainOfOwnersStaysWithinTheDepthBound) {
    constexpr int kLength = 5000;
    for (const int step : {1, -1}) {
        std::string html;
        for (int index = 0; index < kLength; ++index) {
            html += "<b id=" + std::to_string(index) + " aria-owns=" + std::to_string(index + step) + ">x</b>";
        }
        Build(html);
        EXPECT_EQ(HeightOf(*root_), kMaxTreeDepth);
        root_->SetHidden(false, false);
        EXPECT_EQ(ShownTextOf(*root_), std::wstring(kLength, L'x'));
    }
}

TEST_F(TreePasses, AnOwnedNodeIsNeitherLostNorDoubledByARefreshOrAClone) {
    Build("<div><p><b id=owner aria-owns=u>1</b></p><p id=home><u id=u>2</u></p></div><p id=far>3</p>");
    const std::string tree = "DIV(P(B('1' U('2'))) P) P('3')";
    const IQZDomNode* const distant = &Node(L"far");
    for (const wchar_t* id : {L"owner", L"home", L"u"}) {
        Node(id).SetRefreshRequest(1);
        RefreshRequested();
        EXPECT_EQ(DumpChildren(*root_), tree) << id;
    }
    EXPECT_EQ(&Node(L"far"), distant);

    Node(L"home").BuildChildren();
    EXPECT_EQ(DumpChildren(*root_), tree);
    ComPtr<IQZDomNode>::Adopt(Node(L"owner").Clone())->BuildChildren();
    EXPECT_EQ(DumpChildren(*root_), tree);
}

TEST_F(TreePasses, IdReferencesFollowTheTreeAsItChanges) {
    const std::string tooLong(kMaxIdLength + 1, 'x');
    Build(
        "<p id=first></p><p id=middle><b id=D style='display:none'>one</b></p><i id=d>two</i><u id=e>three</u>"
        "<input id=x aria-describedby='e d " +
        tooLong + "'><s id=" + tooLong + ">long</s>");
    EXPECT_EQ(DescriptionOf(L"x"), L"three one");

    Element(L"first").SetInnerHtml("<b id=d>zero</b>");
    Refresh(Node(L"first"));
    EXPECT_EQ(DescriptionOf(L"x"), L"three zero");
    Node(L"first").SetExcluded(true, 0);
    EXPECT_EQ(DescriptionOf(L"x"), L"three one");

    const ComPtr<IQZDomNode> keptByHost(&Node(L"middle"));
    root_->RemoveChildAt(1);
    root_->RemoveChildAt(0);
    EXPECT_EQ(DescriptionOf(L"x"), L"three two");

    Element(L"e").SetAttribute(L"id", L"f");
    Refresh(Node(L"e"));
    EXPECT_EQ(DescriptionOf(L"x"), L"two");

    NodeList related;
    EXPECT_EQ(Node(L"x").GetRelatedNodes(AriaRelationFlags::Owns, related), S_FALSE);
    Build("<input id=x aria-describedby=d><b id=d>legacy</b>", {.mode = sim::DocumentMode::Legacy});
    EXPECT_EQ(DescriptionOf(L"x"), L"legacy");
}

TEST_F(TreePasses, FlattenATreeToItsSelectedItems) {
    const auto item = [](const char* id, const char* more = "") {
        return std::string("<b role=treeitem id=") + id + " aria-label=" + id + " " + more + ">";
    };
    const char* const selected = "aria-selected=true";
    const char* const open = "aria-selected=true aria-expanded=true";
    Build("<div role=tree id=tree>" + item("a", open) + "<i role=group>" + item("a1") + "</b>" + item("a2", selected) +
          "</b></i></b>" + item("b", open) + "</b><i role=group>" + item("b1", "style='display:none'") + "</b></i>" +
          item("c", "style='display:none'") + "</b>" + item("d", selected) + "</b></div>");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(DumpChildren(*root_), "~DIV(B='a'(~I(~B='a1' B='a2')) B='b' ~I(~B='b1') ~B='c' B='d')");
        EXPECT_EQ(PlaceOf(L"a"), "0 -1/-1 2");
        EXPECT_EQ(PlaceOf(L"a2"), "1 2/2 -1");
        EXPECT_EQ(PlaceOf(L"b"), "0 -1/-1 1");
        EXPECT_EQ(PlaceOf(L"d"), "0 3/3 -1");
        EXPECT_FALSE(Node(L"a").IsContainer());
        Refresh(Node(L"tree"));
    }
    EXPECT_EQ(TreeOf("<div role=tree><b role=treeitem>a</b></div>"), "DIV='_'(~B(~'a'))");
}

TEST_F(TreePasses, GiveAControlTheLabelsThatFollowIt) {
    const std::tuple<const char*, const char*, const wchar_t*> cases[] = {
        {"<input type=checkbox id=x><label for=X>Tea</label>", "INPUT='Tea' ~LABEL(~'Tea')", L"Tea"},
        {"<label for=x>Tea</label><input type=checkbox id=x>", "LABEL('Tea') INPUT='_'", L""},
        {"<input type=radio id=x title=Drink><label for=x>Tea</label>", "INPUT='Drink Tea' ~LABEL(~'Tea')", L"Tea"},
        {"<input type=radio id=x title=T><label for=x><a href=a>Tea</a></label>", "INPUT='Tea' LABEL(A('Tea'))",
         L"Tea"},
        {"<input id=x><label for=x>a</label><label for=x>b</label>", "INPUT='_' LABEL('a') LABEL('b')", L"a\nb"},
        {"<input type=radio id=x><label for=x>a<input></label>", "INPUT='_' LABEL('a' INPUT='_')", L""},
        {"<label><input type=radio id=x></label><label for=x>a</label>", "LABEL(INPUT='_') LABEL('a')", L""},
        {"<input type=radio id=x style='display:none'><label for=x>a</label>", "~INPUT='a' LABEL('a')", L"a"},
        // The label names the page's first element with the ID, as the browser's own label does.
        {"<input type=checkbox id=x><label for=x>Tea</label><input type=checkbox id=x>",
         "INPUT='Tea' ~LABEL(~'Tea') INPUT='_'", L"Tea"},
        {"<i id=x>a</i><input type=checkbox id=x><label for=x>Tea</label>", "I('a') INPUT='_' LABEL('Tea')", L""},
    };
    for (const auto& [html, tree, label] : cases) {
        EXPECT_EQ(TreeOf(html), tree);
        EXPECT_EQ(Node(L"x").GetAttributeValue(L"qz:xllbl"), label) << html;
    }
}

TEST_F(TreePasses, ALabelsTextSurvivesARefreshOfItsControl) {
    Build("<p><b id=b><input type=checkbox id=x></b><label for=x>Tea</label></p>");
    for (const wchar_t* id : {L"x", L"b"}) {
        Node(id).SetRefreshRequest(1);
        RefreshRequested();
        EXPECT_EQ(DumpChildren(*root_), "P(B(INPUT='Tea') ~LABEL(~'Tea'))") << id;
    }
}

TEST_F(TreePasses, SurviveAFailingBrowserAndALackOfMemory) {
    Build(
        "<ol><li aria-owns=t id=o>a</ol><input type=radio id=r aria-describedby=o><label for=r>b</label>"
        "<p role=tree id=t><b role=treeitem aria-selected=true>c</b></p><iframe srcdoc=d></iframe>");
    const std::string whole = DumpEverything(*root_);
    sim::WithEachCallFailing([&] { Refresh(*root_); });
    EXPECT_EQ(DumpEverything(*root_), whole);
    WithEachAllocationFailing([&] { Refresh(*root_); });
    EXPECT_EQ(DumpEverything(*root_), whole);
}

}  // namespace
}  // namespace qzdom::test
