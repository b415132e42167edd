#pragma once

// The engine's table objects. A null object or a failing call gives the empty answer.

#include <optional>
#include <vector>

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

/// The spans that the cell asks for; a row span of 0, which reaches to the end of the row group, is 1 here.
CellSpans SpansOf(IHTMLTableCell* cell) noexcept;
std::optional<int32_t> CountCells(IHTMLTableRow* row) noexcept;

/// The cell's index in its row, and the row's in its table.
std::optional<CellPosition> ReadCellIndexes(IHTMLTableRow* row, IHTMLTableCell* cell) noexcept;

/// The rows of a table, without those of the tables inside it.
class TableRows {
public:
    explicit TableRows(IHTMLTable* table) noexcept;

    std::optional<int32_t> Count() const noexcept { return count_; }
    /// The column is an index among the row's cells.
    ComPtr<IHTMLElement> GetTableCellAt(CellPosition position) const noexcept;

    ComPtr<IHTMLTableRow> RowAt(int32_t index) const noexcept;

private:
    ComPtr<IHTMLElementCollection> rows_;
    std::optional<int32_t> count_;
};

/// A table as it is laid out: a grid of slots, in which each cell covers the columns and rows that it spans, from the
/// first slot of its row that no cell before it or above it covers. Its rows are those of the rows collection, in that
/// order. A row span ends with the cell's row group (its THEAD, TFOOT, TBODY or run of rows directly in the table), and
/// a row span of 0 reaches to that end.
class TableGrid {
public:
    struct Cell {
        ComPtr<IHTMLElement> element;
        /// The first slot.
        CellPosition origin;
        /// The slots covered from there, at least one each way: the written spans as far as the grid lets them reach.
        CellSpans extent;
    };

    /// Lays out the rows up to and including the last one asked for; those below cannot change them.
    explicit TableGrid(const TableRows& rows, std::optional<int32_t> lastRow = std::nullopt);

    /// A cell's first slot, found by its DOM indexes.
    std::optional<CellPosition> OriginOf(CellPosition indexes) const noexcept;
    /// A cell found by its DOM indexes.
    const Cell* CellOf(CellPosition indexes) const noexcept;
    /// The cell that covers a slot; null for a slot that no cell covers. Where two cells overlap, the one laid out
    /// first keeps the slot.
    const Cell* CellCovering(CellPosition slot) const noexcept;
    IHTMLElement* CellAt(CellPosition slot) const noexcept;
    const std::vector<Cell>& Cells() const noexcept { return cells_; }
    int32_t RowCount() const noexcept { return static_cast<int32_t>(slots_.size()); }
    int32_t ColumnCount() const noexcept { return columns_; }

private:
    /// A page can ask for any spans; beyond these, slots are not laid out.
    static constexpr int32_t kMostColumnsSpanned = 1'000;
    static constexpr size_t kMostSlots = size_t{1} << 20;

    void Place(IHTMLTableCell* cell, int32_t row, int32_t groupEnd);
    bool IsFree(CellPosition slot) const noexcept;

    std::vector<Cell> cells_;
    /// For each row, the index in cells_ of the cell that covers each of its slots, or -1.
    std::vector<std::vector<int32_t>> slots_;
    /// For each row, the index in cells_ of each of its own cells, in DOM order.
    std::vector<std::vector<int32_t>> rowCells_;
    size_t slotCount_ = 0;
    int32_t columns_ = 0;
};

}  // namespace qzdom
