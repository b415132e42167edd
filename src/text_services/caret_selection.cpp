// Where the caret and the selection are. Nothing is kept: every operation asks the engine anew.

#include "diagnostics/trace.h"
#include "dom/elements.h"
#include "ie_geometry/text_geometry.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "text_services/text_node.h"

namespace qzdom {
namespace {

/// From the top of the caret into the character after it.
constexpr POINT kCaretShift = {2, 9};
/// How far the selection's point lies inside its bottom right corner.
constexpr LONG kSelectionInset = 3;

// What GetSelectionOffsets leaves in both offsets when it has valid addresses but cannot place the
// ends.
constexpr uint32_t kUnknownOffset = 0xFFFFFFFF;

/// Where an end of a selection that is set inside the text that the page hides goes instead: out of it, to the side
/// that the end moves to, so that a move by a character in either direction passes over the hidden text as it does
/// over a tag. An end that does not move back goes after the hidden text, as one at a start tag reads the text after.
int32_t PlaceOutsideHidden(CQZNodeTextCache& cache, int32_t offset, std::optional<int32_t> current) {
    const auto run = cache.FindHiddenRunAt(offset);
    if (!run) {
        return offset;
    }
    // With a hidden run from 10 to 20, an end that moves from 20 to 19 goes to 10, and one that
    // moves from 10 to 11 goes to 20. With no known current offset it goes to 20 as well.
    return current && offset < *current && *current >= run->end ? run->start : run->end;
}

/// An empty line has no end that could be told from its start.
bool EndsDisplayLine(IDisplayServices* display, IHTMLCaret& caret) noexcept {
    const auto atCaret = ReadObject(display, &IDisplayServices::CreateDisplayPointer);
    const auto lineEnd = ReadObject(display, &IDisplayServices::CreateDisplayPointer);
    BOOL equal = FALSE;
    // The second pointer starts as a copy of the first and then goes to the end of its line, so
    // the caret ends the line only when the two still coincide. A step that does not succeed
    // counts as no.
    if (!atCaret || !lineEnd || caret.MoveDisplayPointerToCaret(atCaret) != S_OK ||
        lineEnd->MoveToPointer(atCaret) != S_OK || lineEnd->MoveUnit(DISPLAY_MOVEUNIT_CurrentLineEnd, 0) != S_OK ||
        FAILED(atCaret->IsEqualTo(lineEnd, &equal)) || !equal) {
        return false;
    }
    BOOL beginsLine = FALSE;
    // Only a definite start of line turns the answer down; when the engine cannot tell, it stays
    // yes.
    return atCaret->IsAtBOL(&beginsLine) != S_OK || !beginsLine;
}

}  // namespace

HRESULT NodeContent::GetCaret(ComPtr<IHTMLCaret>& caret) const noexcept {
    if (!display_) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(display_->GetCaret(caret.Put()));
    // Success without an object becomes a failure, so a caller may dereference the caret after
    // S_OK.
    return caret ? S_OK : E_FAIL;
}

// The pointer is created first and moved second, so a failed move can leave one that is set but
// not at the caret. Callers must go by the result, not by the pointer.
HRESULT NodeContent::CreatePointerAtCaret(IHTMLCaret& caret, ComPtr<IMarkupPointer2>& pointer) const noexcept {
    QZ_RETURN_IF_FAILED(CreatePointer(pointer));
    return caret.MoveMarkupPointerToCaret(pointer);
}

ComPtr<IMarkupPointer2> NodeContent::GetCaretMarkupPointer() const noexcept {
    ComPtr<IHTMLCaret> caret;
    ComPtr<IMarkupPointer2> pointer;
    return GetCaret(caret) == S_OK && CreatePointerAtCaret(*caret, pointer) == S_OK ? pointer : nullptr;
}

// The offset is filled before the point is converted, so a failed conversion returns an error with
// the offset set and the point still kUnknownPoint.
HRESULT NodeContent::GetCaretPosition(int32_t& offset, POINT& point) const noexcept {
    offset = 0;
    point = kUnknownPoint;
    ComPtr<IHTMLCaret> caret;
    ComPtr<IMarkupPointer2> pointer;
    POINT location{};
    QZ_TRACE_RETURN_IF_FAILED(GetCaret(caret));
    QZ_TRACE_RETURN_IF_FAILED(CreatePointerAtCaret(*caret, pointer));
    QZ_TRACE_RETURN_IF_FAILED(caret->GetLocation(&location, TRUE));
    QZ_TRACE_DETAIL(location);
    QZ_TRACE_RETURN_IF_FAILED(GetOffset(*pointer, offset));
    // A caret at (100, 50) gives (102, 59), still in window coordinates, which the next step turns
    // into screen ones.
    const POINT inCharacter{ClampedAdd(location.x, kCaretShift.x), ClampedAdd(location.y, kCaretShift.y)};
    const auto onScreen = WindowPointToScreen(page_, *display_, inCharacter);
    if (!onScreen) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    point = *onScreen;
    QZ_TRACE_DETAIL(offset);
    return S_OK;
}

std::optional<int32_t> NodeContent::FindCharacterBefore(IHTMLCaret& caret) const noexcept {
    ComPtr<IMarkupPointer2> pointer;
    if (FAILED(CreatePointerAtCaret(caret, pointer))) {
        return std::nullopt;
    }
    MARKUP_CONTEXT_TYPE passed = CONTEXT_TYPE_None;
    do {
        // Left writes back how many characters it passed, so the limit of one is set anew for each
        // step. Tags are passed over until a character has been crossed or nothing is left to
        // cross.
        LONG characters = 1;
        if (FAILED(pointer->Left(TRUE, &passed, nullptr, &characters, nullptr))) {
            return std::nullopt;
        }
    } while (!IsOneOf(passed, CONTEXT_TYPE_Text, CONTEXT_TYPE_None));
    int32_t offset = 0;
    return SUCCEEDED(GetOffset(*pointer, offset)) ? std::optional(offset) : std::nullopt;
}

std::optional<CaretAtLineEnd> NodeContent::IsCaretAtLineEnd() const noexcept {
    QZ_TRACE_ENTRY();
    std::optional<CaretAtLineEnd> answer;
    // GetCaret has to come first: its S_OK means that display_ is set before it is handed on. An
    // empty answer says that the caret does not end a line or could not be read; a filled one may
    // still lack the offset of the character before.
    if (ComPtr<IHTMLCaret> caret; GetCaret(caret) == S_OK && EndsDisplayLine(display_, *caret)) {
        answer = CaretAtLineEnd{FindCharacterBefore(*caret)};
    }
    QZ_TRACE_DETAIL();
    return answer;
}

HRESULT NodeContent::GetSelectionRange(ComPtr<IHTMLTxtRange>& range) const noexcept {
    if (!page_.document) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    ComPtr<IHTMLSelectionObject> selection;
    QZ_TRACE_RETURN_IF_FAILED(page_.document->get_selection(selection.Put()));
    Bstr type;
    // A bare caret has the type "none", and failing on it is what sends GetSelectionOffsets and
    // GetSelectionStart to the caret instead. A type that cannot be read does not stop the search
    // for a range.
    if (!selection || (selection->get_type(type.Put()) == S_OK && EqualsIgnoreCase(type.View(), L"none"))) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    ComPtr<IDispatch> selected;
    QZ_TRACE_RETURN_IF_FAILED(selection->createRange(selected.Put()));
    // A selection of controls gives a range of another kind, which has no text interface and so
    // ends in E_FAIL.
    range = QueryAs<IHTMLTxtRange>(selected);
    if (!range) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    QZ_TRACE_DETAIL(range);
    return S_OK;
}

HRESULT CQZDomNodeIEText::IsCaretVisible(VARIANT_BOOL* visible) noexcept {
    QZ_TRACE_RETURN_IF_FAILED(Answer(visible, VARIANT_FALSE));
    ComPtr<IHTMLCaret> caret;
    BOOL shown = FALSE;
    QZ_TRACE_RETURN_IF_FAILED(Content().GetCaret(caret));
    QZ_TRACE_RETURN_IF_FAILED(caret->IsVisible(&shown));
    *visible = ToVariantBool(shown);
    QZ_TRACE_DETAIL(shown, *visible);
    return S_OK;
}

// There is no falling back to the caret here: without a text selection the call fails.
HRESULT CQZDomNodeIEText::GetSelectionRect(RECT* rect) noexcept {
    QZ_TRACE_RETURN_IF_FAILED(Answer(rect, {}));
    const NodeContent content = Content();
    ComPtr<IHTMLTxtRange> selection;
    QZ_TRACE_RETURN_IF_FAILED(content.GetSelectionRange(selection));
    QZ_TRACE_RETURN_IF_FAILED(content.GetRangeScreenRect(selection, *rect));
    QZ_TRACE_DETAIL(*rect);
    return S_OK;
}

HRESULT CQZDomNodeIEText::GetCaretPoint(LONG* x, LONG* y) noexcept {
    if (!x || !y) {
        return E_INVALIDARG;
    }
    *x = *y = 0;
    uint32_t offset = 0;
    POINT point{};
    // While text is selected, this point comes from the selection's rectangle and not from the
    // caret.
    QZ_TRACE_RETURN_IF_FAILED(GetSelectionStart(&offset, &point));
    *x = point.x;
    *y = point.y;
    QZ_TRACE_DETAIL(offset, point);
    return S_OK;
}

HRESULT CQZDomNodeIEText::GetSelectionOffsets(uint32_t* start, uint32_t* end, uint16_t* flag) noexcept {
    QZ_TRACE_ENTRY(start, end, flag);
    if (!start || !end || !flag) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    *flag = 0;
    *start = *end = kUnknownOffset;
    const NodeContent content = Content();
    TextRange offsets;
    ComPtr<IHTMLTxtRange> selection;
    // A selection is preferred, and the caret stands in as an empty range. When both fail, the
    // caller gets the selection's error, not the caret's.
    if (const HRESULT result = content.GetSelectionRange(selection); SUCCEEDED(result)) {
        QZ_TRACE_RETURN_IF_FAILED(content.GetRangeOffsets(selection, offsets));
    } else if (POINT point{}; SUCCEEDED(content.GetCaretPosition(offsets.start, point))) {
        offsets.end = offsets.start;
    } else {
        QZ_TRACE_RETURN(result);
    }
    *start = offsets.start;
    *end = offsets.end;
    QZ_TRACE_DETAIL(*start, *end);
    return S_OK;
}

HRESULT CQZDomNodeIEText::SetSelection(uint32_t start, uint32_t end) noexcept try {
    if (!document_) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    const NodeContent content = Content();
    // Signed, so that the offsets of a selection that begins before the node can be handed back.
    TextRange wanted{static_cast<int32_t>(start), static_cast<int32_t>(end)};
    // The cache has to be attached to the element before it is asked about hidden runs.
    cache_.Attach(Element(), wanted.start);
    if (cache_.FindHiddenRunAt(wanted.start) || cache_.FindHiddenRunAt(wanted.end)) {
        uint32_t currentStart = 0;
        uint32_t currentEnd = 0;
        uint16_t flag = 0;
        // The current ends serve only to tell which way each end moves. If they cannot be read,
        // both count as not moving back.
        const bool known = GetSelectionOffsets(&currentStart, &currentEnd, &flag) == S_OK;
        const auto current = [&](uint32_t offset) {
            return known ? std::optional(static_cast<int32_t>(offset)) : std::nullopt;
        };
        wanted.start = PlaceOutsideHidden(cache_, wanted.start, current(currentStart));
        // The two ends may leave a run on opposite sides. With a run from 10 to 20 and a selection
        // from 5 to 25, asking for 12 to 14 sends the start to 20 and the end to 10; the maximum
        // makes that an empty selection at 20.
        wanted.end = std::max(wanted.start, PlaceOutsideHidden(cache_, wanted.end, current(currentEnd)));
    }
    ComPtr<IHTMLTxtRange> range;
    PointerPair ends;
    QZ_TRACE_RETURN_IF_FAILED(content.CreateElementRange(range, ends));
    QZ_TRACE_RETURN_IF_FAILED(content.MoveToOffset(*ends.start, wanted.start));
    QZ_TRACE_RETURN_IF_FAILED(content.MoveToOffset(*ends.end, wanted.end));
    QZ_TRACE_RETURN_IF_FAILED(markupServices_->MoveRangeToPointers(ends.start, ends.end, range));
    // The page's selection changes only here, after both ends are placed, so a failure above
    // leaves it as it was.
    QZ_TRACE_RETURN(range->select());
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetSelectionStart(uint32_t* offset, POINT* point) noexcept {
    QZ_TRACE_RETURN_IF_FAILED(Answer(offset, 0));
    const NodeContent content = Content();
    ComPtr<IHTMLTxtRange> selection;
    if (FAILED(content.GetSelectionRange(selection))) {
        int32_t caret = 0;
        POINT unwanted{};
        // The caller may pass no point, but GetCaretPosition needs somewhere to write one.
        POINT& caretPoint = point ? *point : unwanted;
        const HRESULT result = content.GetCaretPosition(caret, caretPoint);
        *offset = caret;
        QZ_TRACE_DETAIL(result, caret, caretPoint);
        return result;
    }
    TextRange offsets;
    QZ_TRACE_RETURN_IF_FAILED(content.GetRangeOffsets(selection, offsets));
    *offset = offsets.start;
    // A rectangle with its right at 200 and its bottom at 80 gives (197, 77). When none can be
    // had, the point is left untouched and the call still succeeds with the offset.
    if (RECT rect{}; point && GetSelectionRect(&rect) == S_OK) {
        *point = {ClampedSubtract(rect.right, kSelectionInset), ClampedSubtract(rect.bottom, kSelectionInset)};
    }
    QZ_TRACE_DETAIL(*offset, point ? *point : kUnknownPoint);
    return S_OK;
}

std::optional<int32_t> CQZDomNodeIEText::SelectionStartOffset() noexcept {
    uint32_t offset = 0;
    // The cast restores the sign: a start at -3 travels as 0xFFFFFFFD and comes back as -3.
    return GetSelectionStart(&offset, nullptr) == S_OK ? std::optional(static_cast<int32_t>(offset)) : std::nullopt;
}

int32_t CQZDomNodeIEText::ResolveOffset(int32_t offset) noexcept {
    if (offset == kSelectionOffset) {
        // If neither selection nor caret gives an offset, kSelectionOffset itself is returned, so
        // callers must expect it. Other offsets pass through unchanged.
        offset = SelectionStartOffset().value_or(kSelectionOffset);
        QZ_TRACE_DETAIL(offset);
    }
    return offset;
}

}  // namespace qzdom
