#include "node/node_queries.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using HiddenRules = PageTreeTest;

TEST_F(HiddenRules, TheFirstRuleThatAppliesDecides) {
    using enum HiddenState;
    using Why = HiddenReason;
    const std::tuple<const char*, HiddenState, HiddenReason> cases[] = {
        {"<p id=x style='display:NONE'>", NotDisplayed, Why::DisplayNone},
        {"<div style='display:none'><p id=x aria-hidden=false>", NotDisplayed, Why::HiddenParent},
        {"<p id=x style='visibility:hidden'>", Invisible, Why::VisibilityHidden},
        {"<div style='visibility:hidden'><p id=x>", Invisible, Why::InheritedVisibility},
        {"<div style='visibility:hidden'><p id=x style='visibility:visible'>", Shown, Why::None},
        {"<p id=x aria-hidden=TRUE>", NotDisplayed, Why::AriaHidden},
        {"<p id=x aria-hidden=false style='display:none'>", Shown, Why::None},
        {"<div aria-labelledby='w x'><div><p id=x aria-hidden=true>", Shown, Why::None},
        {"<div aria-labelledby='wx'><p id=x aria-hidden=true>", NotDisplayed, Why::AriaHidden},
        {"<input id=x type=hidden>", Invisible, Why::None},
        {"<a id=x href=#main aria-hidden=true style='display:none'>Skip</a>", Shown, Why::None},
        {"<a id=x href=other.html#main style='display:none'>Go</a>", NotDisplayed, Why::DisplayNone},
        {"<label id=x style='display:none'>", Shown, Why::None},
        {"<label><span id=x style='display:none'>", Shown, Why::None},
        {"<label style='visibility:hidden' aria-hidden=true><span id=x>", NotDisplayed, Why::HiddenParent},
        {"<a href=a> <span id=x style='display:none'>Home</span></a>", Shown, Why::None},
        {"<a href=a title=t><span id=x style='display:none'>Home</span></a>", NotDisplayed, Why::DisplayNone},
        {"<a href=a>Go <span id=x style='display:none'>home</span></a>", NotDisplayed, Why::DisplayNone},
        {"<h1 id=x style='display:none'>", NotDisplayed, Why::DisplayNone},
        {"<iframe id=x style='position:absolute;left:-2000px;width:9px'></iframe>", NotDisplayed, Why::OffScreenFrame},
        {"<iframe id=x srcdoc=a style='display:none'></iframe>", NotDisplayed, Why::DisplayNone},
    };
    for (const auto& [html, state, reason] : cases) {
        Build(html);
        EXPECT_EQ(Node(L"x").GetHiddenState(), state) << html;
        EXPECT_EQ(Node(L"x").GetHiddenReason(), reason) << html;
        EXPECT_EQ(Node(L"x").IsHidden(), state != Shown) << html;
    }
}

TEST_F(HiddenRules, ABuildAsksForThePageAddressOnceUnlessTheEngineFailsToGiveIt) {
    // Links to the page itself stay shown where their style hides them; that takes the page's address.
    const std::string link = "<a id=a href=#main style='display:none'>Skip</a>";
    const std::string more =
        "<p><a id=b href=#end style='display:none'>End</a><a id=c href=#top style=display:none>Top</a>";
    const auto timesAsked = [&](const std::string& html, bool fails) {
        int asked = 0;
        if (fails) {
            sim::FailMethod("IHTMLDocument2::get_URL");
        }
        sim::ObserveCalls([&](std::string_view method) { asked += method == "IHTMLDocument2::get_URL"; });
        Build(html);
        sim::ResetCalls();
        return asked;
    };
    const int byOne = timesAsked(link, false);
    EXPECT_EQ(timesAsked(link + more, false), byOne);
    for (const wchar_t* id : {L"a", L"b", L"c"}) {
        EXPECT_EQ(Node(id).GetHiddenState(), HiddenState::Shown) << id;
    }
    // Without the address each link is judged by its style alone, and the next asks again.
    const int byOneFailing = timesAsked(link, true);
    EXPECT_EQ(timesAsked(link + more, true), byOneFailing + 2);
    for (const wchar_t* id : {L"a", L"b", L"c"}) {
        EXPECT_EQ(Node(id).GetHiddenState(), HiddenState::NotDisplayed) << id;
    }
}

TEST_F(HiddenRules, WhatStandsInForHiddenContentIsHiddenToo) {
    const std::string blocks =
        "<ol><li>a<li title=b></li><li aria-busy=false>c</ol><span title=d></span><button></button>"
        "<select size=2><option>e</select><p role=button aria-label=f></p><iframe srcdoc=g></iframe>"
        "<object data=inner></object>";
    const std::string all = blocks + "<command label=h><textarea></textarea><input type=file><img usemap=#m><hr>";
    const std::pair<std::string, std::string> cases[] = {
        {"style='display:none'", all},
        {"style='visibility:hidden'", all},
        {"aria-hidden=true", all},
        {"role=slider", blocks},
    };
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        for (const auto& [hiding, content] : cases) {
            Build("<head><map name=m><area href=a></map></head><div id=x>shown<div " + hiding + ">" + content,
                  {.mode = mode, .pages = {{L"inner", "i"}}});
            EXPECT_EQ(ShownTextOf(Node(L"x")), L"shown") << DumpChildren(*root_);
        }
    }
}

TEST_F(HiddenRules, AListBoxShowsTheOptionsThatAreSelectedNow) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        Build("<select id=s size=3><option selected>Apple<option>Pear<option>Plum</select>", {.mode = mode});
        EXPECT_EQ(ShownTextOf(Node(L"s")), L"Apple");
        Element(L"s").SetSelectedIndex(2);
        RefreshRequested();
        Refresh(Node(L"s"));
        EXPECT_EQ(ShownTextOf(Node(L"s")), L"Plum") << DumpChildren(Node(L"s"));
        const auto again = BuildAgain();
        EXPECT_EQ(ShownTextOf(NodeById(*again, L"s")), L"Plum");
    }
}

TEST_F(HiddenRules, TheHostCanKeepHeadingsAndLeaveOutHiddenLinkText) {
    factory_.SetOptions(FactoryOption::HeadingsAlwaysShown);
    Build("<h1 style='display:none'>Title</h1><a href=a><span style='visibility:hidden'>Home</span></a>");
    std::wstring text;
    EXPECT_EQ(root_->GetChild(0)->GetText(text, false, true, false), S_OK);
    EXPECT_EQ(root_->GetChild(1)->GetText(text, false, true, false), S_OK);
    EXPECT_EQ(text, L"Title");
    EXPECT_EQ(ShownTextOf(*root_->GetChild(1)), L"Home");
}

TEST_F(HiddenRules, TextKeptOutOfSightIsMarkedButStillRead) {
    const std::pair<const char*, bool> cases[] = {
        {"left:-1000px;width:10px", true},
        {"left:-989px;width:10px", false},
        {"left:-995px;width:2000px", false},
        {"left:-990px", true},
        {"left:-100em;width:999px", true},
        {"left:-100em;width:11in", false},
        {"left:-1e999px;width:1px", true},
        {"overflow:hidden;width:1px;height:1px", true},
        {"overflow:hidden;width:2px;height:1px", false},
        {"overflow:hidden;width:1px", false},
        {"width:1px;height:1px", false},
        {"position:relative;left:-9999px", false},
    };
    for (const auto& [style, hidden] : cases) {
        Build(std::string("<li><p id=x style='position:absolute;") + style + "'>text");
        IQZDomNode& text = *Node(L"x").GetChild(0);
        EXPECT_EQ(Node(L"x").IsHiddenByStyle(), hidden) << style;
        EXPECT_EQ(text.IsHiddenByStyle(), hidden) << style;
        EXPECT_EQ(text.GetAttributeValue(L"qz:irfvlc"), hidden ? L"1" : L"") << style;
        EXPECT_EQ(ShownTextOf(text), L"text") << style;
    }
}

TEST_F(HiddenRules, AFrameOutOfSightGetsNoDocument) {
    const std::pair<const char*, bool> cases[] = {
        {"width=0", false},
        {"width=10 height=0px", false},
        {"width=0 style='width:10px'", false},
        {"width=0 style='width:10px;height:10px'", true},
        {"width=0 style='width:65536px;height:65536px'", true},
        {"style='position:absolute;top:-1001px'", false},
        {"style='position:absolute;top:-1000px'", true},
    };
    for (const auto& [attributes, visible] : cases) {
        EXPECT_EQ(TreeOf(std::string("<iframe srcdoc=in ") + attributes + "></iframe>"),
                  visible ? "IFRAME(~BODY('in'))" : "~IFRAME")
            << attributes;
    }
    EXPECT_EQ(TreeOf("<p style='visibility:hidden'><iframe srcdoc=in style='visibility:visible'></iframe>"),
              "~P(~IFRAME)");
}

TEST_F(HiddenRules, AnAppKeepsItsUndisplayedFrames) {
    EXPECT_EQ(TreeOf("<iframe src=a style='display:none'></iframe>",
                     {.url = L"MS-APPX://app/start", .pages = {{L"a", "in"}}}),
              "IFRAME(~BODY('in'))");
}

TEST_F(HiddenRules, ARefreshReadsTheStyleAgain) {
    Build("<div id=x style='display:none'><b>a</b></div>");
    Element(L"x").SetStyle(L"display", L"block");
    Refresh(Node(L"x"));
    EXPECT_EQ(DumpChildren(*root_), "DIV(B('a'))");
    EXPECT_EQ(Node(L"x").GetHiddenReason(), HiddenReason::None);
}

}  // namespace
}  // namespace qzdom::test
