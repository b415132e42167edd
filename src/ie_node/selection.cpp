// Scrolling, selecting and copying. The host may release the node inside the events that these raise.

#include "dom/selection.h"

#include "ie_geometry/range_actions.h"
#include "ie_node/ie_node.h"
#include "platform/numbers.h"

namespace qzdom {

HRESULT CQZDomNodeIE::GetSelectedText(BSTR* text) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(text, nullptr));
    Bstr selected;
    if (!GetSelectionMarkupRange(element_, &selected)) {
        return E_FAIL;
    }
    return Answer(text, selected.Get() ? selected.Detach() : Bstr(L"").Detach());
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::ScrollToCharRange(ScrollMode mode, int32_t start, int32_t end) noexcept {
    if (!element_) {
        return E_FAIL;
    }
    if (IsHiddenByStyle()) {
        return S_OK;
    }
    const ComPtr<IQZDomNode> keepAlive(this);
    if (start < 0 || end < 0) {
        return ScrollElementIntoView(*element_, mode != ScrollMode::Bottom);
    }
    const MarkupRange positions{ClampedAdd(markupPosition_, start), ClampedAdd(markupPosition_, end)};
    return ScrollMarkupRangeIntoView(OnPage(), positions, mode);
}

BOOL CQZDomNodeIE::CopyCharRange(uint32_t start, uint32_t end) noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    return CopySelectionOrRange(OnPage(), {static_cast<LONG>(start), static_cast<LONG>(end)});
}
QZ_CATCH_RETURN(FALSE)

BOOL CQZDomNodeIE::SelectMarkupRange(int32_t start, int32_t end) noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    return SelectRange(OnPage(), {start, end});
}
QZ_CATCH_RETURN(FALSE)

}  // namespace qzdom
