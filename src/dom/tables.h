#pragma once

// The engine's table objects. A null object or a failing call gives the empty answer.

#include <optional>

#include "dom/elements.h"

namespace qzdom {

// Each gives the element itself or its nearest ancestor of that kind.
ComPtr<IHTMLTable> FindEnclosingTable(IHTMLElement* element) noexcept;
ComPtr<IHTMLTableRow> FindAncestorTableRow(IHTMLElement* element) noexcept;
ComPtr<IHTMLTableCell> FindAncestorTableCell(IHTMLElement* element) noexcept;

/// Both count from 0.
struct CellPosition {
    int32_t column = 0;
    int32_t row = 0;

    bool operator==(const CellPosition&) const = default;
};

/// Both are at least 1.
struct CellSpans {
    int32_t columns = 1;
    int32_t rows = 1;
};

CellSpans SpansOf(IHTMLTableCell* cell) noexcept;
std::optional<int32_t> CountCells(IHTMLTableRow* row) noexcept;

/// The cell's index in its row, and the row's in its table.
std::optional<CellPosition> ReadCellIndexes(IHTMLTableRow* row, IHTMLTableCell* cell) noexcept;
/// The same with the spans of the cells before it as the column. Cells that reach down from rows above do not count.
std::optional<CellPosition> CountRowColumns(IHTMLTableRow* row, IHTMLTableCell* cell) noexcept;

/// The rows of a table, without those of the tables inside it.
class TableRows {
public:
    explicit TableRows(IHTMLTable* table) noexcept;

    std::optional<int32_t> Count() const noexcept { return count_; }
    /// The most cells that a row has, whatever they span.
    int32_t CountCellsOfWidestRow() const noexcept;
    /// The column is an index among the row's cells.
    ComPtr<IHTMLElement> GetTableCellAt(CellPosition position) const noexcept;

private:
    ComPtr<IHTMLTableRow> RowAt(int32_t index) const noexcept;

    ComPtr<IHTMLElementCollection> rows_;
    std::optional<int32_t> count_;
};

}  // namespace qzdom
