/*
 * Fixes how the simulated browser turns HTML into a row of tokens, and how markup pointers count
 * and keep their places in it. Walk writes the body's content as tokens parted by bars, which
 * makes repairs, dropped input and overlapping elements visible in one string. The position tests
 * then work on single steps, and a long random run compares the page with a plain string that is
 * edited in the same way. The last test takes the same operations through very deep nesting.
 */
#include <random>

#include "tests/sim/support.h"
#include "tests/support/repeat.h"

namespace qzdom::test {
namespace {

using Markup = BrowserTest;

TEST_F(Markup, TheParserRepairsWhatPeopleWrite) {
    // Open paragraphs, list items, cells and options are closed by what follows, and a table gets
    // the TBODY and TR it lacks. A stray end tag vanishes, so the text on both sides becomes one
    // run. Comments, scripts and styles keep their tokens but show no text. An entity may lack its
    // semicolon, while an unknown one stays as written. A textarea loses its first line break and
    // keeps tags as text. Space around the head and after the body is dropped.
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<p>a<p>b<div>c</div>", L"<P>|a|</P>|<P>|b|</P>|<DIV>|c|</DIV>"},
        {"<ul><li>a<ul><li>b</ul><li>c</ul>", L"<UL>|<LI>|a|<UL>|<LI>|b|</LI>|</UL>|</LI>|<LI>|c|</LI>|</UL>"},
        {"<table><td>a<td><b>b<tr><th>c</table>",
         L"<TABLE>|<TBODY>|<TR>|<TD>|a|</TD>|<TD>|<B>|b|</B>|</TD>|</TR>|<TR>|<TH>|c|</TH>|</TR>|</TBODY>|</TABLE>"},
        {"<select><option>a<option>b</select>", L"<SELECT>|<OPTION>|a|</OPTION>|<OPTION>|b|</OPTION>|</SELECT>"},
        {"a</b>b<br/><!-- <p> -->1 < 2", L"ab|<BR/>|<!/>|1 < 2"},
        {"x<script>if (a<b) '</p>'</script><style>p{}</style>", L"x|<SCRIPT>|</SCRIPT>|<STYLE>|</STYLE>"},
        {"\xC3\xA9&amp;&#x41;&#66&nbsp&bogus;&#128512;", L"\u00E9&AB\u00A0&bogus;\U0001F600"},
        {"<textarea>\r\n<b>\r\n</textarea><svg><path/></svg>",
         L"<TEXTAREA>|<b>\n|</TEXTAREA>|<SVG>|<PATH>|</PATH>|</SVG>"},
        {"<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p> a </p>\n</body>\n</html>\n",
         L"\n|<P>| a |</P>|\n"},
    };
    for (const auto& [html, tokens] : cases) {
        EXPECT_EQ(Walk(Open(html).TopPage()), tokens) << html;
    }
}

TEST_F(Markup, ANoscriptKeepsAndShowsItsContentOnlyWhereScriptsDoNotRun) {
    const char* html = "a<noscript id=n><p>Turn on scripts</p></noscript>b";
    const auto running = Open(html).TopPage();
    EXPECT_EQ(Walk(running), L"a|<NOSCRIPT>|</NOSCRIPT>|b");
    // HTML written into a finished page has to follow the same scripting rule as the first parse.
    running.Body().SetInnerHtml(html);
    EXPECT_EQ(Walk(running), L"a|<NOSCRIPT>|</NOSCRIPT>|b") << "written later";
    const auto displayOf = [](const sim::Page& page) {
        return ReadString(ReadObject(QueryAs<IHTMLElement2>(page.ById(L"n").Com()), &IHTMLElement2::get_currentStyle),
                          &IHTMLCurrentStyle::get_display);
    };
    EXPECT_EQ(displayOf(running), L"none");

    const auto off = Open(html, {.scripting = false}).TopPage();
    EXPECT_EQ(Walk(off), L"a|<NOSCRIPT>|<P>|Turn on scripts|</P>|</NOSCRIPT>|b");
    EXPECT_EQ(displayOf(off), L"inline");
    off.Body().SetInnerHtml(html);
    EXPECT_EQ(Walk(off), L"a|<NOSCRIPT>|<P>|Turn on scripts|</P>|</NOSCRIPT>|b") << "written later";
}

TEST_F(Markup, TheOldEngineCollapsesSpaceAndGivesAbbrNoScope) {
    const auto page =
        Open("<p>\n a  <abbr>b</abbr></p> <pre>c  d</pre>", {.mode = sim::DocumentMode::Legacy}).TopPage();
    // The space between the two blocks disappears and runs shrink to one space, except in the PRE.
    // Both ABBR tags stand alone as tokens without scope, so neither encloses the "b".
    EXPECT_EQ(Walk(page), L"<P>|a |<ABBR/>|b|</ABBR/>|</P>|<PRE>|c  d|</PRE>");
}

TEST_F(Markup, DirectTokensMayOverlap) {
    // Verbatim tokens skip the parser's repair, which would not leave the two elements crossing.
    const auto page = Open(sim::Verbatim(L"<b id=b>1<i id=i>2</b>3</i>4")).TopPage();
    EXPECT_EQ(Walk(page), L"<B>|1|<I>|2|</B>|3|</I>|4");
    EXPECT_EQ(IdOf(ReadObject(PointerAt(page, page.Find(L"3").start), &IMarkupPointer::CurrentScope)), L"i");

    page.ById(L"b").Remove();
    EXPECT_EQ(Walk(page), L"<I>|3|</I>|4");
    EXPECT_TRUE(IsSameObject(ReadObject(page.ById(L"i").Com(), &IHTMLElement::get_parentElement), page.Body().Com()));
}

TEST_F(Markup, EveryTagAndCharacterTakesOnePosition) {
    const auto page = Open("<p id=p>abc<br id=br></p>").TopPage();
    // The P is at 5, the letters at 6 to 8, the BR at 9 and the end tag at 10, so the content ends
    // at 11.
    EXPECT_EQ(page.Body().Content(), (sim::Span{5, 11}));
    EXPECT_EQ(ReadValue(page.ById(L"br").Com(), &IHTMLElement::get_sourceIndex), 4);

    const auto pointer = PointerAt(page, 9);
    MARKUP_CONTEXT_TYPE context{};
    wchar_t text[] = L"___";
    LONG count = 2;
    // Moves from 9 over two letters to 7. The text is not terminated, as the third underscore
    // shows.
    EXPECT_EQ(pointer->Left(TRUE, &context, nullptr, &count, text), S_OK);
    EXPECT_STREQ(text, L"bc_");
    EXPECT_EQ(PositionOf(pointer), 7);

    // A BR has no inside, so there is no place after its beginning.
    EXPECT_EQ(pointer->MoveAdjacentToElement(page.ById(L"br").Com(), ELEM_ADJ_AfterBegin), E_INVALIDARG);
    EXPECT_EQ(pointer->MoveToMarkupPosition(nullptr, 14), E_INVALIDARG);
    // The end tags of the body and the document bring the last position to 13. Looking right from
    // there succeeds and reports no context.
    EXPECT_EQ(pointer->MoveToMarkupPosition(nullptr, 13), S_OK);
    EXPECT_EQ(pointer->Right(TRUE, &context, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(context, CONTEXT_TYPE_None);
}

TEST_F(Markup, AnInputKeepsItsValueInAMarkupOfItsOwn) {
    const auto page = Open("<p>some text<input id=f value=abc>").TopPage();
    const auto pointer = PointerAt(page, 5);
    // FALSE asks for the end of the content. The three letters take 1 to 3 of the input's own
    // markup, so the end is 4 and 5 is out of range.
    EXPECT_EQ(pointer->MoveToContent(page.ById(L"f").Com(), FALSE), S_OK);
    EXPECT_EQ(PositionOf(pointer), 4);
    EXPECT_EQ(IdOf(ReadObject(pointer, &IMarkupPointer::CurrentScope)), L"f");
    EXPECT_EQ(pointer->MoveToMarkupPosition(nullptr, 5), E_INVALIDARG);
    BOOL isLeft = FALSE;
    // The two pointers are now in different markups, which have no common order.
    EXPECT_TRUE(FAILED(pointer->IsLeftOf(PointerAt(page, 5), &isLeft)));
}

TEST_F(Markup, PointersFollowRandomEditsAsOffsetsInAStringWould) {
    const auto page = Open("<p id=p>0123456789</p>").TopPage();
    const int base = page.ById(L"p").Content().start;
    // A line break stands for a BR, which cuts the text into many runs.
    std::wstring expected = L"0123456789";
    std::vector<std::pair<ComPtr<IMarkupPointer2>, int>> pointers;
    // The fixed seed makes each run the same, so a step named in a failure can be reached again.
    std::mt19937 random(1);
    for (int step = 0; step < 3000; ++step) {
        const int at = random() % (expected.size() + 1);
        if (step % 50 == 0) {
            pointers.emplace_back(PointerAt(page, base + at), at);
            // The size is taken after the pointer was added, so even indexes get right gravity.
            // The loop below relies on this with its test of i.
            pointers.back().first->SetGravity(pointers.size() % 2 ? POINTER_GRAVITY_Right : POINTER_GRAVITY_Left);
        }
        const bool inserts = random() % 3 != 0;
        // An insertion is always three positions, "a", the BR and "b". A removal is cut off at the
        // end of the text and may be empty.
        const int length = inserts ? 3 : std::min<int>(random() % 9, expected.size() - at);
        if (inserts) {
            page.Insert(base + at, "a<br>b");
            expected.insert(at, L"a\nb");
        } else {
            page.Remove({base + at, base + at + length});
            expected.erase(at, length);
        }
        for (size_t i = 0; i < pointers.size(); ++i) {
            int& offset = pointers[i].second;
            // Text put in exactly at a pointer pushes it only if its gravity is right. In a
            // removal, a pointer inside the range falls back to its start, so with a range of 4 to
            // 9 an offset of 6 becomes 4.
            if (offset > at || (offset == at && i % 2 == 0)) {
                offset = inserts ? offset + length : std::max(at, offset - length);
            }
            ASSERT_EQ(PositionOf(pointers[i].first), base + offset) << "step " << step;
        }
    }
    // Four elements exist without the BRs. The erase also strips the line breaks from the expected
    // string, which the next check needs, as TextOf gives nothing for a BR.
    EXPECT_EQ(page.Elements().size(), 4 + std::erase(expected, L'\n'));
    EXPECT_EQ(page.TextOf(page.ById(L"p").Content()), expected);
}

TEST_F(Markup, APageNestedTwentyThousandDeepNeedsNoStack) {
    // Two elements per repeat, none of them closed. Parsing, layout, serializing and removal must
    // not recurse once per level.
    const std::string html = Repeat("<div><span>", 10'000);
    const auto page = Open("<body style='visibility:hidden'>" + html + "<b id=deep>text").TopPage();
    EXPECT_EQ(page.Body().Text(), L"text");
    EXPECT_THAT(page.Lines(), testing::ElementsAre(L"text"));
    // Each repeat has 11 characters of start tags and 13 of end tags, which makes 24. The B with
    // its id in quotes and its text makes 21.
    EXPECT_EQ(page.Body().InnerHtml().size(), 10'000 * 24 + 21);
    page.Body().SetText(L"gone");
    EXPECT_EQ(Walk(page), L"gone");
}

}  // namespace
}  // namespace qzdom::test
