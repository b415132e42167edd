#include "factory/factory_base.h"

#include "node/events/refresh_target.h"
#include "node/node.h"
#include "node/node_queries.h"
#include "platform/module.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// What a WinEvent leads to, in the order of the fields.
struct WinEventReaction {
    uint32_t event;
    /// The node of the host's tree that stands for the event's object is marked for refresh.
    bool marksNode;
    void (IQZDomEventListener::*report)(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId);
    bool changesContent;
};

constexpr WinEventReaction kReactions[] = {
    {EVENT_OBJECT_REORDER, false, nullptr, true},
    {EVENT_OBJECT_FOCUS, false, &IQZDomEventListener::OnFocusChanged, false},
    {EVENT_OBJECT_SELECTION, false, &IQZDomEventListener::OnFocusChanged, false},
    {EVENT_OBJECT_SELECTIONADD, true, nullptr, true},
    {EVENT_OBJECT_SELECTIONREMOVE, true, nullptr, true},
    {EVENT_OBJECT_SELECTIONWITHIN, true, nullptr, true},
    {EVENT_OBJECT_STATECHANGE, true, &IQZDomEventListener::OnStateChanged, true},
    {EVENT_OBJECT_NAMECHANGE, true, &IQZDomEventListener::OnNameChanged, true},
    {EVENT_OBJECT_DESCRIPTIONCHANGE, true, &IQZDomEventListener::OnDescriptionChanged, true},
    {EVENT_OBJECT_VALUECHANGE, true, &IQZDomEventListener::OnValueChanged, true},
};

WinEventReaction ReactionTo(uint32_t event, int32_t objectId) noexcept {
    // The system renames the mouse cursor and the caret whenever their shape changes.
    const bool isShapeChange = event == EVENT_OBJECT_NAMECHANGE && IsOneOf(objectId, OBJID_CURSOR, OBJID_CARET);
    const auto found = std::ranges::find(kReactions, event, &WinEventReaction::event);
    return isShapeChange || found == std::end(kReactions) ? WinEventReaction{} : *found;
}

}  // namespace

HRESULT CQZNodeFactoryBase::QueryInterface(REFIID, void** object) noexcept {
    return SUCCEEDED(Answer(object, nullptr)) ? E_NOINTERFACE : E_INVALIDARG;
}

BOOL CQZNodeFactoryBase::IsHandledEvent(uint32_t event, int32_t) noexcept {
    return event >= EVENT_OBJECT_REORDER && event <= EVENT_OBJECT_VALUECHANGE;
}

ComPtr<IQZDomNode> CQZNodeFactoryBase::CreateNodeFromEvent(HWND window, int32_t objectId, int32_t childId) noexcept {
    ComPtr<IAccessible> object;
    Variant child;
    ComPtr<IQZDomNode> node;
    BOOL created = FALSE;
    // A child with an object of its own comes back as that object, in which the event's child id names another.
    if (FAILED(AccessibleObjectFromEvent(window, objectId, childId, object.Put(), child.Put())) ||
        FAILED(CreateAccessibleNode(object, &child, window, objectId, child.AsI4().value_or(childId), node.Put(),
                                    &created))) {
        return nullptr;
    }
    return node;
}

HRESULT CQZNodeFactoryBase::HandleWinEvent(uint32_t event, HWND window, HWND documentWindow, int32_t objectId,
                                           int32_t childId, uint32_t, IQZDomEventListener* listener, WinEventFlags,
                                           IQZDomNode* root, BOOL enable) noexcept try {
    if (!IsHandledEvent(event, objectId)) {
        return S_FALSE;
    }
    if (!enable || !listener || (root && !IsOwnNode(root))) {
        return E_INVALIDARG;
    }
    const auto node = CreateNodeFromEvent(window, objectId, childId);
    if (!node) {
        return E_FAIL;
    }

    const WinEventReaction reaction = ReactionTo(event, objectId);
    if (reaction.marksNode) {
        MarkCorrespondingNode(node, root);
    } else if (event == EVENT_OBJECT_REORDER && root) {
        root->SetDirty(false);
    }
    if (reaction.report) {
        (listener->*reaction.report)(node, window, objectId, childId);
    }
    if (reaction.changesContent) {
        listener->OnContentChanged(documentWindow);
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

void CQZNodeFactoryBase::MarkCorrespondingNode(IQZDomNode* eventNode, IQZDomNode* root) noexcept try {
    if (!IsOwnNode(eventNode) || !IsOwnNode(root) || root->GetChildCount() == 0) {
        return;
    }
    IQZDomNode* const node = FindCorrespondingNode(*eventNode, *root);
    if (node) {
        RequestRefresh(*node);
        node->SetDirty(true);
    }
    root->SetDirty(node != nullptr);
}
QZ_CATCH_RETURN()

uint32_t CQZNodeFactoryBase::SetLastKey(uint32_t keyCode, uint32_t alt, uint32_t ctrl, uint32_t shift) noexcept {
    lastKey_ = {keyCode, alt, ctrl, shift, GetTickCount()};
    return lastKey_.tick;
}

uint32_t CQZNodeFactoryBase::GetLastKey(uint32_t* keyCode, uint32_t* alt, uint32_t* ctrl, uint32_t* shift) noexcept {
    if (!keyCode || !alt || !ctrl || !shift) {
        return 0;
    }
    *keyCode = lastKey_.keyCode;
    *alt = lastKey_.alt;
    *ctrl = lastKey_.ctrl;
    *shift = lastKey_.shift;
    return lastKey_.tick;
}

uint32_t CQZNodeFactoryBase::SetLastClick(int32_t x, int32_t y) noexcept {
    lastClick_ = {x, y, GetTickCount()};
    return lastClick_.tick;
}

uint32_t CQZNodeFactoryBase::GetLastClick(int32_t* x, int32_t* y) noexcept {
    if (!x || !y) {
        return 0;
    }
    *x = lastClick_.x;
    *y = lastClick_.y;
    return lastClick_.tick;
}

void CQZNodeFactoryBase::SetStringFileSuffix(const std::wstring& suffix) noexcept try {
    if (suffix.empty() || (suffix == stringFileSuffix_ && !strings_.Empty())) {
        return;
    }
    const std::wstring modulePath = GetModulePath();
    stringFileSuffix_ = suffix;
    strings_.LoadStrings(modulePath, suffix);
}
QZ_CATCH_RETURN()

BOOL CQZNodeFactoryBase::GetStringFileSuffix(std::wstring& suffix) noexcept try {
    suffix = stringFileSuffix_;
    return !suffix.empty();
}
QZ_CATCH_RETURN(FALSE)

BOOL CQZNodeFactoryBase::LookupString(std::wstring& keyInOut) noexcept try {
    const std::wstring* const text = strings_.Find(keyInOut);
    if (text) {
        keyInOut = *text;
    }
    return text != nullptr;
}
QZ_CATCH_RETURN(FALSE)

}  // namespace qzdom
