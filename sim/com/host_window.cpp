/*
 * Creates the real windows of the simulated browser and answers the messages sent to them.
 * Procedure finds the HostWindow in the window's user data and passes the message to Receive,
 * which gives out COM objects, forwards mouse buttons or delivers change notices; whatever it
 * leaves open goes to DefWindowProcW. Documents are held weakly, so a window does not keep its
 * document alive.
 */
#include "sim/com/host_window.h"

#include <windowsx.h>

#include <stdexcept>

#include "sim/com/accessible.h"
#include "sim/com/document.h"
#include "sim/com/events.h"

namespace qzdom::sim::com {
namespace {

constexpr UINT kChangeNotice = WM_APP;

HWND Create(const std::wstring& windowClass, DWORD style, HWND parent, const RECT& rect) {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const WNDCLASSW description = {
        .lpfnWndProc = DefWindowProcW, .hInstance = program, .lpszClassName = windowClass.c_str()};
    // The result is not needed: registering a name again fails, but the class that exists can
    // still be used.
    RegisterClassW(&description);
    const HWND window = CreateWindowExW(0, windowClass.c_str(), L"", style, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, parent, nullptr, program, nullptr);
    if (!window) {
        throw std::runtime_error("the browser's window cannot be created");
    }
    return window;
}

LRESULT ResultFor(IUnknown* object, WPARAM wParam) {
    // Marshalling asks the object many questions that are not the caller's. IUnknown needs no registered proxy, and
    // the receiver asks for the interface that it wants anyway.
    const UncountedCalls uncounted;
    return object ? LresultFromObject(__uuidof(IUnknown), wParam, object) : 0;
}

}  // namespace

HWND CreateFrameWindow(const std::wstring& windowClass, const RECT& screen) {
    return Create(windowClass, WS_POPUP, nullptr, screen);
}

HostWindow::HostWindow(const std::wstring& windowClass, HWND parent)
    : handle_(Create(windowClass, WS_CHILD | WS_VISIBLE, parent, {})) {
    // The user data must be set before the procedure, which uses the pointer without a check.
    // Until then DefWindowProcW handles the messages, among them those sent during creation.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
}

void HostWindow::Destroy() {
    if (exists_) {
        DestroyWindow(handle_);
    }
}

void HostWindow::MoveTo(const RECT& screen) {
    POINT corner = {screen.left, screen.top};
    // MoveWindow places a child relative to its parent's client area. If that area begins at (100,
    // 50) on the screen, a corner at (130, 70) becomes (30, 20).
    ScreenToClient(GetParent(handle_), &corner);
    MoveWindow(handle_, corner.x, corner.y, screen.right - screen.left, screen.bottom - screen.top, FALSE);
}

POINT HostWindow::Origin() const {
    POINT origin = {};
    ClientToScreen(handle_, &origin);
    return origin;
}

LONG HostWindow::Register(Document& document, model::Element& element, LONG id) {
    // Skips ids that were registered explicitly. If 1 is taken and lastId_ is 0, the first round
    // leaves id at 0 and the second gives 2. An id other than 0 is used as it is and replaces an
    // earlier entry.
    while (id == 0) {
        id = objects_.contains(++lastId_) ? 0 : lastId_;
    }
    objects_[id] = {document.Share(), &element};
    return id;
}

void HostWindow::PostChangeNotice(Document& document) {
    // One message serves the whole list, so it is posted only for the first entry. Below, a
    // document is left out only if it is also the last entry: A, A, B, A is kept as A, B, A.
    if (changed_.empty()) {
        PostMessageW(handle_, kChangeNotice, 0, 0);
    }
    if (changed_.empty() || changed_.back().lock().get() != &document) {
        changed_.push_back(document.Share());
    }
}

void HostWindow::DeliverChangeNotices() {
    // The list is emptied before any sink runs, so a change made during delivery starts a new list
    // and posts a new message.
    for (const auto& changed : std::exchange(changed_, {})) {
        if (const auto document = changed.lock()) {
            document->changes.Deliver();
        }
    }
}

LRESULT CALLBACK HostWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept try {
    auto* const self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto result = self->Receive(message, wParam, lParam);
    return result ? *result : DefWindowProcW(window, message, wParam, lParam);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

std::optional<LRESULT> HostWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
    // The number is assigned at run time, so it cannot be a case of the switch below.
    static const UINT kGetHtmlObject = RegisterWindowMessageW(L"WM_HTML_GETOBJECT");
    if (message == WM_NCDESTROY) {
        // The window may also go because its parent is destroyed. Noting it here keeps Destroy
        // from destroying a handle that is no longer valid.
        exists_ = false;
    }
    const auto document = Shown();
    if (!document) {
        return std::nullopt;
    }
    if (message == kGetHtmlObject) {
        return ResultFor(HtmlDocumentOf(*document), wParam);
    }
    switch (message) {
        case WM_GETOBJECT:
            return ResultFor(ObjectWithId(*document, static_cast<LONG>(lParam)), wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            HandleMouseButton(*document, message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case kChangeNotice:
            DeliverChangeNotices();
            return 0;
        default:
            return std::nullopt;
    }
}

ComPtr<IAccessible> HostWindow::ObjectWithId(Document& shown, LONG id) const {
    if (id == OBJID_WINDOW || id == OBJID_CLIENT) {
        return id == OBJID_WINDOW ? WindowAccessibleOf(shown) : ClientAccessibleOf(shown);
    }
    const auto found = objects_.find(id);
    // A registered id may belong to a document other than the one shown, such as a frame's. The
    // element pointer is used only while its document can be locked.
    const auto document = found != objects_.end() ? found->second.first.lock() : nullptr;
    return document ? AccessibleOf(*document, found->second.second) : nullptr;
}

}  // namespace qzdom::sim::com
