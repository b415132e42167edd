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

constexpr int32_t kNoCell = -1;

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

TableRows::TableRows(IHTMLTable* table) noexcept
    : rows_(ReadObject(table, &IHTMLTable::get_rows)), count_(LengthOf(rows_)) {}

ComPtr<IHTMLTableRow> TableRows::RowAt(int32_t index) const noexcept {
    return index < count_.value_or(0) ? QueryAs<IHTMLTableRow>(ItemAt(rows_, index)) : nullptr;
}

ComPtr<IHTMLElement> TableRows::GetTableCellAt(CellPosition position) const noexcept {
    const auto cells = CellsOf(RowAt(position.row));
    const bool exists = position.column < LengthOf(cells).value_or(0);
    return exists ? QueryAs<IHTMLElement>(ItemAt(cells, position.column)) : nullptr;
}

namespace {

/// For each of the first rows, the index of the first row after its row group. Rows of one group share their parent
/// element, so the rows below are read only as far as the group of the last row asked for reaches.
std::vector<int32_t> RowGroupEnds(const std::vector<ComPtr<IHTMLTableRow>>& first, const TableRows& rows, int32_t all) {
    const auto count = static_cast<int32_t>(first.size());
    std::vector<int32_t> ends(first.size(), all);
    ComPtr<IHTMLElement> group;
    int32_t start = 0;
    for (int32_t row = 0; row < all && start < count; ++row) {
        auto parent = ParentOf(QueryAs<IHTMLElement>(row < count ? first[static_cast<size_t>(row)] : rows.RowAt(row)));
        if (row > 0 && !(parent && group && IsSameObject(parent, group))) {
            std::fill(ends.begin() + start, ends.begin() + std::min(row, count), row);
            start = row;
        }
        group = std::move(parent);
    }
    return ends;
}

}  // namespace

TableGrid::TableGrid(const TableRows& rows, std::optional<int32_t> lastRow) {
    const int32_t all = std::max(rows.Count().value_or(0), 0);
    const int32_t count = std::min(all, ClampedAdd(lastRow.value_or(std::numeric_limits<int32_t>::max()), 1));
    std::vector<ComPtr<IHTMLTableRow>> laidOut(static_cast<size_t>(std::max(count, 0)));
    for (int32_t row = 0; row < count; ++row) {
        laidOut[static_cast<size_t>(row)] = rows.RowAt(row);
    }
    const std::vector<int32_t> groupEnds = RowGroupEnds(laidOut, rows, all);
    slots_.resize(laidOut.size());
    rowCells_.resize(slots_.size());
    for (int32_t row = 0; row < count; ++row) {
        const auto cells = CellsOf(laidOut[static_cast<size_t>(row)]);
        const int32_t length = LengthOf(cells).value_or(0);
        for (int32_t i = 0; i < length; ++i) {
            Place(QueryAs<IHTMLTableCell>(ItemAt(cells, i)), row, groupEnds[static_cast<size_t>(row)]);
        }
    }
}

bool TableGrid::IsFree(CellPosition slot) const noexcept {
    const auto& line = slots_[static_cast<size_t>(slot.row)];
    return static_cast<size_t>(slot.column) >= line.size() || line[static_cast<size_t>(slot.column)] == kNoCell;
}

void TableGrid::Place(IHTMLTableCell* cell, int32_t row, int32_t groupEnd) {
    const auto id = static_cast<int32_t>(cells_.size());
    rowCells_[static_cast<size_t>(row)].push_back(id);
    CellPosition origin{0, row};
    while (!IsFree(origin)) {
        ++origin.column;
    }
    const auto rowSpan = ReadValue(cell, &IHTMLTableCell::get_rowSpan);
    const bool toGroupEnd = rowSpan == 0;
    const CellSpans spans{ReadSpan(cell, &IHTMLTableCell::get_colSpan), std::max<int32_t>(rowSpan.value_or(1), 1)};
    const int32_t right = ClampedAdd(origin.column, std::min(spans.columns, kMostColumnsSpanned));
    const int32_t bottom = toGroupEnd ? groupEnd : std::min(ClampedAdd(row, spans.rows), groupEnd);
    cells_.push_back({QueryAs<IHTMLElement>(cell), origin, {right - origin.column, std::max(bottom - row, 1)}});

    for (int32_t r = row; r < std::min(bottom, RowCount()); ++r) {
        auto& line = slots_[static_cast<size_t>(r)];
        const auto needed = static_cast<size_t>(right);
        if (needed > line.size()) {
            if (slotCount_ + (needed - line.size()) > kMostSlots) {
                return;
            }
            slotCount_ += needed - line.size();
            line.resize(needed, kNoCell);
        }
        for (int32_t c = origin.column; c < right; ++c) {
            int32_t& slot = line[static_cast<size_t>(c)];
            slot = slot == kNoCell ? id : slot;
        }
        columns_ = std::max(columns_, right);
    }
}

const TableGrid::Cell* TableGrid::CellOf(CellPosition indexes) const noexcept {
    if (indexes.row < 0 || indexes.row >= RowCount() || indexes.column < 0) {
        return nullptr;
    }
    const auto& cells = rowCells_[static_cast<size_t>(indexes.row)];
    return static_cast<size_t>(indexes.column) < cells.size()
               ? &cells_[static_cast<size_t>(cells[static_cast<size_t>(indexes.column)])]
               : nullptr;
}

std::optional<CellPosition> TableGrid::OriginOf(CellPosition indexes) const noexcept {
    const Cell* const cell = CellOf(indexes);
    return cell ? std::optional(cell->origin) : std::nullopt;
}

const TableGrid::Cell* TableGrid::CellCovering(CellPosition slot) const noexcept {
    if (slot.row < 0 || slot.row >= RowCount() || slot.column < 0 || IsFree(slot)) {
        return nullptr;
    }
    return &cells_[static_cast<size_t>(slots_[static_cast<size_t>(slot.row)][static_cast<size_t>(slot.column)])];
}

IHTMLElement* TableGrid::CellAt(CellPosition slot) const noexcept {
    const Cell* const cell = CellCovering(slot);
    return cell ? cell->element.Get() : nullptr;
}

}  // namespace qzdom
