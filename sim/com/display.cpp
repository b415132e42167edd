/*
 * Maps between places in markup and points on the screen, for display pointers, the caret and
 * coordinate transforms. A display pointer is a marker plus a flag for the side of a line wrap,
 * and both are needed to find its line. Lines and boxes are in page coordinates, and other systems
 * are converted at the edges. Moves choose a line and an x, which MoveToLine turns back into a
 * marker and flag. Nothing about the layout is kept between calls: the view is asked each time.
 */
#include "sim/com/display.h"

#include "platform/numbers.h"
#include "sim/com/html_element.h"
#include "sim/com/markup_pointer.h"
#include "sim/com/styles.h"
#include "sim/model/forms.h"

namespace qzdom::sim::com {
namespace {

using model::Layout;
using model::Line;
using model::Point;

/// The element that lays out the lines around an element: the nearest block, cell or field; null for the page.
const model::Element* LayoutElementOf(const model::Element* element) {
    // A field stops the climb even when it flows inline, because it lays out its own lines. Text
    // in a SPAN inside a block P ends at the P.
    while (element && element->CurrentStyle().flow == model::Flow::Inline && !model::HasFieldMarkup(*element)) {
        element = element->Parent();
    }
    return element;
}

/// Where the content of an element's layout begins on the page. An element's content coordinates count from there,
/// and so do those of a display line from the element that holds it. Only the page scrolls.
Point ContentOrigin(View& view, const model::Element* element) {
    const model::Element* const layout = LayoutElementOf(element);
    // Without a layout element the content is that of the page, whose origin is zero.
    if (!layout) {
        return {};
    }
    const model::Box box = view.BoxOf(*layout);
    return {box.left, box.top};
}

// Inside a field the lines count from the field itself. Elsewhere they count from the layout
// around the marker's scope.
Point LineOrigin(View& view, const model::Marker& marker) {
    const model::Element* const field = marker.Container()->Field();
    return ContentOrigin(view, field ? field : marker.Scope());
}

/// Where the corner of the page lies in a coordinate system, with the content coordinates of the element whose
/// content begins at the origin.
Point PageCorner(View& view, COORD_SYSTEM system, Point contentOrigin) {
    // Content that begins at (30, 50) on the page sees the page's corner at (-30, -50).
    if (system == COORD_SYSTEM_CONTENT) {
        return {-contentOrigin.x, -contentOrigin.y};
    }
    // Any other system is treated as page coordinates.
    if (system != COORD_SYSTEM_GLOBAL && system != COORD_SYSTEM_FRAME && system != COORD_SYSTEM_CLIENT) {
        return {};
    }
    // Scrolling moves the page's corner up and left. With a scroll of 100 and a view origin of 40,
    // the corner's y is -60 in global coordinates and -100 in frame or client coordinates, which
    // are the same here.
    const Point scroll = view.Scroll();
    const Point origin = system == COORD_SYSTEM_GLOBAL ? view.Origin() : Point{};
    return {ClampedSubtract(origin.x, scroll.x), ClampedSubtract(origin.y, scroll.y)};
}

/// Content coordinates are those of the page unless an origin is given.
POINT Transform(View& view, POINT point, COORD_SYSTEM from, COORD_SYSTEM to, Point contentOrigin = {}) {
    // The page's corner is the common reference, so the shift is the difference of its two
    // positions. For y = 10 in content that begins at 50, converted to client coordinates at a
    // scroll of 100, the corners are -50 and -100 and the outcome is -40.
    const Point source = PageCorner(view, from, contentOrigin);
    const Point target = PageCorner(view, to, contentOrigin);
    // The difference is taken in 64 bits, since two int values far apart would overflow before the
    // clamp could act.
    return {ClampedAdd(point.x, int64_t{target.x} - source.x), ClampedAdd(point.y, int64_t{target.y} - source.y)};
}

/// The top of the gap at a marker, in page coordinates.
POINT LocationOf(View& view, const model::Marker& marker, bool atLineEnd) {
    // The marker must be positioned, because its container is used unchecked.
    const Layout& layout = view.LayoutOf(*marker.Container());
    // A position at a wrap is both the end of one line and the start of the next, and the flag
    // decides which of the two places is given.
    const Line& line = layout.Lines()[layout.LineOf(marker.Position(), atLineEnd)];
    return {layout.XOf(line, marker.Position()), line.box.top};
}

// A snapshot: it keeps the point it was made with and does not follow the display pointer
// afterwards.
class LineInfo : public Implements<DocumentObject, ILineInfo> {
public:
    LineInfo(Document& document, POINT top) : Implements(document), top_(top) {}

    HRESULT OnGetX(LONG* result) override { return Answer(result, top_.x); }
    HRESULT OnGetBaseLine(LONG* result) override {
        // The baseline lies one descent above the lower edge of the text cell.
        return Answer(result, top_.y + model::kCellHeight - model::kDescent);
    }
    HRESULT OnGetTextDescent(LONG* result) override { return Answer(result, model::kDescent); }
    HRESULT OnGetTextHeight(LONG* result) override { return Answer(result, model::kCellHeight); }

private:
    const POINT top_;
};

// Has no container, and so no position, until one of the moves succeeds. The caret and MarkerOf
// reach the marker and flag directly.
class DisplayPointer : public Implements<DocumentObject, IDisplayPointer> {
public:
    using Implements::Implements;

    model::Marker marker;
    /// The display gravity: whether a position where a line wraps belongs to the earlier line.
    bool atLineEnd = false;

    HRESULT OnIsPositioned(BOOL* result) override { return Answer(result, marker.Container() != nullptr); }
    HRESULT OnPositionMarkupPointer(IMarkupPointer* pointer) override {
        return PositionPointer(document_, pointer, marker);
    }

    HRESULT OnSetDisplayGravity(DISPLAY_GRAVITY gravity) override {
        // Every gravity other than the previous line counts as the next line.
        atLineEnd = gravity == DISPLAY_GRAVITY_PreviousLine;
        return S_OK;
    }

    HRESULT OnGetDisplayGravity(DISPLAY_GRAVITY* result) override {
        return Answer(result, atLineEnd ? DISPLAY_GRAVITY_PreviousLine : DISPLAY_GRAVITY_NextLine);
    }

    HRESULT OnMoveToMarkupPointer(IMarkupPointer* pointer, IDisplayPointer* lineContext) override {
        const model::Marker* const target = MarkerOf(document_, pointer);
        // Checked before anything is changed, so a failed move leaves the pointer where it was.
        QZ_RETURN_IF_FAILED(CheckPositioned(target));
        const DisplayPointer* const context = Downcast<DisplayPointer>(document_, lineContext);
        marker.MoveTo(*target);
        // The context contributes only its gravity, not its position. Without one the pointer
        // belongs to the next line.
        atLineEnd = context && context->atLineEnd;
        return S_OK;
    }

    HRESULT OnMoveToPointer(IDisplayPointer* pointer) override {
        const DisplayPointer* const other = Downcast<DisplayPointer>(document_, pointer);
        if (!other) {
            return E_INVALIDARG;
        }
        marker.MoveTo(other->marker);
        atLineEnd = other->atLineEnd;
        return S_OK;
    }

    HRESULT OnMoveToPoint(POINT point, COORD_SYSTEM system, IHTMLElement* context, DWORD, DWORD* hitResults) override {
        // The context's content coordinates, and the page's without a context.
        const Point origin = context ? ContentOrigin(document_.view, ModelOf(document_, context)) : Point{};
        // Two steps: first into the context's content coordinates, then by its origin onto the
        // page. A content point of (5, 5) in a context at (30, 50) becomes (35, 55), whereas a
        // client point loses the origin in the first step and regains it in the second.
        const POINT inContent = Transform(document_.view, point, system, COORD_SYSTEM_CONTENT, origin);
        const POINT page{ClampedAdd(inContent.x, origin.x), ClampedAdd(inContent.y, origin.y)};
        model::Markup* markup = &document_.tree.Content();
        // A field has markup of its own, so a point over one must move the pointer into that
        // markup instead of the page's. The same page point then serves to find the line there.
        if (model::Element* const hit = document_.view.PageLayout().ElementAt({page.x, page.y});
            hit && model::HasFieldMarkup(*hit)) {
            markup = &document_.tree.FieldOf(*hit);
        }
        MoveToLine(*markup, document_.view.LayoutOf(*markup).LineAt({page.x, page.y}), page.x);
        Answer(hitResults, 0);
        return S_OK;
    }

    HRESULT OnMoveUnit(DISPLAY_MOVEUNIT unit, LONG x) override {
        QZ_RETURN_IF_FAILED(CheckPositioned(&marker));
        View& view = document_.view;
        model::Markup& markup = *marker.Container();
        const Layout& layout = view.LayoutOf(markup);
        size_t line = CurrentLine();
        // An x of -1 keeps the pointer's own.
        x = x == -1 ? LocationOf(view, marker, atLineEnd).x : x;
        switch (unit) {
            case DISPLAY_MOVEUNIT_PreviousLine:
            case DISPLAY_MOVEUNIT_NextLine:
                // There is no line beyond the first or last, so the move fails and the pointer
                // stays. The test also keeps the unsigned line index from wrapping below zero.
                if (line == (unit == DISPLAY_MOVEUNIT_NextLine ? layout.Lines().size() - 1 : 0)) {
                    return E_FAIL;
                }
                line = unit == DISPLAY_MOVEUNIT_NextLine ? line + 1 : line - 1;
                break;
            case DISPLAY_MOVEUNIT_CurrentLineStart:
            case DISPLAY_MOVEUNIT_CurrentLineEnd:
                // The extreme x lies beyond any text, which lets MoveToLine pick the line's start
                // or end without a case of its own.
                x = unit == DISPLAY_MOVEUNIT_CurrentLineStart ? INT_MIN : INT_MAX;
                break;
            case DISPLAY_MOVEUNIT_TopOfWindow:
            case DISPLAY_MOVEUNIT_BottomOfWindow:
                // The visible range is taken from the scroll position: at a scroll of 100 and a
                // height of 300, the top is y = 100 and the last visible row is y = 399.
                line = layout.LineAt(
                    {x, view.Scroll().y + (unit == DISPLAY_MOVEUNIT_TopOfWindow ? 0 : view.Size().y - 1)});
                break;
            default:
                return E_INVALIDARG;
        }
        MoveToLine(markup, line, x);
        return S_OK;
    }

    /// Pointers are equal when they are shown in one place, whatever tags lie between them.
    HRESULT OnIsEqualTo(IDisplayPointer* pointer, BOOL* result) override {
        const DisplayPointer* const other = Downcast<DisplayPointer>(document_, pointer);
        // Both pointers have to pass before either location is computed, since CurrentLine uses
        // the container unchecked.
        QZ_RETURN_IF_FAILED(CheckComparable(&marker, other ? &other->marker : nullptr));
        // At a wrap, two pointers with one position but different gravity are on different lines
        // and so not equal.
        return Answer(result, CurrentLine() == other->CurrentLine() && Location().x == other->Location().x);
    }

    HRESULT OnIsAtBOL(BOOL* result) override {
        QZ_RETURN_IF_FAILED(CheckPositioned(&marker));
        // The line depends on gravity: at a wrap, a pointer that belongs to the earlier line is at
        // that line's end, so it is not at a beginning.
        return Answer(result,
                      marker.Position() <= document_.view.LayoutOf(*marker.Container()).Lines()[CurrentLine()].start);
    }

    HRESULT OnGetLineInfo(ILineInfo** result) override {
        QZ_RETURN_IF_FAILED(CheckPositioned(&marker));
        // Content that is not displayed has no line to describe.
        if (marker.Scope() && !marker.Scope()->CurrentStyle().displayed) {
            return E_FAIL;
        }
        const POINT page = Location();
        // The location is in page coordinates, but callers get it relative to the layout that
        // holds the line.
        const Point origin = LineOrigin(document_.view, marker);
        return Give(MakeRef<LineInfo>(document_, POINT{page.x - origin.x, page.y - origin.y}), result);
    }

private:
    size_t CurrentLine() const {
        return document_.view.LayoutOf(*marker.Container()).LineOf(marker.Position(), atLineEnd);
    }
    POINT Location() const { return LocationOf(document_.view, marker, atLineEnd); }

    void MoveToLine(model::Markup& markup, size_t index, int x) {
        const Layout& layout = document_.view.LayoutOf(markup);
        const Line& line = layout.Lines()[index];
        const int position = layout.PositionAt(line, x);
        marker.MoveTo(markup, position);
        // Keeps the pointer on the chosen line. If a line runs from 10 to 20 and wraps, an x at
        // the far right gives position 20, which without the flag would show at the start of the
        // next line. At position 10 the flag stays off, because the previous line would claim it
        // otherwise.
        atLineEnd = position > line.start;
    }
};

// Has no position of its own: it reads the document's selection, whose end is where the caret
// stands.
class Caret : public Implements<DocumentObject, IHTMLCaret> {
public:
    using Implements::Implements;

    HRESULT OnMoveMarkupPointerToCaret(IMarkupPointer* pointer) override {
        return PositionPointer(document_, pointer, selection_.end);
    }

    HRESULT OnMoveDisplayPointerToCaret(IDisplayPointer* pointer) override {
        DisplayPointer* const target = Downcast<DisplayPointer>(document_, pointer);
        if (!target) {
            return E_INVALIDARG;
        }
        target->marker.MoveTo(selection_.end);
        // The side of the wrap goes along with the marker, or the pointer could land one line
        // below the caret.
        target->atLineEnd = selection_.caretAtLineEnd;
        return S_OK;
    }

    HRESULT OnIsVisible(BOOL* result) override {
        const model::Element* const scope = selection_.end.Scope();
        // Design mode makes the whole document editable. Otherwise the element around the caret
        // must be a text field or editable content.
        const bool editable =
            document_.designMode || (scope && (model::IsTextField(*scope) || model::IsContentEditable(*scope)));
        // A selection that covers something has different ends and shows no caret.
        return Answer(result, editable && selection_.caretShown && selection_.start.Where() == selection_.end.Where());
    }

    HRESULT OnGetLocation(POINT* point, BOOL translate) override {
        const POINT page = LocationOf(document_.view, selection_.end, selection_.caretAtLineEnd);
        // The location is already in page coordinates, which are content coordinates with a zero
        // origin, so only the translated form needs a transform.
        return Answer(point,
                      translate ? Transform(document_.view, page, COORD_SYSTEM_CONTENT, COORD_SYSTEM_GLOBAL) : page);
    }

private:
    // A reference, so that a caret object obtained earlier follows later changes of the selection.
    const Selection& selection_ = document_.selection;
};

}  // namespace

HRESULT DisplayServices::OnCreateDisplayPointer(IDisplayPointer** result) {
    return Give(MakeRef<DisplayPointer>(document_), result);
}

HRESULT DisplayServices::OnGetCaret(IHTMLCaret** result) {
    return Give(MakeRef<Caret>(document_), result);
}

HRESULT DisplayServices::OnGetComputedStyle(IMarkupPointer* pointer, IHTMLComputedStyle** result) {
    const model::Marker* const marker = MarkerOf(document_, pointer);
    QZ_RETURN_IF_FAILED(CheckPositioned(marker));
    // The style is that of the element around the pointer, not of any text beside it.
    return Give(MakeComputedStyle(document_, marker->Scope()), result);
}

// The point is both input and output. The element is required for every pair of systems, although
// its origin matters only when one of them is content.
HRESULT DisplayServices::OnTransformPoint(POINT* point, COORD_SYSTEM from, COORD_SYSTEM to, IHTMLElement* element) {
    const model::Element* const model = ModelOf(document_, element);
    if (!point || !model) {
        return E_INVALIDARG;
    }
    return Answer(point, Transform(document_.view, *point, from, to, ContentOrigin(document_.view, model)));
}

// The result points into the display pointer, so it is valid only while that object lives, and it
// changes when the pointer moves.
const model::Marker* MarkerOf(Document& document, IDisplayPointer* pointer) {
    const DisplayPointer* const object = Downcast<DisplayPointer>(document, pointer);
    return object ? &object->marker : nullptr;
}

}  // namespace qzdom::sim::com
