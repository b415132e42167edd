#include "ie_node/activation.h"

#include "dom/element_actions.h"
#include "ie_geometry/range_actions.h"
#include "ie_geometry/screen_rects.h"
#include "node/node_queries.h"
#include "platform/build_settings.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "platform/window.h"

namespace qzdom {
namespace {

/// From the click point, at the bottom left of a character, into the character.
constexpr LONG kClickInset = 5;

/// An embedded object lower than this is taken for a single button.
constexpr LONG kLargeObjectHeight = 32;

/// In this mail editor a link follows only a click that it gets while it has the focus.
constexpr std::wstring_view kMailEditorClass = L"##MimeEdit_Server";

bool IsStrictlyInside(HWND window, POINT point) noexcept {
    RECT frame{};
    return GetWindowRect(window, &frame) && point.x > frame.left && point.x < frame.right && point.y > frame.top &&
           point.y < frame.bottom;
}

HRESULT ClickAt(POINT point) noexcept {
    return SimulateMouseClick(point) ? S_OK : E_FAIL;
}

HRESULT ClickEmbeddedObject(CQZDomNodeIE& node) noexcept {
    node.ScrollToCharRange(ScrollMode::Top, -1, -1);
    RECT box{};
    const bool isButton = SUCCEEDED(node.GetBoundingRect(&box)) && !IsRectEmpty(&box) &&
                          ClampedSubtract(box.bottom, box.top) < kLargeObjectHeight;
    // The page decides how wide the object is, but must not decide on a click in another program's window.
    return isButton && IsStrictlyInside(node.GetHwnd(), CenterOf(box)) ? ClickAt(CenterOf(box))
                                                                       : ClickNodeByMouse(node);
}

/// The tree item, else the tree, that acts for everything inside it.
IQZDomNode* FindActingTreePart(IQZDomNode& node) noexcept {
    if (!HasAny(node.GetCategoryFlags(), CategoryFlags::TreeView)) {
        return nullptr;
    }
    if (IsOneOf(node.GetRole(true), RoleCode::TreeItem, RoleCode::Tree)) {
        return &node;
    }
    IQZDomNode* const item = FindAncestorOrSelfByBaseRole(node, RoleCode::TreeItem);
    return item ? item : FindAncestorOrSelfByBaseRole(node, RoleCode::Tree);
}

}  // namespace

bool IsMenuButtonLink(IQZDomNode& node) noexcept {
    return node.GetRole(true) == RoleCode::MenuButton && node.GetTagName() == L"A" &&
           node.GetAttributeValue(L"href").size() > 1;
}

bool IsScriptVoidLink(IQZDomNode& node) noexcept {
    return IsOneOfIgnoreCase(node.GetAttributeValue(L"href"), L"javascript:void(0)", L"javascript:void(null)") &&
           !(node.GetChildCount() == 1 && node.GetChild(0)->IsPlaceholder());
}

bool IsWebMailClickable(IQZDomNode& node, std::wstring_view webMailHost, bool& useMouse) noexcept {
    const bool clickable = !webMailHost.empty() && Contains(node.GetRoot()->GetAttributeValue(L"href"), webMailHost) &&
                           FindUpward(&node, [](IQZDomNode& at) { return !at.GetAttributeValue(L"role").empty(); });
    useMouse = clickable && !FindUpward(&node, [](IQZDomNode& at) { return at.HasAttribute(L"onclick"); });
    return clickable;
}

HRESULT ClickNodeByMouse(CQZDomNodeIE& node) noexcept {
    if (node.IsHiddenByStyle()) {
        return S_OK;
    }
    if (!node.Element()) {
        return E_FAIL;
    }
    ScrollElementIntoView(*node.Element(), true);
    POINT point{};
    if (!node.GetClickPoint(0, &point)) {
        return E_FAIL;
    }
    // What must lie inside the window is the point that is clicked: a character at the window's left or top edge has
    // its own point on that edge, and the point within it inside.
    const POINT inset{point.x + kClickInset, point.y - kClickInset};
    if (IsStrictlyInside(node.GetHwnd(), inset)) {
        return ClickAt(inset);
    }
    return IsStrictlyInside(node.GetHwnd(), point) ? ClickAt(point) : E_FAIL;
}

HRESULT CQZDomNodeIE::DoDefaultActionEx(VARIANT_BOOL allowMouseClick) noexcept try {
    // The page's handlers run inside the action, and the host may refresh or release the tree in their events.
    const ComPtr<IQZDomNode> keepAlive(this);
    if (IsOneOf(tag_, L"AUDIO", L"VIDEO")) {
        return DoMsaaDefaultAction(element_);
    }
    if (IQZDomNode* const treePart = FindActingTreePart(*this)) {
        return treePart == this ? DoMsaaDefaultAction(element_) : treePart->DoDefaultAction();
    }
    if (!element_) {
        return E_FAIL;
    }
    if ((role_ == RoleCode::MenuButton && !IsMenuButtonLink(*this)) ||
        (allowMouseClick == VARIANT_TRUE && IsScriptVoidLink(*this))) {
        return ClickNodeByMouse(*this);
    }
    if (bool useMouse = false; IsWebMailClickable(*this, kWebMailHost, useMouse)) {
        return useMouse ? ClickNodeByMouse(*this) : element_->click();
    }
    if (usesAria_ && role_ != RoleCode::Option && SUCCEEDED(DoMsaaDefaultAction(element_))) {
        return S_OK;
    }
    return ActivateByKind();
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::ActivateByKind() {
    const bool isPressed = IsOneOf(role_, RoleCode::CheckBox, RoleCode::RadioButton, RoleCode::Button);
    if (IsOneOf(tag_, L"SELECT", L"TEXTAREA") || (tag_ == L"INPUT" && !isPressed)) {
        return S_OK;
    }
    if (role_ == RoleCode::Image && HasAny(attributeFlags_, AttributeFlags::HasLongDesc) &&
        !HasAny(attributeFlags_, AttributeFlags::HasOnClick) && !HasAny(categoryFlags_, CategoryFlags::Link)) {
        return OpenLongDescription() ? S_OK : E_FAIL;
    }
    if (IsOneOf(tag_, L"OBJECT", L"EMBED")) {
        return ClickEmbeddedObject(*this);
    }
    // A click may change the look, as that of a visited link.
    ResetStyleCache();
    if (role_ == RoleCode::Link && GetWindowClassName(::GetParent(window_)) == kMailEditorClass) {
        return FocusAndClickBySourceIndex(document_, sourceIndex_);
    }
    return HasEudoraAttribute(element_) ? ClickNodeByMouse(*this) : element_->click();
}

HRESULT CQZDomNodeIE::GetNativeObject(IUnknown** object) noexcept {
    QZ_RETURN_IF_FAILED(Answer(object, nullptr));
    if (!nativeObject_) {
        QZ_RETURN_IF_FAILED(FindNativeObject(element_, tag_, nativeObject_));
    }
    return CQZDomNodeAria::GetNativeObject(object);
}

}  // namespace qzdom
