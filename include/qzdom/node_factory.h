// Where a host gets its nodes.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdint>
#include <string>

#include "qzdom/flag_set.h"

namespace qzdom {

struct IQZDomEventListener;
struct IQZDomNode;

enum class FactoryOption : uint32_t {
    None = 0,
    NoChildrenOfInvisible = 0x1,   ///< An invisible accessible object gets no child nodes.
    BreakAroundText = 0x2,         ///< Text nodes break before and after.
    NameWithDescription = 0x4,     ///< The names of Active Accessibility nodes carry their description.
    HeadingsAlwaysShown = 0x8,     ///< No style hides a heading.
    FlashWindowedModeHook = 0x10,  ///< Before Windows 8, Flash controls are made to load with a window.
};
QZDOM_FLAG_SET(FactoryOption);

enum class DocumentOption : uint32_t {
    None = 0,
    AllowWindowlessFlash = 0x1,  ///< Suspends FactoryOption::FlashWindowedModeHook from the next document node on.
    MuteChangeMonitor = 0x2,     ///< Changes of the markup and of the ready state are not reported.
};
QZDOM_FLAG_SET(DocumentOption);

enum class WinEventFlags : uint32_t {
    None = 0,
    IgnoreOtherWindows = 0x1,  ///< Drops the events of windows that are not the engine's.
    IgnoreMediaValues = 0x2,   ///< A value change in the document's window is not checked for a media element.
};
QZDOM_FLAG_SET(WinEventFlags);

enum class DocumentLoadState : uint32_t { NotLoaded = 0, Loading = 1, Complete = 2 };

/// The one factory of the process, from the export GetQZNodeFactory. The order of the operations is the binary
/// interface and never changes.
///
/// Ownership. The factory lives as long as the DLL and comes without a reference; QueryInterface answers nothing. The
/// caller owns one reference to each node or object that it creates. Before unloading the DLL, release them all and
/// call StopWatchingAll.
///
/// Failure. Nothing throws. A null pointer that is required gives E_INVALIDARG, a lack of memory E_OUTOFMEMORY.
struct IQZNodeFactory : IUnknown {
    /// The root node for the document in a window of the engine, without children yet, and a watch on its browser.
    /// An object id above 0 roots the tree at the element of that WinEvent instead of the BODY. Without a listener
    /// nothing is reported. E_FAIL when the window has no document, or one whose ready state is not "loading",
    /// "interactive" or "complete"; such a document is watched all the same.
    virtual HRESULT CreateDocumentNode(HWND window, int32_t objectId, int32_t childId, IQZDomEventListener* listener,
                                       IQZDomNode** node) noexcept = 0;
    virtual HRESULT GetDocumentLoadState(HWND window, DocumentLoadState* state) noexcept = 0;
    /// A fresh node over the element of another node. It names the same parent for as long as that parent lives.
    virtual HRESULT CreateElementNodeFromNode(IQZDomNode* source, IQZDomNode** node, BOOL* created) noexcept = 0;
    /// A node over the object's HTML element when it has one, else over the object itself. The child is not read.
    /// A lack of memory gives E_FAIL.
    virtual HRESULT CreateAccessibleNode(IAccessible* object, VARIANT* child, HWND window, int32_t objectId,
                                         int32_t childId, IQZDomNode** node, BOOL* created) noexcept = 0;
    /// A node without parent or listener. E_NOINTERFACE for an object that is not an IHTMLElement.
    virtual HRESULT CreateElementNode(IUnknown* element, IQZDomNode** node, BOOL* created) noexcept = 0;
    /// Gives E_NOTIMPL.
    virtual HRESULT ReservedFactoryOperation() noexcept = 0;
    /// Turns a WinEvent that the host's hook received into listener calls, and marks the affected node below root,
    /// which may be null. S_FALSE for an event that is not handled; E_INVALIDARG without enable or a listener.
    virtual HRESULT HandleWinEvent(uint32_t event, HWND window, HWND documentWindow, int32_t objectId, int32_t childId,
                                   uint32_t reserved, IQZDomEventListener* listener, WinEventFlags flags,
                                   IQZDomNode* root, BOOL enable) noexcept = 0;
    /// Marks for refresh the node below root that stands for the same content as eventNode.
    virtual void MarkCorrespondingNode(IQZDomNode* eventNode, IQZDomNode* root) noexcept = 0;
    /// Takes the browser's frame window, for all its tabs, or the document's window where there is no browser.
    virtual void StopWatchingWindow(HWND window) noexcept = 0;
    virtual void StopWatchingAll() noexcept = 0;
    /// The IQZTextDocument of the focused element. Fails unless that element is editable.
    virtual HRESULT CreateFocusedTextDocument(HWND window, int32_t objectId, int32_t childId,
                                              IUnknown** document) noexcept = 0;
    virtual HRESULT IsWatchedWindowOrAncestor(HWND window, BOOL* watched) noexcept = 0;

    // The last key press and left click in a page. Each operation answers the GetTickCount of that moment.

    virtual uint32_t SetLastKey(uint32_t keyCode, uint32_t alt, uint32_t ctrl, uint32_t shift) noexcept = 0;
    virtual uint32_t GetLastKey(uint32_t* keyCode, uint32_t* alt, uint32_t* ctrl, uint32_t* shift) noexcept = 0;
    virtual uint32_t SetLastClick(int32_t x, int32_t y) noexcept = 0;
    virtual uint32_t GetLastClick(int32_t* x, int32_t* y) noexcept = 0;

    virtual void SetOptions(FactoryOption options) noexcept = 0;
    virtual FactoryOption GetOptions() noexcept = 0;
    virtual void SetDocumentOptions(DocumentOption options) noexcept = 0;
    virtual DocumentOption GetDocumentOptions() noexcept = 0;
    /// Whether a WinEvent is worth passing to HandleWinEvent.
    virtual BOOL IsHandledEvent(uint32_t event, int32_t objectId) noexcept = 0;

    /// Loads the localized strings from QZDomSrv.ini and then QZDomSrv<suffix>.ini in the DLL's folder. Until then
    /// every lookup fails. An empty suffix is ignored.
    virtual void SetStringFileSuffix(const std::wstring& suffix) noexcept = 0;
    /// FALSE while none is set.
    virtual BOOL GetStringFileSuffix(std::wstring& suffix) noexcept = 0;
    /// Replaces a key by its text. FALSE, with the key unchanged, when there is none.
    virtual BOOL LookupString(std::wstring& keyInOut) noexcept = 0;

    /// Not for the host.
    virtual void* DeletingDestructor(uint32_t flags) noexcept = 0;
};

}  // namespace qzdom
