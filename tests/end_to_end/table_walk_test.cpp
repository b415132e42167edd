/*
 * Reads tables through the DLL's table interface and compares the answers with a model computed
 * from the page's markup. Nested turns the flat list of elements into a tree; TableModel takes one
 * table of it, places the cells in slots by their spans, and derives headers and line texts from
 * those slots. Faults shows a page, builds both, and asks the interface about each table and its
 * cells by character offsets counted from the start of the body's content. Differences are
 * gathered as text, so an empty string means agreement and one run can report several findings.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/bstr.h"
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/utf8.h"

namespace qzdom::test {
namespace {

/// The elements of a page as a tree, found from the spans that their tags enclose.
struct Nested {
    std::vector<sim::Element> elements;
    // Runs parallel to elements. A parent's index is smaller than its child's, so a walk up the
    // parents ends at -1.
    std::vector<int> parents;  ///< -1 for the outermost.

    explicit Nested(const sim::Page& page) : elements(page.Elements()) {
        // The elements whose spans are still open, outermost first. An element that ends at or
        // before the start of the next one is closed and cannot be its parent; what is left on top
        // encloses it. This relies on the elements coming in the order of their starts.
        std::vector<int> open;
        for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
            const sim::Span outer = elements[static_cast<size_t>(i)].Outer();
            while (!open.empty() && elements[static_cast<size_t>(open.back())].Outer().end <= outer.start) {
                open.pop_back();
            }
            parents.push_back(open.empty() ? -1 : open.back());
            open.push_back(i);
        }
    }

    // Gives direct children only, in document order. The rows of a table nested in a cell are
    // therefore not taken for rows of the outer table.
    std::vector<int> ChildrenOf(int parent, std::initializer_list<std::wstring_view> tags) const {
        std::vector<int> children;
        for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
            if (parents[static_cast<size_t>(i)] == parent &&
                std::ranges::find(tags, elements[static_cast<size_t>(i)].Tag()) != tags.end()) {
                children.push_back(i);
            }
        }
        return children;
    }

    const sim::Element& operator[](int index) const { return elements[static_cast<size_t>(index)]; }
};

/// A non-negative whole number as a page writes it, or the default.
int WrittenNumber(const sim::Element& element, std::wstring_view name, int otherwise) {
    // The first character must be a digit, so "-1", " 3" and an empty value give the default,
    // while "2x" gives 2. The upper limit keeps the later sums of spans and positions far from
    // overflow.
    const auto text = element.Attribute(name);
    if (!text || text->empty() || !std::iswdigit((*text)[0])) {
        return otherwise;
    }
    return static_cast<int>(std::min(std::wcstol(text->c_str(), nullptr, 10), 100'000L));
}

/// A table as the standard table model lays it out, worked out from the markup alone.
struct TableModel {
    // A cell has two places in its row: index counts the cells written there, column counts slots
    // and so includes those that spans from above take up. The spans are the ones in effect after
    // clamping, not the ones written.
    struct Cell {
        int element = 0;
        int row = 0;
        int index = 0;  ///< Among the cells of its row.
        int column = 0;
        int columns = 1;
        int rows = 1;
        bool header = false;
        std::wstring text;
        std::wstring id;
    };

    std::vector<Cell> cells;
    // Rows can differ in length here, as each grows only as far as its cells reach; At hides that
    // from the other methods.
    std::vector<std::vector<int>> slots;  ///< For each row, the cell that covers each slot first, or -1.
    std::vector<int> rowLengths;          ///< The cells of each row.
    int width = 0;
    int declaredColumns = 0;

    TableModel(const Nested& page, int table) {
        // The rows as the DOM gives them: the heads', then the bodies' and the table's own, then the feet's. Each
        // body and each run of rows directly in the table is a group of its own.
        std::vector<std::vector<int>> heads;
        // Holds a group for each body and for each run of loose rows. Rows grouped as TR TR,
        // TBODY, TR make three groups, in that order.
        std::vector<std::vector<int>> bodies;
        std::vector<std::vector<int>> feet;
        bool loose = false;
        for (const int child : page.ChildrenOf(table, {L"THEAD", L"TBODY", L"TFOOT", L"TR"})) {
            const std::wstring tag = page[child].Tag();
            if (tag == L"TR") {
                if (!loose) {
                    bodies.emplace_back();
                }
                bodies.back().push_back(child);
            } else {
                (tag == L"THEAD" ? heads : tag == L"TFOOT" ? feet : bodies).push_back(page.ChildrenOf(child, {L"TR"}));
            }
            // Ends the run at a section, so that a row after it starts a new group instead of
            // joining the rows before it.
            loose = tag == L"TR";
        }
        std::vector<std::vector<int>> groups = heads;
        groups.insert(groups.end(), bodies.begin(), bodies.end());
        groups.insert(groups.end(), feet.begin(), feet.end());
        // Zero stands for no declared number of columns; CellFaults then expects the width that
        // the cells give.
        declaredColumns = WrittenNumber(page[table], L"cols", 0);
        for (const auto& group : groups) {
            const int first = static_cast<int>(slots.size());
            const int end = first + static_cast<int>(group.size());
            // All rows of the group exist before its first cell is placed, because a row span
            // writes into the rows below.
            slots.resize(static_cast<size_t>(end));
            for (int y = first; y < end; ++y) {
                const auto row = page.ChildrenOf(group[static_cast<size_t>(y - first)], {L"TD", L"TH"});
                rowLengths.push_back(static_cast<int>(row.size()));
                int x = 0;
                for (int index = 0; index < static_cast<int>(row.size()); ++index) {
                    const sim::Element& element = page[row[static_cast<size_t>(index)]];
                    // Slots that a span from an earlier row has taken are passed over. In the
                    // first test page, 70 spans down into the row of Cy, so 50 has index 1 but
                    // column 2.
                    while (x < static_cast<int>(slots[static_cast<size_t>(y)].size()) &&
                           slots[static_cast<size_t>(y)][static_cast<size_t>(x)] >= 0) {
                        ++x;
                    }
                    // A column span of 0 counts as 1, unlike a row span of 0, which reaches to the
                    // end of the group.
                    const int columnSpan = std::clamp(WrittenNumber(element, L"colspan", 1), 1, 1000);
                    const int rowSpan = WrittenNumber(element, L"rowspan", 1);
                    // No span leaves its row group. In the first test page the head has rows 0 and
                    // 1, so the rowspan=3 of Name becomes min(3, 2) = 2; the body ends before row
                    // 5, so the rowspan=0 of Bob's 70 in row 3 becomes 5 - 3 = 2.
                    const int rows = rowSpan == 0 ? end - y : std::min(rowSpan, end - y);
                    cells.push_back({row[static_cast<size_t>(index)], y, index, x, columnSpan, rows,
                                     element.Tag() == L"TH", element.Text(), element.Attribute(L"id").value_or(L"")});
                    for (int r = y; r < y + rows; ++r) {
                        auto& line = slots[static_cast<size_t>(r)];
                        // The row may be shorter than the cell's left edge; the slots between are
                        // filled with -1 and stay free for cells of that row.
                        line.resize(std::max(line.size(), static_cast<size_t>(x + columnSpan)), -1);
                        for (int c = x; c < x + columnSpan; ++c) {
                            int& slot = line[static_cast<size_t>(c)];
                            // Where spans cross, the earlier cell keeps the slot. "across" covers
                            // columns 0 to 2 of its row, yet slot 1 there still shows "b", which
                            // comes down from the row above; the cell's own span stays 3.
                            slot = slot < 0 ? static_cast<int>(cells.size()) - 1 : slot;
                        }
                    }
                    width = std::max(width, x + columnSpan);
                    x += columnSpan;
                }
            }
        }
    }

    // Gives -1 both for a gap and for a column past the end of a short row. The row itself must
    // exist.
    int At(int column, int row) const {
        const auto& line = slots[static_cast<size_t>(row)];
        return column < static_cast<int>(line.size()) ? line[static_cast<size_t>(column)] : -1;
    }

    /// Whether a slot of the header's rows (or columns) shows a data cell with text.
    bool HoldsData(bool rowsOf, const Cell& header) const {
        // With rowsOf the outer loop runs over the header's rows and the inner one over the full
        // width; without it, over the header's columns and the full height. Slots are visited, so
        // a spanning data cell counts in each row or column it covers.
        const int first = rowsOf ? header.row : header.column;
        const int end =
            std::min(first + (rowsOf ? header.rows : header.columns), rowsOf ? static_cast<int>(slots.size()) : width);
        for (int line = first; line < end; ++line) {
            for (int i = 0; i < (rowsOf ? width : static_cast<int>(slots.size())); ++i) {
                const int at = rowsOf ? At(i, line) : At(line, i);
                if (at < 0) {
                    continue;
                }
                const Cell& cell = cells[static_cast<size_t>(at)];
                // A data cell of nothing but white space does not count, so a blank corner does
                // not make the top headers look like row headers.
                if (!cell.header && !std::ranges::all_of(cell.text, [](wchar_t c) { return std::iswspace(c) != 0; })) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Whether a header cell heads the cells below it (up) or those to its right.
    bool Heads(const Cell& cell, bool up, const Nested& page) const {
        // A known scope decides alone, in any letter case. Any other value is treated like a
        // missing one, and the direction is worked out from where the data lies.
        std::wstring scope = page[cell.element].Attribute(L"scope").value_or(L"");
        std::ranges::transform(scope, scope.begin(), ::towlower);
        if (scope == L"col" || scope == L"colgroup" || scope == L"row" || scope == L"rowgroup") {
            return (scope[0] == L'c') == up;
        }
        // Data on one side only settles the direction; data on both sides or on neither lets the
        // header head both ways. In the table without scopes, the row of Mon holds only a blank
        // data cell while its column holds x, y and xy, so Mon heads the cells below it and none
        // to its right.
        const bool rows = HoldsData(true, cell);
        const bool columns = HoldsData(false, cell);
        return up ? !(rows && !columns) : !(columns && !rows);
    }

    /// The headers' texts of a cell, above it (up) or to its left.
    std::wstring HeadersOf(int principal, bool up, const Nested& page) const {
        const Cell& own = cells[static_cast<size_t>(principal)];
        std::vector<int> found;
        const auto named = page[own.element].Attribute(L"headers");
        // Each named id goes to its first match among this table's own cells. Trailing white space
        // yields an empty id, which must not match the cells without one.
        for (std::wistringstream words(named.value_or(L"")); !words.eof();) {
            std::wstring id;
            words >> id;
            for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
                if (!id.empty() && cells[static_cast<size_t>(i)].id == id) {
                    const Cell& other = cells[static_cast<size_t>(i)];
                    // Named headers do not say which way they head, so a shared column makes one a
                    // column header and anything else a row header. For the cell with headers='h2
                    // r1' in column 1, h2 in column 1 is a column header and r1 in column 0 a row
                    // header.
                    const bool sharesColumn =
                        other.column < own.column + own.columns && own.column < other.column + other.columns;
                    if (sharesColumn == up) {
                        found.push_back(i);
                    }
                    break;
                }
            }
        }
        // The slots are scanned only when the attribute is missing or names no cell of this table,
        // as with headers='nobody'. One match turns the scan off for both directions: Apple names
        // h1, so it gets no row header.
        const bool scan = !named || std::ranges::none_of(SplitWords(*named), [&](const std::wstring& id) {
            return std::ranges::any_of(cells, [&](const Cell& cell) { return cell.id == id; });
        });
        // A spanning cell is scanned from each column or row that it covers, so a header can be
        // found twice.
        const int lines = up ? std::min(own.columns, width - own.column) : own.rows;
        for (int line = 0; scan && line < lines; ++line) {
            // The block holds the headers met in an unbroken run; opaque holds those of runs that
            // a data cell has ended. Only the latter hide headers further out, so stacked headers
            // such as Score above Math both count.
            std::vector<int> opaque;
            std::vector<int> block;
            // A header cell starts as the first of its own block. Size in the second test page
            // becomes opaque once the scan meets the data cell 4 above it, and so does not take
            // Age as its header.
            bool inBlock = own.header;
            if (inBlock) {
                block.push_back(principal);
            }
            for (int step = 1;; ++step) {
                const int x = up ? own.column + line : own.column - step;
                const int y = up ? own.row - step : own.row + line;
                if (x < 0 || y < 0) {
                    break;
                }
                const int at = At(x, y);
                // A gap neither ends a block nor adds to one.
                if (at < 0) {
                    continue;
                }
                const Cell& cell = cells[static_cast<size_t>(at)];
                if (!cell.header) {
                    if (inBlock) {
                        opaque.insert(opaque.end(), block.begin(), block.end());
                        block.clear();
                    }
                    inBlock = false;
                    continue;
                }
                inBlock = true;
                block.push_back(at);
                // From the cell 2 in the second test page the scan meets Size, then the data 4 and
                // 3, then Age. Size is opaque by then and has the same column and width, so Age is
                // hidden. A header of another width is not, even where the two overlap.
                const bool hidden = std::ranges::any_of(opaque, [&](int other) {
                    const Cell& o = cells[static_cast<size_t>(other)];
                    return up ? o.column == cell.column && o.columns == cell.columns
                              : o.row == cell.row && o.rows == cell.rows;
                });
                if (!hidden && Heads(cell, up, page)) {
                    found.push_back(at);
                }
            }
        }
        // A cell can name itself in its headers attribute, but does not count as its own header.
        std::erase(found, principal);
        // Puts the outer headers first, and brings repeated ones together, as std::unique drops
        // only neighbours. For "all" under two columns the scans find Math, Score, Art, Score,
        // which become "Score Math Art".
        std::ranges::sort(found, [&](int a, int b) {
            const Cell& p = cells[static_cast<size_t>(a)];
            const Cell& q = cells[static_cast<size_t>(b)];
            return up ? std::pair(p.row, p.column) < std::pair(q.row, q.column)
                      : std::pair(p.column, p.row) < std::pair(q.column, q.row);
        });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::wstring text;
        for (const int header : found) {
            const std::wstring& piece = cells[static_cast<size_t>(header)].text;
            // A header without text adds no space.
            text += !text.empty() && !piece.empty() ? L" " : L"";
            text += piece;
        }
        return text;
    }

    /// The cells along the row or column through a cell's first slot, each once, joined by "|" after the first text.
    std::wstring LineText(const Cell& own, bool row) const {
        std::wstring text;
        std::vector<int> joined;
        const int length = row ? width : static_cast<int>(slots.size());
        for (int i = 0; i < length; ++i) {
            const int at = row ? At(i, own.row) : At(own.column, i);
            // A spanning cell is joined at its first slot only, and a gap adds no separator.
            if (at < 0 || std::ranges::find(joined, at) != joined.end()) {
                continue;
            }
            joined.push_back(at);
            // Empty cells at the start leave no separator, later ones do: an empty cell, Mon and
            // Tue give "Mon|Tue", but Early, x and an empty cell give "Early|x|".
            text += text.empty() ? L"" : L"|";
            text += cells[static_cast<size_t>(at)].text;
        }
        return text;
    }

    static std::vector<std::wstring> SplitWords(const std::wstring& text) {
        std::vector<std::wstring> words;
        std::wistringstream in(text);
        for (std::wstring word; in >> word;) {
            words.push_back(word);
        }
        return words;
    }
};

/// A host that reads every table of a document in design mode cell by cell, through the table interface alone.
class TableWalk : public LibraryTest {
protected:
    // Faults adds to these and does not reset them, so one object can sum up a whole folder.
    struct Counts {
        size_t tables = 0;
        size_t cells = 0;
    };

    /// What the table interface told otherwise than the model of the page's markup, one finding a line.
    std::string Faults(const sim::Source& source, Counts& counts, size_t mostCells = SIZE_MAX,
                       sim::DocumentMode mode = sim::DocumentMode::Standards) {
        const sim::Browser& browser = Show(source, {.mode = mode, .designMode = true});
        ComPtr<IQZTextTable> tables;
        ComPtr<IQZTextDocument> document;
        EXPECT_EQ(root_->QueryInterface(__uuidof(IQZTextTable), tables.PutVoid()), S_OK);
        EXPECT_EQ(root_->QueryInterface(__uuidof(IQZTextDocument), document.PutVoid()), S_OK);
        const Nested page(browser.TopPage());
        // The interface counts characters from the body's content, the elements' spans from
        // elsewhere in the page; subtracting this turns one into the other.
        const int origin = browser.TopPage().Body().Content().start;
        std::ostringstream faults;
        int tableCount = 0;
        for (int table = 0; table < static_cast<int>(page.elements.size()); ++table) {
            if (page[table].Tag() != L"TABLE") {
                continue;
            }
            ++tableCount;
            ++counts.tables;
            const TableModel model(page, table);
            const std::string name = "table " + std::to_string(tableCount) + " ";
            // A table without cells has no cell offset to ask from, yet it still counts towards
            // the number of tables checked at the end.
            if (!model.cells.empty()) {
                faults << TableFaults(*tables, page, table, page[model.cells.front().element].Content().start - origin,
                                      name);
            }
            // The limit applies to each table by itself. The model is still built from the whole
            // table, so the expected values of the cells that are read do not change.
            for (size_t i = 0; i < model.cells.size() && i < mostCells; ++i) {
                ++counts.cells;
                const std::string fault = CellFaults(*tables, *document, page, model, i, origin);
                if (!fault.empty()) {
                    faults << name << "cell " << model.cells[i].index << "," << model.cells[i].row << " '"
                           << Utf8(model.cells[i].text.substr(0, 20)) << "': " << fault << "\n";
                }
            }
        }
        uint32_t count = 0;
        if (tables->GetTableCount(&count) != S_OK || count != static_cast<uint32_t>(tableCount)) {
            faults << "table count " << count << " where the page has " << tableCount << "\n";
        }
        return faults.str();
    }

private:
    /// What a host asks of the table as a whole: how deep it is nested, and its caption.
    static std::string TableFaults(IQZTextTable& tables, const Nested& page, int table, int32_t offset,
                                   const std::string& name) {
        // The level is the number of tables around this one: 0 for an outer table, 1 for the one
        // in a cell of the last test page.
        uint32_t wantedLevel = 0;
        for (int above = page.parents[static_cast<size_t>(table)]; above >= 0;
             above = page.parents[static_cast<size_t>(above)]) {
            wantedLevel += page[above].Tag() == L"TABLE" ? 1 : 0;
        }
        const auto captions = page.ChildrenOf(table, {L"CAPTION"});
        const std::wstring wantedCaption = captions.empty() ? L"" : page[captions.front()].Text();
        // Starts at a value unlike a real depth, so that a call which sets nothing shows up as a
        // difference.
        uint32_t level = 99;
        Bstr caption;
        VARIANT_BOOL ok{};
        tables.GetNestingLevel(offset, &level, &ok);
        tables.GetCaption(offset, caption.Put(), &ok);
        std::ostringstream faults;
        if (level != wantedLevel) {
            faults << name << "is nested " << level << " deep where the markup gives " << wantedLevel << "\n";
        }
        if (caption.View() != wantedCaption) {
            faults << name << "has the caption '" << Utf8(caption.View()) << "' where the markup gives '"
                   << Utf8(wantedCaption) << "'\n";
        }
        return faults.str();
    }

    static std::string CellFaults(IQZTextTable& tables, IQZTextDocument& document, const Nested& page,
                                  const TableModel& model, size_t index, int origin) {
        const TableModel::Cell& cell = model.cells[index];
        const sim::Element& element = page[cell.element];
        std::ostringstream faults;
        // Both sides are compared as text, which lets an unsigned answer meet an int or size_t of
        // the model and gives the wording of the finding at once. A mismatch does not stop the
        // checks that follow.
        const auto expect = [&](const char* what, const auto& got, const auto& wanted) {
            if (const std::string said = Told(got), meant = Told(wanted); said != meant) {
                faults << what << " " << said << " where the markup gives " << meant << "; ";
            }
        };
        // A host goes to a cell from anywhere in its table, then reads it from there.
        const int32_t inTable = page[model.cells.front().element].Content().start - origin;
        CellRange range{};
        VARIANT_BOOL ok{};
        const HRESULT reached = tables.GetCellRange(inTable, cell.index, cell.row, &range, &ok);
        const int32_t start = element.Content().start - origin;
        const int32_t end = element.Content().end - origin;
        expect("range", std::tuple(reached, range.start, range.end), std::tuple(S_OK, start, end));
        uint32_t column = 0;
        uint32_t row = 0;
        tables.GetCellPosition(start, VARIANT_FALSE, &column, &row, &ok);
        expect("DOM place", std::pair(column, row), std::pair(cell.index, cell.row));
        // The same call with its flag set counts slots instead of written cells: for 50 in the
        // first test page the two answers are 1,4 and 2,4.
        tables.GetCellPosition(start, VARIANT_TRUE, &column, &row, &ok);
        expect("place", std::pair(column, row), std::pair(cell.column, cell.row));
        tables.GetCellSpans(start, &column, &row, &ok);
        expect("spans", std::pair(column, row), std::pair(cell.columns, cell.rows));

        uint32_t count = 0;
        tables.GetRowCount(start, &count, &ok);
        expect("rows", count, model.slots.size());
        tables.GetCellsInRow(start, &count, &ok);
        expect("cells in row", count, model.rowLengths[static_cast<size_t>(cell.row)]);
        tables.GetColumnCount(start, &count, &ok);
        // A cols attribute above zero wins over the width worked out from the cells.
        expect("columns", count, model.declaredColumns > 0 ? model.declaredColumns : model.width);

        Bstr text;
        tables.GetColumnHeader(start, VARIANT_TRUE, VARIANT_FALSE, text.Put(), &ok);
        expect("column header", std::wstring(text.View()), model.HeadersOf(static_cast<int>(index), true, page));
        tables.GetRowHeader(start, VARIANT_FALSE, text.Put(), &ok);
        expect("row header", std::wstring(text.View()), model.HeadersOf(static_cast<int>(index), false, page));
        tables.GetRowText(start, L"|", nullptr, nullptr, 0, 0, text.Put(), &ok);
        expect("row", std::wstring(text.View()), model.LineText(cell, true));
        tables.GetColumnText(start, L"|", nullptr, nullptr, 0, 0, text.Put(), &ok);
        expect("column", std::wstring(text.View()), model.LineText(cell, false));

        // And back through the caret, as a host that keeps its place there.
        document.SetSelection(static_cast<uint32_t>(start), static_cast<uint32_t>(start));
        tables.GetCaretCellText(cell.row, cell.index, text.Put());
        expect("cell at the caret", std::wstring(text.View()), cell.text);
        // The row comes before the column here, in the answers too, the other way round from
        // GetCellSpans.
        tables.GetCaretCellSpans(cell.row, cell.index, &row, &column);
        expect("spans at the caret", std::pair(column, row), std::pair(cell.columns, cell.rows));
        return faults.str();
    }

    static std::string Told(const std::wstring& text) { return "'" + Utf8(text) + "'"; }
    // Takes what the more specific overloads do not; the cast to 64 bits gives equal numbers of
    // different types the same text.
    template <typename Number>
    static std::string Told(Number number) {
        return std::to_string(static_cast<int64_t>(number));
    }
    template <typename First, typename Second>
    static std::string Told(const std::pair<First, Second>& pair) {
        return Told(pair.first) + "," + Told(pair.second);
    }
    template <typename... Values>
    static std::string Told(const std::tuple<Values...>& values) {
        return std::apply([](const auto&... value) { return ((Told(value) + " ") + ...); }, values);
    }
};

TEST_F(TableWalk, ReadsEveryCellOfHandWrittenTablesAsTheirMarkupLaysThemOut) {
    const sim::Source pages[] = {
        // Spans across rows and columns, a foot written first, a head that spans down to where its group ends.
        "<table><tfoot><tr><td>Sum<td colspan=2>all</tfoot><thead><tr><th rowspan=3>Name<th colspan=2>Score"
        "<tr><th>Math<th>Art</thead><tbody><tr><th>Ann<td>90<td>80<tr><td>Bob<td rowspan=0>70<td>60<tr><td>Cy<td>50"
        "</tbody></table>",
        // Row headers down the first column, and a second block of headers lower down.
        "<table><tr><th>Name<th>Age<tr><th>Ann<td>3<tr><th>Bob<td>4<tr><th>Part<th>Size<tr><td>Arm<td>2</table>",
        // Scopes, a corner without a header and an empty cell; then the same without scopes.
        "<table><tr><td><th scope=col>Mon<th scope=col>Tue<tr><th scope=row>Early<td>x<td><tr><th scope=row>Late"
        "<td>y<td>z</table><table><tr><td> <th>Mon<th>Tue<tr><th>Early<td>x<td><tr><th>Late<td>y<td>z<tr><td>Sum"
        "<td>xy<td>z</table>",
        // Named headers, spans that meet, and cells that overlap where spans cross.
        "<table><tr><th id=h1>Fruit<th id=h2>Price<th id=h3>Stock<tr><td id=r1 headers=h1>Apple<td headers='h2 r1'>1"
        "<td headers='nobody'>5<tr><td rowspan=2>Pear<td colspan=2>none<tr><td colspan=2>over<td>last</table>"
        "<table><tr><th>A<th>B<th>C<tr><td>a<td rowspan=2>b<td>c<tr><td colspan=3>across<tr><th>D<td>d</table>",
        // A layout table holding a nested table with a caption in a cell.
        "<table><tr><td><p>Menu</p><td><table><caption>Flow</caption><tr><th>In<th>Out<tr><td>1<td>2</table>"
        "<td>right</table>",
    };
    // The old document mode types the attributes that getAttribute gives otherwise.
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        for (const sim::Source& page : pages) {
            Counts counts;
            EXPECT_EQ(Faults(page, counts, SIZE_MAX, mode), "") << (mode == sim::DocumentMode::Legacy ? "legacy" : "");
            // Agreement over no cells would also give an empty string, so each page must have had
            // cells to read; the last one has 3 and 4 in its nested table.
            EXPECT_GT(counts.cells, 5u);
            // Lets go of the last page's root before another page is shown.
            root_.Reset();
        }
    }
}

/// Walks every table of every page of a folder of real pages, which takes long: scripts/table-pages runs it.
TEST_F(TableWalk, DISABLED_ReadsEveryCellOfTheRealPagesOfAFolder) {
    // Pages without a full document type are shown in the old document mode.
    const char* legacy = std::getenv("QZDOM_TABLE_LEGACY");
    // Any text in the variable chooses the old mode, even "0"; unset or empty means standards
    // mode.
    const auto mode = legacy && *legacy ? sim::DocumentMode::Legacy : sim::DocumentMode::Standards;
    size_t pages = 0;
    size_t faulty = 0;
    Counts counts;
    for (const auto& path : PagesOfFolderIn("QZDOM_TABLE_PAGES")) {
        const std::string content = ContentOf(path);
        if (content.find("<table") == std::string::npos && content.find("<TABLE") == std::string::npos) {
            continue;
        }
        // A table of thousands of cells is walked only in part: each cell costs a pass over the whole table.
        const std::string faults = Faults(content, counts, 300, mode);
        if (!faults.empty()) {
            ++faulty;
            std::cout << path.string() << "\n" << faults;
        }
        root_.Reset();
        ++pages;
    }
    std::cout << pages << " pages with tables, " << counts.tables << " tables, " << counts.cells << " cells, " << faulty
              << " pages with faults\n";
    // Counts pages with at least one finding, not the findings.
    EXPECT_EQ(faulty, 0u);
}

}  // namespace
}  // namespace qzdom::test
