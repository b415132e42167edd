#pragma once

// A markup read as the characters that can be seen, each in its cell of the layout.

#include <optional>
#include <vector>

#include "sim/model/layout.h"

namespace qzdom::sim::model {

struct Cell {
    int position;
    wchar_t character;
    Box box;
    const Element* element;

    bool IsJustLeftOf(const Cell& next) const { return box.top == next.box.top && box.right == next.box.left; }
};

/// Good until the next edit.
class ShownText {
public:
    ShownText(Markup& markup, const Layout& layout) : markup_(markup), layout_(layout) {}

    /// The first cell at or after a position, and the last one before it.
    std::optional<Cell> CellFrom(int position) const;
    std::optional<Cell> CellBefore(int position) const;
    std::vector<Cell> CellsBetween(int start, int end) const;

    /// Moves a position over cells and gives the number moved, negative for backward.
    int MoveByCells(int& position, int count) const;

    /// The word around a cell, with its trailing spaces.
    Extent WordAround(Cell cell) const;

    /// The part of a fragment whose cells reach into a box; nothing when it has none or shows no text.
    std::optional<Extent> PartInside(const Fragment& fragment, const Box& box) const;

private:
    Cell CellOf(const Fragment& fragment, int position) const;

    Markup& markup_;
    const Layout& layout_;
};

}  // namespace qzdom::sim::model
