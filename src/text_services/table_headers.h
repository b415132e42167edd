#pragma once

// Which header cells tell what a cell of a table holds.

#include <vector>

#include "dom/tables.h"
#include "text_services/table_text.h"

namespace qzdom {

/// The slots that a cell covers within the laid-out grid, along one axis: [first, end).
struct Stretch {
    int32_t first = 0;
    int32_t end = 0;
};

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
    std::vector<const TableGrid::Cell*> Of(const TableGrid::Cell& cell, TableAxis axis);

private:
    enum Heads : uint8_t { kNothing = 0, kColumn = 1, kRow = 2 };
    enum class Known : uint8_t { Unknown, No, Yes };

    /// What is read of a cell, each once and only when a question needs it: a page's table can be large, and looking
    /// up a column passes many cells whose text does not matter.
    struct Facts {
        bool read = false;
        bool header = false;
        /// A data cell that shows text.
        Known data = Known::Unknown;
        bool headsKnown = false;
        uint8_t heads = kNothing;
    };

    Facts& FactsOf(size_t cell);
    size_t IndexOf(const TableGrid::Cell& cell) const noexcept;
    bool IsHeader(size_t cell) { return FactsOf(cell).header; }
    bool HoldsData(size_t cell);
    bool LineHoldsData(TableAxis axis, int32_t index);
    bool AnyHoldsData(TableAxis axis, Stretch stretch);
    bool HeadsAlong(size_t cell, TableAxis axis);
    void Scan(size_t principal, CellPosition from, TableAxis axis, std::vector<size_t>& found);
    std::vector<size_t> Named(size_t principal);

    const TableGrid& grid_;
    std::vector<Facts> cells_;
    /// Whether each row and each column holds data.
    std::vector<Known> rows_;
    std::vector<Known> columns_;
};

}  // namespace qzdom
