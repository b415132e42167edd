#pragma once

// The texts of a table's rows and columns.

#include <string>
#include <string_view>

#include "dom/tables.h"

namespace qzdom {

enum class TableAxis { Row, Column };

/// The row or the column of slots through a cell's first slot.
struct TableLine {
    const TableGrid& grid;
    TableAxis axis;
    CellPosition through;
};

/// The texts of the cell's headers along the line (see HeaderCells), each once, joined by spaces. Without any, the
/// fallback is the line's first cell, unless that is a TH or the cell itself.
std::wstring ReadHeaderText(const TableLine& line, bool fallBack);

/// How the host wants the cells of a line joined.
struct CellJoin {
    static constexpr size_t kLongestFormat = 127;

    std::wstring_view separator;
    /// For the label before the cell that the line goes through; no label when empty.
    std::wstring_view coordinateFormat;
    std::wstring_view emptyCellText;
    /// Both count from 1, and are 0 for no limit.
    int32_t first = 0;
    int32_t last = 0;
};

/// Each cell along the line once, however many of its slots the line crosses. first and last count slots.
std::wstring JoinCellTexts(const TableLine& line, const CellJoin& join);

/// "%" and any digit stands first for the column, then for the row, both counted from 1, and after that for nothing.
/// "%%" stands for "%".
std::wstring FormatCoordinates(std::wstring_view format, CellPosition position);

}  // namespace qzdom
