#include "dom/tables.h"

#include "platform/numbers.h"

namespace qzdom {
namespace {

template <typename Part>
ComPtr<Part> FindAtOrAbove(ComPtr<IHTMLElement> element) noexcept {
    for (; element; element = ParentOf(element)) {
        if (auto part = QueryAs<Part>(element)) {
            return part;
        }
    }
    return nullptr;
}

ComPtr<IHTMLElementCollection> CellsOf(IHTMLTableRow* row) noexcept {
    return ReadObject(row, &IHTMLTableRow::get_cells);
}

int32_t ReadSpan(IHTMLTableCell* cell, Getter<IHTMLTableCell, LONG> getter) noexcept {
    return std::max<int32_t>(ReadValue(cell, getter).value_or(1), 1);
}

}  // namespace

ComPtr<IHTMLTable> FindEnclosingTable(IHTMLElement* element) noexcept {
    return FindAtOrAbove<IHTMLTable>(element);
}

ComPtr<IHTMLTableRow> FindAncestorTableRow(IHTMLElement* element) noexcept {
    return FindAtOrAbove<IHTMLTableRow>(element);
}

ComPtr<IHTMLTableCell> FindAncestorTableCell(IHTMLElement* element) noexcept {
    return FindAtOrAbove<IHTMLTableCell>(element);
}

CellSpans SpansOf(IHTMLTableCell* cell) noexcept {
    return {ReadSpan(cell, &IHTMLTableCell::get_colSpan), ReadSpan(cell, &IHTMLTableCell::get_rowSpan)};
}

std::optional<int32_t> CountCells(IHTMLTableRow* row) noexcept {
    return LengthOf(CellsOf(row));
}

std::optional<CellPosition> ReadCellIndexes(IHTMLTableRow* row, IHTMLTableCell* cell) noexcept {
    // The engine itself answers -1 for a row outside a table and for a cell outside a row.
    const LONG rowIndex = ReadValue(row, &IHTMLTableRow::get_rowIndex).value_or(-1);
    const LONG cellIndex = ReadValue(cell, &IHTMLTableCell::get_cellIndex).value_or(-1);
    return rowIndex >= 0 && cellIndex >= 0 ? std::optional(CellPosition{cellIndex, rowIndex}) : std::nullopt;
}

std::optional<CellPosition> CountRowColumns(IHTMLTableRow* row, IHTMLTableCell* cell) noexcept {
    const auto cells = CellsOf(row);
    const auto indexes = ReadCellIndexes(row, cell);
    if (!cells || !indexes) {
        return std::nullopt;
    }
    int32_t column = 0;
    for (int32_t i = 0; i < indexes->column; ++i) {
        column = ClampedAdd(column, ReadSpan(QueryAs<IHTMLTableCell>(ItemAt(cells, i)), &IHTMLTableCell::get_colSpan));
    }
    return CellPosition{column, indexes->row};
}

TableRows::TableRows(IHTMLTable* table) noexcept
    : rows_(ReadObject(table, &IHTMLTable::get_rows)), count_(LengthOf(rows_)) {}

ComPtr<IHTMLTableRow> TableRows::RowAt(int32_t index) const noexcept {
    return index < count_.value_or(0) ? QueryAs<IHTMLTableRow>(ItemAt(rows_, index)) : nullptr;
}

int32_t TableRows::CountCellsOfWidestRow() const noexcept {
    int32_t most = 0;
    for (int32_t i = 0; i < count_.value_or(0); ++i) {
        most = std::max(most, CountCells(RowAt(i)).value_or(0));
    }
    return most;
}

ComPtr<IHTMLElement> TableRows::GetTableCellAt(CellPosition position) const noexcept {
    const auto cells = CellsOf(RowAt(position.row));
    const bool exists = position.column < LengthOf(cells).value_or(0);
    return exists ? QueryAs<IHTMLElement>(ItemAt(cells, position.column)) : nullptr;
}

}  // namespace qzdom
