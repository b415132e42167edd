/*
 * Walks the tokens of a markup once and turns them into lines, fragments and element boxes on a
 * grid of 8 by 16 pixel cells. Text goes in character by character, while a replaced element goes
 * in as one box and its content is skipped. Both pass through Prepare, which wraps, opens a line
 * and settles a waiting space, then Place, which records a fragment and moves the pen, and Cover,
 * which grows the line, the page and the innermost open element. Leaving an element stores its box
 * and hands its content box to the element around it.
 */
#include <optional>

#include "platform/numbers.h"
#include "sim/model/forms.h"
#include "sim/model/layout.h"
#include "sim/model/text.h"

namespace qzdom::sim::model {
namespace {

/// Sizes come from the page, so they are held to where no sum of them overflows.
constexpr int kLargestSize = 1 << 15;
// The pen and the row bottom stop here, so adding one more box of the largest size still fits in
// an int.
constexpr int kFarthest = 1 << 26;

// For values from zero up: with a unit of 16, 16 stays 16 and 20 becomes 32.
constexpr int RoundUp(int value, int unit) {
    return (value + unit - 1) / unit * unit;
}

// At least one cell each way, so an empty caption still takes 8 by 16 pixels. The count is clamped
// before the cast, while it is still a size_t.
Point Cells(size_t columns, int rows = 1) {
    return {static_cast<int>(std::clamp<size_t>(columns, 1, kLargestSize)) * kCellWidth,
            std::clamp(rows, 1, kLargestSize) * kCellHeight};
}

Point SizeOfInput(Element& input) {
    if (InputType(input) == L"image") {
        return Cells(2);
    }
    if (!HasFieldMarkup(input)) {
        return Cells(1);
    }
    // The inner max matters because the two branches meet as size_t: a negative size would turn
    // into a huge count and come out as the widest field.
    return Cells(IsInputButton(input) ? ValueOf(input).size() : std::max(input.Number(L"size", 20), 1));
}

Point SizeOfSelect(Element& select) {
    size_t columns = 0;
    for (const Element* option : select.Owner().MembersOf(select, Members::Options)) {
        columns = std::max(columns, InnerText(*option).size());
    }
    // A size of zero or less ends up as one row through the clamp in Cells.
    return Cells(columns, IsDropDown(select) ? 1 : select.Number(L"size", 4));
}

/// The size of an element that is shown as one box instead of by its content.
std::optional<Point> ReplacedSize(Element& element, int pageWidth) {
    Point size;
    if (element.Is(L"IMG")) {
        size = Cells(2);
    } else if (element.Is(L"INPUT", L"SELECT")) {
        size = element.Is(L"INPUT") ? SizeOfInput(element) : SizeOfSelect(element);
    } else if (element.Is(L"HR")) {
        size = {pageWidth, kCellHeight};
    } else if (element.Is(L"IFRAME", L"FRAME", L"OBJECT", L"EMBED", L"VIDEO", L"AUDIO", L"CANVAS", L"SVG",
                          L"VIEWLINK")) {
        size = {320, 160};
    } else {
        return std::nullopt;
    }
    // The style wins over the attribute, and the attribute over the natural size. An IFRAME with a
    // width attribute of 100 and no width in its style is 100 wide instead of 320.
    const auto length = [&](Property property, std::wstring_view attribute, int natural) {
        const int hinted = ParsePixels(element.Get(attribute)).value_or(natural);
        return std::clamp(ParsePixels(element.CurrentStyle()[property]).value_or(hinted), 0, kLargestSize);
    };
    return Point{length(Property::Width, L"width", size.x), length(Property::Height, L"height", size.y)};
}

bool IsShown(const Element& element) {
    return element.CurrentStyle().displayed && !element.Is(L"TITLE") && InputType(element) != L"hidden";
}

}  // namespace

/// Lays out the tokens in one pass. A line is opened by the first thing shown on it and closed by a break.
class LayoutBuilder {
public:
    // The right edge falls on a whole cell, with one cell at the least: a width of 100 gives 12
    // cells, or 96 pixels.
    LayoutBuilder(Layout& layout, Point origin, int width)
        : layout_(layout),
          origin_(origin),
          right_(origin.x + std::max(width / kCellWidth, 1) * kCellWidth),
          pen_(origin),
          rowBottom_(origin.y) {}

    void Run() {
        Markup& markup = layout_.markup_;
        for (Token* token = markup.PlaceAt(kFirstPosition).token; !token->IsEnd(); token = token->Next()) {
            position_ = markup.PositionOf({token});
            if (token->IsText()) {
                AddText(*token);
            } else if (token->kind == TokenKind::Exit) {
                Leave(*token->element);
            } else if (!Enter(*token->element)) {
                // Enter has put nothing on the stack for this element, so the walk jumps to its
                // last token and the loop steps past it.
                token = &token->element->LastToken();
            }
        }
        // Nothing was shown, but callers count on a line. It goes just inside the BODY if one was
        // entered.
        if (layout_.lines_.empty()) {
            OpenLine(std::min(markup.EndPosition(), emptyPagePosition_));
        }
        CloseLine();
        layout_.size_.y = rowBottom_;
    }

private:
    struct OpenElement {
        const Element* element;
        std::optional<Box> box;
        size_t linesBefore;
        /// An inline block that fits on a line is laid out on one.
        bool unbroken = false;
    };

    Line& CurrentLine() { return layout_.lines_.back(); }

    void OpenLine(int position) {
        if (lineIsOpen_) {
            return;
        }
        // A cell after another cell starts at the same height as the line before it; any other
        // line starts at the left edge, below everything covered so far.
        pen_ = nextCellX_ ? Point{*nextCellX_, pen_.y} : Point{origin_.x, rowBottom_};
        const size_t fragments = layout_.fragments_.size();
        // The box has no width but a full cell of height, so a line with nothing on it still takes
        // up a row.
        const Box box = {pen_.x, pen_.y, pen_.x, pen_.y + kCellHeight};
        layout_.lines_.push_back(
            {std::min(lineFrom_, position), position, position, box, fragments, fragments, wrapped_});
        lineIsOpen_ = afterSpace_ = true;
        wrapped_ = false;
        nextCellX_.reset();
        Cover(box);
    }

    /// What follows the position belongs to the next line.
    void CloseLine(int position = 0) {
        if (!lineIsOpen_) {
            return;
        }
        // At a wrap the waiting space still goes on the old line, even past the right edge. At a
        // break or the end of a block it is dropped.
        if (spaceIsPending_ && wrapped_) {
            PlacePendingSpace();
        }
        spaceIsPending_ = lineIsOpen_ = false;
        lineFrom_ = position;
    }

    void Wrap(int position) {
        wrapped_ = true;
        CloseLine(position);
    }

    /// Counts a box toward the current line, the page and the open elements.
    void Cover(const Box& box) {
        CurrentLine().box = Union(CurrentLine().box, box);
        // Rows are whole cells, so an image 20 pixels high pushes the next row down by 32. Taking
        // the maximum keeps a row of cells as tall as its tallest one.
        rowBottom_ = std::min(std::max(rowBottom_, box.top + RoundUp(box.Height(), kCellHeight)), kFarthest);
        layout_.size_.x = std::max(layout_.size_.x, box.right);
        if (!open_.empty()) {
            Extend(open_.back(), box);
        }
    }

    static void Extend(OpenElement& open, const Box& box) { open.box = Union(open.box.value_or(box), box); }

    Box Place(int start, int end, Point size, Element* element, bool isText) {
        const Box box = {pen_.x, pen_.y, pen_.x + size.x, pen_.y + size.y};
        auto& fragments = layout_.fragments_;
        Line& line = CurrentLine();
        // Characters join the fragment before them only on the same line and at adjoining
        // positions. A tag or a dropped space in between takes a position, so it starts a new
        // fragment. The check on the line's own range also keeps back() from an empty vector.
        if (isText && line.endFragment > line.firstFragment && fragments.back().isText &&
            fragments.back().end == start) {
            fragments.back().end = end;
            fragments.back().box.right = box.right;
        } else {
            fragments.push_back({start, end, box, element, isText});
        }
        line.end = end;
        line.endFragment = fragments.size();
        // The box keeps its true width while the pen moves by whole cells: 20 pixels wide moves it
        // by 24.
        pen_.x = std::min(pen_.x + RoundUp(size.x, kCellWidth), kFarthest);
        return box;
    }

    /// A collapsed space takes its cell only when something follows it, which may be in another element.
    void PlacePendingSpace() {
        spaceIsPending_ = false;
        const Box box = Place(spacePosition_, spacePosition_ + 1, Cells(1), spaceScope_, true);
        // Cover is not used here, so a space hanging over the edge at a wrap does not widen the
        // page.
        CurrentLine().box = Union(CurrentLine().box, box);
        // In "<b>a </b>c" the space is placed when the c arrives, after the box of the B was
        // stored, so that box is widened afterwards.
        if (const auto closed = layout_.boxes_.find(spaceScope_); closed != layout_.boxes_.end()) {
            closed->second = Union(closed->second, box);
        }
    }

    /// Makes room for something whose unbreakable part has the given width.
    void Prepare(int position, int width, bool mayWrap) {
        if (mayWrap) {
            WrapUnlessItFits(position, width);
        }
        // A wrap has closed the line and used up the waiting space, so a space placed below stands
        // between two things on one line.
        OpenLine(position);
        if (spaceIsPending_) {
            PlacePendingSpace();
        }
    }

    void WrapUnlessItFits(int position, int width) {
        const int needed = width + (spaceIsPending_ ? kCellWidth : 0);
        // Something at the left edge never wraps, however wide, as the next line would have no
        // more room. With the edge at 80, the pen at 56 and a space waiting, a word of two cells
        // fits and one of three wraps.
        if (lineIsOpen_ && pen_.x > origin_.x && pen_.x + needed > right_) {
            Wrap(position);
        }
    }

    /// The width of the word that begins at a place, across inline tags, as far as it matters for wrapping.
    int WordWidth(model::Place place) const {
        int width = 0;
        // Counting stops once the word is wider than a line, which bounds the work on very long
        // runs. Tags count as nothing: "ab<b>c</b> d" gives 24.
        for (; !place.AtEnd() && width <= right_ - origin_.x; place = place.Forward()) {
            const Token& token = *place.token;
            if (token.IsText() ? IsHtmlSpace(token.text[place.offset])
                               : token.kind == TokenKind::NoScope || !IsShown(*token.element) ||
                                     token.element->CurrentStyle().flow != Flow::Inline) {
                break;
            }
            width += token.IsText() ? kCellWidth : 0;
        }
        return width;
    }

    void AddText(Token& token) {
        static const Style kPlainStyle;
        const Style& style = token.scope ? token.scope->CurrentStyle() : kPlainStyle;
        for (int i = 0; i < token.Length(); ++i) {
            const int position = position_ + i;
            const bool isSpace = IsHtmlSpace(token.text[i]);
            if (isSpace && !style.keepsWhiteSpace) {
                // Spaces at the start of a line are dropped, and of several in a row the first is
                // remembered. It waits because it may yet turn out to be the last thing on the
                // line.
                if (lineIsOpen_ && !spaceIsPending_) {
                    spaceIsPending_ = afterSpace_ = true;
                    spacePosition_ = position;
                    spaceScope_ = token.scope;
                }
            } else if (token.text[i] == L'\n') {
                AddLineBreak(position);
            } else {
                const bool mayWrap = style.wraps && !isSpace && unbroken_ == 0;
                // A word is measured once, at its first character; later characters ask for one
                // cell each. So a word of 25 characters on lines of 10 cells is cut into 10, 10
                // and 5.
                Prepare(position, mayWrap && afterSpace_ ? WordWidth({&token, i}) : kCellWidth, mayWrap);
                Cover(Place(position, position + 1, Cells(1), token.scope, true));
                afterSpace_ = isSpace;
            }
        }
    }

    void AddLineBreak(int position) {
        // Opening first gives a second break in a row an empty line of its own.
        OpenLine(position);
        CloseLine(position + 1);
    }

    void BreakFor(const Element& element, int position, bool entering) {
        const Flow flow = element.CurrentStyle().flow;
        if (flow != Flow::Inline) {
            CloseLine(position);
        }
        if (flow == Flow::Cell && !entering) {
            // Leaves one empty column between cells. A TR clears this on both its tags, so a new
            // row goes back to the left edge.
            nextCellX_ = pen_.x + kCellWidth;
        } else if (flow == Flow::Block && element.Is(L"TR")) {
            nextCellX_.reset();
        }
    }

    /// False when the element's content is not to be laid out.
    bool Enter(Element& element) {
        if (!IsShown(element)) {
            return false;
        }
        BreakFor(element, position_ + 1, true);
        if (element.Is(L"BODY")) {
            emptyPagePosition_ = position_ + 1;
        }
        if (const auto size = ReplacedSize(element, right_ - origin_.x)) {
            const int end = element.Outer().end;
            Prepare(position_, size->x, true);
            Cover(layout_.boxes_[&element] = Place(position_, end, *size, &element, false));
            // Lets the text behind the box count as the start of a word, so it can wrap there.
            afterSpace_ = true;
            BreakFor(element, end, false);
            return false;
        }
        // A non-inline element has just closed the line, so the count of lines stays at this value
        // until its own content opens one.
        open_.push_back({&element, std::nullopt, layout_.lines_.size(), StartsUnbroken(element)});
        if (element.Is(L"BR")) {
            AddLineBreak(position_);
        }
        if (!element.HasScope()) {
            Leave(element);
        }
        return true;
    }

    /// An inline block moves to the next line as a whole, and its text wraps only where it is wider than a line.
    bool StartsUnbroken(const Element& element) {
        if (!EqualsIgnoreCase(element.CurrentStyle()[Property::Display], L"inline-block")) {
            return false;
        }
        const std::wstring text = InnerText(element);
        const size_t first = text.find_first_not_of(L" \r\n");
        const size_t last = text.find_last_not_of(L" \r\n");
        // Blanks at both ends and line breaks do not count: " Go now " makes 6 cells, or 48
        // pixels.
        const auto shown = first == std::wstring::npos
                               ? 0
                               : std::ranges::count_if(text.substr(first, last + 1 - first),
                                                       [](wchar_t c) { return c != L'\r' && c != L'\n'; });
        const int width = ClampTo<int>(int64_t{shown} * kCellWidth);
        if (width == 0 || width > right_ - origin_.x) {
            return false;
        }
        // Inside another unbroken block the outer one has already moved as a whole, so the inner
        // one must not wrap.
        if (unbroken_ == 0) {
            WrapUnlessItFits(position_, width);
        }
        ++unbroken_;
        return true;
    }

    void Leave(const Element& element) {
        // Searched from the innermost outward, since the element need not be on top of the stack.
        const auto found = std::ranges::find(open_.rbegin(), open_.rend(), &element, &OpenElement::element);
        if (found == open_.rend()) {
            return;
        }
        unbroken_ -= found->unbroken ? 1 : 0;
        const Style& style = element.CurrentStyle();
        const bool isEmpty = layout_.lines_.size() == found->linesBefore;
        // An empty cell, editable block or TEXTAREA still gets a line, so that there is a position
        // inside it to stand on. Other empty elements get none.
        if (isEmpty && (style.flow == Flow::Cell ||
                        (style.flow == Flow::Block && (style.contentEditable || element.Is(L"TEXTAREA"))))) {
            OpenLine(position_);
        }
        const Point here = lineIsOpen_ ? pen_ : Point{origin_.x, rowBottom_};
        // Copied, because the erase below removes the entry. It is read after OpenLine, which may
        // just have filled it.
        const std::optional<Box> content = found->box;
        Box box = content.value_or(Box{here.x, here.y, here.x, here.y});
        if (style.flow == Flow::Block) {
            // A block spans the full width and whole rows, even where its content is narrow.
            box = {origin_.x, box.top, std::max(box.right, right_), box.top + RoundUp(box.Height(), kCellHeight)};
        }
        layout_.boxes_[&element] = box;
        open_.erase(std::prev(found.base()));
        // The parent receives the content box and not the widened one, and an empty child adds
        // nothing.
        if (content && !open_.empty()) {
            Extend(open_.back(), *content);
        }
        BreakFor(element, position_ + 1, false);
    }

    Layout& layout_;
    const Point origin_;
    const int right_;
    std::vector<OpenElement> open_;
    int position_ = kFirstPosition;
    int emptyPagePosition_ = kFirstPosition;

    // Stays where the last line ended after that line closes; the place of the next cell is worked
    // out from it.
    Point pen_;
    /// Where the next row of the grid begins.
    int rowBottom_;
    /// Set between two cells, where the next line stands beside the last one.
    std::optional<int> nextCellX_;
    bool lineIsOpen_ = false;
    int lineFrom_ = kFirstPosition;
    // Set by a wrap and held until the next line opens, which records it as its continues flag.
    bool wrapped_ = false;
    // A count and not a flag, because unbroken blocks nest; text wraps again when it is back at
    // zero.
    int unbroken_ = 0;

    bool afterSpace_ = true;
    bool spaceIsPending_ = false;
    int spacePosition_ = 0;
    Element* spaceScope_ = nullptr;
};

Layout::Layout(Markup& markup, Point origin, int width) : markup_(markup) {
    LayoutBuilder(*this, origin, width).Run();
}

}  // namespace qzdom::sim::model
