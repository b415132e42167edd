/*
 * Answers UI Automation clients that ask which text of a document can be seen. The document's
 * element walks the layout from the root markup, gathers the visible stretches of text and wraps
 * each in a range. A range holds two markers in one markup and asks the view for that markup's
 * layout on each call that needs it, so its answers follow the document as it changes. Text,
 * rectangles and moves go through ShownText, which works in laid-out cells, so a step of one
 * character is a step of one cell.
 */
#include "sim/com/text_pattern.h"

#include <climits>

#include "platform/safe_array.h"
#include "sim/model/forms.h"
#include "sim/model/shown_text.h"
#include "sim/uia_lookup.h"

namespace qzdom::sim::com {
namespace {

using model::Box;
using model::Cell;
using model::Extent;
using model::ShownText;

// Build this anew for each use: View::LayoutOf drops its old layouts once the tree or the width
// has changed.
ShownText ShownTextOf(Document& document, model::Markup& markup) {
    return {markup, document.view.LayoutOf(markup)};
}

SafeArray MakeVector(VARTYPE type, size_t size) {
    SafeArray array(SafeArrayCreateVector(type, 0, static_cast<ULONG>(size)));
    // SafeArrayCreateVector reports failure only by returning null. Throwing here lets callers
    // fill the array without a check of their own.
    if (!array.Get()) {
        throw std::bad_alloc();
    }
    return array;
}

class TextRangeProvider : public Implements<DocumentObject, ITextRangeProvider> {
public:
    TextRangeProvider(Document& document, Extent extent) : Implements(document) { Set(extent); }

    HRESULT OnClone(ITextRangeProvider** result) override {
        // The clone gets its own markers at the same positions, so moving one range leaves the
        // other where it is.
        return Give(MakeRef<TextRangeProvider>(document_, Get()), result);
    }

    HRESULT OnGetText(int maxLength, BSTR* result) override {
        std::wstring text;
        for (const Cell& cell : Cells()) {
            text += cell.character;
        }
        // A negative length means no limit. With "hello", 3 gives "hel", and 10 gives the whole
        // text because substr stops at the end.
        return Answer(result, Bstr(maxLength < 0 ? text : text.substr(0, maxLength)).Detach());
    }

    /// A rectangle for each run of cells side by side: the part of a line between two replaced elements, or a cell of
    /// a table row.
    HRESULT OnGetBoundingRectangles(SAFEARRAY** result) override {
        std::vector<Box> rows;
        std::optional<Cell> previous;
        for (const Cell& cell : Cells()) {
            if (!previous || !previous->IsJustLeftOf(cell)) {
                rows.push_back(cell.box);
            }
            // Only the right edge grows; top, bottom and left stay those of the run's first cell.
            rows.back().right = cell.box.right;
            previous = cell;
        }
        std::vector<LONG> numbers;
        for (const Box& row : rows) {
            const RECT rect = document_.view.ToScreen(row);
            // Clients expect left, top, width and height, not a right and bottom edge: a RECT of
            // 10, 20, 110, 40 becomes 10, 20, 100, 20. The numbers turn into doubles when they are
            // copied into the array.
            numbers.insert(numbers.end(), {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
        }
        SafeArray array = MakeVector(VT_R8, numbers.size());
        std::ranges::copy(numbers, array.Elements<double>(VT_R8).begin());
        return Answer(result, array.Detach());
    }

    /// The colours are those of the first character.
    HRESULT OnGetAttributeValue(int id, VARIANT* result) override {
        const auto cell = Shown().CellFrom(start_.Position());
        // A range with no cell to read from gives the same answer as an attribute that is not
        // handled.
        if (!cell || !IsOneOf(id, kForegroundColorAttributeId, kBackgroundColorAttributeId)) {
            return E_NOTIMPL;
        }
        const model::Font& font = cell->element->CurrentStyle().font;
        return Give(Variant::FromI4(id == kForegroundColorAttributeId ? font.textColor : font.backgroundColor), result);
    }

    HRESULT OnExpandToEnclosingUnit(UiaTextUnit unit) override {
        if (!IsOneOf(unit, UiaTextUnit::Character, UiaTextUnit::Word)) {
            return E_NOTIMPL;
        }
        // Only the start counts, so a range over several words shrinks to the unit at its start.
        // Where no cell is found, the range stays as it is and the call still succeeds.
        if (const auto cell = Shown().CellFrom(start_.Position())) {
            Set(unit == UiaTextUnit::Word ? Shown().WordAround(*cell) : ExtentOf(*cell));
        }
        return S_OK;
    }

    /// A range that is not empty ends up around one character, so it cannot go beyond the last.
    HRESULT OnMove(UiaTextUnit unit, int count, int* moved) override {
        if (unit != UiaTextUnit::Character) {
            return E_NOTIMPL;
        }
        const ShownText shown = Shown();
        const bool isEmpty = start_.Position() >= end_.Position();
        int position = start_.Position();
        *moved = shown.MoveByCells(position, count);
        // Say the last cell is at 4 and the range moves on from there to 5, counted as 1. No cell
        // is found at 5, so the step back adds -1 and the caller is told 0.
        if (!isEmpty && *moved > 0 && !shown.CellFrom(position)) {
            *moved += shown.MoveByCells(position, -1);
        }
        const auto cell = isEmpty ? std::nullopt : shown.CellFrom(position);
        // An empty range stays empty at its new position instead of taking in a character.
        Set(cell ? ExtentOf(*cell) : Extent{start_.Container(), position, position});
        return S_OK;
    }

    /// An end that passes the other takes it along.
    HRESULT OnMoveEndpointByUnit(UiaEndpoint endpoint, UiaTextUnit unit, int count, int* moved) override {
        if (unit != UiaTextUnit::Character) {
            return E_NOTIMPL;
        }
        Extent extent = Get();
        if (endpoint == UiaEndpoint::Start) {
            *moved = Shown().MoveByCells(extent.start, count);
            // A range from 2 to 5 whose start moves to 8 becomes 8 to 8; in the other branch, an
            // end moved to 1 makes it 1 to 1.
            extent.end = std::max(extent.start, extent.end);
        } else {
            *moved = Shown().MoveByCells(extent.end, count);
            extent.start = std::min(extent.start, extent.end);
        }
        Set(extent);
        return S_OK;
    }

private:
    // The start's container can stand for both ends because Set puts both markers in the same
    // markup.
    Extent Get() const { return {start_.Container(), start_.Position(), end_.Position()}; }
    Extent ExtentOf(const Cell& cell) const { return {start_.Container(), cell.position, cell.position + 1}; }
    ShownText Shown() const { return ShownTextOf(document_, *start_.Container()); }
    std::vector<Cell> Cells() const { return Shown().CellsBetween(start_.Position(), end_.Position()); }

    // The extent must have a markup. The order of its ends is left to the callers, and OnMove
    // counts a start at or past the end as empty.
    void Set(Extent extent) {
        start_.MoveTo(*extent.markup, extent.start);
        end_.MoveTo(*extent.markup, extent.end);
    }

    model::Marker start_;
    model::Marker end_;
};

/// Appends the stretches of a markup's text that reach into a box, and those of the fields in it. A stretch goes on
/// across tags, and across lines unless each line is to have its own, for as long as no character is hidden from
/// the box, left out of the layout or interrupted by a replaced element.
void CollectVisible(Document& document, model::Markup& markup, const Box& visible, std::vector<Extent>& stretches) {
    const model::Layout& layout = document.view.LayoutOf(markup);
    const ShownText shown(markup, layout);
    const bool byLine = document.site->options.visibleRangesByLine;
    bool continues = false;
    // Starts at the line found for the top of the box, so the lines above it are not visited. The
    // break below relies on lines running from top to bottom.
    for (const model::Line& line : std::span(layout.Lines()).subspan(layout.LineAt({INT_MIN, visible.top}))) {
        if (line.box.top >= visible.bottom) {
            break;
        }
        continues = continues && !byLine;
        for (const model::Fragment& fragment : layout.FragmentsOf(line)) {
            const auto part = shown.PartInside(fragment, visible);
            // A stretch is extended only if the last part reached its fragment's end and this one
            // begins at its fragment's start. Fully visible fragments 0 to 5 and 7 to 12 give one
            // stretch, 0 to 12; if the second shows only from 8, it gets its own, 8 to 12.
            if (part && continues && part->start == fragment.start) {
                stretches.back().end = part->end;
            } else if (part) {
                stretches.push_back(*part);
            } else if (!fragment.isText && model::HasFieldMarkup(*fragment.element)) {
                // View::LayoutOf lays a field's markup out at the field's place on the page, so
                // the box needs clipping to the field but no shifting.
                CollectVisible(document, *model::ContentOf(*fragment.element).markup,
                               Intersection(fragment.box, visible), stretches);
            }
            // Without a part this is false. That matters after a field, when the last stretch may
            // lie in the field's markup and must not be extended with positions from this one.
            continues = part && part->end == fragment.end;
        }
    }
}

class AutomationElement : public Implements<DocumentObject, IAccessibleEx, IRawElementProviderSimple, ITextProvider> {
public:
    explicit AutomationElement(Document& document) : Implements(document) { EnsureUiaLookup(); }

    HRESULT OnGetPatternProvider(PATTERNID id, IUnknown** result) override {
        // The element is its own text pattern provider. Other ids get S_OK without an object being
        // given, so asking for them is not an error.
        return id == kTextPatternId ? Give(ComPtr<ITextProvider>(this), result) : S_OK;
    }

    HRESULT OnGetVisibleRanges(SAFEARRAY** result) override {
        std::vector<Extent> stretches;
        CollectVisible(document_, document_.tree.Content(), document_.view.VisibleBox(), stretches);
        // With nothing visible the caller still gets an array, one of no elements, rather than
        // null.
        SafeArray array = MakeVector(VT_UNKNOWN, stretches.size());
        const auto ranges = array.Elements<IUnknown*>(VT_UNKNOWN);
        for (size_t i = 0; i < ranges.size(); ++i) {
            CopyOut(MakeRef<TextRangeProvider>(document_, stretches[i]), &ranges[i]);
        }
        return Answer(result, array.Detach());
    }
};

}  // namespace

ComPtr<IAccessibleEx> AutomationElementOf(Document& document) {
    return Object::In<AutomationElement>(document.automationElement, document);
}

}  // namespace qzdom::sim::com
