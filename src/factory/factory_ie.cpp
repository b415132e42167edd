#include "factory/factory_ie.h"

#include "factory/flash_fix.h"
#include "factory/window_documents.h"
#include "ie_node/text_node_creation.h"
#include "msaa_uia/msaa_node.h"
#include "node/node.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "platform/windows_version.h"
#include "qzdom/text_interfaces.h"

namespace qzdom {
namespace {

/// From Windows 8 on, the object ids from 1000 up are taken as accessible objects in their own right, whether or not
/// an element stands behind them.
bool IsStandaloneObject(int32_t objectId) noexcept {
    constexpr int32_t kFirstStandaloneId = 1000;
    return objectId >= kFirstStandaloneId && IsWindows8OrLater();
}

bool IsMultipleSelectionEvent(uint32_t event) noexcept {
    return event >= EVENT_OBJECT_SELECTIONADD && event <= EVENT_OBJECT_SELECTIONWITHIN;
}

/// The engine shows such things as the list of a SELECT in windows of their own.
bool IsControlWindowOfEngine(HWND window) {
    return Contains(GetWindowClassName(window), L"Internet Explorer_Trident");
}

HRESULT ClearOutputs(IQZDomNode** node, BOOL* created) noexcept {
    Answer(node, nullptr);
    Answer(created, FALSE);
    return node && created ? S_OK : E_INVALIDARG;
}

}  // namespace

HRESULT CQZNodeFactoryIE::CreateDocumentNode(HWND window, int32_t objectId, int32_t childId,
                                             IQZDomEventListener* listener, IQZDomNode** node) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(node, nullptr));
    ComPtr<IHTMLDocument2> document;
    QZ_RETURN_IF_FAILED(GetDocumentFromWindow(window, document));

    // A document that is not ready is watched all the same, so that the host hears when it is.
    StartWatching(document, listener);
    if (!IsOneOfIgnoreCase(ReadString(document, &IHTMLDocument2::get_readyState), L"complete", L"interactive",
                           L"loading")) {
        return E_FAIL;
    }
    SetFlashForceWindowMode(!HasAny(GetDocumentOptions(), DocumentOption::AllowWindowlessFlash));
    *node = CreateHtmlDocumentNode(window, objectId, childId, document, this, listener).Detach();
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

void CQZNodeFactoryIE::StartWatching(IHTMLDocument2* document, IQZDomEventListener* listener) {
    const auto browser = GetWebBrowserFromDocument(document);
    if (!browser) {
        watches_.WatchHtmlWindow(document, listener);
    } else if (watches_.WatchBrowser(browser, listener) && HasAny(GetOptions(), FactoryOption::FlashWindowedModeHook)) {
        InstallFlashWindowedModeHook();
    }
}

HRESULT CQZNodeFactoryIE::GetDocumentLoadState(HWND window, DocumentLoadState* state) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(state, DocumentLoadState::NotLoaded));
    ComPtr<IHTMLDocument2> document;
    QZ_RETURN_IF_FAILED(GetDocumentFromWindow(window, document));

    const std::wstring readyState = ReadString(document, &IHTMLDocument2::get_readyState);
    if (IsOneOfIgnoreCase(readyState, L"complete", L"loaded")) {
        *state = DocumentLoadState::Complete;
    } else if (IsOneOfIgnoreCase(readyState, L"loading", L"interactive")) {
        *state = DocumentLoadState::Loading;
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZNodeFactoryIE::HandOut(ComPtr<IQZDomNode> newNode, IQZDomNode** node, BOOL* created) noexcept {
    newNode->SetFactory(this);
    *node = newNode.Detach();
    *created = TRUE;
    return S_OK;
}

HRESULT CQZNodeFactoryIE::CreateElementNodeFromNode(IQZDomNode* source, IQZDomNode** node, BOOL* created) noexcept try {
    if (FAILED(ClearOutputs(node, created)) || !IsOwnNode(source)) {
        return E_INVALIDARG;
    }
    ComPtr<IUnknown> native;
    source->GetNativeObject(native.Put());
    const auto element = QueryAs<IHTMLElement>(native);
    if (!element) {
        return E_FAIL;
    }
    // A run of text is a node of the element around it, as its parent is: the new node stands beside that parent.
    IQZDomNode* parent = source->GetParent();
    if (const CQZDomNodeIE* const run = CQZDomNodeIE::From(source);
        run && run->IsTextRun() && parent && parent->GetElementKey() == source->GetElementKey()) {
        parent = parent->GetParent();
    }
    const auto fresh =
        MakeRef<CQZDomNodeIE>(element, parent, IeNodeKind::ScopedElement, kNoMarkupPosition, Placement::BesideTree);
    fresh->SetListener(source->GetListener());
    return HandOut(fresh, node, created);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZNodeFactoryIE::CreateElementNode(IUnknown* element, IQZDomNode** node, BOOL* created) noexcept try {
    if (FAILED(ClearOutputs(node, created)) || !element) {
        return E_INVALIDARG;
    }
    const auto htmlElement = QueryAs<IHTMLElement>(element);
    if (!htmlElement) {
        return E_NOINTERFACE;
    }
    return HandOut(MakeRef<CQZDomNodeIE>(htmlElement, nullptr, IeNodeKind::Document), node, created);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZNodeFactoryIE::CreateAccessibleNode(IAccessible* object, VARIANT*, HWND window, int32_t objectId,
                                               int32_t childId, IQZDomNode** node, BOOL* created) noexcept try {
    if (FAILED(ClearOutputs(node, created)) || !object) {
        return E_INVALIDARG;
    }
    const bool standalone = IsStandaloneObject(objectId);
    if (!standalone && SUCCEEDED(CreateElementNode(QueryServiceFrom<IHTMLElement>(object), node, created))) {
        return S_OK;
    }
    const auto accessibleNode = MakeRef<CQZDomNodeMSAA>(object, window, objectId, childId);
    if (standalone) {
        accessibleNode->SetElementKey(reinterpret_cast<uintptr_t>(object));
    }
    return HandOut(accessibleNode, node, created);
}
QZ_CATCH_RETURN(E_FAIL)

HRESULT CQZNodeFactoryIE::CreateFocusedTextDocument(HWND window, int32_t objectId, int32_t childId,
                                                    IUnknown** document) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(document, nullptr));
    ComPtr<IHTMLElement> element;
    QZ_RETURN_IF_FAILED(FindFocusedElement(window, objectId, childId, element));
    const auto node = CreateEditableElementNode(element, nullptr, IeNodeKind::Document, kNoMarkupPosition);
    return node->QueryInterface(__uuidof(IQZTextDocument), reinterpret_cast<void**>(document));
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZNodeFactoryIE::HandleWinEvent(uint32_t event, HWND window, HWND documentWindow, int32_t objectId,
                                         int32_t childId, uint32_t reserved, IQZDomEventListener* listener,
                                         WinEventFlags flags, IQZDomNode* root, BOOL enable) noexcept try {
    if (root && !IsOwnNode(root)) {
        return E_INVALIDARG;
    }
    // The host may drop its own references to these in the first listener call.
    const ComPtr<IQZDomEventListener> keepListener(listener);
    const ComPtr<IQZDomNode> keepRoot(root);
    const auto passOn = [&] {
        return CQZNodeFactoryBase::HandleWinEvent(event, window, documentWindow, objectId, childId, reserved, listener,
                                                  flags, root, enable);
    };

    if (IsStandaloneObject(objectId) || IsMultipleSelectionEvent(event)) {
        return passOn();
    }
    if (window == documentWindow) {
        // The sinks report everything else that happens in the document.
        if (enable && !HasAny(flags, WinEventFlags::IgnoreMediaValues)) {
            HandleMediaValueChange(event, window, objectId, childId, listener);
        }
        return S_OK;
    }
    if (!IsControlWindowOfEngine(window)) {
        return HasAny(flags, WinEventFlags::IgnoreOtherWindows) || event == EVENT_OBJECT_DESTROY ? S_OK : passOn();
    }
    if (event == EVENT_OBJECT_VALUECHANGE && listener) {
        listener->OnContentChanged(documentWindow);
    }
    return passOn();
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

void CQZNodeFactoryIE::HandleMediaValueChange(uint32_t event, HWND window, int32_t objectId, int32_t childId,
                                              IQZDomEventListener* listener) {
    if (event != EVENT_OBJECT_VALUECHANGE || !listener) {
        return;
    }
    const auto node = CreateNodeFromEvent(window, objectId, childId);
    if (node && IsOneOf(node->GetTagName(), L"AUDIO", L"VIDEO", L"MEDIA")) {
        listener->OnNodeChanged(node);
    }
}

BOOL CQZNodeFactoryIE::IsHandledEvent(uint32_t event, int32_t objectId) noexcept {
    return event == EVENT_OBJECT_DESTROY || CQZNodeFactoryBase::IsHandledEvent(event, objectId);
}

HRESULT CQZNodeFactoryIE::IsWatchedWindowOrAncestor(HWND window, BOOL* watched) noexcept {
    while (window && !watches_.HasWatchEntry(window)) {
        window = GetAncestor(window, GA_PARENT);
    }
    return Answer(watched, window != nullptr);
}

}  // namespace qzdom
