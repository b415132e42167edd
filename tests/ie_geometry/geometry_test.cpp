#include "dom/text_ranges.h"
#include "ie_geometry/screen_rects.h"
#include "ie_geometry/zoom.h"
#include "tests/ie_geometry/page_test.h"
#include "tests/support/repeat.h"
#include "tests/support/utf8.h"

namespace qzdom {
namespace {

using test::ToText;
using test::Utf8;
using GeometryTest = test::PageTest;

std::string BoundsOf(IQZDomNode& node, HRESULT expected = S_OK) {
    RECT rect{1, 2, 3, 4};
    EXPECT_EQ(node.GetBoundingRect(&rect), expected);
    return ToText(rect);
}

std::string CharBoundsOf(IQZDomNode& node, uint32_t start, uint32_t end, HRESULT expected = S_OK) {
    RECT rect{1, 2, 3, 4};
    EXPECT_EQ(node.GetCharRangeRect(start, end, &rect), expected);
    return ToText(rect);
}

std::string ClickPointOf(IQZDomNode& node, int32_t index = 0) {
    POINT point{};
    return node.GetClickPoint(index, &point) ? ToText(point) : "none";
}

TEST_F(GeometryTest, ZoomTruncatesClampsAndLeavesAloneWhatItCannotKnow) {
    Build("");
    const auto window = Page().ComWindow();
    const auto toDevice = [&](POINT point) {
        return ToText(ScalePointForZoom(window, point, ZoomDirection::PageToDevice));
    };
    browser_->SetZoom(125);
    EXPECT_EQ(toDevice({3, -3}), "(3,-3)");
    browser_->SetZoom(200);
    EXPECT_EQ(toDevice({100, 50}), "(200,100)");
    EXPECT_EQ(ToText(ScalePointForZoom(window, {100, 51}, ZoomDirection::DeviceToPage)), "(50,25)");
    EXPECT_EQ(toDevice({LONG_MAX, LONG_MIN}), "(2147483647,-2147483648)");
    sim::WithholdInterface(__uuidof(IHTMLScreen3));
    EXPECT_EQ(toDevice({100, 50}), "(100,50)");
    EXPECT_EQ(ToText(ScaleRectForZoom(window, {1, 2, 3, 4})), "(1,2,3,4)");
}

TEST_F(GeometryTest, OnlyInteractiveNodesAndTextHaveABoundingRect) {
    Build(
        "<div id=d>ab <a id=a href=x>link</a></div><table><tr id=r><td id=c>cell</table><a id=empty href=x></a>"
        "<p><button id=b>ok</button><a id=off href=x style='position:absolute;left:-9999px'>skip</a>");
    const std::string none = "(0,0,0,0)";
    EXPECT_EQ(BoundsOf(Node(L"a")), "(124,100,156,116)");
    EXPECT_EQ(BoundsOf(TextRun(L"link")), "(124,100,156,116)");
    EXPECT_EQ(BoundsOf(Node(L"c")), "(100,116,132,132)");
    EXPECT_EQ(BoundsOf(Node(L"d"), E_NOTIMPL), none);
    EXPECT_EQ(BoundsOf(Node(L"empty"), E_FAIL), none);
    EXPECT_EQ(BoundsOf(Node(L"off")), none);
    EXPECT_EQ(Node(L"a").GetBoundingRect(nullptr), E_INVALIDARG);

    browser_->SetZoom(200);
    EXPECT_EQ(BoundsOf(Node(L"a")), "(148,100,212,132)");
    browser_->SetZoom(100);

    Node(L"a").SetHidden(true, false);
    Node(L"b").SetHidden(true, false);
    EXPECT_EQ(BoundsOf(Node(L"a"), E_FAIL), none);
    EXPECT_EQ(BoundsOf(Node(L"b")), "(100,132,116,148)");
    sim::FailMethod("IHTMLRect::get_right", E_ACCESSDENIED);
    EXPECT_EQ(BoundsOf(Node(L"b"), E_ACCESSDENIED), none);
}

TEST_F(GeometryTest, ARectMayTouchTheEdgesOfItsWindow) {
    Build("");
    EXPECT_TRUE(IsRectInsideWindow(browser_->Window(), {100, 100, 740, 580}));
    for (const RECT& rect : {RECT{99, 100, 740, 580}, RECT{100, 99, 740, 580}, RECT{100, 100, 741, 580},
                             RECT{100, 100, 740, 581}, RECT{200, 200, 200, 216}}) {
        EXPECT_FALSE(IsRectInsideWindow(browser_->Window(), rect)) << ToText(rect);
    }
}

TEST_F(GeometryTest, GivesUpOnDisplayServicesAfterTwentyRefusals) {
    Build("<p>one<p>two");
    sim::WithholdInterface(__uuidof(IDisplayServices));
    for (int attempt = 1; attempt <= 20; ++attempt) {
        EXPECT_FALSE(TextRun(L"one").HitTest({110, 108}, TRUE, TRUE));
        EXPECT_TRUE(attempt == 20 || TextRun(L"two").GetDisplayServices() == E_FAIL);
    }
    sim::ResetCalls();
    EXPECT_EQ(TextRun(L"one").GetDisplayServices(), E_FAIL);
    EXPECT_EQ(TextRun(L"two").GetDisplayServices(), S_OK);
}

TEST_F(GeometryTest, CharRangesAreMeasuredWithinTheContainer) {
    Build("<p>first<p id=p><b>ab</b>cdef<p>last<form>loose<p>held</form>");
    CQZDomNodeIE& run = TextRun(L"cdef");
    EXPECT_EQ(CharBoundsOf(run, 1, 3), "(124,116,140,132)");
    EXPECT_EQ(CharBoundsOf(run, 2, 2), "(132,116,132,132)");
    EXPECT_EQ(CharBoundsOf(run, 1, INT32_MAX), "(124,116,148,132)");
    EXPECT_EQ(CharBoundsOf(TextRun(L"last"), 0, UINT32_MAX), "(100,132,100,148)");
    EXPECT_EQ(CharBoundsOf(TextRun(L"held"), 0, 1), "(100,164,108,180)");
    CharBoundsOf(Node(L"p"), 0, 1, E_NOTIMPL);
    CharBoundsOf(TextRun(L"loose"), 0, 1, E_NOTIMPL);

    browser_->SetZoom(200);
    EXPECT_EQ(CharBoundsOf(run, 1, 3), "(148,132,180,164)");
    run.SetHiddenByStyle(true);
    EXPECT_EQ(CharBoundsOf(run, 1, 3), "(0,0,0,0)");
}

// Scrolled to just above the frame's viewport, a character's bottom left corner is the same point in either unit.
TEST_F(GeometryTest, ACharacterAtTheCornerOfAFramesViewportIsMeasuredInTheEnginesUnit) {
    for (const bool zoomsRangeRects : {true, false}) {
        Build("<p>top<p><iframe src=in></iframe>",
              {.pages = {{L"in", "<p>first" + test::Repeat("<p>line", 20)}}, .zoomsRangeRects = zoomsRangeRects});
        browser_->SetZoom(200);
        Page().ByTag(L"IFRAME").InnerPage().ScrollTo(0, 16);
        EXPECT_EQ(CharBoundsOf(TextRun(L"first"), 0, 1), "(100,100,116,132)") << zoomsRangeRects;
        EXPECT_EQ(CharBoundsOf(TextRun(L"first"), 1, 2), "(116,100,132,132)") << zoomsRangeRects;
    }
}

// At 150% the frame's view begins at (136,124) on the screen, which the engine's own screen place of the frame, in
// whole CSS pixels (90,82), puts a pixel before. Only a frame of another domain, which hides its element from its
// page, is placed that way.
TEST_F(GeometryTest, AFrameIsPlacedWhereItsElementIsDrawn) {
    for (const auto& [source, expected] :
         {std::pair{L"in", "(184,124,196,148)"}, std::pair{L"http://other.test/in", "(183,123,195,147)"}}) {
        Build("<p>top<p>in <iframe src=" + Utf8(source) + "></iframe>", {.pages = {{source, "<p>one link"}}});
        browser_->SetZoom(150);
        EXPECT_EQ(CharBoundsOf(TextRun(L"one link"), 4, 5), expected) << Utf8(source);
    }
}

TEST_F(GeometryTest, AnElementGetsTheRangeOfWhatEditsItsText) {
    Build("one <span id=s>two</span><input id=i value=three><button><b id=b>four</b></button>");
    const auto textOf = [&](const wchar_t* id) {
        ComPtr<IHTMLTxtRange> range;
        EXPECT_EQ(CreateTextRangeForElement(Element(id).Com(), range.Put()), S_OK);
        return ReadString(range, &IHTMLTxtRange::get_text);
    };
    EXPECT_TRUE(textOf(L"s").starts_with(L"one two"));
    EXPECT_EQ(textOf(L"i"), L"three");
    EXPECT_EQ(textOf(L"b"), L"four");
    ComPtr<IHTMLTxtRange> range;
    EXPECT_EQ(CreateTextRangeForElement(Page().ByTag(L"HEAD").Com(), range.Put()), E_FAIL);
}

TEST_F(GeometryTest, OffsetsBecomePositionsUpToTheEndOfTheContent) {
    Build("<p id=p>hello <b>you</b></p><hr id=r>after");
    const int start = Page().Find(L"hello").start;
    const int contentEnd = Element(L"p").Content().end;
    CQZDomNodeIE& run = TextRun(L"hello ");
    EXPECT_EQ(run.CharOffsetToMarkupPosition(3), start + 3);
    for (const int32_t offset : {-1, -7, 99, INT32_MAX}) {
        EXPECT_EQ(run.CharOffsetToMarkupPosition(offset), contentEnd) << offset;
    }
    EXPECT_EQ(Node(L"r").CharOffsetToMarkupPosition(5), Node(L"r").MarkupPosition() + 1);
}

TEST_F(GeometryTest, PositionsBecomeTheOffsetsThatTheHostGaveTheLeaves) {
    Build("<div>intro <b>one</b><i>two</i> mid <b>three</b><i>four</i><u>five</u></div><p>end</p>");
    EXPECT_EQ(root_->MarkupPositionToTextOffset(Page().Find(L"two").start), -1) << "no offsets yet";
    const std::wstring text = LayOutText();
    // A run's range reaches to the end of its container, over the runs after it.
    for (const wchar_t* word : {L"intro", L"one", L"two", L"mid", L"three", L"four", L"five", L"end"}) {
        EXPECT_EQ(root_->MarkupPositionToTextOffset(Page().Find(word).start + 1), text.find(word) + 1) << word;
    }
    EXPECT_EQ(root_->MarkupPositionToTextOffset(0), 0);
    EXPECT_EQ(root_->MarkupPositionToTextOffset(9999), text.size());
    EXPECT_EQ(TextRun(L"end").MarkupPositionToTextOffset(Page().Find(L"end").start), -1) << "no leaves below";
}

TEST_F(GeometryTest, ARunIsHitOnItsOwnCharactersOnly) {
    Build("<p>abcd<b>ef</b>ghij<br>klm</p><p>other");
    LayOutText();
    const struct {
        const wchar_t* run;
        POINT point;
        bool hit;
        int32_t offset;
    } cases[] = {
        {L"abcd", {101, 108}, true, -1},  {L"abcd", {109, 108}, true, 0},   {L"abcd", {131, 108}, true, 3},
        {L"abcd", {133, 108}, false, -1}, {L"abcd", {160, 108}, false, -1}, {L"ghij", {110, 108}, false, -1},
        {L"ghij", {165, 108}, true, 1},   {L"ghij", {400, 108}, true, 3},   {L"ghij", {101, 124}, false, -1},
        {L"ef", {141, 108}, true, 0},     {L"klm", {110, 140}, false, -1},
    };
    for (const auto& [run, point, hit, offset] : cases) {
        EXPECT_EQ(TextRun(run).HitTest(point, TRUE, TRUE), hit) << run << ToText(point);
        EXPECT_EQ(TextRun(run).GetCharOffsetAtPoint(point), offset) << run << ToText(point);
    }
    EXPECT_TRUE(TextRun(L"abcd").HitTest({400, 500}, TRUE, FALSE)) << "one axis goes by the container's rectangle";
    browser_->SetZoom(200);
    EXPECT_EQ(TextRun(L"ghij").GetCharOffsetAtPoint({230, 116}), 1);
}

TEST_F(GeometryTest, ARunInAFrameIsHitInTheFramesCoordinates) {
    Build("<p>top<p>of<p>page<p><iframe src=in></iframe>", {.pages = {{L"in", "<p>inner<p>b<p>c<p>d"}}});
    EXPECT_EQ(TextRun(L"inner").GetCharOffsetAtPoint({124, 156}), 2);
    EXPECT_FALSE(TextRun(L"inner").HitTest({104, 172}, TRUE, TRUE));
}

TEST_F(GeometryTest, HitTestsCountCharactersOnceColoringHasPutTagsIntoARun) {
    Build("<p>abcdefgh</p>");
    LayOutText();
    CQZDomNodeIE& run = TextRun(L"abcdefgh");
    ASSERT_EQ(run.ColorCharRange(1, 3, 0xFF, 0xFF00, FALSE), S_OK);
    ASSERT_GT(Page().Find(L"h").start, run.MarkupPosition() + 8);
    EXPECT_EQ(run.GetCharOffsetAtPoint({141, 108}), 4);
    EXPECT_EQ(run.GetCharOffsetAtPoint({163, 108}), 7);
}

TEST_F(GeometryTest, ClickPointsDependOnWhatTheNodeIs) {
    Build(
        "<p>0123456789<p><img id=i alt=x width=15 height=9><p><span id=w role=button>widget</span>"
        "<p>go <a id=a href=x>there</a><p><input id=f type=file>");
    EXPECT_EQ(ClickPointOf(TextRun(L"0123456789"), 2), "(116,113)");
    EXPECT_EQ(ClickPointOf(TextRun(L"0123456789"), 25), "(172,113)");
    EXPECT_EQ(ClickPointOf(TextRun(L"0123456789"), -3), "(100,113)");
    EXPECT_EQ(ClickPointOf(Node(L"i")), "(107,120)");
    EXPECT_EQ(ClickPointOf(Node(L"w")), "(105,143)");
    EXPECT_EQ(ClickPointOf(Node(L"a"), 3), "(124,161)");

    sim::WithholdInterface(__uuidof(IHTMLTextRangeMetrics2));
    EXPECT_EQ(ClickPointOf(Node(L"a")), "(124,160)") << "on the baseline";
    browser_->SetZoom(200);
    EXPECT_EQ(ClickPointOf(Node(L"a")), "(148,220)");
    browser_->SetZoom(100);
    sim::FailMethod("IDisplayServices::TransformPoint");
    EXPECT_EQ(ClickPointOf(Node(L"a")), "none");

    sim::FailMethod("IDisplayPointer::GetLineInfo");
    EXPECT_EQ(ClickPointOf(Node(L"a")), "(144,156)") << "the centre";
    IQZDomNode& browse = Find([](CQZDomNodeIE& node) { return node.HasAttribute(L"qz:UPLOAD_BROWSE"); });
    const RECT field = Element(L"f").ScreenRect();
    EXPECT_EQ(ClickPointOf(browse), ToText(POINT{field.right - 1, field.bottom - 1}));
    Node(L"a").SetHiddenByStyle(true);
    EXPECT_EQ(ClickPointOf(Node(L"a")), "none");
}

TEST_F(GeometryTest, AnAnswerOfSFalseIsNoAnswer) {
    Build("<p>top<p>go <a id=a href=x>there</a>");
    for (const char* const method : {"IDisplayServices::CreateDisplayPointer", "IDisplayPointer::GetLineInfo",
                                     "ILineInfo::get_x", "ILineInfo::get_baseLine", "ILineInfo::get_textHeight"}) {
        sim::WithholdInterface(__uuidof(IHTMLTextRangeMetrics2));
        sim::FailMethod(method, S_FALSE);
        EXPECT_EQ(ClickPointOf(Node(L"a")), "(144,124)") << method << ": the centre, not a line that was not read";
        sim::ResetCalls();
    }
    Bstr text;
    sim::FailMethod("IMarkupPointer2::GetMarkupPosition", S_FALSE);
    EXPECT_EQ(root_->GetSelectedText(text.Put()), E_FAIL);
}

}  // namespace
}  // namespace qzdom
