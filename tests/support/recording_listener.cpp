#include "tests/support/recording_listener.h"

#include <gtest/gtest.h>

#include "platform/bstr.h"
#include "tests/support/utf8.h"

namespace qzdom::test {

RecordingListener::~RecordingListener() {
    EXPECT_EQ(references_, 0u) << "the listener is still referenced";
}

RecordingListener::Calls RecordingListener::Take() {
    return std::exchange(calls_, {});
}

HRESULT RecordingListener::QueryInterface(REFIID, void**) {
    ADD_FAILURE() << "a host's listener need not answer QueryInterface";
    return E_NOINTERFACE;
}

std::string RecordingListener::Describe(HWND window) const {
    const auto found = windowNames_.find(window);
    return found == windowNames_.end() ? "window" : found->second;
}

std::string RecordingListener::Describe(IQZDomNode* node) {
    if (!node) {
        return "null";
    }
    const std::wstring& id = node->GetAttributeValue(L"id");
    return Utf8(node->GetTagName() + (id.empty() ? L"" : L"#" + id));
}

std::string RecordingListener::DescribeLasting(IQZDomNode* node) {
    return node ? Utf8(node->GetTagName()) : "null";
}

std::string RecordingListener::Describe(BSTR text) {
    return text ? "'" + Utf8(ViewOf(text)) + "'" : "null";
}

std::string RecordingListener::Describe(POINT point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

template <typename... Arguments>
void RecordingListener::Record(const char* name, Arguments... arguments) {
    const auto describe = [&] { return (std::string(name) + ... + (" " + Describe(arguments))); };
    const auto describeLasting = [&] { return (std::string(name) + ... + (" " + DescribeLasting(arguments))); };
    const std::string call = calls_.emplace_back(describe());
    // A copy, since the action may replace itself.
    if (const auto action = inside) {
        const std::string lasting = describeLasting();
        action(call);
        EXPECT_EQ(describeLasting(), lasting) << "an argument did not outlast the call";
    }
}

void RecordingListener::OnFocusChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) {
    Record("FocusChanged", node, window, objectId, childId);
}

void RecordingListener::OnDocumentClosed(HWND window) {
    Record("DocumentClosed", window);
}

void RecordingListener::OnValueChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) {
    Record("ValueChanged", node, window, objectId, childId);
}

void RecordingListener::OnNameChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) {
    Record("NameChanged", node, window, objectId, childId);
}

void RecordingListener::OnStateChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) {
    Record("StateChanged", node, window, objectId, childId);
}

void RecordingListener::OnDescriptionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId) {
    Record("DescriptionChanged", node, window, objectId, childId);
}

void RecordingListener::OnDocumentLoaded(HWND window, int32_t objectId, int32_t childId, BSTR url) {
    Record("DocumentLoaded", window, objectId, childId, url);
}

void RecordingListener::OnNewDocument(HWND window) {
    Record("NewDocument", window);
}

void RecordingListener::OnNewPage(HWND window) {
    Record("NewPage", window);
}

void RecordingListener::OnContentChanged(HWND documentWindow) {
    Record("ContentChanged", documentWindow);
}

void RecordingListener::OnSamePageNavigation(HWND window) {
    Record("SamePageNavigation", window);
}

void RecordingListener::OnNodeChanged(IQZDomNode* node) {
    Record("NodeChanged", node);
}

void RecordingListener::OnMouseEnter(HWND window, POINT point, IQZDomNode* node) {
    Record("MouseEnter", window, point, node);
}

void RecordingListener::OnMouseLeave(HWND window, POINT point, IQZDomNode* node) {
    Record("MouseLeave", window, point, node);
}

void RecordingListener::OnLiveRegionChanged(IQZDomNode* node, HWND window, int32_t objectId, int32_t childId,
                                            BSTR politeness, BSTR text) {
    Record("LiveRegionChanged", node, window, objectId, childId, politeness, text);
}

void RecordingListener::OnFrameLoaded(IQZDomNode* node, HWND window) {
    Record("FrameLoaded", node, window);
}

void RecordingListener::OnMouseButton(HWND window, POINT point, IQZDomNode* node, BOOL isDown, int32_t button) {
    Record("MouseButton", window, point, node, isDown ? "down" : "up", button);
}

void RecordingListener::OnAlert(HWND window, BSTR text, int32_t kind) {
    Record("Alert", window, text, kind);
}

void RecordingListener::OnTextSelectionChanged(HWND window, int32_t start, int32_t end) {
    Record("TextSelectionChanged", window, start, end);
}

}  // namespace qzdom::test
