#include "ie_node/activation.h"

#include "platform/build_settings.h"
#include "platform/mouse.h"
#include "platform/strings.h"
#include "tests/ie_geometry/page_test.h"
#include "tests/support/repeat.h"

namespace qzdom {
namespace {

using test::ToText;

class ActivationTest : public test::PageTest {
protected:
    void Show(const sim::Source& html, sim::Options options = {}) {
        Build(html, std::move(options));
        browser_->Show();
    }

    /// Where the mouse has clicked; without a click, what was done to the elements.
    std::wstring Outcome() {
        std::wstring outcome;
        for (const sim::MouseInput& input : browser_->MouseInputs()) {
            const std::string place = ToText(input.screen);
            AppendWithSpace(outcome, (input.message == WM_LBUTTONDOWN ? L"down" : L"up") +
                                         std::wstring(place.begin(), place.end()));
        }
        if (outcome.empty()) {
            for (const std::wstring& action : browser_->Actions()) {
                outcome += (outcome.empty() ? L"" : L", ") + action;
            }
        }
        return outcome;
    }
};

/// The mouse on the second character of the page's second line.
constexpr wchar_t kMouseOnText[] = L"down(113,124) up(113,124)";

TEST_F(ActivationTest, EachKindOfNodeGetsTheActionThatWorksForIt) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<a id=x href=y>link</a>", L"click #x"},
        {"<input id=x type=checkbox>", L"click #x"},
        {"<input id=x type=radio>", L"click #x"},
        {"<input id=x type=submit value=go>", L"click #x"},
        {"<input id=x>", L""},
        {"<textarea id=x></textarea>", L""},
        {"<select id=x><option>a</select>", L""},
        {"<video id=x></video>", L"default action #x"},
        {"<b id=x role=button>b</b>", L"default action #x"},
        {"<b role=listbox><b id=x role=option>b</b></b>", L"click #x"},
        {"<b role=tree><b id=x role=treeitem>a</b></b>", L"default action #x"},
        {"<b role=tree><b id=i role=treeitem aria-selected=true><a id=x href=y>a</a></b></b>", L"default action #i"},
        {"<b id=t role=tree><a id=x href=y>a</a></b>", L"default action #t"},
        {"<a id=x href='JavaScript:Void(0)'>link</a>", kMouseOnText},
        {"<a id=x href='javascript:void(null)'>link</a>", kMouseOnText},
        {"<a id=x href=y eudora=on>link</a>", kMouseOnText},
        {"<b id=x role=button aria-haspopup=true>menu</b>", L"down(118,122) up(118,122)"},
        {"<a id=x href=page role=button aria-haspopup=true>menu</a>", L"default action #x"},
        {"<embed id=x width=40 height=31>", L"down(128,131) up(128,131)"},
        {"<embed id=x width=40 height=32>", L"down(113,123) up(113,123)"},
        {"<img id=x alt=y longdesc=more.html onclick=f()>", L"click #x"},
        {"<a href=y><img id=x alt=y longdesc=more.html></a>", L"click #x"},
    };
    for (const auto& [html, outcome] : cases) {
        Show(std::string("<p>top<p>.") + html);
        EXPECT_EQ(Node(L"x").DoDefaultAction(), S_OK) << html;
        EXPECT_EQ(Outcome(), outcome) << html;
    }
}

TEST_F(ActivationTest, ARealClickReachesTheElementAndPutsTheCursorBack) {
    const std::string lines = test::Repeat("<p>line</p>", 40);
    Show(lines + "<p>go <a id=x href='javascript:void(0)'>there</a></p>" + lines);
    EXPECT_EQ(Node(L"x").DoDefaultActionEx(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Outcome(), L"click #x");

    SetCursorPos(30, 40);
    EXPECT_EQ(Node(L"x").DoDefaultActionEx(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Outcome(), L"down(129,108) up(129,108)");
    EXPECT_EQ(browser_->Actions().back(), L"mouse click #x");
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(ToText(cursor), "(30,40)");
}

TEST_F(ActivationTest, AMouseClickLandsOnTheLinkInFramesAtEveryZoom) {
    // Links above and below each target, so that a click that lands a line off hits another link.
    const auto links = [](const std::string& id, const std::string& more) {
        const auto link = [](const std::string& name) { return "<a id=" + name + " href='javascript:void(0)'>"; };
        return "<p>1 " + link(id + "0") + "zero</a><p>go " + link(id) + "target</a>" + more + "<p>" + link(id + "2") +
               "two</a>";
    };
    const sim::Source top = links("t", "<p>in <iframe src=outer></iframe>");
    const std::map<std::wstring, sim::Source> pages = {
        {L"outer", links("f", "<p>in <iframe src=inner width=240 height=120></iframe>")},
        {L"inner", links("n",
                         "<p>wrap wrap <a id=w href='javascript:void(0)'>the long link text that wraps</a>"
                         "<table><tr><td>x<td><a id=c href='javascript:void(0)'>cell</a></table>")},
    };
    for (const bool zoomsRangeRects : {true, false}) {
        for (const int zoom : {100, 150, 200}) {
            const std::string setting = std::to_string(zoom) + "%" + (zoomsRangeRects ? " device" : " css");
            Show(top, {.pages = pages, .zoomsRangeRects = zoomsRangeRects});
            browser_->SetZoom(zoom);
            for (const wchar_t* const id : {L"t", L"f", L"n", L"w", L"c"}) {
                EXPECT_EQ(Node(id).DoDefaultActionEx(VARIANT_TRUE), S_OK) << setting;
                EXPECT_FALSE(browser_->MouseInputs().empty());
                EXPECT_EQ(browser_->Actions().back(), L"mouse click #" + std::wstring(id)) << setting;

                // The character's rectangle, its point and the element's rectangle agree.
                RECT link{};
                RECT first{};
                RECT around{};
                POINT point{};
                IQZDomNode& run = *Node(id).GetChild(0);
                ASSERT_EQ(Node(id).GetBoundingRect(&link), S_OK);
                ASSERT_EQ(run.GetCharRangeRect(0, 1, &first), S_OK);
                ASSERT_TRUE(run.GetClickPoint(0, &point));
                UnionRect(&around, &link, &first);
                EXPECT_EQ(ToText(around), ToText(link)) << setting << ToText(first);
                EXPECT_TRUE(PtInRect(&first, point)) << setting << ToText(first) << ToText(point);
                // And the way back: the point of a character is at its left edge, the end of the one before.
                ASSERT_TRUE(run.GetClickPoint(2, &point));
                EXPECT_EQ(run.GetCharOffsetAtPoint(point), 1) << setting << ToText(point);

                // Without text metrics the point is found on the display line.
                sim::WithholdInterface(__uuidof(IHTMLTextRangeMetrics2));
                EXPECT_EQ(Node(id).DoDefaultActionEx(VARIANT_TRUE), S_OK) << setting;
                EXPECT_FALSE(browser_->MouseInputs().empty());
                EXPECT_EQ(browser_->Actions().back(), L"mouse click #" + std::wstring(id)) << setting << " by line";
                sim::ResetCalls();
            }
            // The second line of a link that wraps.
            POINT point{};
            ASSERT_TRUE(TextRun(L"the long link text that wraps").GetClickPoint(24, &point));
            RECT wrapped{};
            ASSERT_EQ(Node(L"w").GetBoundingRect(&wrapped), S_OK);
            EXPECT_GT(point.y, wrapped.top + (wrapped.bottom - wrapped.top) / 2) << setting;
            ASSERT_TRUE(SimulateMouseClick(point));
            EXPECT_FALSE(browser_->MouseInputs().empty());
            EXPECT_EQ(browser_->Actions().back(), L"mouse click #w") << setting;
        }
    }
}

TEST_F(ActivationTest, TheMouseClicksWithinTheWindowOrNotAtAll) {
    Show(
        "<a id=edge href=y>link</a><img id=flat alt=y width=8 height=4><a id=off href=y>x</a>"
        "<p><embed id=wide width=1400 height=16>");
    Node(L"off").SetHiddenByStyle(true);
    EXPECT_EQ(ClickNodeByMouse(Node(L"off")), S_OK);
    EXPECT_TRUE(browser_->MouseInputs().empty());
    EXPECT_EQ(ClickNodeByMouse(Node(L"flat")), S_OK);
    EXPECT_EQ(Outcome(), L"down(136,102) up(136,102)");

    // A link at the window's left edge, and an object wider than the window, have their points on that edge and
    // are clicked within themselves.
    EXPECT_EQ(ClickNodeByMouse(Node(L"edge")), S_OK);
    EXPECT_EQ(Outcome(), L"down(136,102) up(136,102) down(105,108) up(105,108)");
    EXPECT_EQ(browser_->Actions().back(), L"mouse click #edge");
    EXPECT_EQ(Node(L"wide").DoDefaultAction(), S_OK);
    sim::PumpMessages();
    EXPECT_EQ(browser_->Actions().back(), L"mouse click #wide");

    // Where neither point is inside, nothing is clicked.
    Show("<a id=x href=y>link</a>", {.windowRect = {100, 100, 104, 104}});
    EXPECT_EQ(ClickNodeByMouse(Node(L"x")), E_FAIL);
    EXPECT_TRUE(browser_->MouseInputs().empty());
}

TEST(MouseTest, AbsoluteCoordinatesDoNotOverflow) {
    EXPECT_EQ(ToAbsoluteMouseCoordinate(511, 1023), 32768);
    EXPECT_EQ(ToAbsoluteMouseCoordinate(40959, 1023), 2621440);
    EXPECT_EQ(ToAbsoluteMouseCoordinate(LONG_MAX, 1024), LONG_MAX);
    EXPECT_EQ(ToAbsoluteMouseCoordinate(LONG_MIN, 1024), LONG_MIN);
}

TEST_F(ActivationTest, AnImageOpensItsLongDescriptionAndAnAriaWidgetFallsBackOnAClick) {
    Build("<img id=i alt=y longdesc=more.html><b id=b role=button>b</b>");
    EXPECT_EQ(Node(L"i").DoDefaultAction(), S_OK);
    EXPECT_EQ(browser_->NavigationRequests().size(), 1u);
    sim::FailMethod("IAccessible::accDoDefaultAction");
    EXPECT_EQ(Node(L"b").DoDefaultAction(), S_OK);
    EXPECT_EQ(Outcome(), L"click #b");
}

TEST_F(ActivationTest, ALinkInTheMailEditorIsFocusedBeforeItIsClicked) {
    Build("<p>a<a id=x href=y>link</a>", {.frameClass = L"##MimeEdit_Server"});
    EXPECT_EQ(Node(L"x").DoDefaultAction(), S_OK);
    EXPECT_EQ(Outcome(), L"focus #x, click #x");
}

TEST_F(ActivationTest, WebMailWidgetsNeedTheMouseUnlessTheyHandleClicks) {
    const char* const html =
        "<p>top<div role=main><b id=bare>a</b><p onclick=f()><b id=handled>b</b></div><b id=out>c</b>";
    Build(html, {.url = L"https://post.example.test/inbox"});
    const auto verdict = [&](const wchar_t* id, std::wstring_view host) {
        bool useMouse = true;
        const bool clickable = IsWebMailClickable(Node(id), host, useMouse);
        return std::string(useMouse ? "mouse" : clickable ? "click" : "no");
    };
    EXPECT_EQ(verdict(L"bare", L"post.example.test"), "mouse");
    EXPECT_EQ(verdict(L"handled", L"post.example.test"), "click");
    EXPECT_EQ(verdict(L"out", L"post.example.test"), "no");
    EXPECT_EQ(verdict(L"bare", L"other.example.test"), "no");
    EXPECT_EQ(verdict(L"bare", L""), "no");

    if (!kWebMailHost.empty()) {
        Show("<p>top<div role=main>.<b id=x>a</b></div>", {.url = L"https://" + std::wstring(kWebMailHost)});
        EXPECT_EQ(Node(L"x").DoDefaultAction(), S_OK);
        EXPECT_EQ(Outcome(), kMouseOnText);
    }
}

TEST_F(ActivationTest, TheFocusGoesToTheNearestNodeThatCanTakeIt) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<input id=x>", L"focus #x"},
        {"<input id=x list=choices value=kept>", L"focus #x"},
        {"<b id=x role=button tabindex=0>b</b>", L"take focus #x"},
        {"<b id=w role=button tabindex=0><a id=x href=y>a</a></b>", L"take focus #w, focus #x"},
        {"<body id=b><p><b id=x>text</b>", L"focus #b"},
        {"<select id=s><option id=x selected>a</select>", L"focus #s"},
    };
    for (const auto& [html, outcome] : cases) {
        Build(html);
        const uint64_t children = Node(L"x").GetChildCount();
        EXPECT_EQ(Node(L"x").SetFocus(), S_OK) << html;
        EXPECT_EQ(Outcome(), outcome) << html;
        EXPECT_EQ(Node(L"x").GetChildCount(), children) << html;
    }

    Build("<b id=x tabindex=0>tab</b><textarea id=t>line</textarea>");
    Node(L"x").SetRoleAndTag(RoleCode::TabItem, nullptr);
    Node(L"x").SetFocus();
    TextRun(L"line").SetFocus();
    EXPECT_EQ(Outcome(), L"focus #x, click #x, focus #t");

    // A tree goes to its first tab stop, else takes the focus through its element's accessible object.
    for (const auto& [html, outcome] : {std::pair{"<ul id=x><li>one</li></ul>", L"take focus #x"},
                                        std::pair{"<ul id=x><li><b id=a tabindex=0>one</b></li></ul>", L"focus #a"}}) {
        Build(html);
        Node(L"x").SetRoleAndTag(RoleCode::Tree, nullptr);
        EXPECT_EQ(Node(L"x").SetFocus(), S_OK) << html;
        EXPECT_EQ(Outcome(), outcome) << html;
    }
}

TEST_F(ActivationTest, TheFocusedNodeIsFollowedIntoFrames) {
    Build("<input id=e><iframe id=f src=in></iframe><b id=w role=button tabindex=0>b</b>",
          {.pages = {{L"in", "<a id=a href=x>link</a>"}}});
    EXPECT_EQ(root_->FindFocusedNode(), nullptr);
    Element(L"e").Focus();
    EXPECT_EQ(root_->FindFocusedNode(), &Node(L"e"));
    Element(L"w").Focus();
    EXPECT_EQ(root_->FindFocusedNode(), &TextRun(L"b")) << "a widget asks its children first";
    Element(L"f").InnerPage().ById(L"a").Focus();
    EXPECT_EQ(root_->FindFocusedNode(), TextRun(L"link").GetParent());
    sim::FailMethod("IHTMLFrameBase2::get_contentWindow");
    EXPECT_EQ(root_->FindFocusedNode(), &Node(L"f"));
}

TEST_F(ActivationTest, ANodeLeavesTheTabOrderAndComesBackToItsPlace) {
    using enum AttributeFlags;
    Build("<b id=a tabindex=3>a</b><b id=b tabindex=-2>b</b>");
    const auto tabFlags = [](IQZDomNode& node) {
        return node.GetAttributeFlags() & (Interactive | HasTabIndex | TabStop);
    };
    const std::tuple<const wchar_t*, const wchar_t*, AttributeFlags> cases[] = {
        {L"a", L"3", Interactive | HasTabIndex | TabStop},
        {L"b", L"-2", Interactive | HasTabIndex},
    };
    for (const auto& [id, index, flags] : cases) {
        CQZDomNodeIE& node = Node(id);
        EXPECT_FALSE(node.RestoreTabOrder());
        EXPECT_TRUE(node.RemoveFromTabOrder());
        EXPECT_EQ(Element(id).Attribute(L"tabindex"), L"-1");
        EXPECT_EQ(tabFlags(node), None);
        EXPECT_TRUE(node.RestoreTabOrder());
        EXPECT_EQ(Element(id).Attribute(L"tabindex"), index);
        EXPECT_EQ(tabFlags(node), flags);
        EXPECT_FALSE(node.RestoreTabOrder());
    }
}

TEST_F(ActivationTest, TheNativeObjectOfMediaIsItsAccessibleObject) {
    Build("<p id=p>a</p><video id=v></video>");
    ComPtr<IUnknown> object;
    EXPECT_EQ(Node(L"p").GetNativeObject(object.Put()), S_OK);
    EXPECT_TRUE(IsSameObject(object, Element(L"p").Com()));
    sim::FailMethod("IServiceProvider::QueryService", E_ACCESSDENIED);
    EXPECT_EQ(Node(L"v").GetNativeObject(object.Put()), E_ACCESSDENIED);
    sim::ResetCalls();
    EXPECT_EQ(Node(L"v").GetNativeObject(object.Put()), S_OK);
    EXPECT_TRUE(IsSameObject(object, Element(L"v").Accessible()));
}

}  // namespace
}  // namespace qzdom
