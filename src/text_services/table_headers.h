#pragma once

// Which header cells tell what a cell of a table holds.

#include <vector>

#include "dom/tables.h"
#include "text_services/table_text.h"

namespace qzdom {

/// The header cells of a table's grid. A TH is a header; its "scope" says whether it heads the cells below it ("col",
/// "colgroup"), those to its right ("row", "rowgroup") or, without one, both, unless its rows hold data cells while
/// its columns hold none (then it heads only its row), or the other way round (then only its column). A data cell
/// that shows no text holds no data.
class HeaderCells {
public:
    explicit HeaderCells(const TableGrid& grid);

    /// The headers of a cell along one axis, top down or left to right, each once and never the cell itself. A cell
    /// whose "headers" attribute names cells of the table has those: the ones that share one of its columns head its
    /// column, the others its row. Otherwise the headers are found by looking from the cell up each of its columns, or
    /// left along each of its rows; a header past data cells that come after headers of the same place and size is
    /// hidden by those, as a new set of headers begins there.
    std::vector<const TableGrid::Cell*> Of(const TableGrid::Cell& cell, TableAxis axis) const;

private:
    enum Heads : uint8_t { kNothing = 0, kColumn = 1, kRow = 2 };

    size_t IndexOf(const TableGrid::Cell& cell) const noexcept;
    bool IsHeader(size_t cell) const noexcept { return isHeader_[cell]; }
    bool HeadsAlong(size_t cell, TableAxis axis) const noexcept {
        return (heads_[cell] & (axis == TableAxis::Column ? kColumn : kRow)) != 0;
    }
    void Scan(size_t principal, CellPosition from, TableAxis axis, std::vector<size_t>& found) const;
    std::vector<size_t> Named(size_t principal) const;

    const TableGrid& grid_;
    std::vector<bool> isHeader_;
    std::vector<uint8_t> heads_;
};

}  // namespace qzdom
