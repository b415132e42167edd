// How a host hears of changes.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>

namespace qzdom {

struct IQZDomNode;

/// Implemented by the host. The order of the operations is the binary interface; the reserved ones, like
/// QueryInterface, are never called.
///
/// qzdom holds references to the listener for as long as nodes and watches use it. Nodes and strings are lent for the
/// call. Calls come on the thread that delivered the browser's event or made the host's call, with no lock held: the
/// host may refresh or release the tree, or stop the watch, inside any of them. They must not throw.
struct IQZDomEventListener : IUnknown {
    virtual void OnFocusChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) = 0;
    virtual void ReservedEvent4() {}
    virtual void ReservedEvent5() {}
    /// The browser quit or the window unloaded. Its watch has already ended.
    virtual void OnDocumentClosed(HWND window) = 0;
    virtual void ReservedEvent7() {}
    virtual void OnValueChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) = 0;
    virtual void OnNameChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) = 0;
    virtual void OnStateChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) = 0;
    virtual void OnDescriptionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) = 0;
    virtual void ReservedEvent12() {}
    virtual void ReservedEvent13() {}
    /// The ids are -1 and 0. The URL is null for a window without a browser.
    virtual void OnDocumentLoaded(HWND window, int32_t objectId, int32_t childId, BSTR url) = 0;
    /// The browser shows another document object. OnDocumentLoaded follows.
    virtual void OnNewDocument(HWND window) = 0;
    /// The browser shows another address in the same document object. OnDocumentLoaded follows.
    virtual void OnNewPage(HWND window) = 0;
    /// The nodes over the change have been marked for refresh.
    virtual void OnContentChanged(HWND documentWindow) = 0;
    virtual void OnSamePageNavigation(HWND window) = 0;
    /// The value of a media element changed, or an Active Accessibility node performed its default action.
    virtual void OnNodeChanged(IQZDomNode* node) = 0;
    virtual void OnMouseEnter(HWND window, POINT screenPoint, IQZDomNode* node) = 0;
    virtual void OnMouseLeave(HWND window, POINT screenPoint, IQZDomNode* node) = 0;
    /// The politeness reads "aria-live:polite;", with the value as the page wrote it. The ids are 0.
    virtual void OnLiveRegionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId, BSTR politeness,
                                     BSTR text) = 0;
    virtual void OnFrameLoaded(IQZDomNode* node, HWND window) = 0;
    /// Only the left button, 1, is reported.
    virtual void OnMouseButton(HWND window, POINT screenPoint, IQZDomNode* node, BOOL isDown, int32_t button) = 0;
    /// An element whose role begins with "alert" changed. The kind is always 1.
    virtual void OnAlert(HWND window, BSTR text, int32_t kind) = 0;
    virtual void ReservedEvent26() {}
    /// The user selected text with the mouse, between two markup positions.
    virtual void OnTextSelectionChanged(HWND window, int32_t start, int32_t end) = 0;
};

}  // namespace qzdom
