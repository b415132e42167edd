/*
 * Finds the visible characters around a position by searching the layout's fragments, which must
 * be sorted by position, and skipping those that show no text. Neighbouring cells can lie far
 * apart in the markup, so stepping, collecting and word search all go through the two lookups
 * instead of trusting that the next position is visible. Each hit becomes a character and its box
 * in CellOf.
 */
#include "sim/model/shown_text.h"

#include "sim/model/forms.h"

namespace qzdom::sim::model {
namespace {

bool ShowsText(const Fragment& fragment) {
    return fragment.isText && fragment.element && fragment.element->CurrentStyle().visible;
}

// Trailing spaces stay with the word before them: in "ab cd" a new word starts at "c", not at the
// space. A gap or a new line starts one too.
bool StartsWord(const Cell& previous, const Cell& cell) {
    return !previous.IsJustLeftOf(cell) || (previous.character == L' ' && cell.character != L' ');
}

}  // namespace

std::optional<Cell> ShownText::CellFrom(int position) const {
    const auto& fragments = layout_.Fragments();
    // An end is exclusive, so a fragment ending at 5 is passed over for position 5.
    const auto first = std::ranges::upper_bound(fragments, position, {}, &Fragment::end);
    const auto found = std::find_if(first, fragments.end(), ShowsText);
    return found == fragments.end() ? std::nullopt : std::optional(CellOf(*found, std::max(position, found->start)));
}

std::optional<Cell> ShownText::CellBefore(int position) const {
    const auto& fragments = layout_.Fragments();
    // A reverse iterator gives the element before its base, so the search begins at the last
    // fragment that starts before the position.
    const std::reverse_iterator last(std::ranges::lower_bound(fragments, position, {}, &Fragment::start));
    const auto found = std::find_if(last, fragments.rend(), ShowsText);
    return found == fragments.rend() ? std::nullopt : std::optional(CellOf(*found, std::min(position, found->end) - 1));
}

std::vector<Cell> ShownText::CellsBetween(int start, int end) const {
    std::vector<Cell> cells;
    for (auto cell = CellFrom(start); cell && cell->position < end; cell = CellFrom(cell->position + 1)) {
        cells.push_back(*cell);
    }
    return cells;
}

int ShownText::MoveByCells(int& position, int count) const {
    const bool forward = count > 0;
    int moved = 0;
    for (; moved != count; moved += forward ? 1 : -1) {
        const auto cell = forward ? CellFrom(position) : CellBefore(position);
        if (!cell) {
            break;
        }
        // Forward ends behind the cell and backward on it, so moving back by the same count
        // crosses the same cells.
        position = forward ? cell->position + 1 : cell->position;
    }
    return moved;
}

Extent ShownText::WordAround(Cell cell) const {
    Cell first = cell;
    for (auto before = CellBefore(first.position); before && !StartsWord(*before, first);) {
        first = *before;
        before = CellBefore(first.position);
    }
    Cell last = cell;
    for (auto after = CellFrom(last.position + 1); after && !StartsWord(last, *after);) {
        last = *after;
        after = CellFrom(last.position + 1);
    }
    return {&markup_, first.position, last.position + 1};
}

std::optional<Extent> ShownText::PartInside(const Fragment& fragment, const Box& box) const {
    const Box inside = Intersection(fragment.box, box);
    if (inside.IsEmpty() || !ShowsText(fragment)) {
        return std::nullopt;
    }
    // The cells left out are rounded down, so a partly covered one stays in: were cells 8 wide, a
    // box starting 12 pixels in would skip one.
    return Extent{&markup_, fragment.start + (inside.left - fragment.box.left) / kCellWidth,
                  fragment.end - (fragment.box.right - inside.right) / kCellWidth};
}

Cell ShownText::CellOf(const Fragment& fragment, int position) const {
    const Place place = markup_.PlaceAt(position);
    wchar_t character = place.token->text[place.offset];
    // Spaces are masked as well, so StartsWord finds no word breaks within a line of a password.
    if (markup_.Field() && InputType(*markup_.Field()) == L"password") {
        character = L'*';
    } else if (IsHtmlSpace(character)) {
        character = L' ';
    }
    const int left = fragment.box.left + (position - fragment.start) * kCellWidth;
    return {position, character, {left, fragment.box.top, left + kCellWidth, fragment.box.bottom}, fragment.element};
}

}  // namespace qzdom::sim::model
