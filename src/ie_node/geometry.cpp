// Rectangles, and the way between a node's offsets and markup positions.

#include "ie_geometry/screen_rects.h"
#include "ie_node/ie_node.h"
#include "ie_node/position_search.h"
#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

// Measures nodes and character ranges on the screen, and converts between character offsets and
// positions in the markup. Element boxes come from MeasureElement, while character boxes count
// from markupPosition_ and use the display services that GetDisplayServices keeps in the node. The
// way back, MarkupPositionToTextOffset, picks a leaf below the node and asks that leaf for its
// bounds through CharOffsetToMarkupPosition.
constexpr uint8_t kMaxDisplayServicesFailures = 20;

bool IsInteractive(RoleCode role, std::wstring_view tag) noexcept {
    using R = RoleCode;
    return IsOneOf(role, R::Button, R::ListBox, R::RadioButton, R::CheckBox, R::Option, R::MenuButton, R::Cell, R::Row,
                   R::List, R::ToggleButton) ||
           IsOneOf(tag, L"A", L"AREA", L"BUTTON", L"TEXTAREA", L"IMG", L"INPUT", L"SELECT", L"OBJECT", L"EMBED", L"TR",
                   L"LABEL");
}

NodeList LeavesOf(IQZDomNode& root) {
    NodeSearchCriteria criteria{.flags = NodeSearchFlags::ChildCount};
    return FindAllDescendants(root, criteria, Matches::Nested);
}

// A run that starts at 100 with 5 characters keeps the positions up to 104; from 105 on, the
// leaves after it are tried as well.
IQZDomNode* FindLeafAt(const NodeList& leaves, int32_t position) {
    const auto [found, nearest] = FindNodeAtMarkupPosition(leaves, position);
    const CQZDomNodeIE* const run = CQZDomNodeIE::From(found);
    if (!run || !run->IsTextRun() || position < run->MarkupPosition() + std::ssize(WholeTextOf(*found))) {
        return found ? found : nearest;
    }
    // The markup of a run reaches to the end of its container, over the leaves that follow it there.
    const auto startsInTime = [&](IQZDomNode* leaf) { return leaf->CharOffsetToMarkupPosition(0) <= position; };
    // The search needs the leaves in order of their start. With the run at 100 and later leaves at
    // 110 and 120, position 115 gives the leaf at 110, and 107 steps back to the run itself.
    return *std::prev(std::partition_point(std::ranges::find(leaves, found) + 1, leaves.end(), startsInTime));
}

}  // namespace

HRESULT CQZDomNodeIE::GetDisplayServices() noexcept {
    // A failed query is tried again at the next call, until the count of failures reaches the
    // limit.
    if (!displayServices_ && displayServicesFailures_ < kMaxDisplayServicesFailures) {
        displayServices_ = QueryAs<IDisplayServices>(document_);
        displayServicesFailures_ += displayServices_ ? 0 : 1;
    }
    return displayServices_ ? S_OK : E_FAIL;
}

HRESULT CQZDomNodeIE::GetBoundingRect(RECT* rect) noexcept {
    return rect ? GetElementScreenRect(*rect, true) : E_INVALIDARG;
}

HRESULT CQZDomNodeIE::GetElementScreenRect(RECT& rect, bool interactiveOnly) noexcept {
    rect = {};
    if (!element_) {
        return E_UNEXPECTED;
    }
    // This is no failure: the caller gets S_OK with the empty rectangle set above, so success
    // alone does not prove that there is a box.
    if (IsHiddenByStyle()) {
        return S_OK;
    }
    if (interactiveOnly && !IsTextRun() && !IsInteractive(role_, tag_)) {
        return E_NOTIMPL;
    }
    if (role_ == RoleCode::Link && (IsHidden() || IsExcluded())) {
        return E_FAIL;
    }
    return MeasureElement(document_, element_, rect);
}

bool CQZDomNodeIE::CanMeasureText() const {
    return IsTextRun() &&
           !(HasAny(categoryFlags_, CategoryFlags::Form) && EqualsIgnoreCase(TagNameOf(element_), L"FORM"));
}

HRESULT CQZDomNodeIE::GetCharRangeRect(uint32_t start, uint32_t end, RECT* rect) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(rect, {}));
    if (!element_) {
        return E_UNEXPECTED;
    }
    if (!CanMeasureText()) {
        return E_NOTIMPL;
    }
    if (IsHiddenByStyle()) {
        return S_OK;
    }
    const auto positionOf = [&](uint32_t offset) { return ClampedAdd(markupPosition_, static_cast<int32_t>(offset)); };
    // Display services are optional here, unlike in hit testing: without them the range is still
    // measured, with a null pointer.
    IDisplayServices* const display = SUCCEEDED(GetDisplayServices()) ? displayServices_.Get() : nullptr;
    const auto measured = GetMarkupRangeRect(OnPage(), display, {positionOf(start), positionOf(end)});
    return measured ? Answer(rect, *measured) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

int32_t CQZDomNodeIE::CharOffsetToMarkupPosition(int32_t offset) noexcept {
    // A rule takes one position, however long the text that stands for it.
    const int32_t position = ClampedAdd(markupPosition_, std::clamp(offset, 0, tag_ == L"HR" ? 1 : INT32_MAX));
    // If no pointer reaches the end of the content, the position stands unbounded, and a negative
    // offset gives the node's start, since the clamp has made it 0.
    const auto pointer = CreateMarkupPointer(markupServices_);
    if (!pointer || pointer->MoveToContent(element_, FALSE) != S_OK) {
        return position;
    }
    const int32_t contentEnd = MarkupPositionOf(pointer).value_or(position);
    // With a start of 50 and content that ends at 60, offset 4 gives 54, while 30 and -1 both give
    // 60.
    return offset < 0 ? contentEnd : std::min(position, contentEnd);
}

int32_t CQZDomNodeIE::MarkupPositionToTextOffset(int32_t position) noexcept try {
    IQZDomNode* const leaf = FindLeafAt(LeavesOf(*this), position);
    const auto offsets = leaf ? OffsetRangeOf(*leaf) : std::nullopt;
    if (!offsets) {
        return -1;
    }
    const int32_t leafStart = leaf->CharOffsetToMarkupPosition(0);
    // The nearest leaf may begin only after the position.
    if (position < leafStart) {
        return offsets->start;
    }
    // For a leaf with offsets 20 to 25 and markup from 100 to 105, position 103 gives 23, and 105
    // or more gives 25.
    const bool isInside = position < leaf->CharOffsetToMarkupPosition(-1);
    return isInside ? ClampedAdd(offsets->start, int64_t{position} - leafStart) : offsets->end;
}
QZ_CATCH_RETURN(-1)

}  // namespace qzdom
