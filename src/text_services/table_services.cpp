// IQZTextTable. Nothing is kept between calls: every operation reads the live table.

#include "platform/strings.h"
#include "text_services/table_text.h"
#include "text_services/text_node.h"

namespace qzdom {
namespace {

/// A cell with its own row and table. Found from an offset one by one, the three could belong to different tables:
/// between the cells of an inner table, the nearest cell is one of the outer.
struct EnclosingCell {
    // Place and Extent use the three without testing them, so whoever fills this struct has to
    // fail when one is missing.
    ComPtr<IHTMLTableCell> cell;
    ComPtr<IHTMLTableRow> row;
    ComPtr<IHTMLTable> table;

    /// The table's grid with the cell's first slot in it. Laid out as far as the cell's row it tells all that lies
    /// before the cell; the whole of it is needed for what lies after.
    struct Placed {
        TableGrid grid;
        CellPosition origin;
    };
    std::optional<Placed> Place(bool wholeTable) const {
        // These indexes count cells, not slots, and the grid turns them into a slot below. A cell
        // without indexes has no place.
        const auto indexes = ReadCellIndexes(row, cell);
        if (!indexes) {
            return std::nullopt;
        }
        // The second argument is the last row to lay out; without a value the whole table is read.
        TableGrid grid(TableRows(table), wholeTable ? std::nullopt : std::optional(indexes->row));
        const auto origin = grid.OriginOf(*indexes);
        if (!origin) {
            return std::nullopt;
        }
        return Placed{std::move(grid), *origin};
    }

    /// The slots that the cell covers, which a row span of 0 or one past the end of its row group does not tell.
    CellSpans Extent() const {
        const auto indexes = ReadCellIndexes(row, cell);
        if (!indexes) {
            // Asking the cell alone is the fallback, here and when the grid does not have the
            // cell.
            return SpansOf(cell);
        }
        const TableGrid grid(TableRows(table), indexes->row);
        const TableGrid::Cell* const placed = grid.CellOf(*indexes);
        // placed points into the local grid, so the extent is copied out before that goes.
        return placed ? placed->extent : SpansOf(cell);
    }

    /// The DOM indexes, or the first slot in the grid.
    std::optional<CellPosition> Position(bool logical) const {
        // After a first cell that spans two columns, the second cell of a row has the DOM index 1
        // but the slot column 2.
        if (!logical) {
            return ReadCellIndexes(row, cell);
        }
        const auto placed = Place(false);
        return placed ? std::optional(placed->origin) : std::nullopt;
    }
};

/// Checks the arguments that the operations on an offset share, and then clears their results.
template <typename Value, typename... Values>
HRESULT Begin(int32_t offset, VARIANT_BOOL* ok, std::type_identity_t<Value> cleared, Value* result,
              Values*... moreResults) noexcept {
    // All pointers are tested before one of them is written, so a null among them leaves no result
    // half cleared. Without further results the fold is false. Value is deduced from the result
    // pointers alone, so that 0 and nullptr convert to its type.
    if (offset < 0 || !ok || !result || (!moreResults || ...)) {
        return E_INVALIDARG;
    }
    *ok = VARIANT_FALSE;
    *result = cleared;
    ((*moreResults = cleared), ...);
    return S_OK;
}

HRESULT AnswerCount(std::optional<int32_t> value, uint32_t& count, VARIANT_BOOL& ok) noexcept {
    // A missing value still succeeds, with a count of 0 and ok false. A negative count is raised
    // to 0, as the result is unsigned.
    count = std::max(value.value_or(0), 0);
    ok = ToVariantBool(value.has_value());
    return S_OK;
}

/// The text may be null, which is no value.
HRESULT AnswerText(Bstr value, BSTR& text, VARIANT_BOOL& ok) noexcept {
    // The string belongs to the caller from here on. ok follows the pointer, not the length, so an
    // allocated string without characters counts as a value; AnswerUnlessEmpty is for results
    // where it must not.
    text = value.Detach();
    ok = ToVariantBool(text);
    return S_OK;
}

HRESULT AnswerUnlessEmpty(std::wstring_view value, BSTR& text, VARIANT_BOOL& ok) {
    return AnswerText(value.empty() ? Bstr() : Bstr(value), text, ok);
}

/// The table, row or cell around an offset; E_FAIL when there is none.
template <typename Part>
HRESULT FindAround(const NodeContent& content, int32_t offset, ComPtr<Part> (*find)(IHTMLElement*) noexcept,
                   ComPtr<Part>& part) noexcept {
    ComPtr<IMarkupPointer2> pointer;
    ComPtr<IHTMLElement> scope;
    QZ_RETURN_IF_FAILED(content.CreatePointerAtOffset(offset, pointer));
    // The innermost element around the offset is where find begins to look for the part.
    QZ_RETURN_IF_FAILED(pointer->CurrentScope(scope.Put()));
    part = find(scope);
    return part ? S_OK : E_FAIL;
}

HRESULT FindCellAround(const NodeContent& content, int32_t offset, EnclosingCell& found) noexcept {
    QZ_RETURN_IF_FAILED(FindAround(content, offset, FindAncestorTableCell, found.cell));
    const auto element = QueryAs<IHTMLElement>(found.cell);
    found.row = FindAncestorTableRow(element);
    found.table = FindEnclosingTable(element);
    return found.row && found.table ? S_OK : E_FAIL;
}

ComPtr<IHTMLElement> FindCellInCaretTable(const NodeContent& content, CellPosition position) noexcept {
    // Starts from the caret, while the other lookups start from an offset that the host gives.
    const auto scope = ReadObject(content.GetCaretMarkupPointer(), &IMarkupPointer::CurrentScope);
    return TableRows(FindEnclosingTable(scope)).GetTableCellAt(position);
}

/// Headers come from the grid whichever coordinates the host asked for: a DOM index names no column.
HRESULT GetHeader(const NodeContent& content, int32_t offset, TableAxis axis, bool fallBack, BSTR* header,
                  VARIANT_BOOL* ok) noexcept try {
    // Clears the results first, so that a failure further on leaves the header null and ok false.
    QZ_RETURN_IF_FAILED(Begin(offset, ok, nullptr, header));
    EnclosingCell around;
    QZ_RETURN_IF_FAILED(FindCellAround(content, offset, around));
    // Whether a header heads a row or a column depends on the data cells below it too.
    const auto placed = around.Place(true);
    if (!placed) {
        return E_FAIL;
    }
    // A header without text is a success with ok false, unlike the failures above.
    return AnswerUnlessEmpty(ReadHeaderText({placed->grid, axis, placed->origin}, fallBack), *header, *ok);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT GetLineText(const NodeContent& content, int32_t offset, TableAxis axis, const CellJoin& join, BSTR* text,
                    VARIANT_BOOL* ok) noexcept try {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, nullptr, text));
    // A format of exactly kLongestFormat characters is still taken. As Begin has run by now, a
    // longer one leaves the text null and ok false.
    if (join.coordinateFormat.size() > CellJoin::kLongestFormat) {
        return E_INVALIDARG;
    }
    EnclosingCell around;
    QZ_RETURN_IF_FAILED(FindCellAround(content, offset, around));
    // The line runs on past the cell, so the whole table is laid out.
    const auto placed = around.Place(true);
    if (!placed) {
        return E_FAIL;
    }
    return AnswerUnlessEmpty(JoinCellTexts({placed->grid, axis, placed->origin}, join), *text, *ok);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace

HRESULT CQZDomNodeIEText::GetRowCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 0, count));
    ComPtr<IHTMLTable> table;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindEnclosingTable, table));
    return AnswerCount(TableRows(table).Count(), *count, *ok);
}

HRESULT CQZDomNodeIEText::GetColumnCount(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept try {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 0, count));
    ComPtr<IHTMLTable> table;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindEnclosingTable, table));
    // A declared number above 0 is given as it stands, without laying out a grid; one that is
    // missing, 0 or negative leads to the count below.
    const int32_t declared = ReadValue(table, &IHTMLTable::get_cols).value_or(0);
    // Otherwise the columns that the cells' spans lay out, where the places that the other operations give lie: a
    // table whose rows each hold a wide cell has more of them than any row has cells.
    return AnswerCount(declared > 0 ? declared : TableGrid(TableRows(table)).ColumnCount(), *count, *ok);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetCellsInRow(int32_t offset, uint32_t* count, VARIANT_BOOL* ok) noexcept {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 0, count));
    ComPtr<IHTMLTableRow> row;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindAncestorTableRow, row));
    return AnswerCount(CountCells(row), *count, *ok);
}

HRESULT CQZDomNodeIEText::GetSummary(int32_t offset, BSTR* summary, VARIANT_BOOL* ok) noexcept try {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, nullptr, summary));
    ComPtr<IHTMLTable> table;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindEnclosingTable, table));
    const Variant value = ReadAttribute(QueryAs<IHTMLElement>(table), L"summary");
    // Only a string counts. Without one, the null Bstr makes AnswerText succeed with ok false.
    const auto text = value.AsString();
    return AnswerText(text ? Bstr(*text) : Bstr(), *summary, *ok);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetCaption(int32_t offset, BSTR* caption, VARIANT_BOOL* ok) noexcept {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, nullptr, caption));
    ComPtr<IHTMLTable> table;
    ComPtr<IHTMLTableCaption> found;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindEnclosingTable, table));
    QZ_RETURN_IF_FAILED(table->get_caption(found.Put()));
    const auto element = QueryAs<IHTMLElement>(found);
    Bstr text;
    // No caption element, or one whose text cannot be read, is no failure: the results stay as
    // Begin cleared them.
    return element && SUCCEEDED(element->get_innerText(text.Put())) ? AnswerText(std::move(text), *caption, *ok) : S_OK;
}

HRESULT CQZDomNodeIEText::GetCellPosition(int32_t offset, VARIANT_BOOL logical, uint32_t* column, uint32_t* row,
                                          VARIANT_BOOL* ok) noexcept try {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 0, column, row));
    EnclosingCell around;
    QZ_RETURN_IF_FAILED(FindCellAround(Content(), offset, around));
    // Only VARIANT_TRUE, which is -1, asks for the slot; another value gives the DOM indexes. When
    // there is no position the call succeeds with column and row 0 and ok false.
    if (const auto position = around.Position(logical == VARIANT_TRUE)) {
        *column = position->column;
        *row = position->row;
        *ok = VARIANT_TRUE;
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetCellSpans(int32_t offset, uint32_t* columnSpan, uint32_t* rowSpan,
                                       VARIANT_BOOL* ok) noexcept try {
    // Clears to 1, the span of a plain cell, so that a failure does not leave a span of 0.
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 1, columnSpan, rowSpan));
    EnclosingCell around;
    QZ_RETURN_IF_FAILED(FindCellAround(Content(), offset, around));
    const CellSpans spans = around.Extent();
    *columnSpan = spans.columns;
    *rowSpan = spans.rows;
    return Answer(ok, VARIANT_TRUE);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetColumnHeader(int32_t offset, VARIANT_BOOL /*logical*/, VARIANT_BOOL firstRowFallback,
                                          BSTR* header, VARIANT_BOOL* ok) noexcept {
    return GetHeader(Content(), offset, TableAxis::Column, firstRowFallback == VARIANT_TRUE, header, ok);
}

HRESULT CQZDomNodeIEText::GetRowHeader(int32_t offset, VARIANT_BOOL firstCellFallback, BSTR* header,
                                       VARIANT_BOOL* ok) noexcept {
    return GetHeader(Content(), offset, TableAxis::Row, firstCellFallback == VARIANT_TRUE, header, ok);
}

HRESULT CQZDomNodeIEText::GetNestingLevel(int32_t offset, uint32_t* level, VARIANT_BOOL* ok) noexcept try {
    QZ_RETURN_IF_FAILED(Begin(offset, ok, 0, level));
    ComPtr<IHTMLTable> table;
    QZ_RETURN_IF_FAILED(FindAround(Content(), offset, FindEnclosingTable, table));
    int32_t tables = 0;
    // Begins at the table's parent, so the table itself is not counted: an outermost table has
    // level 0, and one inside a cell of it has level 1.
    for (auto ancestor = ParentOf(QueryAs<IHTMLElement>(table)); ancestor; ancestor = ParentOf(ancestor)) {
        tables += EqualsIgnoreCase(TagNameOf(ancestor), L"TABLE") ? 1 : 0;
    }
    return AnswerCount(tables, *level, *ok);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetTableCount(uint32_t* count) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(count, 0));
    // Counts the tables of the document; neither an offset nor the caret plays a part.
    const auto tables = ElementsWithTag(document_, L"TABLE");
    LONG length = 0;
    // Without a collection this returns E_FAIL, and count keeps the 0 written above.
    QZ_RETURN_UNLESS_OK(tables ? tables->get_length(&length) : E_FAIL);
    return Answer(count, length);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetRowText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                                     const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                                     VARIANT_BOOL* ok) noexcept {
    // The join holds views of the host's strings, not copies, which is enough as they are used
    // within this call only.
    const CellJoin join{ViewOrEmpty(separator), ViewOrEmpty(coordinateFormat), ViewOrEmpty(emptyCellText), first, last};
    return GetLineText(Content(), offset, TableAxis::Row, join, text, ok);
}

HRESULT CQZDomNodeIEText::GetColumnText(int32_t offset, const wchar_t* separator, const wchar_t* coordinateFormat,
                                        const wchar_t* emptyCellText, int32_t first, int32_t last, BSTR* text,
                                        VARIANT_BOOL* ok) noexcept {
    const CellJoin join{ViewOrEmpty(separator), ViewOrEmpty(coordinateFormat), ViewOrEmpty(emptyCellText), first, last};
    // Takes the same path as GetRowText; only the axis differs.
    return GetLineText(Content(), offset, TableAxis::Column, join, text, ok);
}

HRESULT CQZDomNodeIEText::GetCellRange(int32_t offset, int32_t column, int32_t row, CellRange* range,
                                       VARIANT_BOOL* ok) noexcept {
    // Tested before Begin, so a negative place leaves ok and range untouched, whereas a cell that
    // is not found leaves them cleared.
    if (column < 0 || row < 0) {
        return E_INVALIDARG;
    }
    QZ_RETURN_IF_FAILED(Begin(offset, ok, CellRange{}, range));
    const NodeContent content = Content();
    ComPtr<IHTMLTable> table;
    QZ_RETURN_IF_FAILED(FindAround(content, offset, FindEnclosingTable, table));
    const PointerPair ends = content.GetElementContentPointers(TableRows(table).GetTableCellAt({column, row}));
    TextRange offsets;
    // Without pointers to the cell's content this fails. The range is filled only once both of its
    // offsets are known.
    QZ_RETURN_IF_FAILED(ends ? content.GetOffsets(ends, offsets) : E_FAIL);
    range->unit = TextUnitCode::TableCell;
    range->start = offsets.start;
    range->end = offsets.end;
    return Answer(ok, VARIANT_TRUE);
}

HRESULT CQZDomNodeIEText::GetCaretCellText(int32_t row, int32_t column, BSTR* text) noexcept {
    if (row < 0 || column < 0 || !text) {
        return E_INVALIDARG;
    }
    *text = nullptr;
    // The row comes first in the arguments, while CellPosition takes the column first.
    const auto cell = FindCellInCaretTable(Content(), {column, row});
    // The string that get_innerText allocates goes straight to the caller, who has to free it.
    return cell ? cell->get_innerText(text) : E_FAIL;
}

HRESULT CQZDomNodeIEText::GetCaretCellSpans(int32_t row, int32_t column, uint32_t* rowSpan,
                                            uint32_t* columnSpan) noexcept try {
    if (row < 0 || column < 0 || !rowSpan || !columnSpan) {
        return E_INVALIDARG;
    }
    *rowSpan = 1;
    *columnSpan = 1;
    EnclosingCell found;
    // Filled step by step, as FindCellAround needs an offset and this cell is given by row and
    // column. Its row and table are again looked up from the cell itself.
    found.cell = QueryAs<IHTMLTableCell>(FindCellInCaretTable(Content(), {column, row}));
    const auto element = QueryAs<IHTMLElement>(found.cell);
    found.row = FindAncestorTableRow(element);
    found.table = FindEnclosingTable(element);
    // One test covers the whole chain: a cell that was not found shows up here too.
    if (!found.cell || !found.row || !found.table) {
        return E_FAIL;
    }
    const CellSpans spans = found.Extent();
    *rowSpan = spans.rows;
    *columnSpan = spans.columns;
    return S_OK;
}
// Laying out a grid allocates memory, so this method needs the handler that GetCaretCellText does
// without.
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
