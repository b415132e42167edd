// The focus and the tab order. The host may refresh or release the tree inside the events that a change raises.

#include "dom/element_actions.h"
#include "dom/frames.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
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
        return CQZDomNodeAria::SetFocus();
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
    IQZDomNode* const found =
        focused ? FindByElementKey(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(IdentityOf(focused)))) : nullptr;
    // The BODY is the active element when nothing has the focus.
    if (!found || (found->GetTagName() == L"BODY" && found->GetRole(true) == RoleCode::Document)) {
        return nullptr;
    }
    const CQZDomNodeIE* const content = From(found);
    const bool knowsBetter = found->GetTagName() == L"OBJECT" || (content && content->UsesAria());
    return knowsBetter ? found->FindFocusedNode() : found;
}
QZ_CATCH_RETURN(nullptr)

BOOL CQZDomNodeIE::RemoveFromTabOrder() noexcept {
    const ComPtr<IQZDomNode> keepAlive(this);
    // A refresh inside the change would take the new index for the page's own.
    const int32_t ownIndex = savedTabIndex_;
    if (!SetTabIndex(element_, -1)) {
        return FALSE;
    }
    savedTabIndex_ = ownIndex;
    tabOrderChanged_ = true;
    attributeFlags_ = Without(attributeFlags_, kInTabOrder | AttributeFlags::TabStop);
    return TRUE;
}

BOOL CQZDomNodeIE::RestoreTabOrder() noexcept {
    const ComPtr<IQZDomNode> keepAlive(this);
    if (!tabOrderChanged_ || !SetTabIndex(element_, savedTabIndex_)) {
        return FALSE;
    }
    tabOrderChanged_ = false;
    attributeFlags_ |= savedTabIndex_ >= 0 ? kInTabOrder | AttributeFlags::TabStop : kInTabOrder;
    return TRUE;
}

}  // namespace qzdom
