#include "sim/model/layout.h"

namespace qzdom::sim::model {
namespace {

int XInFragment(const Fragment& fragment, int position) {
    if (position >= fragment.end) {
        return fragment.box.right;
    }
    return fragment.box.left + std::max(position - fragment.start, 0) * kCellWidth;
}

/// The last item whose key is at most the value, or else the first item.
template <typename Items, typename Key>
auto LastUpTo(const Items& items, int value, Key key) {
    const auto after = std::ranges::upper_bound(items, value, {}, key);
    return after == items.begin() ? after : after - 1;
}

constexpr auto kLeftOf = [](const auto& item) { return item.box.left; };
constexpr auto kTopOf = [](const Line& line) { return line.box.top; };

}  // namespace

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

std::span<const Fragment> Layout::FragmentsOf(const Line& line) const {
    return std::span(fragments_).subspan(line.firstFragment, line.endFragment - line.firstFragment);
}

size_t Layout::LineOf(int position, bool atLineEnd) const {
    const auto line = LastUpTo(lines_, position, &Line::from);
    return line - lines_.begin() - (atLineEnd && line->continues && position <= line->start);
}

size_t Layout::LineAt(Point point) const {
    const int top = LastUpTo(lines_, point.y, kTopOf)->box.top;
    const auto first = std::ranges::lower_bound(lines_, top, {}, kTopOf);
    const std::span row(first, std::ranges::upper_bound(lines_, top, {}, kTopOf));
    return &*LastUpTo(row, point.x, kLeftOf) - lines_.data();
}

int Layout::PositionAt(const Line& line, int x) const {
    const auto fragments = FragmentsOf(line);
    if (fragments.empty()) {
        return line.start;
    }
    const Fragment& fragment = *LastUpTo(fragments, x, kLeftOf);
    const int inside = std::clamp(x, fragment.box.left, fragment.box.right) - fragment.box.left;
    if (fragment.isText) {
        return fragment.start + (inside + kCellWidth / 2) / kCellWidth;
    }
    return inside * 2 < fragment.box.Width() ? fragment.start : fragment.end;
}

int Layout::XOf(const Line& line, int position) const {
    const auto fragments = FragmentsOf(line);
    return fragments.empty() ? line.box.left : XInFragment(*LastUpTo(fragments, position, &Fragment::start), position);
}

Box Layout::BoxOf(const Element& element) const {
    const auto found = boxes_.find(&element);
    return found != boxes_.end() ? found->second : Box{};
}

Box Layout::BoxOf(int start, int end) const {
    std::optional<Box> bounds;
    auto fragment = std::ranges::upper_bound(fragments_, start, {}, &Fragment::end);
    for (; start < end && fragment != fragments_.end() && fragment->start < end; ++fragment) {
        Box box = fragment->box;
        if (fragment->isText) {
            box.left = XInFragment(*fragment, start);
            box.right = XInFragment(*fragment, end);
        }
        bounds = Union(bounds.value_or(box), box);
    }
    const Line& line = lines_[LineOf(start)];
    const int x = XOf(line, start);
    return bounds.value_or(Box{x, line.box.top, x, line.box.top + kCellHeight});
}

Element* Layout::ElementAt(Point point) const {
    const Line& line = lines_[LineAt(point)];
    Element* element = markup_.PlaceAt(line.start).token->scope;
    bool onContent = false;
    if (const auto fragments = FragmentsOf(line); !fragments.empty()) {
        const Fragment& fragment = *LastUpTo(fragments, point.x, kLeftOf);
        element = fragment.element;
        onContent = fragment.box.Contains(point);
    }
    // The box of an inline element that wraps also covers cells that are not its own.
    for (; element; element = element->Parent()) {
        const Style& style = element->CurrentStyle();
        if (style.visible && (onContent || (style.flow != Flow::Inline && BoxOf(*element).Contains(point)))) {
            break;
        }
    }
    return element;
}

}  // namespace qzdom::sim::model
