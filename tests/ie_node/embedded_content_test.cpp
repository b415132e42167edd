#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using EmbeddedContent = PageTreeTest;

const std::string kEditingControl = "classid=clsid:2D360201-FFF5-11D1-8D03-00A0C959BC0A";

TEST_F(EmbeddedContent, TheTreeContinuesIntoInnerDocuments) {
    const std::tuple<std::string, const char*, const wchar_t*> cases[] = {
        {"<iframe id=x src=plain></iframe>", "IFRAME(~BODY('in'))", L""},
        {"<iframe id=x src=http://other.test/titled title=Old></iframe>", "IFRAME(~BODY('far'))", L"Far"},
        {"<object id=x data=plain></object>", "OBJECT(~BODY('in'))", L"untitled"},
        {"<object id=x data=titled></object>", "OBJECT(~BODY('in'))", L"Inner"},
        {"<object id=x data=titled title=Own></object>", "OBJECT(~BODY('in'))", L"Own"},
        {"<object id=x " + kEditingControl + " srcdoc=in></object>", "OBJECT(~BODY('in' PH'_'))", L"untitled"},
        {"<viewlink id=x src=plain></viewlink>", "VIEWLINK(~BODY('in'))", L""},
        {"<viewlink id=x role=group src=plain></viewlink>", "VIEWLINK", L""},
        // Without a window of its own, an object leads to the document around it.
        {"<object id=x data=movie.mp4>fallback</object>", "OBJECT('fallback')", L""},
        {"<iframe id=x srcdoc='<object data=movie.mp4></object>'></iframe>", "IFRAME(~BODY(OBJECT))", L""},
    };
    for (const auto& [html, tree, title] : cases) {
        EXPECT_EQ(TreeOf(html, {.pages = {{L"plain", "in"},
                                          {L"titled", "<title>Inner</title>in"},
                                          {L"http://other.test/titled", "<title>Far</title>far"}}}),
                  tree);
        EXPECT_EQ(Node(L"x").GetAttributeValue(L"title"), title) << html;
    }
}

TEST_F(EmbeddedContent, AnEditableInnerDocumentIsAnEditField) {
    Build(
        "<iframe id=empty srcdoc=''></iframe><iframe id=full srcdoc=a></iframe><object id=object data=a></object>"
        "<p id=p><viewlink id=pane src=a></viewlink></p><object id=control srcdoc=a " +
            kEditingControl + "></object>",
        {.pages = {{L"a", "a"}}});
    for (const wchar_t* id : {L"empty", L"full", L"object", L"pane"}) {
        Element(id).InnerPage().SetDesignMode(true);
    }
    Refresh(*root_);
    Refresh(*Node(L"full").GetChild(0));

    const std::pair<const wchar_t*, const char*> editors[] = {
        {L"empty", "PH'_'"}, {L"full", "'a'"}, {L"object", "'a' PH'_'"}, {L"pane", "'a'"}, {L"control", "'a' PH'_'"}};
    for (const auto& [id, content] : editors) {
        IQZDomNode& document = *Node(id).GetChild(0);
        EXPECT_EQ(document.GetRole(true), RoleCode::MultiLineEdit) << id;
        EXPECT_EQ(DumpChildren(document), content) << id;
    }
    EXPECT_EQ(Node(L"pane").GetAttributeValue(L"qz:design_mode"), L"1");
    EXPECT_EQ(Node(L"p").GetAttributeValue(L"qz:design_mode"), L"1");
    EXPECT_EQ(Node(L"object").GetChild(0)->GetHwnd(), Element(L"object").InnerPage().Window());
}

TEST_F(EmbeddedContent, AnImageHoldsAMapFromOutsideTheBody) {
    EXPECT_EQ(TreeOf("<head><map name=other></map></head><img usemap=#m><map name=m><area href=a alt=A></map>"),
              "IMG='_' MAP(AREA='_')");
    EXPECT_EQ(TreeOf("<head><map name=m><area href=a alt=A><img usemap=#m></map></head>"
                     "<img id=x usemap=#M alt=''><img usemap=#m role=button>"),
              "QZ:MAPHOLDER='_'(MAP(AREA='_' IMG='_')) IMG='_'");
    EXPECT_EQ(Node(L"x").GetRole(true), RoleCode::None);
    EXPECT_TRUE(Node(L"x").IsContainer());
}

TEST_F(EmbeddedContent, ATowerOfFramesEndsBeforeTheStackDoes) {
    constexpr size_t kFloors = 400;
    sim::Options options;
    for (size_t floor = 0; floor < kFloors; ++floor) {
        options.pages.emplace(std::to_wstring(floor), "x<iframe src=" + std::to_string(floor + 1) + "></iframe>");
    }
    Build("<iframe src=0></iframe>", std::move(options));
    EXPECT_GE(HeightOf(*root_), kMaxTreeDepth);
    EXPECT_LT(HeightOf(*root_), 2 * kFloors - 100);
}

}  // namespace
}  // namespace qzdom::test
