// Colouring and highlighting. The host may release the node inside the events that a change of the page raises.

#include "dom/text_ranges.h"
#include "ie_geometry/range_actions.h"
#include "ie_node/ie_node.h"
#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {

// Colours or highlights a range of the node's characters, or highlights its element as a whole.
// Both range methods start from CreateCharRange; then ColorCharRange changes the page through
// ColorRange, while HighlightCharRange passes markup pointers to the node's NodeHighlights. That
// object is made at first use, so the methods that reapply or remove test highlights_ instead of
// creating it.
NodeHighlights& CQZDomNodeIE::Highlights() {
    if (!highlights_) {
        highlights_ = std::make_unique<NodeHighlights>(document_);
    }
    return *highlights_;
}

// S_OK with a null range means that there is nothing to colour, so callers must check both the
// result and the range.
HRESULT CQZDomNodeIE::CreateCharRange(int32_t start, int32_t end, ComPtr<IHTMLTxtRange>& range) {
    if (hiddenState_ != HiddenState::Shown || text_.empty() || role_ == RoleCode::Image) {
        return S_OK;
    }
    QZ_RETURN_IF_FAILED(CreateBodyTextRange(document_, range.Put()));
    const OffsetRange offsets = OffsetRangeOf(*this).value_or(OffsetRange{});
    // The host's offsets may span another length than the text: with offsets 40 to 52 and a text
    // of 10 characters, 12 and 10 are passed.
    const auto chars =
        ResolveCharSpan(start, end, ClampedSubtract(offsets.end, offsets.start), ClampTo<int32_t>(text_.size()));
    if (!chars) {
        return E_INVALIDARG;
    }
    return MoveRangeToChars(markupServices_, StartPointer(), *chars, *range) ? S_OK : E_FAIL;
}

HRESULT CQZDomNodeIE::ColorCharRange(int32_t start, int32_t end, uint32_t textColor, uint32_t backColor,
                                     BOOL scroll) noexcept try {
    ComPtr<IHTMLTxtRange> range;
    if (const HRESULT result = CreateCharRange(start, end, range); FAILED(result) || !range) {
        return result;
    }
    // Colouring puts tags into the page. Markup pointers move along with their content, so those
    // of the sibling runs must exist before the change.
    MakeStartPointersOfSiblingRuns();
    if (!ColorRange(*range, textColor, backColor)) {
        return E_FAIL;
    }
    if (scroll) {
        range->scrollIntoView(VARIANT_TRUE);
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::HighlightCharRange(int32_t start, int32_t end, COLORREF textColor, COLORREF backColor,
                                         BOOL scroll, BOOL persist) noexcept try {
    ComPtr<IHTMLTxtRange> range;
    if (const HRESULT result = CreateCharRange(start, end, range); FAILED(result) || !range) {
        return result;
    }
    const PointerPair ends = CreatePointerPair(markupServices_);
    if (!ends) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(markupServices_->MovePointersToRange(range, ends.start, ends.end));
    Highlights().Highlight(ends, {textColor, backColor}, scroll, persist);
    // The highlight is already in place here, so a failure to scroll does not mean that nothing
    // was highlighted. ColorCharRange ignores such a failure.
    return scroll ? range->scrollIntoView(VARIANT_TRUE) : S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::ReapplyHighlights() noexcept try {
    if (highlights_) {
        highlights_->Reapply();
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::ClearHighlights() noexcept {
    if (highlights_) {
        highlights_->ClearRanges();
    }
    return S_OK;
}

HRESULT CQZDomNodeIE::SaveOriginalColors() noexcept try {
    ElementHighlight& highlight = Highlights().WholeElement();
    // Saving again after a highlight could take the highlight's colours for the page's own.
    if (highlight.AreColorsSaved()) {
        return S_OK;
    }
    if (const bool isControl = HasAny(categoryFlags_, CategoryFlags::Control); isControl || IsTextRun()) {
        highlight.SkipSavingColors(!isControl);
        return S_OK;
    }
    return IsOneOf(tag_, L"HR", L"BR") ? S_OK : highlight.SaveColors(element_);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::IsColorHighlightable(BOOL* answer) noexcept {
    QZ_RETURN_IF_FAILED(Answer(answer, FALSE));
    SaveOriginalColors();
    // Highlights() runs first in SaveOriginalColors, so a null pointer here means that the object
    // could not be made.
    return highlights_ ? Answer(answer, highlights_->WholeElement().MayColorsChange()) : E_OUTOFMEMORY;
}

HRESULT CQZDomNodeIE::HighlightNode(VARIANT textColor, VARIANT backColor) noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    // The tag goes in as a copy, which lasts until Show returns even if tag_ changes meanwhile.
    return Highlights().WholeElement().Show(element_, std::wstring(tag_), textColor, backColor);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::UnhighlightNode() noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    return highlights_ ? highlights_->WholeElement().Remove(element_) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
