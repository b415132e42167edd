/*
 * Checks the text of a unit, such as a word, line or table row, as a text node returns it plain or
 * marked up. The plain reads fix which offsets a unit covers. The marked-up reads fix what is
 * wrapped around it: the tags of its ancestors, its language and look, and a list item's marker.
 * Further tests cover the masking of passwords and the VARIANT form, which also reports the caret.
 * The composing of the markup is tested once by itself, without a page.
 */
#include "tests/text_services/text_node_fixture.h"
#include "text_services/markup_writer.h"

namespace qzdom::test {
namespace {

using enum TextUnitCode;
using testing::HasSubstr;
using testing::Not;

class MarkedUpText : public TextNodeTest {
protected:
    /// Also keeps the plain text.
    std::wstring Markup(int32_t offset, TextUnitCode unit, TextUnitMode mode = TextUnitMode::Whole) {
        Bstr markup;
        TextOutputType type{};
        uint32_t start = 0;
        uint32_t end = 0;
        EXPECT_EQ(document->GetMarkedUpTextAt(offset, unit, mode, TRUE, markup.Put(), plain.Put(), &type, &start, &end,
                                              nullptr),
                  S_OK);
        EXPECT_EQ(type, TextOutputType::MarkedUp);
        return std::wstring(markup.View());
    }

    /// Such as "4-7 two, caret 1".
    std::wstring ReadVar(VARIANT offset, TextUnitCode unit) const {
        // The offset is a copy, so that a caller can pass a temporary and the call still gets a
        // pointer to it.
        Bstr text;
        TextOutputType type{};
        VARIANT start{};
        VARIANT end{};
        int32_t caret = 99;
        const HRESULT result = document->GetMarkedUpTextAtVar(&offset, unit, TextUnitMode::Whole, FALSE, text.Put(),
                                                              nullptr, &type, &start, &end, &caret, &caret);
        return result != S_OK ? NameOf(result)
                              : std::to_wstring(start.lVal) + L"-" + std::to_wstring(end.lVal) + L" " +
                                    std::wstring(text.View()) + L", caret " + std::to_wstring(caret);
    }

    Bstr plain;
};

// Tags take up positions: the text ends at 20, the table, its implied TBODY, the row and the first
// cell open at 20 to 23, "ab" is at 24 and "cde" at 28. The row thus spans 23 to 32 and the
// document 35. A character has equal offsets, a word leaves out the space behind it, and an
// unknown mode reads the whole unit. Outside a table a row falls back to the line, but a cell
// fails.
TEST_F(MarkedUpText, ReadsEachKindOfUnitAsPlainText) {
    Edit("One two. Three four.<table><tr><td>ab<td>cde</table>");
    Select(2, 6);
    const struct {
        int32_t offset;
        TextUnitCode unit;
        TextUnitMode mode;
        std::wstring expected;
    } kCases[] = {
        {5, Character, {}, L"5-5 w"},
        {11, Word, {}, L"9-14 Three"},
        {11, Word, TextUnitMode::UpToOffset, L"9-11 Th"},
        {11, Word, TextUnitMode::FromOffset, L"11-14 ree"},
        {11, Word, TextUnitMode{9}, L"9-14 Three"},
        {-1, Word, {}, L"0-3 One"},
        {5, Sentence, {}, L"0-8 One two."},
        {5, Line, {}, L"0-20 One two. Three four."},
        {5, Line, TextUnitMode::UpToOffset, L"0-5 One t"},
        {15, Line, TextUnitMode::FromOffset, L"15-20 four."},
        {29, TableCell, {}, L"28-31 cde"},
        {29, TableRow, {}, L"23-32 abcde"},
        {5, TableRow, {}, L"0-20 One two. Three four."},
        {5, Document, {}, L"0-35 One two. Three four.\r\nabcde"},
        {15, Selection, {}, L"2-6 e tw"},
        {5, Range, {}, L"5-5 "},
        {5, TableCell, {}, L"E_FAIL"},
        {5, TextUnitCode{13}, {}, L"E_FAIL"},
        {500, Word, {}, L"E_INVALIDARG"},
    };
    for (const auto& [offset, unit, mode, expected] : kCases) {
        EXPECT_EQ(Read(offset, unit, mode), expected) << offset << ", " << ToNumber(unit);
    }
}

TEST_F(MarkedUpText, TheLastSentenceOfAnInputEndsWithItsValue) {
    View("<input id=line value='Short one. And more'>");
    TakeField(L"line");
    EXPECT_EQ(Read(12, Sentence), L"11-19 And more");
}

// The P takes position 0, so "a", the less-than sign and "b" lie from 5 to 8. An attribute without
// a value is written as its bare name, and on(x) is dropped.
TEST_F(MarkedUpText, AUnitStandsInsideItsAncestors) {
    Edit("<body class=page><p id=a hidden-not title='say \"hi\"' on(x)=1>one a&lt;b three</p>");
    // An empty range still gets content between its tags, a no-break space.
    EXPECT_EQ(Markup(5, Range),
              L"<BODY class=\"page\"><P id=\"a\" hidden-not title=\"say &quot;hi&quot;\">\u00A0</P></BODY>");
    browser->ById(L"a").RemoveAttribute(L"title");

    Bstr markup;
    TextOutputType type{};
    const VARIANT start = OffsetVariant(VT_I4, 5);
    const VARIANT end = OffsetVariant(VT_I4, 8);
    EXPECT_EQ(document->GetMarkedUpTextRangeVar(&start, &end, TRUE, markup.Put(), &type), S_OK);
    EXPECT_EQ(markup.View(), L"<BODY class=\"page\"><P id=\"a\" hidden-not>a&lt;b</P></BODY>");

    // Without the engine's HTML the call still succeeds, but with the unescaped text, and the type
    // tells the host that it is plain.
    sim::FailMethod("IHTMLTxtRange::get_htmlText");
    EXPECT_EQ(document->GetMarkedUpTextRange(5, 8, TRUE, markup.Put(), &type), S_OK);
    EXPECT_EQ(std::pair(markup.View(), type), std::pair(std::wstring_view(L"a<b"), TextOutputType::Plain));

    // A range takes absolute offsets only.
    const VARIANT relative = OffsetVariant(VT_NULL, 0);
    EXPECT_EQ(document->GetMarkedUpTextRangeVar(&relative, &end, TRUE, markup.Put(), &type), E_INVALIDARG);
    EXPECT_EQ(document->GetMarkedUpTextRange(5, 8, TRUE, nullptr, &type), E_INVALIDARG);
}

// The DIV is the node's own element and is the last one written. The SECTION around it is left
// out.
TEST_F(MarkedUpText, TheAncestorsEndAtTheNodesOwnElement) {
    View("<section><div id=rich contenteditable><em>a word here</em></div></section>");
    TakeField(L"rich");
    EXPECT_EQ(Markup(4, Word), L"<DIV id=\"rich\" contenteditable><EM>word</EM></DIV>");
    EXPECT_EQ(plain.View(), L"word");
}

// Font, size, colours and style are wrapped around a single character, outside its ancestors. A
// word gets just the language, since its characters could differ.
TEST_F(MarkedUpText, ACharacterAlsoCarriesItsLook) {
    Edit("<body lang=en><font face=Arial color=#ff0000><b><i>a x b</i></b></font>");
    const std::wstring ancestors =
        L"<BODY lang=\"en\"><FONT face=\"Arial\" color=\"#ff0000\"><B><I>x</I></B></FONT></BODY>";
    EXPECT_EQ(Markup(5, Character),
              L"<LANG langid=\"en\"><FONT face=\"Arial\"><FONT size=12><FONT color=\"#ff0000\">"
              L"<FONT bgcolor=\"#ffffff\"><B><I>" +
                  ancestors + L"</B></I></FONT></FONT></FONT></FONT></LANG>");
    EXPECT_EQ(Markup(5, Word), L"<LANG langid=\"en\">" + ancestors + L"</LANG>");
}

TEST(MarkupWriter, WritesOnlyWhatIsKnownAndLetsNoValueOutOfItsQuotes) {
    EXPECT_EQ(ComposeMarkup(L"", {}, {}, L"x"), L"x");
    // A colour of 0xFF000000 means unknown, and one unknown colour drops both. A background of 0
    // is real black and is written.
    EXPECT_EQ(ComposeMarkup(L"", {.colors = TextColors{0xFF000000, 0x123456}}, {}, L"x"), L"x");
    EXPECT_EQ(ComposeMarkup(L"", {.colors = TextColors{0x0A0B0C, 0xFF000000}}, {}, L"x"), L"x");
    // The bytes are turned round, from 0x0A0B0C with red lowest to #0c0b0a.
    EXPECT_EQ(ComposeMarkup(L"", {.colors = TextColors{0x0A0B0C, 0}}, {}, L"x"),
              L"<FONT color=\"#0c0b0a\"><FONT bgcolor=\"#000000\">x</FONT></FONT>");
    // The style tags close in the order in which they open.
    EXPECT_EQ(ComposeMarkup(L"", {.style = ~FontStyle::None}, {}, L"x"),
              L"<B><I><U><S><SUP><SUB>x</B></I></U></S></SUP></SUB>");
    // Escaping the quote is what keeps the rest of the value inside the attribute. Angle brackets
    // may stay there as they are.
    EXPECT_EQ(ComposeMarkup(L"en\"><A", {.fontName = L"\"><B"}, {}, L"x"),
              L"<LANG langid=\"en&quot;><A\"><FONT face=\"&quot;><B\">x</FONT></LANG>");
}

// The number counts the LI elements up to the item: in the second case the P between them and the
// start of 7 play no part, which gives 2. A value on the item itself decides instead, so 14 in
// Roman numerals is XIV. Letters end at 26 with "z", and 27 gets a bullet. A line after a BR does
// not begin the item and has no marker.
TEST_F(MarkedUpText, ALineThatBeginsAListItemCarriesItsMarker) {
    const std::pair<std::string, std::wstring> kCases[] = {
        {"<ul><li>a<li>b<li>item</ul>", L"<LI value=\"\u2022 \">item"},
        {"<ol start=7><li>a</li><p>b</p><li id=x>item</ol>", L"<LI value=\"2. \" id=\"x\">item"},
        {"<ol style='list-style-type:lower-roman'><li>a<li>b<li>item</ol>", L"<LI value=\"iii. \">item"},
        {"<ol><li type=I value=14>item</ol>", L"<LI value=\"XIV. \" type"},
        {"<ol type=a><li value=26>item</ol>", L"<LI value=\"z. \" value=\"26\">"},
        {"<ol type=A><li value=27>item</ol>", L"<LI value=\"\u2022 \" value=\"27\">"},
        {"<ol><li><b>item</b></ol>", L"<LI value=\"1. \"><B>item"},
        {"<ul style='list-style-type:none'><li>item</ul>", L"<LI>item"},
        {"<ol><li>first line<br>item</ol>", L"<LI>item"},
    };
    for (const auto& [html, expected] : kCases) {
        Edit("<p>before</p>" + html);
        EXPECT_THAT(Markup(OffsetOf(L"item"), Line), HasSubstr(expected)) << html;
        // A numbered marker ends in a full stop, a space and the quote, which is what must be
        // missing when a single character is read.
        EXPECT_THAT(Markup(OffsetOf(L"item"), Character), Not(HasSubstr(L". \""))) << html;
    }
}

// The entity in the value is one character, so three asterisks stand for it, in the attribute as
// well as in the text. The type is recognised in capitals, and the ordinary field beside it keeps
// its value.
TEST_F(MarkedUpText, APasswordReadsAsAsterisksByEveryRoute) {
    Edit("a<input id=secret value='t&amp;p' type=PASSWORD><input value=open>b");
    const std::wstring field = L"<INPUT id=\"secret\" value=\"***\" type=\"PASSWORD\">";
    EXPECT_EQ(Markup(0, Document), L"<BODY>a" + field + L"<INPUT value=\"open\">b</BODY>");

    // Two of the three characters are selected: the text shows two asterisks, while the attribute
    // still shows all three.
    browser->ById(L"secret").SelectInField(0, 2);
    EXPECT_EQ(Markup(0, Selection), L"<BODY>" + field + L"**</INPUT></BODY>");
    EXPECT_EQ(plain.View(), L"**");

    // From here on the field is the node itself, which must not reveal more than the page around
    // it did.
    TakeField(L"secret");
    EXPECT_EQ(Read(1, Character), L"1-1 *");
    EXPECT_EQ(Read(1, Line), L"0-3 ***");
    EXPECT_EQ(Markup(1, Word), field + L"***</INPUT>");
}

// The caret is counted from the start of its line, whatever the unit: at 15 in the line from 8 to
// 23 it is 7, even when the word read is "four" at 14 or "three" before it. It is -1 when the text
// read lies in another line.
TEST_F(MarkedUpText, TheVariantFormTellsWhereTheCaretIsInTheLine) {
    Edit("one two<br>three four five<table><tr><td>ab<td>cde</table>");
    SetCaret(15);
    EXPECT_EQ(ReadVar(OffsetVariant(VT_NULL, 0), Word), L"14-18 four, caret 7");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_NULL, -5), Word), L"8-13 three, caret 7");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 9), Line), L"8-23 three four five, caret 7");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 1), Line), L"0-7 one two, caret -1");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 1), Word), L"0-3 one, caret -1");
    // Within a table the row takes the place of the line, so tags count too: 32 - 26 = 6.
    SetCaret(32);
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 27), TableRow), L"26-35 abcde, caret 6");

    // The plain form accepts a Range here and answers an empty one, while this form refuses it.
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 1), Range), L"E_INVALIDARG");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_I4, 1), TextUnitCode{}), L"E_INVALIDARG");
    EXPECT_EQ(ReadVar(OffsetVariant(VT_UI4, 1), Word), L"E_INVALIDARG");
}

}  // namespace
}  // namespace qzdom::test
