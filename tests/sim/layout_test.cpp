/*
 * Pins down the simulated layout, in which a character takes a cell of 8 by 16 pixels at normal
 * zoom, so that each expected number can be worked out by hand. Most tests open a window of 80 by
 * 48 and compare lines, rectangles, hit tests or scroll offsets with it. The later ones go through
 * display pointers, the caret and highlight segments, which tie markup positions to places on the
 * screen.
 */
#include "tests/sim/support.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;
using Edges = std::array<LONG, 4>;

Edges ClientRectOf(const sim::Element& element) {
    return EdgesOf(ReadObject(QueryAs<IHTMLElement2>(element.Com()), &IHTMLElement2::getBoundingClientRect));
}

class Layout : public BrowserTest {
protected:
    /// Ten columns by three rows.
    sim::Browser& OpenSmall(const sim::Source& source) { return Open(source, {.windowRect = {100, 100, 180, 148}}); }

    // Goes through a markup pointer, as a display pointer is placed by one and not by a number.
    static ComPtr<IDisplayPointer> DisplayPointerAt(const sim::Page& page, int position) {
        auto pointer = ReadObject(QueryAs<IDisplayServices>(page.Com()), &IDisplayServices::CreateDisplayPointer);
        EXPECT_EQ(pointer->MoveToMarkupPointer(PointerAt(page, position), nullptr), S_OK);
        return pointer;
    }

    static LONG Where(const sim::Page& page, IDisplayPointer* display) {
        // The starting position does not matter, because PositionMarkupPointer moves the pointer
        // to where the display pointer is.
        const auto pointer = PointerAt(page, 1);
        EXPECT_EQ(display->PositionMarkupPointer(pointer), S_OK);
        return PositionOf(pointer);
    }
};

TEST_F(Layout, TextCollapsesWrapsAndBreaks) {
    // A line holds ten cells. "three four" fills one exactly, and the space after "0123456789" may
    // hang over the end. Tags give no chance to break, so "twothree" moves down whole, while a
    // word of thirteen letters is cut after ten. An empty paragraph makes no line, the second of
    // two BRs makes an empty one, and a BR at the very end adds none. Preformatted text is not
    // wrapped, and an image counts as one U+FFFC.
    const std::pair<const char*, std::vector<std::wstring>> cases[] = {
        {"", {L""}},
        {" a \n <b> b </b> ", {L"a b"}},
        {"one two three four", {L"one two ", L"three four"}},
        {"0123456789 a", {L"0123456789 ", L"a"}},
        {"one two<b>three</b>", {L"one ", L"twothree"}},
        {"0123456789abc", {L"0123456789", L"abc"}},
        {"a<p></p><div><p>b</div>c<br><br>d<br>", {L"a", L"b", L"c", L"", L"d"}},
        {"<pre>a  b\n\n0123456789abc</pre>", {L"a  b", L"", L"0123456789abc"}},
        {"a<span style=display:none>b<p>c</span>d<input type=hidden><img>", {L"ad\uFFFC"}},
        {"<table><tr><td>a<td><tr><td>b</table>", {L"a", L"", L"b"}},
        // A button moves to the next line whole, unless it is wider than a line.
        {"Title <button>Copy path</button>", {L"Title ", L"Copy path"}},
        {"Title <button> <b>Copy</b> all </button> x", {L"Title ", L"Copy all x"}},
        {"<button>Copy all the paths</button>", {L"Copy all ", L"the paths"}},
    };
    for (const auto& [html, lines] : cases) {
        EXPECT_EQ(OpenSmall(html).TopPage().Lines(), lines) << html;
    }
}

TEST_F(Layout, ElementsTakeTheCellsOfTheirContent) {
    // Edges are left, top, right, bottom. In the second case "g" ends the first line at 64 and
    // "hijk" starts the next at 0, so the rectangle spans both. An image keeps its exact size but
    // takes up whole cells: after a width of 10 the text goes on at 16, and after a height of 20
    // the next line is at 32. Table columns are one cell apart, so two letters put the next column
    // at 24. A hidden element gives zeros.
    const std::pair<const char*, Edges> cases[] = {
        {"ab <a id=e>cd</a>", {24, 0, 40, 16}},
        {"abcdef <a id=e>g hijk</a>", {0, 0, 64, 32}},
        {"a<p id=e>b<br>c</p>", {0, 16, 80, 48}},
        {"a<img id=e width=10 style=height:20px>", {8, 0, 18, 20}},
        {"<img width=10 height=20><b id=e>a</b>", {16, 0, 24, 16}},
        {"<img height=20><br><input id=e size=3>", {0, 32, 24, 48}},
        {"<table><tr><td>a<tr><td>ab<td id=e>cd</table>", {24, 16, 40, 32}},
        {"<table><tr><td><p>ab</p><td id=e><p>cd</table>", {24, 0, 40, 16}},
        {"a<b id=e hidden>b</b>", {0, 0, 0, 0}},
    };
    for (const auto& [html, edges] : cases) {
        EXPECT_EQ(ClientRectOf(OpenSmall(html).ById(L"e")), edges) << html;
    }
}

TEST_F(Layout, PointsFindTheInnermostElement) {
    const auto page = OpenSmall("<body id=body><p id=p>a<b id=b>b</b><img id=i></p>").TopPage();
    const auto at = [&](LONG x, LONG y) {
        ComPtr<IHTMLElement> element;
        page.Com()->elementFromPoint(x, y, element.Put());
        return IdOf(element);
    };
    // Right and bottom edges are exclusive: x 7 is still the "a" of the paragraph and x 8 already
    // the B. Below the line only the body is left, and x 80 is outside the window, where no
    // element is found.
    EXPECT_THAT((std::vector{at(7, 0), at(8, 15), at(16, 0), at(32, 0), at(0, 16), at(80, 0)}),
                ElementsAre(L"p", L"b", L"i", L"p", L"body", L""));
}

TEST_F(Layout, ScrollingAndZoomMoveWhatIsReported) {
    sim::Browser& browser = OpenSmall("<p>1<p>2<p>3<p id=e>4<p>5<p>6<p>7");
    const sim::Element element = browser.ById(L"e");
    // Zero aligns the element with the bottom of the window: the fourth line starts at 48, so a
    // scroll of 16 shows it at 32.
    element.Com()->scrollIntoView(Variant::FromI2(0));
    EXPECT_EQ(ClientRectOf(element), (Edges{0, 32, 80, 48}));
    browser.TopPage().ComWindow()->scrollBy(0, LONG_MAX);
    // Seven lines are 112 high and the window shows 48, so scrolling stops at 64 however far it is
    // asked to go.
    EXPECT_EQ(browser.TopPage().Scroll().y, 64);

    browser.SetZoom(200);
    element.Com()->scrollIntoView(Variant::FromI2(-1));
    // At 200 percent the window is only 40 page pixels wide, and the element is aligned with its
    // top.
    EXPECT_EQ(ClientRectOf(element), (Edges{0, 0, 40, 16}));
    // Screen values are not divided by the zoom: the window's top at 100 plus twice 16. The
    // script's screenTop is, and gives 50.
    EXPECT_EQ(element.ScreenRect().bottom, 132);
    const auto window = browser.TopPage().ComWindow();
    EXPECT_EQ(ReadValue(QueryAs<IHTMLWindow3>(window), &IHTMLWindow3::get_screenTop), 50);
    EXPECT_EQ(ReadValue(ReadObjectAs<IHTMLScreen2>(window, &IHTMLWindow2::get_screen), &IHTMLScreen2::get_deviceXDPI),
              192);
}

TEST_F(Layout, DisplayPointersMoveByLines) {
    const auto page = OpenSmall("<p>one two three</p><p><b>four</b></p>").TopPage();
    const auto pointer = DisplayPointerAt(page, page.Find(L"two").start);
    const auto info = ReadObject(pointer, &IDisplayPointer::GetLineInfo);
    EXPECT_EQ(ReadValue(info, &ILineInfo::get_x), 32);
    EXPECT_EQ(ReadValue(info, &ILineInfo::get_baseLine), 12);

    // Positions are never negative here, so -1 can stand for a move that failed. Each call goes on
    // from where the last one left the pointer.
    const auto move = [&](DISPLAY_MOVEUNIT unit, LONG x = 0) {
        return pointer->MoveUnit(unit, x) == S_OK ? Where(page, pointer) : -1;
    };
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_PreviousLine), -1);
    // The end of a wrapped line and the start of the next are the same markup position. Only
    // IsAtBOL tells them apart, hence the checks after this move and after NextLine.
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_CurrentLineEnd), page.Find(L"three").start);
    EXPECT_EQ(ReadValue(pointer, &IDisplayPointer::IsAtBOL), FALSE);
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_CurrentLineStart), page.Find(L"one").start);
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_NextLine), page.Find(L"three").start);
    EXPECT_EQ(ReadValue(pointer, &IDisplayPointer::IsAtBOL), TRUE);
    // The nearest gap between letters wins: 13 is closer to 16 than to 8, so the pointer lands
    // after "fo".
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_NextLine, 13), page.Find(L"ur").start);
    EXPECT_EQ(move(DISPLAY_MOVEUNIT_NextLine), -1);

    // y 20 is in the second line, and x 11 is closer to 8 than to 16, which is after the "t" of
    // "three".
    pointer->MoveToPoint({11, 20}, COORD_SYSTEM_GLOBAL, nullptr, 0, nullptr);
    EXPECT_EQ(Where(page, pointer), page.Find(L"hree").start);

    // A line counts from the content of the block that holds it, and so does the content of an element inside it.
    const auto inner = DisplayPointerAt(page, page.Find(L"four").start + 1);
    const auto line = ReadObject(inner, &IDisplayPointer::GetLineInfo);
    EXPECT_EQ(ReadValue(line, &ILineInfo::get_x), 8);
    EXPECT_EQ(ReadValue(line, &ILineInfo::get_baseLine), 12);
    const auto display = QueryAs<IDisplayServices>(page.Com());
    POINT point{8, 12};
    ASSERT_EQ(display->TransformPoint(&point, COORD_SYSTEM_CONTENT, COORD_SYSTEM_GLOBAL, page.ByTag(L"B").Com()), S_OK);
    EXPECT_EQ(point.x, 8);
    // The second paragraph starts at 32, below two lines, and the baseline of 12 is added to that.
    EXPECT_EQ(point.y, 44);
    pointer->MoveToPoint({17, 0}, COORD_SYSTEM_CONTENT, page.ByTag(L"P", 1).Com(), 0, nullptr);
    EXPECT_EQ(Where(page, pointer), page.Find(L"ur").start);
}

TEST_F(Layout, TheCaretKnowsWhichSideOfAWrapItIsOn) {
    const auto page =
        OpenSmall("<p>top</p><iframe id=f width=80 srcdoc='one two three'></iframe>").ById(L"f").InnerPage();
    const auto caret = ReadObject(QueryAs<IDisplayServices>(page.Com()), &IDisplayServices::GetCaret);
    const auto location = [&](bool atLineEnd) {
        // The same position is set twice, and only the flag differs.
        page.SetCaret(page.Find(L"three").start, atLineEnd);
        POINT point = {};
        caret->GetLocation(&point, TRUE);
        return std::pair(point.x, point.y);
    };
    // "one two " is eight cells, so its end is at x 64. The frame starts 16 down, below "top", and
    // its second line at 32; the location is thus counted from the top page.
    EXPECT_EQ(location(true), std::pair(64L, 16L));
    EXPECT_EQ(location(false), std::pair(0L, 32L));
    EXPECT_EQ(ReadValue(caret, &IHTMLCaret::IsVisible), FALSE);
    page.SetDesignMode(true);
    EXPECT_EQ(ReadValue(caret, &IHTMLCaret::IsVisible), TRUE);
}

TEST_F(Layout, ASegmentIsRenderedUntilItIsRemovedAndFollowsEdits) {
    const auto page = Open("one two").TopPage();
    const auto services = QueryAs<IHighlightRenderingServices>(page.Com());
    ComPtr<IHTMLRenderStyle> style;
    QueryAs<IHTMLDocument4>(page.Com())->createRenderStyle(nullptr, style.Put());
    style->put_textBackgroundColor(Variant::FromString(L"#FFFF00"));
    ComPtr<IHighlightSegment> segment;
    services->AddSegment(DisplayPointerAt(page, 9), DisplayPointerAt(page, 12), style, segment.Put());

    // The segment covers 9 to 12. Five characters put in before it move it to 14 to 17 without a
    // new call to AddSegment.
    page.Insert(5, "zero ");
    EXPECT_THAT(page.Highlights(), ElementsAre(sim::Highlight{{14, 17}, L"two", L"", L"#FFFF00"}));
    EXPECT_EQ(services->RemoveSegment(segment), S_OK);
    EXPECT_TRUE(page.Highlights().empty());
}

}  // namespace
}  // namespace qzdom::test
