#include "text_services/table_headers.h"

#include <algorithm>

#include "platform/strings.h"

namespace qzdom {
namespace {

using Cell = TableGrid::Cell;

/// The slots that a cell covers within the laid-out grid, along one axis: [first, end).
struct Stretch {
    int32_t first = 0;
    int32_t end = 0;
};

Stretch ColumnsOf(const Cell& cell, const TableGrid& grid) noexcept {
    return {cell.origin.column, std::min(cell.origin.column + cell.extent.columns, grid.ColumnCount())};
}

Stretch RowsOf(const Cell& cell, const TableGrid& grid) noexcept {
    return {cell.origin.row, std::min(cell.origin.row + cell.extent.rows, grid.RowCount())};
}

bool AnyIn(const std::vector<bool>& marks, Stretch stretch) noexcept {
    for (int32_t i = stretch.first; i < stretch.end; ++i) {
        if (marks[static_cast<size_t>(i)]) {
            return true;
        }
    }
    return false;
}

void Mark(std::vector<bool>& marks, Stretch stretch) {
    for (int32_t i = stretch.first; i < stretch.end; ++i) {
        marks[static_cast<size_t>(i)] = true;
    }
}

/// An empty data cell, such as the corner of a table whose first row and first column are headers, holds no data.
bool ShowsText(IHTMLElement* cell) {
    return !std::ranges::all_of(ReadString(cell, &IHTMLElement::get_innerText), IsWhitespace);
}

std::wstring ScopeOf(IHTMLElement* cell) {
    const Variant scope = ReadAttribute(cell, L"scope");
    std::wstring text(scope.StringOrEmpty());
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace

HeaderCells::HeaderCells(const TableGrid& grid) : grid_(grid) {
    const auto& cells = grid.Cells();
    isHeader_.resize(cells.size());
    heads_.resize(cells.size(), kNothing);
    std::vector<bool> rowHasData(static_cast<size_t>(grid.RowCount()));
    std::vector<bool> columnHasData(static_cast<size_t>(grid.ColumnCount()));
    for (size_t i = 0; i < cells.size(); ++i) {
        isHeader_[i] = EqualsIgnoreCase(TagNameOf(cells[i].element), L"TH");
        if (!isHeader_[i] && ShowsText(cells[i].element)) {
            Mark(rowHasData, RowsOf(cells[i], grid));
            Mark(columnHasData, ColumnsOf(cells[i], grid));
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!isHeader_[i]) {
            continue;
        }
        const std::wstring scope = ScopeOf(cells[i].element);
        if (scope == L"col" || scope == L"colgroup") {
            heads_[i] = kColumn;
        } else if (scope == L"row" || scope == L"rowgroup") {
            heads_[i] = kRow;
        } else {
            const bool rowsHoldData = AnyIn(rowHasData, RowsOf(cells[i], grid));
            const bool columnsHoldData = AnyIn(columnHasData, ColumnsOf(cells[i], grid));
            heads_[i] = static_cast<uint8_t>((rowsHoldData && !columnsHoldData ? kNothing : kColumn) |
                                             (columnsHoldData && !rowsHoldData ? kNothing : kRow));
        }
    }
}

size_t HeaderCells::IndexOf(const Cell& cell) const noexcept {
    return static_cast<size_t>(&cell - grid_.Cells().data());
}

void HeaderCells::Scan(size_t principal, CellPosition from, TableAxis axis, std::vector<size_t>& found) const {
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
    bool inBlock = IsHeader(principal);
    if (inBlock) {
        block.push_back(principal);
    }
    for (CellPosition slot = from; up ? --slot.row >= 0 : --slot.column >= 0;) {
        const Cell* const covering = grid_.CellCovering(slot);
        if (!covering) {
            continue;
        }
        const size_t cell = IndexOf(*covering);
        if (IsHeader(cell)) {
            inBlock = true;
            block.push_back(cell);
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

std::vector<size_t> HeaderCells::Named(size_t principal) const {
    const auto& cells = grid_.Cells();
    const Variant written = ReadAttribute(cells[principal].element, L"headers");
    const auto ids = SplitAtWhitespace(written.StringOrEmpty());
    std::vector<size_t> named;
    if (ids.empty()) {
        return named;
    }
    std::vector<std::wstring> cellIds(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        cellIds[i] = ReadString(cells[i].element.Get(), &IHTMLElement::get_id);
    }
    for (const std::wstring_view id : ids) {
        const auto found = std::ranges::find(cellIds, id);
        if (found != cellIds.end()) {
            named.push_back(static_cast<size_t>(found - cellIds.begin()));
        }
    }
    return named;
}

std::vector<const Cell*> HeaderCells::Of(const Cell& cell, TableAxis axis) const {
    const size_t principal = IndexOf(cell);
    const auto& cells = grid_.Cells();
    std::vector<size_t> found;
    if (std::vector<size_t> named = Named(principal); !named.empty()) {
        const Stretch columns = ColumnsOf(cell, grid_);
        for (const size_t other : named) {
            const Stretch theirs = ColumnsOf(cells[other], grid_);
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
    std::ranges::stable_sort(found, order);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<const Cell*> headers;
    for (const size_t index : found) {
        headers.push_back(&cells[index]);
    }
    return headers;
}

}  // namespace qzdom
