#pragma once

#include "factory/factory_base.h"
#include "factory/watch_map.h"

namespace qzdom {

/// The factory of the process: creates the nodes over Internet Explorer's content and over accessible objects, watches
/// browsers, and drops the WinEvents whose changes the sinks report already.
class CQZNodeFactoryIE final : public CQZNodeFactoryBase {
public:
    HRESULT CreateDocumentNode(HWND window, int32_t objectId, int32_t childId, IQZDomEventListener* listener,
                               IQZDomNode** node) noexcept override;
    HRESULT GetDocumentLoadState(HWND window, DocumentLoadState* state) noexcept override;
    HRESULT CreateElementNodeFromNode(IQZDomNode* source, IQZDomNode** node, BOOL* created) noexcept override;
    HRESULT CreateAccessibleNode(IAccessible* object, VARIANT* child, HWND window, int32_t objectId, int32_t childId,
                                 IQZDomNode** node, BOOL* created) noexcept override;
    HRESULT CreateElementNode(IUnknown* element, IQZDomNode** node, BOOL* created) noexcept override;
    HRESULT CreateFocusedTextDocument(HWND window, int32_t objectId, int32_t childId,
                                      IUnknown** document) noexcept override;

    HRESULT HandleWinEvent(uint32_t event, HWND window, HWND documentWindow, int32_t objectId, int32_t childId,
                           uint32_t reserved, IQZDomEventListener* listener, WinEventFlags flags, IQZDomNode* root,
                           BOOL enable) noexcept override;
    BOOL IsHandledEvent(uint32_t event, int32_t objectId) noexcept override;

    void StopWatchingWindow(HWND window) noexcept override { watches_.StopWatchingWindow(window); }
    void StopWatchingAll() noexcept override { watches_.StopWatchingAll(); }
    HRESULT IsWatchedWindowOrAncestor(HWND window, BOOL* watched) noexcept override;

private:
    void StartWatching(IHTMLDocument2* document, IQZDomEventListener* listener);
    HRESULT HandOut(ComPtr<IQZDomNode> newNode, IQZDomNode** node, BOOL* created) noexcept;
    /// Reports the event if it is the change of a media element's value.
    void HandleMediaValueChange(uint32_t event, HWND window, int32_t objectId, int32_t childId,
                                IQZDomEventListener* listener);

    WatchMap watches_;
};

}  // namespace qzdom
