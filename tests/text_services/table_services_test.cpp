/*
 * Checks what the text node tells a host about tables: counts, spans, positions, headers, joined
 * rows and columns, and cell ranges. Most tests use the page that the fixture's constructor loads,
 * with one table nested in another, and some load their own with Edit. Ask finds a text on the
 * page, calls one table method at its offset and folds status, success flag and results into one
 * string, so an expectation such as "E_FAIL-0" covers them all. Methods that take two cell
 * coordinates, or that work from the caret, are called directly. Indexes count from 0, but
 * formatted coordinates and the bounds of a joined line count from 1.
 */
#include <bit>

#include "tests/text_services/text_node_fixture.h"
#include "text_services/table_text.h"

namespace qzdom::test {
namespace {

using T = IQZTextTable;

// VARIANT_TRUE is -1, so a plain 1 passed as a flag equals neither constant. Tests use it to show
// that it does not count as true.
constexpr VARIANT_BOOL kYes = VARIANT_TRUE;
constexpr VARIANT_BOOL kNo = VARIANT_FALSE;

class Tables : public TextNodeTest {
protected:
    // The outer grid has four rows and four columns. In the last row "wide" fills columns 0 and 1,
    // "late" is in column 2 and the inner table in column 3, so "late" has index 1 among the cells
    // of its row but column 2 in the grid.
    Tables() {
        Edit(
            "outside<table summary='Sales by year'><caption>Sales</caption>"
            "<tr><td>corner<th>North<th>South<td>Notes"
            "<tr><th>Unit<th>kg<th><td>none"
            "<tr><th>Early<th>Year<td>twelve<td>"
            "<tr><td colspan=2 rowspan=3>wide<td>late"
            "<td><table cols=5><tr><td>inner</table></table>");
    }

    /// Calls an operation at a text of the page. Gives its numbers or its text, with "-" in front unless it says ok.
    template <typename... Results, typename Operation, typename... Arguments>
    std::wstring Ask(Operation operation, std::wstring_view place, Arguments... arguments) const {
        std::tuple<Results...> results;
        // A flag the method never writes stays 7 and so shows up as "-".
        VARIANT_BOOL ok = 7;
        // Unpacking the tuple lets one helper serve methods with one result or several. It relies
        // on their parameter order: offset, inputs, results, then the success flag.
        return std::apply(
            [&](Results&... result) {
                const HRESULT status = (As<T>().Get()->*operation)(OffsetOf(place), arguments..., Out(result)..., &ok);
                // Failure shows in two ways: the name of a status other than S_OK, and a "-" for a
                // flag that is not VARIANT_TRUE. A lone "-" thus means that the call worked but
                // had nothing to give.
                std::wstring text = (status == S_OK ? L"" : NameOf(status)) + (ok == kYes ? L"" : L"-");
                const wchar_t* separator = L"";
                ((text += std::exchange(separator, L",") + TextOf(result)), ...);
                return text;
            },
            results);
    }

private:
    // Presetting 99 makes a result that the method leaves alone differ from one that it clears to
    // 0.
    static uint32_t* Out(uint32_t& number) { return &(number = 99); }
    static BSTR* Out(Bstr& text) { return text.Put(); }
    static std::wstring TextOf(uint32_t number) { return std::to_wstring(number); }
    static std::wstring TextOf(const Bstr& text) { return std::wstring(text.View()); }
};

TEST_F(Tables, AreDescribedFromAnyPlaceInside) {
    EXPECT_EQ(Ask<uint32_t>(&T::GetRowCount, L"late"), L"4");
    // "Sales" is in the caption, which belongs to the table although it is in no row.
    EXPECT_EQ(Ask<uint32_t>(&T::GetRowCount, L"Sales"), L"4");
    EXPECT_EQ(Ask<uint32_t>(&T::GetColumnCount, L"late"), L"4");
    EXPECT_EQ(Ask<uint32_t>(&T::GetCellsInRow, L"late"), L"3");
    EXPECT_EQ(Ask<uint32_t>(&T::GetNestingLevel, L"late"), L"0");
    EXPECT_EQ(Ask<Bstr>(&T::GetSummary, L"late"), L"Sales by year");
    EXPECT_EQ(Ask<Bstr>(&T::GetCaption, L"late"), L"Sales");

    EXPECT_EQ(Ask<uint32_t>(&T::GetRowCount, L"inner"), L"1");
    // The inner row has a single cell; the 5 comes from the cols attribute.
    EXPECT_EQ(Ask<uint32_t>(&T::GetColumnCount, L"inner"), L"5");
    EXPECT_EQ(Ask<uint32_t>(&T::GetNestingLevel, L"inner"), L"1");
    EXPECT_EQ(Ask<Bstr>(&T::GetSummary, L"inner"), L"-");
    EXPECT_EQ(Ask<Bstr>(&T::GetCaption, L"inner"), L"-");

    uint32_t count = 0;
    EXPECT_EQ(As<T>()->GetTableCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
}

// Positions read "column,row". The flag chooses between the index of a cell in its row and its
// column in the grid.
TEST_F(Tables, PlaceACellByIndexOrBySpans) {
    const auto position = [&](std::wstring_view place, VARIANT_BOOL logical) {
        return Ask<uint32_t, uint32_t>(&T::GetCellPosition, place, logical);
    };
    EXPECT_EQ(position(L"late", kNo), L"1,3");
    EXPECT_EQ(position(L"late", kYes), L"2,3");
    EXPECT_EQ(position(L"late", 1), L"1,3");
    // Spans read "columns,rows". The markup asks for three rows, but this is the last one, so the
    // row span is cut to 1.
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellSpans, L"wide")), L"2,1") << "the table ends below its first row";

    uint32_t column = 0;
    uint32_t row = 0;
    VARIANT_BOOL ok{};
    // One position before the text is the start tag of the inner cell, which still belongs to the
    // outer cell: third in its row, so column 2, row 3.
    EXPECT_EQ(As<T>()->GetCellPosition(OffsetOf(L"inner") - 1, kNo, &column, &row, &ok), S_OK);
    EXPECT_EQ(std::pair(column, row), std::pair(2u, 3u)) << "before an inner cell, both are those of the outer one";

    // Spans of 0 and -4 both count as one column, which puts "third" in column 2.
    Edit("<table><tr><td colspan=0>a<td colspan=-4>b<td>third</table>");
    EXPECT_EQ(position(L"third", kYes), L"2,0");
}

// The last flag of GetColumnHeader lets the first cell of the column stand in when no header cell
// lies above.
TEST_F(Tables, HeadersAreTheHeaderCellsBeforeACellOrElseTheFirstCell) {
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"Year", kNo, kNo), L"North kg");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"twelve", kNo, kYes), L"South");
    // By index "late" is 1, the column of "North". The answer is "South" for either flag, so the
    // header is looked up through the grid.
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"late", kNo, kNo), L"South");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"late", kYes, kNo), L"South");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"none", kNo, kYes), L"Notes");
    // "Notes" is a plain cell, so it takes VARIANT_TRUE to get it as a header; 1 does not do. The
    // next line shows that a cell does not head itself.
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"none", kNo, VARIANT_BOOL{1}), L"-");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"Notes", kNo, kYes), L"-");

    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"twelve", kNo), L"Early Year");
    // "wide" is no header cell, so it answers only when the first cell may stand in.
    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"late", kYes), L"wide");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"late", kNo), L"-");
}

TEST_F(Tables, FollowTheGridThatSpansMake) {
    Edit(
        "<table><tr><th rowspan=2>Name<th colspan=2>Score<tr><th>Math<th>Art<tr><th>Ann<td>90<td>80"
        "<tr><td>Bob<td rowspan=2>70<td>60<tr><td>Cy<td>50</table>");
    const auto position = [&](std::wstring_view place, VARIANT_BOOL logical) {
        return Ask<uint32_t, uint32_t>(&T::GetCellPosition, place, logical);
    };
    const auto header = [&](std::wstring_view place) { return Ask<Bstr>(&T::GetColumnHeader, place, kYes, kNo); };
    // The bounds 0, 0 ask for the whole line, and the empty format leaves out the coordinates.
    const auto line = [&](auto operation, std::wstring_view place) {
        return Ask<Bstr>(operation, place, L"|", L"", L"", 0, 0);
    };
    EXPECT_EQ(position(L"Math", kYes), L"1,1");
    EXPECT_EQ(position(L"Art", kYes), L"2,1");
    EXPECT_EQ(position(L"Art", kNo), L"1,1");
    // "70" spans down into the last row and fills column 1 there, so "50" has column 2 in the grid
    // though it is the second cell in the markup.
    EXPECT_EQ(position(L"50", kYes), L"2,4");
    EXPECT_EQ(position(L"50", kNo), L"1,4");

    EXPECT_EQ(header(L"Name"), L"-");
    EXPECT_EQ(header(L"Math"), L"Score");
    EXPECT_EQ(header(L"Art"), L"Score");
    EXPECT_EQ(header(L"90"), L"Score Math");
    EXPECT_EQ(header(L"80"), L"Score Art");
    EXPECT_EQ(header(L"50"), L"Score Art");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnHeader, L"80", kNo, kNo), L"Score Art") << "whatever coordinates are asked for";
    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"80", kNo), L"Ann");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"50", kYes), L"Cy");

    EXPECT_EQ(line(&T::GetColumnText, L"Art"), L"Score|Art|80|60|50");
    // A cell that spans several rows of the column is read once. In the row below, it is read
    // again because it covers that row too.
    EXPECT_EQ(line(&T::GetColumnText, L"70"), L"Score|Math|90|70");
    EXPECT_EQ(line(&T::GetRowText, L"50"), L"Cy|70|50");
    EXPECT_EQ(line(&T::GetRowText, L"Name"), L"Name|Score");
    // Bounds 3 to 3 pick the third grid column alone, and the prefix gives column 3, row 5 for the
    // grid position 2,4.
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"50", L"|", L"%1:%2", L"", 3, 3), L"3:5 50");

    Edit("<table><tfoot><tr><td>Sum</tfoot><tbody><tr><td>Item</tbody><thead><tr><th>Goods</thead></table>");
    // Rows follow the order head, body, foot and not the order of the markup, so "Sum" is in row 2
    // although it is written first.
    EXPECT_EQ(line(&T::GetColumnText, L"Sum"), L"Goods|Item|Sum");
    EXPECT_EQ(header(L"Sum"), L"Goods");
    EXPECT_EQ(position(L"Sum", kYes), L"0,2");

    // No row has as many cells as the table has columns.
    Edit("<table><tr><td colspan=2>a<td>b<tr><td>c<td colspan=2>d</table>");
    EXPECT_EQ(Ask<uint32_t>(&T::GetColumnCount, L"d"), L"3");
    EXPECT_EQ(position(L"d", kYes), L"1,1");
    EXPECT_EQ(line(&T::GetRowText, L"b"), L"a|b");
}

TEST_F(Tables, TellRowHeadersFromColumnHeadersAndEndSpansWithTheirRowGroup) {
    Edit(
        "<table><thead><tr><td><th rowspan=3>Mon<th id=tue>Tue</thead><tbody><tr><th>Early<td rowspan=0>x<td>y"
        "<tr><th>Late<td>z<tr><th>Night<td colspan=2 headers=tue>w</tbody><tfoot><tr><td><td>Sum</tfoot></table>");
    const auto header = [&](auto operation, std::wstring_view place, auto... arguments) {
        return Ask<Bstr>(operation, place, arguments...);
    };
    // The three rows "Mon" asks for end with its one-row head. Below, rowspan=0 takes "x" to the
    // end of the body, three rows, which pushes "z" into column 2.
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellSpans, L"Mon")), L"1,1");
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellSpans, L"x")), L"1,3");
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellPosition, L"z", kYes)), L"2,2");
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellPosition, L"w", kYes)), L"2,3");

    // The first column holds headers of rows only, and the empty corner no data.
    EXPECT_EQ(header(&T::GetColumnHeader, L"Late", kYes, kYes), L"-");
    EXPECT_EQ(header(&T::GetColumnHeader, L"z", kYes, kNo), L"Tue");
    EXPECT_EQ(header(&T::GetColumnHeader, L"x", kYes, kNo), L"Mon");
    EXPECT_EQ(header(&T::GetRowHeader, L"z", kNo), L"Late");
    EXPECT_EQ(header(&T::GetRowHeader, L"Tue", kNo), L"-");
    // A cell over several rows gets the header of each of them.
    EXPECT_EQ(header(&T::GetRowHeader, L"x", kNo), L"Early Late Night");
    // Named headers take the place of all others.
    EXPECT_EQ(header(&T::GetColumnHeader, L"w", kYes, kNo), L"Tue");
    EXPECT_EQ(header(&T::GetRowHeader, L"w", kNo), L"-");
    EXPECT_EQ(header(&T::GetColumnHeader, L"Sum", kYes, kNo), L"Mon") << "x ends with its body";

    // A second block of headers below data hides the first.
    Edit("<table><tr><th>A<th>B<tr><td>1<td>2<tr><th>C<th>D<tr><td>3<td>4</table>");
    EXPECT_EQ(header(&T::GetColumnHeader, L"4", kYes, kNo), L"D");
    EXPECT_EQ(header(&T::GetColumnHeader, L"2", kYes, kNo), L"B");
    EXPECT_EQ(header(&T::GetRowHeader, L"4", kNo), L"-");
}

TEST_F(Tables, FindTheCellsThatAHeadersAttributeNames) {
    // Each name is the first cell of the table with that id, wherever the cell lies; a name is heard once, and one
    // that no cell of the table has is no header.
    Edit(
        "<p id=far>outside</p><table><tr><th id=a>First A<th id=b>B<th id=a>Second A"
        "<tr><td headers='c a far a'>named<td id=c>C after<td headers='nobody'>unnamed</table>");
    const auto header = [&](auto operation, std::wstring_view place, auto... arguments) {
        return Ask<Bstr>(operation, place, arguments...);
    };
    EXPECT_EQ(header(&T::GetColumnHeader, L"named", kYes, kNo), L"First A");
    // A named header need not be a header cell or come first: this one is a plain cell to the
    // right. In the same row it counts as a row header, while "First A" above counts as a column
    // header.
    EXPECT_EQ(header(&T::GetRowHeader, L"named", kNo), L"C after");
    // As "nobody" matches no cell, the ordinary rule applies and gives the header cell above in
    // column 2.
    EXPECT_EQ(header(&T::GetColumnHeader, L"unnamed", kYes, kNo), L"Second A");
}

TEST_F(Tables, JoinTheCellsOfARowOrAColumn) {
    // Only the cell asked about gets the coordinate prefix, followed by a space. The third text
    // stands in for an empty cell.
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"Year", L"|", L"C%9R%9", L"blank", 0, 0), L"Early|C2R3 Year|twelve|blank");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"Year", nullptr, nullptr, nullptr, 0, 0), L"EarlyYeartwelve");
    // The bounds count from 1 and include both ends. The extremes below must take the whole row
    // without overflow, while an end below the start gives nothing.
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"Year", L"|", L"", L"", 2, 3), L"Year|twelve");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"Year", L"|", L"", L"", INT_MIN, INT_MAX), L"Early|Year|twelve|");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"Year", L"|", L"", L"", 0, INT_MIN), L"-");
    EXPECT_EQ(Ask<Bstr>(&T::GetColumnText, L"none", L"|", L"%1,%2", L"blank", 0, 0), L"Notes|4,2 none|blank|inner");

    // A format may have 127 characters. One more is refused as a bad argument, not cut short.
    const std::wstring longest(127, L'f');
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"inner", L"", longest.c_str(), L"", 0, 0), longest + L" inner");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowText, L"inner", L"", (longest + L'f').c_str(), L"", 0, 0), L"E_INVALIDARG-");
}

TEST(CoordinateFormat, KnowsOnlyDigitPlaceholdersAndTheDoubledPercentSign) {
    // The digit itself does not matter: the first placeholder takes the first number plus one, the
    // second the next, and a third has none left and vanishes.
    EXPECT_EQ(FormatCoordinates(L"%2 %1 %3.", {4, 6}), L"5 7 .");
    // INT_MAX plus one must come out as 2147483648, so the sum has to be made in a type wider than
    // int. An unknown letter after "%" and a "%" at the end stay as they are.
    EXPECT_EQ(FormatCoordinates(L"%%1 %s %n%d %%%0 100%", {INT_MAX, 0}), L"%1 %s %n%d %2147483648 100%");
    EXPECT_EQ(FormatCoordinates(std::wstring(300, L'f'), {}).size(), 255u);
}

TEST_F(Tables, ReachAnyCellFromAnOffsetOrFromTheCaret) {
    const auto table = As<T>();
    // The reserved fields start out filled, so the comparison below proves that the call clears
    // them. The cast also compiles only if the structure is exactly twelve 32-bit values long.
    CellRange range{.reservedBefore = {1, 2, 3, 4, 5, 6, 7, 8}, .reservedAfter = 9};
    VARIANT_BOOL ok{};
    ASSERT_EQ(table->GetCellRange(OffsetOf(L"late"), 2, 0, &range, &ok), S_OK);
    const uint32_t start = OffsetOf(L"South");
    EXPECT_THAT((std::bit_cast<std::array<uint32_t, 12>>(range)),
                testing::ElementsAreArray({17u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, start, start + 5, 0u}));
    EXPECT_EQ(ok, kYes);
    // Row 3 has three cells, with indexes 0 to 2, so index 3 fails even though the grid is four
    // columns wide.
    EXPECT_EQ(table->GetCellRange(OffsetOf(L"late"), 3, 3, &range, &ok), E_FAIL);
    EXPECT_EQ(std::pair(range.end, ok), std::pair(0u, kNo));

    Bstr text;
    uint32_t rows = 0;
    uint32_t columns = 0;
    EXPECT_EQ(table->GetCaretCellText(0, 2, text.Put()), E_FAIL);
    SetCaret(OffsetOf(L"kg"));
    // The caret chooses the table, not the origin: with the caret in "kg", row 0, column 2 is
    // still "South". Caret methods take the row first, whereas GetCellRange takes the column
    // first.
    EXPECT_EQ(table->GetCaretCellText(0, 2, text.Put()), S_OK);
    EXPECT_EQ(text.View(), L"South");
    EXPECT_EQ(table->GetCaretCellSpans(3, 0, &rows, &columns), S_OK);
    EXPECT_EQ(std::pair(rows, columns), std::pair(1u, 2u));
    EXPECT_EQ(table->GetCaretCellSpans(4, 0, &rows, &columns), E_FAIL);
    EXPECT_EQ(std::pair(rows, columns), std::pair(1u, 1u));
}

TEST_F(Tables, ClearTheirResultsForAPlaceOutsideButNotForABadArgument) {
    EXPECT_EQ(Ask<uint32_t>(&T::GetRowCount, L"outside"), L"E_FAIL-0");
    EXPECT_EQ(Ask<uint32_t>(&T::GetCellsInRow, L"Sales"), L"E_FAIL-0");
    // The caption is in the table but in no cell. Spans are cleared to 1,1 and not to 0.
    EXPECT_EQ((Ask<uint32_t, uint32_t>(&T::GetCellSpans, L"Sales")), L"E_FAIL-1,1");
    EXPECT_EQ(Ask<Bstr>(&T::GetRowHeader, L"outside", kYes), L"E_FAIL-");
    sim::FailMethod("IMarkupPointer::CurrentScope", E_NOTIMPL);
    // The browser's own error code is passed on and not replaced by E_FAIL.
    EXPECT_EQ(Ask<uint32_t>(&T::GetColumnCount, L"late"), L"E_NOTIMPL-0");

    const auto table = As<T>();
    uint32_t number = 99;
    VARIANT_BOOL ok = 7;
    CellRange range{};
    EXPECT_EQ(table->GetRowCount(-1, &number, &ok), E_INVALIDARG);
    EXPECT_EQ(table->GetCellSpans(0, &number, nullptr, &ok), E_INVALIDARG);
    EXPECT_EQ(table->GetNestingLevel(0, &number, nullptr), E_INVALIDARG);
    EXPECT_EQ(table->GetCellRange(0, -1, 0, &range, &ok), E_INVALIDARG);
    EXPECT_EQ(table->GetCaretCellSpans(0, -1, &number, &number), E_INVALIDARG);
    // Bad arguments are refused before any output is touched, so both preset values survive all
    // the calls above.
    EXPECT_EQ(std::pair(number, ok), std::pair(99u, VARIANT_BOOL{7}));
}

}  // namespace
}  // namespace qzdom::test
