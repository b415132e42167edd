// The focus and the tab order. The host may refresh or release the tree inside the events that a change raises.

#include "dom/element_actions.h"
#include "dom/elements.h"
#include "dom/frames.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
#include "node/events/refresh_target.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr AttributeFlags kInTabOrder = AttributeFlags::Interactive | AttributeFlags::HasTabIndex;

bool SetTabIndex(IHTMLElement* element, int32_t index) noexcept {
    const auto target = QueryAs<IHTMLElement2>(element);
    return target && SUCCEEDED(target->put_tabIndex(ClampTo<SHORT>(index)));
}

ComPtr<IHTMLElement> FocusedElementOf(IHTMLDocument2* document) {
    auto active = ReadObject(document, &IHTMLDocument2::get_activeElement);
    auto inFrame = IsFrameTag(TagNameOf(active)) ? GetActiveElementInFrame(active) : nullptr;
    return inFrame ? inFrame : active;
}

}  // namespace

HRESULT CQZDomNodeIE::SetFocus() noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    if (usesAria_) {
        return TakeMsaaFocus(element_);
    }
    if (IQZDomNode* const widget = FindAriaAncestorOrSelf(*this)) {
        widget->SetFocus();
    }
    if (role_ == RoleCode::Tree) {
        ComPtr<IAccessible> accessible;
        QueryAccessible(element_, accessible);
        return FocusTree(accessible.Get(), Variant::FromI4(CHILDID_SELF));
    }
    const bool takesFocus = HasAny(attributeFlags_, AttributeFlags::TabStop) ||
                            HasAny(categoryFlags_, CategoryFlags::Link | CategoryFlags::Control) ||
                            IsOneOf(msaaRole_, uint32_t{ROLE_SYSTEM_DOCUMENT}, uint32_t{ROLE_SYSTEM_PANE});
    return !takesFocus && parent_ ? parent_->SetFocus() : FocusOwnElement();
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::FocusOwnElement() {
    if (!element_) {
        return E_FAIL;
    }
    if (parent_ &&
        (role_ == RoleCode::Option || (role_ == RoleCode::MultiLineEdit && parent_->GetRole(true) == role_))) {
        return parent_->SetFocus();
    }
    if (IQZDomNode* const field = role_ == RoleCode::EditComboBox ? FindComboEditField() : nullptr) {
        return field->SetFocus();
    }
    const HRESULT result = FocusByName(element_);
    if (role_ == RoleCode::TabItem) {
        element_->click();
    }
    return result;
}

IQZDomNode* CQZDomNodeIE::FindFocusedNode() noexcept try {
    if (!document_ || tag_ == L"OBJECT" || usesAria_) {
        return CQZDomNodeAria::FindFocusedNode();
    }
    const auto focused = FocusedElementOf(document_);
    IQZDomNode* const found = focused ? FindByElementKey(ElementKeyOf(focused)) : nullptr;
    // The BODY is the active element when nothing has the focus.
    if (!found || (found->GetTagName() == L"BODY" && found->GetRole(true) == RoleCode::Document)) {
        return nullptr;
    }
    const CQZDomNodeIE* const content = From(found);
    const bool knowsBetter = found->GetTagName() == L"OBJECT" || (content && content->UsesAria());
    return knowsBetter ? found->FindFocusedNode() : found;
}
QZ_CATCH_RETURN(nullptr)

TabOrderRequests* CQZDomNodeIE::RootTabOrderRequests(bool create) {
    CQZDomNodeIE* const root = From(GetRoot());
    if (root && !root->tabOrderRequests_ && create) {
        root->tabOrderRequests_ = std::make_unique<TabOrderRequests>();
    }
    return root ? root->tabOrderRequests_.get() : nullptr;
}

/// A node made again for an element that the host took out of the tab order can still put it back. Its flags are those
/// that the page's index gives, as a fresh build has them.
void CQZDomNodeIE::RecallTabOrderRequest() noexcept {
    const TabOrderRequests* const requests = TabOrderRequests::AnyHeld() ? RootTabOrderRequests(false) : nullptr;
    if (const auto ownIndex = requests && element_ ? requests->OwnIndexOf(element_) : std::nullopt) {
        savedTabIndex_ = *ownIndex;
        tabOrderChanged_ = true;
    }
}

BOOL CQZDomNodeIE::RemoveFromTabOrder() noexcept try {
    const ComPtr<IQZDomNode> keepAlive(this);
    // Asked twice, the index to give back is still the page's own.
    const int32_t ownIndex = savedTabIndex_;
    const bool isNewRequest = !tabOrderChanged_;
    const AttributeFlags flagsBefore = attributeFlags_;
    // All is set first, since the change may let the host refresh the node, which then reads the page as it is.
    if (TabOrderRequests* const requests = element_ && isNewRequest ? RootTabOrderRequests(true) : nullptr) {
        requests->Remember(element_, ownIndex);
    }
    attributeFlags_ = Without(attributeFlags_, kInTabOrder | AttributeFlags::TabStop);
    if (!SetTabIndex(element_, -1)) {
        attributeFlags_ = flagsBefore;
        // The tree may have changed around the node meanwhile.
        if (TabOrderRequests* const requests = isNewRequest ? RootTabOrderRequests(false) : nullptr) {
            requests->Forget(element_);
        }
        return FALSE;
    }
    savedTabIndex_ = ownIndex;
    tabOrderChanged_ = true;
    return TRUE;
}
QZ_CATCH_RETURN(FALSE)

BOOL CQZDomNodeIE::RestoreTabOrder() noexcept {
    const ComPtr<IQZDomNode> keepAlive(this);
    if (!tabOrderChanged_) {
        return FALSE;
    }
    const int32_t ownIndex = savedTabIndex_;
    const AttributeFlags flagsBefore = attributeFlags_;
    attributeFlags_ |= ownIndex >= 0 ? kInTabOrder | AttributeFlags::TabStop : kInTabOrder;
    if (!SetTabIndex(element_, ownIndex)) {
        attributeFlags_ = flagsBefore;
        return FALSE;
    }
    tabOrderChanged_ = false;
    if (TabOrderRequests* const requests = RootTabOrderRequests(false)) {
        requests->Forget(element_);
    }
    return TRUE;
}

}  // namespace qzdom
