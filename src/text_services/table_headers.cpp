/*
 * Finds the header cells for a cell of a laid-out table. Of is the entry: cells named by the
 * "headers" attribute win, and only when there are none does Scan walk the grid away from the
 * cell. Scan asks HeadsAlong whether a header counts for the axis, which may in turn ask whether
 * whole rows and columns hold data. Those answers are read when needed and kept by index into the
 * grid, so the grid must outlive this object and stay as it is.
 */
#include "text_services/table_headers.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/strings.h"

namespace qzdom {
namespace {

using Cell = TableGrid::Cell;

Stretch ColumnsOf(const Cell& cell, const TableGrid& grid) noexcept {
    // Cut off at the grid's edge: a cell at column 2 with a span of 5 in a grid of 4 columns gives
    // [2, 4).
    return {cell.origin.column, std::min(cell.origin.column + cell.extent.columns, grid.ColumnCount())};
}

Stretch RowsOf(const Cell& cell, const TableGrid& grid) noexcept {
    return {cell.origin.row, std::min(cell.origin.row + cell.extent.rows, grid.RowCount())};
}

/// An empty data cell, such as the corner of a table whose first row and first column are headers, holds no data.
bool ShowsText(IHTMLElement* cell) {
    // Text without a character counts as blank as well, since all_of is true for an empty range.
    return !std::ranges::all_of(ReadString(cell, &IHTMLElement::get_innerText), IsWhitespace);
}

}  // namespace

HeaderCells::HeaderCells(const TableGrid& grid)
    : grid_(grid),
      cells_(grid.Cells().size()),
      rows_(static_cast<size_t>(grid.RowCount())),
      columns_(static_cast<size_t>(grid.ColumnCount())) {}

HeaderCells::Facts& HeaderCells::FactsOf(size_t cell) {
    // cells_ keeps its size after construction, so this reference stays valid while the facts of
    // other cells are read.
    Facts& facts = cells_[cell];
    if (!facts.read) {
        IHTMLElement* const element = grid_.Cells()[cell].element.Get();
        facts.read = true;
        facts.header = EqualsIgnoreCase(TagNameOf(element), L"TH");
    }
    return facts;
}

bool HeaderCells::HoldsData(size_t cell) {
    Facts& facts = FactsOf(cell);
    if (facts.data == Known::Unknown) {
        facts.data = !facts.header && ShowsText(grid_.Cells()[cell].element) ? Known::Yes : Known::No;
    }
    return facts.data == Known::Yes;
}

bool HeaderCells::LineHoldsData(TableAxis axis, int32_t index) {
    Known& known = (axis == TableAxis::Row ? rows_ : columns_)[static_cast<size_t>(index)];
    if (known == Known::Unknown) {
        // The loop runs while the answer is No, so it stops at the first data cell. A slot that no
        // cell covers is passed over.
        known = Known::No;
        const int32_t length = axis == TableAxis::Row ? grid_.ColumnCount() : grid_.RowCount();
        for (int32_t i = 0; i < length && known == Known::No; ++i) {
            const Cell* const cell =
                grid_.CellCovering(axis == TableAxis::Row ? CellPosition{i, index} : CellPosition{index, i});
            known = cell && HoldsData(IndexOf(*cell)) ? Known::Yes : Known::No;
        }
    }
    return known == Known::Yes;
}

bool HeaderCells::AnyHoldsData(TableAxis axis, Stretch stretch) {
    for (int32_t i = stretch.first; i < stretch.end; ++i) {
        if (LineHoldsData(axis, i)) {
            return true;
        }
    }
    return false;
}

bool HeaderCells::HeadsAlong(size_t cell, TableAxis axis) {
    Facts& facts = FactsOf(cell);
    if (!facts.header) {
        return false;
    }
    if (!facts.headsKnown) {
        facts.headsKnown = true;
        const Variant scope = ReadAttribute(grid_.Cells()[cell].element, L"scope");
        if (IsOneOfIgnoreCase(scope.StringOrEmpty(), L"col", L"colgroup")) {
            facts.heads = kColumn;
        } else if (IsOneOfIgnoreCase(scope.StringOrEmpty(), L"row", L"rowgroup")) {
            facts.heads = kRow;
        } else {
            // Take a table with headers in its first row and first column. For the header at the
            // top of column 1, the row holds no data and the column does, so it heads its column
            // only. For the corner neither holds data, and it heads both.
            const bool rowsHoldData = AnyHoldsData(TableAxis::Row, RowsOf(grid_.Cells()[cell], grid_));
            const bool columnsHoldData = AnyHoldsData(TableAxis::Column, ColumnsOf(grid_.Cells()[cell], grid_));
            facts.heads = static_cast<uint8_t>((rowsHoldData && !columnsHoldData ? kNothing : kColumn) |
                                               (columnsHoldData && !rowsHoldData ? kNothing : kRow));
        }
    }
    return (facts.heads & (axis == TableAxis::Column ? kColumn : kRow)) != 0;
}

size_t HeaderCells::IndexOf(const Cell& cell) const noexcept {
    // Works by address: the cell must be an element of grid_.Cells(), not a copy of one.
    return static_cast<size_t>(&cell - grid_.Cells().data());
}

void HeaderCells::Scan(size_t principal, CellPosition from, TableAxis axis, std::vector<size_t>& found) {
    const auto& cells = grid_.Cells();
    const bool up = axis == TableAxis::Column;
    // A header hides one of the same place and size beyond it once data cells lie between them.
    const auto sameAs = [&](size_t a, size_t b) {
        return up ? cells[a].origin.column == cells[b].origin.column &&
                        cells[a].extent.columns == cells[b].extent.columns
                  : cells[a].origin.row == cells[b].origin.row && cells[a].extent.rows == cells[b].extent.rows;
    };
    std::vector<size_t> opaque;
    std::vector<size_t> block;
    // A principal that is itself a header opens the first block, so it can hide headers like it
    // that lie beyond data cells.
    bool inBlock = IsHeader(principal);
    if (inBlock) {
        block.push_back(principal);
    }
    // The step comes before the test, so the slot given as from is not looked at, and the walk
    // ends at the grid's edge.
    for (CellPosition slot = from; up ? --slot.row >= 0 : --slot.column >= 0;) {
        const Cell* const covering = grid_.CellCovering(slot);
        if (!covering) {
            continue;
        }
        const size_t cell = IndexOf(*covering);
        if (IsHeader(cell)) {
            inBlock = true;
            block.push_back(cell);
            // Only opaque is searched, so headers stacked directly on each other do not hide one
            // another. With header A, data, header B and data from the top, all of one column, the
            // lowest cell gets B alone: the data above B moves it to opaque, and there it hides A.
            const bool hidden = std::ranges::any_of(opaque, [&](size_t other) { return sameAs(other, cell); });
            if (HeadsAlong(cell, axis) && !hidden) {
                found.push_back(cell);
            }
        } else if (inBlock) {
            inBlock = false;
            opaque.insert(opaque.end(), block.begin(), block.end());
            block.clear();
        }
    }
}

std::vector<size_t> HeaderCells::Named(size_t principal) {
    const auto& cells = grid_.Cells();
    const Variant written = ReadAttribute(cells[principal].element, L"headers");
    const auto ids = SplitAtWhitespace(written.StringOrEmpty());
    // Each name is the first cell that has that id. Reading stops once every name is found: headers usually lie
    // before the cells that name them.
    std::unordered_map<std::wstring_view, std::optional<size_t>> cellsNamed;
    for (const std::wstring_view id : ids) {
        cellsNamed.try_emplace(id);
    }
    // An id written twice counts once here, yet comes twice in the result; Of removes the repeat.
    size_t missing = cellsNamed.size();
    for (size_t cell = 0; cell < cells.size() && missing > 0; ++cell) {
        const std::wstring id = ReadString(cells[cell].element.Get(), &IHTMLElement::get_id);
        const auto name = cellsNamed.find(id);
        if (name != cellsNamed.end() && !name->second) {
            name->second = cell;
            --missing;
        }
    }
    std::vector<size_t> named;
    for (const std::wstring_view id : ids) {
        if (const std::optional<size_t> cell = cellsNamed[id]) {
            named.push_back(*cell);
        }
    }
    return named;
}

std::vector<const Cell*> HeaderCells::Of(const Cell& cell, TableAxis axis) {
    const size_t principal = IndexOf(cell);
    const auto& cells = grid_.Cells();
    std::vector<size_t> found;
    // Named cells settle both axes: if all of them head the row, the column gets none and no scan
    // is made.
    if (std::vector<size_t> named = Named(principal); !named.empty()) {
        const Stretch columns = ColumnsOf(cell, grid_);
        for (const size_t other : named) {
            const Stretch theirs = ColumnsOf(cells[other], grid_);
            // The stretches are half-open: [1, 3) and [3, 4) share no column.
            const bool sharesColumn = theirs.first < columns.end && columns.first < theirs.end;
            if (sharesColumn == (axis == TableAxis::Column)) {
                found.push_back(other);
            }
        }
    } else if (axis == TableAxis::Column) {
        const Stretch columns = ColumnsOf(cell, grid_);
        for (int32_t column = columns.first; column < columns.end; ++column) {
            Scan(principal, {column, cell.origin.row}, axis, found);
        }
    } else {
        const Stretch rows = RowsOf(cell, grid_);
        for (int32_t row = rows.first; row < rows.end; ++row) {
            Scan(principal, {cell.origin.column, row}, axis, found);
        }
    }
    std::erase(found, principal);
    const auto order = [&](size_t a, size_t b) {
        const CellPosition p = cells[a].origin;
        const CellPosition q = cells[b].origin;
        return axis == TableAxis::Column ? std::pair(p.row, p.column) < std::pair(q.row, q.column)
                                         : std::pair(p.column, p.row) < std::pair(q.column, q.row);
    };
    // A header over several of the cell's columns is found once for each. Sorting by place brings
    // the repeats together, which unique needs, and turns the nearest-first order of Scan round.
    std::ranges::stable_sort(found, order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<const Cell*> headers;
    headers.reserve(found.size());
    for (const size_t index : found) {
        headers.push_back(&cells[index]);
    }
    return headers;
}

}  // namespace qzdom
