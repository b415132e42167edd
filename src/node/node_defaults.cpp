#include "node/node.h"
#include "platform/numbers.h"
#include "platform/window.h"

namespace qzdom {

HRESULT CQZDomNode::GetAccessibleIds(int32_t* objectId, int32_t* childId) noexcept {
    QZ_RETURN_IF_FAILED(Answer(objectId, objectId_));
    return Answer(childId, childId_);
}

HRESULT CQZDomNode::GetNativeObject(IUnknown** object) noexcept {
    if (!object) {
        return E_INVALIDARG;
    }
    CopyOut(nativeObject_, object);
    return nativeObject_ ? S_OK : E_FAIL;
}

HWND CQZDomNode::GetHostWindow() noexcept try {
    HWND window = GetHwnd();
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    while (window && GetWindowThreadProcessId(window, nullptr) == thread) {
        window = ::GetParent(window);
    }
    return window && !GetWindowClassName(window).starts_with(L"SideBar") ? ::GetParent(window) : nullptr;
}
QZ_CATCH_RETURN(nullptr)

HRESULT CQZDomNode::GetControlState(ControlState* state) noexcept {
    return IsPlaceholder() && parent_ ? parent_->GetControlState(state) : Answer(state, controlState_);
}

BOOL CQZDomNode::IsFocused() noexcept {
    if (IsPlaceholder() && parent_) {
        return parent_->IsFocused();
    }
    // Asking for the control state lets a derived class bring the MSAA state up to date.
    ControlState state{};
    return SUCCEEDED(GetControlState(&state)) && (msaaState_ & STATE_SYSTEM_FOCUSED) != 0;
}

BOOL CQZDomNode::IsFocusable() noexcept {
    return IsPlaceholder() && parent_ ? parent_->IsFocusable() : (msaaState_ & STATE_SYSTEM_FOCUSABLE) != 0;
}

BOOL CQZDomNode::GetPositionInfo(int32_t* level, int32_t* position, int32_t* setSize, int32_t* childItems) noexcept {
    if (!level || !position || !setSize || !childItems) {
        return FALSE;
    }
    *level = level_;
    *position = positionInSet_;
    *setSize = setSize_;
    *childItems = childItemCount_;
    return setSize_ == 0 || (positionInSet_ > 0 && positionInSet_ <= setSize_) || childItemCount_ >= 0 || level_ >= 1;
}

void CQZDomNode::SetPositionInSet(int32_t position, int32_t setSize) noexcept {
    positionInSet_ = position;
    setSize_ = setSize;
}

HRESULT CQZDomNode::DoDefaultAction() noexcept {
    return !accessible_ && parent_ ? parent_->DoDefaultAction() : E_NOTIMPL;
}

HRESULT CQZDomNode::DoDefaultActionEx(VARIANT_BOOL allowMouseClick) noexcept {
    return !accessible_ && parent_ ? parent_->DoDefaultActionEx(allowMouseClick) : DoDefaultAction();
}

HRESULT CQZDomNode::SetFocus() noexcept {
    return !accessible_ && parent_ ? parent_->SetFocus() : S_OK;
}

HRESULT CQZDomNode::GetBoundingRect(RECT* rect) noexcept {
    QZ_RETURN_IF_FAILED(Answer(rect, bounds_));
    if (bounds_.left || bounds_.top || bounds_.right || bounds_.bottom) {
        return S_OK;
    }
    return parent_ ? parent_->GetBoundingRect(rect) : E_FAIL;
}

BOOL CQZDomNode::HitTest(POINT point, BOOL testX, BOOL testY) noexcept {
    RECT rect{};
    return SUCCEEDED(GetBoundingRect(&rect)) && (!testX || (point.x >= rect.left && point.x < rect.right)) &&
           (!testY || (point.y >= rect.top && point.y < rect.bottom));
}

BOOL CQZDomNode::GetClickPoint(int32_t, POINT* point) noexcept {
    constexpr int kInset = 3;
    RECT rect{};
    if (!point || FAILED(GetBoundingRect(&rect))) {
        return FALSE;
    }
    *point = {ClampedAdd(rect.left, kInset), ClampedSubtract(rect.bottom, kInset)};
    return TRUE;
}

HRESULT CQZDomNode::ScrollToCharRange(ScrollMode mode, int32_t start, int32_t end) noexcept {
    return parent_ ? parent_->ScrollToCharRange(mode, start, end) : E_FAIL;
}

HRESULT CQZDomNode::GetFontStyle(uint64_t reserved, FontStyle mask, FontStyle* style) noexcept {
    return parent_ ? parent_->GetFontStyle(reserved, mask, style) : E_NOTIMPL;
}

HRESULT CQZDomNode::GetBackgroundColor(uint64_t reserved, uint32_t* color) noexcept {
    return parent_ ? parent_->GetBackgroundColor(reserved, color) : E_NOTIMPL;
}

HRESULT CQZDomNode::GetTextColor(uint64_t reserved, uint32_t* color) noexcept {
    return parent_ ? parent_->GetTextColor(reserved, color) : E_NOTIMPL;
}

HRESULT CQZDomNode::GetFontName(uint64_t reserved, std::wstring& name) noexcept {
    return parent_ ? parent_->GetFontName(reserved, name) : E_NOTIMPL;
}

HRESULT CQZDomNode::GetFontSize(uint64_t reserved, uint32_t* points) noexcept {
    return parent_ ? parent_->GetFontSize(reserved, points) : E_NOTIMPL;
}

BOOL CQZDomNode::HasMarkupPositions() noexcept {
    return parent_ && parent_->HasMarkupPositions();
}

int32_t CQZDomNode::CharOffsetToMarkupPosition(int32_t offset) noexcept {
    return parent_ ? parent_->CharOffsetToMarkupPosition(offset) : -1;
}

int32_t CQZDomNode::MarkupPositionToTextOffset(int32_t position) noexcept {
    return parent_ ? parent_->MarkupPositionToTextOffset(position) : -1;
}

HRESULT CQZDomNode::GetReservedValue(uint32_t* value) noexcept {
    QZ_RETURN_IF_FAILED(Answer(value, 0));
    return E_NOTIMPL;
}

}  // namespace qzdom
