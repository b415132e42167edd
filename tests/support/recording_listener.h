#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"

namespace qzdom::test {

/// A host's listener that writes each call down as one line: its name without "On", then its arguments.
///
///     FocusChanged INPUT#name page 0 0
///     MouseButton page 110,120 BUTTON#ok down 1
///     Alert page 'Saved' 1
///
/// It belongs to the test, and fails the test when it goes while the library still holds a reference to it.
class RecordingListener final : public IQZDomEventListener {
public:
    using Calls = std::vector<std::string>;

    RecordingListener() = default;
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;
    ~RecordingListener();

    /// Other windows read "window", and the null handle "null".
    void NameWindow(HWND window, std::string name) { windowNames_[window] = std::move(name); }

    /// How a node is written: its tag, and its id if it has one.
    static std::string Describe(IQZDomNode* node);

    /// The calls since the last time.
    Calls Take();

    /// What the host does inside each call. The arguments are read again afterwards, since they are lent for all of it.
    std::function<void(const std::string& call)> inside;

    HRESULT QueryInterface(REFIID, void**) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; }

    void OnFocusChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) override;
    void OnDocumentClosed(HWND window) override;
    void OnValueChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) override;
    void OnNameChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) override;
    void OnStateChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) override;
    void OnDescriptionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) override;
    void OnDocumentLoaded(HWND window, int32_t objectId, int32_t childId, BSTR url) override;
    void OnNewDocument(HWND window) override;
    void OnNewPage(HWND window) override;
    void OnContentChanged(HWND documentWindow) override;
    void OnSamePageNavigation(HWND window) override;
    void OnNodeChanged(IQZDomNode* node) override;
    void OnMouseEnter(HWND window, POINT point, IQZDomNode* node) override;
    void OnMouseLeave(HWND window, POINT point, IQZDomNode* node) override;
    void OnLiveRegionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId, BSTR politeness,
                             BSTR text) override;
    void OnFrameLoaded(IQZDomNode* node, HWND window) override;
    void OnMouseButton(HWND window, POINT point, IQZDomNode* node, BOOL isDown, int32_t button) override;
    void OnAlert(HWND window, BSTR text, int32_t kind) override;
    void OnTextSelectionChanged(HWND window, int32_t start, int32_t end) override;

private:
    template <typename... Arguments>
    void Record(const char* name, Arguments... arguments);

    std::string Describe(HWND window) const;
    static std::string Describe(BSTR text);
    static std::string Describe(POINT point);
    static std::string Describe(int32_t number) { return std::to_string(number); }
    static std::string Describe(const char* word) { return word; }
    /// What a call cannot change about an argument that outlasts it. A node's "id" can change, when the page changed
    /// it and the host refreshes the node during the call.
    template <typename Argument>
    std::string DescribeLasting(Argument argument) const {
        return Describe(argument);
    }
    static std::string DescribeLasting(IQZDomNode* node);

    Calls calls_;
    std::map<HWND, std::string> windowNames_{{nullptr, "null"}};
    ULONG references_ = 0;
};

}  // namespace qzdom::test
