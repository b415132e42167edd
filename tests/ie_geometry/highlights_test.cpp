#include <set>

#include "tests/ie_geometry/page_test.h"

namespace qzdom {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class HighlightsTest : public test::PageTest {
protected:
    std::wstring Painted() {
        std::wstring shown;
        for (const sim::Highlight& highlight : Page().Highlights()) {
            shown += L"[" + highlight.text + L" " + highlight.textColor + L" on " + highlight.backgroundColor + L"]";
        }
        return shown;
    }

    static HRESULT Highlight(IQZDomNode& node) {
        return node.HighlightNode(Variant::FromString(L"#111111"), Variant::FromString(L"#222222"));
    }

    std::wstring LookOf(const wchar_t* id) {
        const sim::Element element = Element(id);
        return element.Style(L"color") + L"|" + element.Style(L"background-color") + L"|" + element.Style(L"filter");
    }
};

TEST_F(HighlightsTest, OffsetsAreCheckedAgainstTheHostsLengthAndCutToTheText) {
    Build("<p>ab<b>0123456789</b>cd<img id=i alt=picture><i style='visibility:hidden'>unseen</i>");
    LayOutText();
    const struct {
        int32_t start;
        int32_t end;
        HRESULT result;
        const wchar_t* text;
    } cases[] = {
        {2, 5, S_OK, L"234"},        {-1, -1, S_OK, L"0123456789"}, {7, INT32_MAX, S_OK, L"789"},
        {10, 12, E_INVALIDARG, L""}, {-2, 3, E_INVALIDARG, L""},    {0, -2, E_INVALIDARG, L""},
    };
    CQZDomNodeIE& run = TextRun(L"0123456789");
    for (const auto& [start, end, result, text] : cases) {
        EXPECT_EQ(run.HighlightCharRange(start, end, kWhite, kRed, FALSE, TRUE), result) << start << " " << end;
        EXPECT_EQ(Painted(), *text ? L"[" + std::wstring(text) + L" #FFFFFF on #FF0000]" : L"");
        EXPECT_EQ(run.ClearHighlights(), S_OK);
    }
    for (CQZDomNodeIE* const node : {&Node(L"i"), &TextRun(L"unseen"), root_.Get()}) {
        EXPECT_EQ(node->HighlightCharRange(-1, -1, kWhite, kRed, FALSE, TRUE), S_OK);
        EXPECT_EQ(node->ColorCharRange(-1, -1, kWhite, kRed, FALSE), S_OK);
    }
    EXPECT_EQ(Painted(), L"");
    EXPECT_EQ(Page().Body().InnerHtml().find(L"#ff0000"), std::wstring::npos);
}

TEST_F(HighlightsTest, OnlyLastingRangesComeBackAndTheirTextIsBlack) {
    Build("<p id=p>0123456789");
    LayOutText();
    CQZDomNodeIE& run = TextRun(L"0123456789");
    run.HighlightCharRange(0, 4, kWhite, kRed, FALSE, TRUE);
    run.HighlightCharRange(1, 3, kWhite, kEraseColor, TRUE, FALSE);
    run.HighlightCharRange(6, 8, kWhite, kBlue, TRUE, TRUE);
    run.HighlightCharRange(5, 9, kBlue, kWhite, FALSE, FALSE);
    EXPECT_EQ(Painted(),
              L"[0 #FFFFFF on #FF0000][3 #FFFFFF on #FF0000]"
              L"[5 #0000FF on #FFFFFF][67 #FFFFFF on #0000FF][8 #0000FF on #FFFFFF]");

    const std::wstring lasting = L"[0 #000000 on #FF0000][3 #000000 on #FF0000]";
    EXPECT_EQ(run.ReapplyHighlights(), S_OK);
    EXPECT_EQ(Painted(), lasting);

    run.SaveOriginalColors();
    Highlight(run);
    run.ReapplyHighlights();
    EXPECT_EQ(Painted(), L"") << "not over a highlighted node";
    EXPECT_EQ(LookOf(L"p"), L"#111111|#222222|");
    run.UnhighlightNode();
    EXPECT_EQ(LookOf(L"p"), L"||");
    Page().Insert(Page().Body().Content().start, "<p>moves everything along</p>");
    run.ReapplyHighlights();
    EXPECT_EQ(Painted(), lasting);

    run.ClearHighlights();
    run.ReapplyHighlights();
    EXPECT_EQ(Painted(), L"");
    run.HighlightCharRange(0, 4, kWhite, kRed, FALSE, TRUE);
    root_.Reset();
    EXPECT_EQ(Painted(), L"");
}

// A run's text starts after a start tag, an end tag, an element without content, trimmed white space or another line.
// What a run has read of where it starts must follow the edits made before anything asked for its text.
TEST_F(HighlightsTest, EveryRunPaintsItsOwnTextThroughEditsBeforeIt) {
    for (const bool edited : {false, true}) {
        Build(
            "<p>first <b id=b>bold</b> after bold<br>after break <img alt=x> after image</p>"
            "<pre>line one\nline two</pre><ul><li>   item</li></ul><div>\n  indented</div>");
        LayOutText();
        if (edited) {
            Page().Insert(Page().Body().Content().start, "<p>moves everything along</p>");
            Page().Insert(Page().ById(L"b").Content().end, "er");
        }
        const std::vector<CQZDomNodeIE*> runs = TextRuns();
        ASSERT_EQ(runs.size(), 9u) << test::DumpTree(*root_);
        for (CQZDomNodeIE* const run : runs) {
            std::wstring text;
            run->GetText(text, true, false, true);
            EXPECT_EQ(run->HighlightCharRange(-1, -1, kWhite, kRed, FALSE, TRUE), S_OK);
            EXPECT_EQ(Painted(), L"[" + text + L" #FFFFFF on #FF0000]") << (edited ? "edited" : "as built");
            run->ClearHighlights();
        }
    }
}

TEST_F(HighlightsTest, ColoringALinePutsTagsBeforeTheNextWithoutMovingIt) {
    Build("<pre>line one\nline two</pre>");
    LayOutText();
    EXPECT_EQ(TextRun(L"line one").ColorCharRange(0, 4, kBlue, kRed, FALSE), S_OK);
    EXPECT_EQ(TextRun(L"line two").HighlightCharRange(-1, -1, kWhite, kRed, FALSE, TRUE), S_OK);
    EXPECT_EQ(Painted(), L"[line two #FFFFFF on #FF0000]");
}

TEST_F(HighlightsTest, AHighlightReportsAFailedScrollOrMissingServices) {
    Build("<p>text");
    LayOutText();
    sim::FailMethod("IHTMLTxtRange::scrollIntoView", E_ACCESSDENIED);
    EXPECT_EQ(TextRun(L"text").HighlightCharRange(0, 1, kWhite, kRed, FALSE, TRUE), S_OK);
    EXPECT_EQ(TextRun(L"text").HighlightCharRange(0, 1, kWhite, kRed, TRUE, FALSE), E_ACCESSDENIED);

    sim::WithholdInterface(__uuidof(IMarkupServices2));
    const auto bare = MakeRef<CQZDomNodeIE>(browser_->ByTag(L"P").Com(), L"text", Page().Find(L"text").start, nullptr);
    EXPECT_EQ(bare->HighlightCharRange(-1, -1, kWhite, kRed, FALSE, TRUE), E_FAIL);
}

TEST_F(HighlightsTest, ColoringChangesThePageForTheRangeAlone) {
    Build("<p>before<p id=p>0123456789");
    LayOutText();
    EXPECT_EQ(TextRun(L"0123456789").ColorCharRange(10, -1, kBlue, kRed, FALSE), E_INVALIDARG);
    EXPECT_EQ(TextRun(L"0123456789").ColorCharRange(2, 5, kBlue, kRed, FALSE), S_OK);
    Refresh(*root_);
    uint32_t text = 0;
    uint32_t back = 0;
    TextRun(L"234").GetTextColor(0, &text);
    TextRun(L"234").GetBackgroundColor(0, &back);
    EXPECT_EQ(text, 0x0000FFu);
    EXPECT_EQ(back, 0xFF0000u);
}

TEST_F(HighlightsTest, AWholeElementIsRecoloredOrDimmedAndPutBack) {
    Build(
        "<p id=p style='color:#abc;background-color:#123456'>a<font id=f color=#ff0000>b</font>"
        "<img id=i alt=x usemap=#m><map name=m><area id=used href=x alt=y></map><input id=e>");
    const struct {
        const wchar_t* id;
        const wchar_t* highlighted;
        const wchar_t* restored;
    } cases[] = {
        {L"p", L"#111111|#222222|", L"#abc|#123456|"}, {L"f", L"#111111||", L"||"},
        {L"i", L"||Alpha(Opacity=30)", L"||"},         {L"e", L"||Alpha(Opacity=30)", L"||"},
        {L"used", L"||Alpha(Opacity=30)", L"||"},
    };
    for (const auto& [id, highlighted, restored] : cases) {
        CQZDomNodeIE& node = Node(id);
        EXPECT_EQ(node.UnhighlightNode(), E_FAIL) << id;
        EXPECT_EQ(node.SaveOriginalColors(), S_OK);
        EXPECT_EQ(Highlight(node), S_OK);
        EXPECT_EQ(LookOf(id), highlighted);
        EXPECT_EQ(node.SaveOriginalColors(), S_OK) << "saves only once";
        EXPECT_EQ(node.UnhighlightNode(), S_OK);
        EXPECT_EQ(LookOf(id), restored);
    }
}

TEST_F(HighlightsTest, ARunOrAButtonPutsBackThePagesOwnInlineLook) {
    Build(
        "<table><tr><td id=c background=c.png style='color:#ffffff;background-color:#000080'>one<br>two</table>"
        "<button id=b style='color:#ff0000'>ok</button><p id=p>three<br>four");
    const auto show = [](IQZDomNode& node) {
        node.SaveOriginalColors();
        Highlight(node);
        Highlight(node);
    };
    for (IQZDomNode* const node : {&TextRun(L"one"), &Node(L"b")}) {
        show(*node);
        node->UnhighlightNode();
    }
    EXPECT_EQ(LookOf(L"c"), L"#ffffff|#000080|");
    EXPECT_EQ(LookOf(L"b"), L"#ff0000||");

    // A host may highlight the next run of an element before it takes the highlight off the last.
    for (const wchar_t* const text : {L"one", L"two", L"three", L"four"}) {
        show(TextRun(text));
    }
    for (const wchar_t* const text : {L"one", L"two", L"three", L"four"}) {
        TextRun(text).UnhighlightNode();
    }
    EXPECT_EQ(Element(L"c").Attribute(L"background"), L"c.png");
    EXPECT_EQ(LookOf(L"p"), L"||");
}

TEST_F(HighlightsTest, AnElementGetsBackItsInlineLookWhateverNodesHighlightedItInWhateverOrder) {
    const std::string runs = "<p id=x style='color:#ff0000'>one<br>two";
    const struct {
        std::string html;
        /// The nodes: "#" and an id for an element, else the text of a run.
        std::vector<std::wstring> nodes;
        /// "+n" shows node n highlighted, "-n" takes its highlight off.
        std::string steps;
    } cases[] = {
        {runs, {L"one", L"two"}, "+0+1-0-1"},
        {runs, {L"one", L"two"}, "+0+1-1-0"},
        {runs, {L"one", L"two"}, "+1+0+0-0-1"},
        {runs, {L"one", L"two"}, "+0-0+1-1"},
        {runs, {L"#x", L"one"}, "+0+1-0-1"},
        {runs, {L"#x", L"one"}, "+1+0-0-1"},
        {"<p id=x style='color:#111111;background-color:#222222'>one<br>two", {L"one", L"two"}, "+0+1-1-0"},
        {"<p id=x style='color:#111111;background-color:#222222'>one", {L"#x"}, "+0-0"},
        {"<table><tr><td id=x background=c.png style='color:#fff'>one<br>two</table>", {L"one", L"two"}, "+0+1-0-1"},
        {"<img id=x alt=a style='filter:Alpha(Opacity=50)'>", {L"#x"}, "+0+0-0"},
        {"<img id=x alt=a>", {L"#x"}, "+0-0"},
        {"<input id=x style='filter:Alpha(Opacity=50)'>", {L"#x"}, "+0-0"},
        {"<font id=x color=#00ff00 style='color:#0000ff'>one</font>", {L"#x", L"one"}, "+1+0-1-0"},
    };
    for (const auto& [html, names, steps] : cases) {
        Build(html);
        const auto node = [&, &nodes = names](char digit) -> IQZDomNode& {
            const std::wstring& name = nodes.at(digit - '0');
            return name.starts_with(L"#") ? static_cast<IQZDomNode&>(Node(name.substr(1))) : TextRun(name);
        };
        const std::wstring look = LookOf(L"x");
        const auto background = Element(L"x").Attribute(L"background");
        std::set<char> showing;
        std::wstring highlighted;
        for (size_t step = 0; step < steps.size(); step += 2) {
            IQZDomNode& target = node(steps[step + 1]);
            target.SaveOriginalColors();
            const bool shows = steps[step] == '+';
            EXPECT_EQ(shows ? Highlight(target) : target.UnhighlightNode(), S_OK) << html << " " << steps << step;
            if (shows) {
                showing.insert(steps[step + 1]);
            } else {
                showing.erase(steps[step + 1]);
            }
            highlighted = highlighted.empty() ? LookOf(L"x") : highlighted;
            if (!showing.empty()) {
                EXPECT_EQ(LookOf(L"x"), highlighted) << html << " " << steps << step << ": another node still shows it";
            }
        }
        EXPECT_EQ(LookOf(L"x"), look) << html << " " << steps;
        EXPECT_EQ(Element(L"x").Attribute(L"background"), background) << html << " " << steps;
    }
}

TEST_F(HighlightsTest, TheImageOfAnAreaIsOwnedAndNeededForAHighlight) {
    Build("<img id=i alt=x usemap=#m><map name=m><area id=a href=x alt=y></map>");
    const size_t live = sim::LiveObjectCount();
    EXPECT_EQ(FindImageForArea(Element(L"a").Com()), Element(L"i").Com());
    EXPECT_EQ(sim::LiveObjectCount(), live);

    Element(L"i").RemoveAttribute(L"usemap");
    EXPECT_EQ(Highlight(Node(L"a")), S_OK);
    EXPECT_EQ(LookOf(L"a"), L"||");
}

TEST_F(HighlightsTest, ControlsAndRulesAreNotColorHighlightable) {
    Build("<p id=p>text<button id=b>ok</button></p><hr id=r>");
    const auto isHighlightable = [](IQZDomNode& node) {
        BOOL answer = 7;
        EXPECT_EQ(node.IsColorHighlightable(&answer), S_OK);
        return answer;
    };
    sim::FailMethod("IHTMLCurrentStyle::get_backgroundColor");
    EXPECT_FALSE(isHighlightable(Node(L"p")));
    EXPECT_TRUE(isHighlightable(TextRun(L"text")));
    sim::ResetCalls();
    EXPECT_TRUE(isHighlightable(Node(L"p")));
    EXPECT_FALSE(isHighlightable(Node(L"b")));
    EXPECT_FALSE(isHighlightable(Node(L"r")));
    EXPECT_EQ(Node(L"r").UnhighlightNode(), E_FAIL);
}

TEST_F(HighlightsTest, ABackgroundImageIsNeverLost) {
    Build("<body id=b background=b.png><table id=t background=t.png><tr><td id=c background=c.png>x</table>");
    for (const std::wstring id : {L"b", L"t", L"c"}) {
        CQZDomNodeIE& node = Node(id);
        const auto image = [&] { return Element(id).Attribute(L"background").value_or(L""); };
        node.SaveOriginalColors();
        node.UnhighlightNode();
        EXPECT_EQ(image(), id + L".png");
        Highlight(node);
        Highlight(node);
        EXPECT_EQ(image(), L"");
        node.UnhighlightNode();
        EXPECT_EQ(image(), id + L".png");
    }
}

}  // namespace
}  // namespace qzdom
