#pragma once

// A markup laid out on a grid of character cells. Coordinates are CSS pixels from the top left corner of the page.

#include <span>
#include <unordered_map>
#include <vector>

#include "sim/model/element.h"

namespace qzdom::sim::model {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
/// How far the baseline lies above the bottom of a cell.
inline constexpr int kDescent = 4;

struct Point {
    int x = 0;
    int y = 0;
};

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point point) const {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }
    Box Moved(int x, int y) const { return {left + x, top + y, right + x, bottom + y}; }
};

/// Characters of one run that stand side by side, a cell each, or one replaced element such as an image.
struct Fragment {
    int start = 0;
    int end = 0;
    Box box;
    /// The element around the characters, or the replaced element.
    Element* element = nullptr;
    bool isText = true;
};

/// A display line. The cells of a table row are lines of their own that stand side by side.
struct Line {
    /// The first position that belongs to the line; the tags between two lines are shared out among them.
    int from = 0;
    /// Before the first and after the last thing shown. A line break is not part of it; a space at a wrap is.
    int start = 0;
    int end = 0;
    Box box;
    size_t firstFragment = 0;
    size_t endFragment = 0;
    /// Whether the line before it wrapped into it.
    bool continues = false;
};

class Layout {
public:
    Layout(Markup& markup, Point origin, int width);

    /// In reading order. There is always a line.
    const std::vector<Line>& Lines() const { return lines_; }
    const std::vector<Fragment>& Fragments() const { return fragments_; }
    std::span<const Fragment> FragmentsOf(const Line& line) const;
    /// The size of everything that was laid out.
    Point Size() const { return size_; }

    /// Where a line wraps, one position ends a line and begins the next; atLineEnd chooses the former.
    size_t LineOf(int position, bool atLineEnd = false) const;
    size_t LineAt(Point point) const;
    /// The gap of the line that is nearest to an x, and the x of a gap.
    int PositionAt(const Line& line, int x) const;
    int XOf(const Line& line, int position) const;

    /// All zero for an element that is not displayed.
    Box BoxOf(const Element& element) const;
    /// Around everything shown between the positions; a box without width when that is nothing.
    Box BoxOf(int start, int end) const;
    /// The innermost visible element at a point; null below the content.
    Element* ElementAt(Point point) const;

private:
    friend class LayoutBuilder;

    Markup& markup_;
    std::vector<Line> lines_;
    std::vector<Fragment> fragments_;
    std::pmr::unordered_map<const Element*, Box> boxes_{Pool()};
    Point size_;
};

/// The smallest box around both.
Box Union(const Box& a, const Box& b);
/// Empty when the two share nothing.
Box Intersection(const Box& a, const Box& b);

}  // namespace qzdom::sim::model
