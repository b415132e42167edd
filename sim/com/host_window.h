#pragma once

#include <map>

#include "sim/com/object.h"
#include "sim/model/element.h"

namespace qzdom::sim::com {

class Document;

/// Creates a hidden top-level window without borders.
HWND CreateFrameWindow(const std::wstring& windowClass, const RECT& screen);

/// The real window in which a document and its frames are shown.
class HostWindow {
public:
    HostWindow(const std::wstring& windowClass, HWND parent);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow() { Destroy(); }

    /// Stays the same after the window is destroyed.
    HWND Handle() const { return handle_; }
    void Destroy();
    /// Takes screen pixels.
    void MoveTo(const RECT& screen);
    /// The top left corner on the screen.
    POINT Origin() const;

    void Show(const std::shared_ptr<Document>& document) { document_ = document; }
    std::shared_ptr<Document> Shown() const { return document_.lock(); }

    /// Makes WM_GETOBJECT answer the id with the element; 0 stands for the next free id. Gives the id.
    LONG Register(Document& document, model::Element& element, LONG id);

    /// Has the document notify its change sinks when the thread next pumps messages.
    void PostChangeNotice(Document& document);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    std::optional<LRESULT> Receive(UINT message, WPARAM wParam, LPARAM lParam);
    ComPtr<IAccessible> ObjectWithId(Document& shown, LONG id) const;
    void DeliverChangeNotices();

    HWND handle_ = nullptr;
    bool exists_ = true;
    std::weak_ptr<Document> document_;
    std::map<LONG, std::pair<std::weak_ptr<Document>, model::Element*>> objects_;
    LONG lastId_ = 0;
    std::vector<std::weak_ptr<Document>> changed_;
};

}  // namespace qzdom::sim::com
