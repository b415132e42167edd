#include <docobj.h>
#include <mshtmcid.h>

#include "tests/sim/support.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;
using TextRanges = BrowserTest;

ComPtr<IHTMLTxtRange> BodyRange(const sim::Page& page) {
    return ReadObject(QueryAs<IHTMLBodyElement>(page.Body().Com()), &IHTMLBodyElement::createTextRange);
}

ComPtr<IHTMLTxtRange> RangeOf(const sim::Page& page, sim::Span span) {
    auto range = BodyRange(page);
    EXPECT_EQ(QueryAs<IMarkupServices>(page.Com())
                  ->MoveRangeToPointers(PointerAt(page, span.start), PointerAt(page, span.end), range),
              S_OK);
    return range;
}

sim::Span SpanOf(const sim::Page& page, IHTMLTxtRange* range) {
    const auto start = PointerAt(page, 1);
    const auto end = PointerAt(page, 1);
    EXPECT_EQ(QueryAs<IMarkupServices>(page.Com())->MovePointersToRange(range, start, end), S_OK);
    return {PositionOf(start), PositionOf(end)};
}

TEST_F(TextRanges, ReadAsTextAndAsBalancedHtml) {
    const auto page = Open("<div id=d><p>a\n <b>b&lt;</b></p>\n<p>c<br>d</p></div>").TopPage();
    EXPECT_EQ(ReadString(BodyRange(page), &IHTMLTxtRange::get_text), L"a  b<\r\nc\r\nd");
    EXPECT_EQ(page.Body().Text(), L"a b<\r\nc\r\nd");

    const auto backward = RangeOf(page, {page.Find(L"c").end, page.Find(L"<").start});
    EXPECT_EQ(ReadString(backward, &IHTMLTxtRange::get_htmlText), L"<P><B>&lt;</B></P>\n<P>c</P>");
    EXPECT_EQ(IdOf(ReadObject(backward, &IHTMLTxtRange::parentElement)), L"d");
}

TEST_F(TextRanges, CountCharactersAndBreaksButNotTags) {
    const auto page = Open("<p>a<b>b</b></p><p>c<br>d</p>").TopPage();
    const auto range = RangeOf(page, {5, 5});
    const Bstr character(L"character");
    std::vector<int> stops;
    for (LONG moved = 0; range->move(character, 1, &moved) == S_OK && moved == 1;) {
        stops.push_back(SpanOf(page, range).start);
    }
    EXPECT_THAT(stops, ElementsAre(7, 9, 12, 13, 14, 15));
    LONG moved = 0;
    range->moveStart(character, LONG_MIN, &moved);
    EXPECT_EQ(moved, -6);
    EXPECT_EQ(SpanOf(page, range), (sim::Span{6, 15}));
}

TEST_F(TextRanges, FindShownTextInEitherDirection) {
    const auto page = Open("Cat <i hidden>cat</i> cats c<b>at</b>\n dog<p>ca</p>t").TopPage();
    const auto find = [&](int from, const wchar_t* text, LONG count, LONG flags) {
        const auto range = RangeOf(page, {from, from});
        VARIANT_BOOL found = VARIANT_FALSE;
        range->findText(Bstr(text), count, flags, &found);
        return found ? SpanOf(page, range).start : -1;
    };
    EXPECT_EQ(find(5, L"cat", LONG_MAX, 0), 5);
    EXPECT_EQ(find(5, L"cat", LONG_MAX, FINDTEXT_MATCHCASE), 15);
    EXPECT_EQ(find(6, L"cat", LONG_MAX, FINDTEXT_WHOLEWORD), 20);
    EXPECT_EQ(find(6, L"at", LONG_MAX, FINDTEXT_WHOLEWORD), -1);
    EXPECT_EQ(find(21, L"cat", LONG_MAX, 0), -1);
    EXPECT_EQ(find(5, L"cat dog", LONG_MAX, 0), 20);
    EXPECT_EQ(find(20, L"cat", LONG_MIN, 0), 15);
}

TEST_F(TextRanges, ReplaceTextAndKeepTheTagsOfWhatTheyOnlyPartlyCover) {
    const auto page = Open("<b>ab</b><img>c<i>de</i>").TopPage();
    const auto range = RangeOf(page, {page.Find(L"b").start, page.Find(L"d").end});
    range->put_text(Bstr(L"XY"));
    EXPECT_EQ(Walk(page), L"<B>|aXY|</B>|<I>|e|</I>");
    EXPECT_EQ(SpanOf(page, range), (sim::Span{9, 9}));
}

TEST_F(TextRanges, ColourCommandsWrapEachRunOnce) {
    const auto page = Open("abc<b>d</b>").TopPage();
    const auto commands = QueryAs<IOleCommandTarget>(RangeOf(page, {page.Find(L"c").start, page.Find(L"d").end}));
    constexpr GUID kGroup = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    Variant red = Variant::FromI4(RGB(255, 0, 0));
    EXPECT_EQ(commands->Exec(&kGroup, IDM_BACKCOLOR, 0, &red, nullptr), S_OK);
    EXPECT_EQ(commands->Exec(&kGroup, IDM_FORECOLOR, 0, &red, nullptr), S_OK);
    EXPECT_EQ(Walk(page), L"ab|<FONT>|c|</FONT>|<B>|<FONT>|d|</FONT>|</B>");
    EXPECT_EQ(page.ByTag(L"FONT", 1).Attribute(L"style"), L"background-color: #ff0000; color: #ff0000;");
}

TEST_F(TextRanges, TheSelectionOfAFieldIsMeasuredCopiedAndEditedInItsOwnMarkup) {
    sim::Browser& browser = Open("<p>top</p>ab<input id=f value='one two'>");
    browser.SetZoom(200);
    const auto selection = ReadObject(browser.TopPage().Com(), &IHTMLDocument2::get_selection);
    EXPECT_EQ(ReadString(selection, &IHTMLSelectionObject::get_type), L"None");
    browser.ById(L"f").SelectInField(4, 7);
    EXPECT_EQ(ReadString(selection, &IHTMLSelectionObject::get_type), L"Text");

    const auto range = ReadObjectAs<IHTMLTxtRange>(selection, &IHTMLSelectionObject::createRange);
    EXPECT_THAT(
        EdgesOf(ReadObject(QueryAs<IHTMLTextRangeMetrics2>(range), &IHTMLTextRangeMetrics2::getBoundingClientRect)),
        ElementsAre(96, 32, 144, 64));
    EXPECT_EQ(QueryAs<IOleCommandTarget>(range)->Exec(nullptr, OLECMDID_COPY, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(browser.Clipboard(), L"two");
    range->put_text(Bstr(L"more"));
    EXPECT_EQ(browser.ById(L"f").Value(), L"one more");
}

}  // namespace
}  // namespace qzdom::test
