// Construction, identity, cloning and refresh.

#include <gmock/gmock.h>

#include "qzdom/text_interfaces.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using Lifecycle = PageTreeTest;

TEST_F(Lifecycle, DocumentNodeDescribesItsDocument) {
    CQZDomNodeIE& root = Build("<title>News</title>text", {.url = L"http://example.test/"});
    EXPECT_EQ(DumpTree(root), "~BODY('text')");
    EXPECT_EQ(root.GetRole(true), RoleCode::Document);
    EXPECT_EQ(root.GetName(), L"News");
    EXPECT_EQ(root.GetAttributeValue(L"href"), L"http://example.test/");
    EXPECT_EQ(root.MarkupPosition(), browser_->Body().Content().start);

    Build("text", {.designMode = true});
    EXPECT_EQ(root_->GetAttributeValue(L"qz:design_mode"), L"1");
    EXPECT_TRUE(HasAny(root_->GetAttributeFlags(), AttributeFlags::DesignMode));
    EXPECT_TRUE(HasAll(root_->GetCategoryFlags(), CategoryFlags::MultiLineText | CategoryFlags::Control));
}

TEST_F(Lifecycle, DocumentNodeTakesTheElementOfAnEvent) {
    Build("<p id=p>text");
    const auto nodeFor = [&](LONG objectId) {
        return CreateHtmlDocumentNode(browser_->Window(), objectId, 0, browser_->TopPage().Com(), &factory_,
                                      &listener_);
    };
    EXPECT_EQ(nodeFor(Element(L"p").ObjectId())->GetTagName(), L"P");

    const auto lost = nodeFor(999);
    EXPECT_EQ(lost->BuildChildren(), E_FAIL);
    Refresh(*lost);
    EXPECT_TRUE(lost->Attributes().empty());
}

TEST_F(Lifecycle, EveryElementInATreeIsWatched) {
    Build("<a href=x>a</a><form><input type=checkbox><input type=file><input></form><table><td>b</table>");
    const size_t watched = sim::ConnectionCount();
    const auto alone = MakeRef<CQZDomNodeIE>(browser_->ByTag(L"A").Com().Get(), nullptr);
    EXPECT_EQ(sim::ConnectionCount(), watched);
    root_->RemoveAllChildren();
    // The file input has two nodes, and the table a TBODY and a TR.
    EXPECT_EQ(watched - sim::ConnectionCount(), 10U);
}

TEST_F(Lifecycle, NodeHasOneIdentity) {
    Build("<p id=p>");
    IQZDomNode& node = Node(L"p");
    const auto selection = QueryAs<IQZNodeSelection>(&node);
    EXPECT_TRUE(IsSameObject(selection, QueryAs<IQZNodeUserValue>(selection)));
    EXPECT_TRUE(IsSameObject(selection, &node));
    void* object = &node;
    EXPECT_EQ(node.QueryInterface(__uuidof(IDispatch), &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(node.QueryInterface(__uuidof(IUnknown), nullptr), E_INVALIDARG);
}

TEST_F(Lifecycle, CloneIsAPlainNodeOutsideTheTree) {
    Build("<p id=p>text<input id=i value=v></p>");
    const auto run = ComPtr<IQZDomNode>::Adopt(Node(L"p").GetChild(0)->Clone());
    const auto field = ComPtr<IQZDomNode>::Adopt(Node(L"i").Clone());
    EXPECT_EQ(DumpEverything(*run), DumpEverything(*Node(L"p").GetChild(0)));
    EXPECT_EQ(DumpEverything(*field), DumpEverything(Node(L"i")));
    EXPECT_TRUE(QueryAs<IQZTextSearch>(static_cast<IQZDomNode*>(&Node(L"i"))));
    EXPECT_FALSE(QueryAs<IQZTextSearch>(field));
    EXPECT_EQ(field->GetParent(), &Node(L"p"));
    EXPECT_EQ(Node(L"p").GetChildCount(), 2U);
}

TEST_F(Lifecycle, Focus) {
    Build("<a href=x id=link><b id=inside>a</b></a><button id=off disabled></button><p id=plain>");
    EXPECT_TRUE(Node(L"inside").IsFocusable());
    EXPECT_FALSE(Node(L"off").IsFocusable());
    EXPECT_FALSE(Node(L"plain").IsFocusable());
    EXPECT_FALSE(Node(L"link").IsFocused());
    Element(L"link").Focus();
    EXPECT_TRUE(Node(L"link").IsFocused());
}

TEST_F(Lifecycle, RefreshNeedsARequest) {
    factory_.SetDocumentOptions(DocumentOption::MuteChangeMonitor);
    Build("<p id=p>old");
    browser_->TopPage().Insert(Element(L"p").Content().start, "very ");
    Node(L"p").Refresh();
    EXPECT_EQ(DumpChildren(*root_), "P('old')");

    Node(L"p").SetRefreshRequest(1);
    EXPECT_TRUE(root_->IsDirty());
    root_->RefreshDirty();
    EXPECT_EQ(DumpChildren(*root_), "P('very old')");
    EXPECT_EQ(Node(L"p").GetRefreshRequest(), 0U);

    root_->SetRefreshRequest(1);
    Node(L"p").SetRefreshRequest(1);
    EXPECT_FALSE(root_->IsDirty());
}

/// An embedded document is left out: it is made without a parent, and only a refresh finds that it is not the top one.
void CollectRefreshable(IQZDomNode& node, NodeList& elements) {
    if (CQZDomNodeIE::From(&node) && !(node.GetRole(true) == RoleCode::Document && node.GetParent())) {
        elements.push_back(&node);
    }
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        CollectRefreshable(*child, elements);
    }
}

TEST_F(Lifecycle, RefreshOfAnyNodeLeavesAnUnchangedPageAsItWas) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        Build(
            "<title>T</title><div onclick=f() lang=de><p role=note>a<abbr>b</abbr></p></div>"
            "<ol start=3><li>a<li title=t><li aria-busy=false>c</ol><pre>a\nb</pre>"
            "<input type=file><input type=radio name=r><input type=radio name=r>"
            "<select><option>a<option>b</select><select size=2><option selected>a</select>"
            "<div role=tab><b>a</b></div><div role=option><p>a</p><hr></div><command label=c>"
            "<div role=combobox><b><input></b></div><div role=slider><b>a</b></div>"
            "<div style='display:none'><span title=t></span>a</div><a href=x>a<a href=y>b</a></a>"
            "<object data=inner>fallback</object>",
            {.mode = mode, .pages = {{L"inner", "<p>inside"}}});
        const std::string fresh = DumpEverything(*root_);
        for (size_t index = 0;; ++index) {
            root_ = BuildAgain();
            NodeList nodes;
            CollectRefreshable(*root_, nodes);
            if (index == nodes.size()) {
                break;
            }
            const std::string refreshed = DumpTree(*nodes[index]);
            nodes[index]->SetRefreshRequest(1);
            RefreshRequested();
            EXPECT_EQ(DumpEverything(*root_), fresh) << "after refreshing " << refreshed;
        }
    }
}

TEST_F(Lifecycle, RefreshForgetsWhatThePageHasDropped) {
    const std::pair<const char*, std::vector<const wchar_t*>> kCases[] = {
        {"<p id=x role=treeitem aria-label=L aria-level=2 aria-posinset=1 title=T lang=de contexthelp=H accesskey=k>a",
         {L"role", L"aria-label", L"aria-level", L"aria-posinset", L"title", L"lang", L"contexthelp", L"accesskey"}},
        {"<p id=x role=slider aria-valuenow=3 aria-label=L>a", {L"role", L"aria-valuenow", L"aria-label"}},
        {"<p id=x role=application style='display:none'>a", {L"role", L"style"}},
        {"<p id=x role=tab>a", {L"role"}},
        {"<p><command id=x label=L>", {L"label"}},
        {"<p><span id=x title=T></span>", {L"title"}},
    };
    for (const auto& [html, dropped] : kCases) {
        Build(html);
        for (const wchar_t* attribute : dropped) {
            Element(L"x").RemoveAttribute(attribute);
        }
        browser_->TopPage().Insert(Element(L"x").Outer().start, "shifted");
        Refresh(Node(L"x"));
        EXPECT_EQ(DumpEverything(Node(L"x")), DumpEverything(NodeById(*BuildAgain(), L"x"))) << html;
    }
}

// A host may hold on to part of a tree that it has let go.
TEST_F(Lifecycle, APartThatOutlivesItsTreeRefreshes) {
    Build("<p id=a>Old</p><div><section id=s><button id=b aria-labelledby=a>x</button></section></div>");
    const ComPtr<IQZDomNode> kept = &Node(L"s");
    IQZDomNode& button = NodeById(*kept, L"b");
    root_ = BuildAgain();
    Element(L"a").SetText(L"New");
    button.SetRefreshRequest(1);
    kept->RefreshDirty();
    EXPECT_EQ(NodeById(*kept, L"b").GetName(), L"New");
}

// The nodes of a build, their texts, arrays of children and attributes lie in blocks of the build, which must stay for
// what a host still holds, whatever else of the tree goes.
TEST_F(Lifecycle, NodesOfABuildOutliveTheRestOfTheirTree) {
    Build(
        "<div id=d title='A title longer than a short string'><p>A first paragraph that is long</p><p id=q>The second "
        "one</p></div><p>After them, a third.</p>");
    const ComPtr<IQZDomNode> division = &Node(L"d");
    const ComPtr<IQZDomNode> run = Node(L"q").GetChild(0);
    const std::wstring& title = division->GetAttributeValue(L"title");
    const std::wstring& lastName = division->GetAttributeNameAt(1);
    root_ = nullptr;
    Build("<p id=a title='Another title as long as the first'>Filling what the first tree left</p>");
    EXPECT_EQ(title, L"A title longer than a short string");
    EXPECT_EQ(lastName, L"title");
    std::wstring text;
    ASSERT_EQ(division->GetText(text, false, true, false), S_OK);
    EXPECT_EQ(text, L"A first paragraph that is long The second one");
    ASSERT_EQ(run->GetText(text, false, false, false), S_OK);
    EXPECT_EQ(text, L"The second one");
}

TEST_F(Lifecycle, TreeMayBeReleasedInsideAnyCallOfARefresh) {
    Build("<div id=d><ul><li>a<input type=radio></ul></div>");
    bool released = true;
    for (size_t n = 1; released; ++n) {
        root_ = BuildAgain();
        released = false;
        sim::ObserveCalls([&, calls = size_t{0}](std::string_view) mutable {
            if (++calls == n) {
                released = true;
                root_ = nullptr;
            }
        });
        Refresh(Node(L"d"));
        sim::ResetCalls();
    }
}

}  // namespace
}  // namespace qzdom::test
