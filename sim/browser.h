#pragma once

// The simulated browser as a test or a host program sees it. README.md beside this file explains the model.
// Nothing here counts as a call to the browser or can be made to fail. Misuse throws std::invalid_argument.

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>
#include <oleacc.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com_ptr.h"
#include "sim/calls.h"
#include "sim/source.h"

namespace qzdom::sim {

namespace model {
class Element;
}
namespace com {
class Document;
struct Site;
}  // namespace com

class Page;

/// When the change sinks hear of an edit. The engine promises only that a sink is notified when a record is there to be
/// read, and a registration for the dirty range is one of its own.
enum class ChangeNotices {
    /// Once for each batch of edits, once it is over, and once for a sink that is registered twice.
    AfterEachBatch,
    /// At each record as it is made, even within a batch, and once for each registration.
    AtEachRecord,
};

struct Options {
    std::wstring url = L"http://example.test/folder/page.html";
    DocumentMode mode = DocumentMode::Standards;
    std::wstring readyState = L"complete";
    /// A browser runs the page's scripts unless its user turned them off; the page itself runs none here.
    bool scripting = true;
    bool designMode = false;
    /// False gives a document that is hosted without a web browser.
    bool hasBrowser = true;
    /// The pages that a FRAME, IFRAME or VIEWLINK names with "src", or an OBJECT with "data", under that very text.
    std::map<std::wstring, Source> pages;
    /// Absolute addresses whose links count as visited.
    std::vector<std::wstring> visited;
    /// Before its last version the engine measured text ranges in device pixels, and everything else in CSS pixels.
    bool zoomsRangeRects = true;
    ChangeNotices changeNotices = ChangeNotices::AfterEachBatch;
    /// UI Automation gives the visible text as one range for each stretch that nothing hides or interrupts; with
    /// this, a stretch also ends with its display line.
    bool visibleRangesByLine = false;
    /// A search passes over text that is not displayed, as it is not laid out; with this it finds that text too, as
    /// a range's text holds it.
    bool findsUndisplayedText = false;

    /// The document's window on the screen: 80 columns by 30 rows.
    RECT windowRect = {100, 100, 740, 580};
    std::wstring windowClass = L"Internet Explorer_Server";
    std::wstring frameClass = L"IEFrame";
    /// The frame window of another browser, to open this one as a second tab in it.
    HWND frameWindow = nullptr;
};

/// The markup positions from start up to, not including, end.
struct Span {
    int start = 0;
    int end = 0;
    bool operator==(const Span&) const = default;
};

/// What an event object tells.
struct Event {
    /// 1 left, 2 right, 4 middle.
    LONG button = 0;
    POINT screen = {};
    LONG keyCode = 0;
    bool alt = false;
    bool control = false;
    bool shift = false;
    std::wstring propertyName;
};

/// A call of IWebBrowser2::Navigate or IHTMLWindow2::open. It is recorded and goes nowhere.
struct NavigationRequest {
    bool throughBrowser = false;
    std::wstring url;
    std::wstring target;
    LONG flags = 0;
    bool operator==(const NavigationRequest&) const = default;
};

/// A mouse button message that arrived at a document's window.
struct MouseInput {
    UINT message = 0;
    POINT screen = {};
};

/// A segment that is being rendered, with the colours as its render style was given them.
struct Highlight {
    Span span;
    std::wstring text;
    std::wstring textColor;
    std::wstring backgroundColor;
    bool operator==(const Highlight&) const = default;
};

/// A handle to an element. It holds no COM reference, and stays valid after the element is removed from its page.
class Element {
public:
    Element(std::shared_ptr<com::Document> document, model::Element& element);
    bool operator==(const Element&) const = default;

    ComPtr<IHTMLElement> Com() const;
    ComPtr<IAccessible> Accessible() const;
    /// The id under which WM_GETOBJECT, and so AccessibleObjectFromEvent, finds the element. They count up from 1.
    LONG ObjectId() const;
    void SetObjectId(LONG id) const;

    std::wstring Tag() const;
    std::optional<std::wstring> Attribute(std::wstring_view name) const;
    /// A property of the "style" attribute, by its CSS name; empty when it is not set.
    std::wstring Style(std::wstring_view property) const;
    std::wstring Text() const;
    std::wstring InnerHtml() const;
    /// The text of an INPUT or TEXTAREA.
    std::wstring Value() const;
    /// Whether an INPUT is checked or an OPTION selected.
    bool Checked() const;
    /// The element with its tags, and what lies between them.
    Span Outer() const;
    Span Content() const;
    RECT ScreenRect() const;
    /// The document inside a FRAME, IFRAME, OBJECT or VIEWLINK.
    Page InnerPage() const;

    // Each edit does what a script's would: it changes the page, moves the pointers, fills the change log, fires the
    // property change if there is one, and then notifies the change sinks.
    void SetAttribute(std::wstring_view name, std::wstring_view value) const;
    void RemoveAttribute(std::wstring_view name) const;
    void SetStyle(std::wstring_view property, std::wstring_view value) const;
    void SetText(std::wstring_view text) const;
    void SetInnerHtml(const Source& content) const;
    void Append(const Source& content) const;
    void Remove() const;
    void SetValue(std::wstring_view value) const;
    void SetChecked(bool checked) const;
    void SetSelectedIndex(int index) const;

    /// Makes this the active element, focusable or not, and its frame the active element of the page around it.
    void Focus() const;
    /// Selects the characters from start to end of an INPUT or TEXTAREA; equal offsets place the caret.
    void SelectInField(int start, int end) const;
    /// Toggles a check box or radio button and fires the click event.
    void Click() const;
    /// Fires an event such as DISPID_HTMLELEMENTEVENTS2_ONMOUSEDOWN. Clicks, mouse buttons, keys and the start of a
    /// selection bubble up to the ancestors.
    void Fire(DISPID event, const Event& details = {}) const;
    /// Calls this element's sinks with any arguments, or with none at all.
    void FireRaw(DISPID event, DISPPARAMS* arguments) const;

private:
    friend class Page;

    std::shared_ptr<com::Document> document_;
    model::Element* element_;
};

/// A handle to a document: the browser's own, or one inside a frame or an object.
class Page {
public:
    explicit Page(std::shared_ptr<com::Document> document);

    ComPtr<IHTMLDocument2> Com() const;
    ComPtr<IHTMLWindow2> ComWindow() const;
    HWND Window() const;

    Element Body() const;
    Element ById(std::wstring_view id) const;
    Element ByTag(std::wstring_view tag, size_t index = 0) const;
    /// Every element, in document order.
    std::vector<Element> Elements() const;
    std::optional<Element> ActiveElement() const;
    /// Where a text stands that no tag interrupts; the index chooses among several occurrences.
    Span Find(std::wstring_view text, size_t index = 0) const;
    std::wstring TextOf(Span span) const;

    void Insert(int position, const Source& content) const;
    /// Removes the text and the whole elements in the span. An element that is only partly inside keeps its tags.
    void Remove(Span span) const;
    /// Makes the edits, and only then notifies the change sinks, once.
    void Batch(const std::function<void()>& edits) const;
    /// Queues a record of any content in the change logs. It can claim a length other than its own.
    void InjectChangeRecord(std::vector<BYTE> bytes, std::optional<LONG> claimedLength = std::nullopt) const;
    /// Notifies the change sinks whether or not anything has changed.
    void NotifyChangeSinks() const;

    /// Both tell the property sinks.
    void SetReadyState(std::wstring_view state) const;
    void FirePropertyChanged(DISPID property) const;
    /// Fires an event of the window object, such as DISPID_HTMLWINDOWEVENTS2_ONLOAD.
    void FireWindowEvent(DISPID event) const;
    void SetDesignMode(bool on) const;

    /// The selection; the caret is at its end. In an INPUT the positions are those of the field's own markup.
    Span Selection() const;
    std::wstring SelectedText() const;
    void Select(Span span) const;
    /// Where a line wraps, one position both ends a line and begins the next; atLineEnd chooses the former.
    void SetCaret(int position, bool atLineEnd = false) const;
    void ShowCaret(bool shown) const;
    /// Makes a selection of the type "Control", whose range is no text range.
    void SelectControl(const Element& element) const;
    /// In document order.
    std::vector<Highlight> Highlights() const;

    /// In CSS pixels, held to the extent of the page.
    POINT Scroll() const;
    void ScrollTo(LONG x, LONG y) const;
    RECT ScreenRect(Span span) const;
    /// The text of each display line, with U+FFFC for a replaced element such as an image.
    std::vector<std::wstring> Lines() const;

private:
    std::shared_ptr<com::Document> document_;
};

/// A frame window with a document window inside it, showing a page. COM must be initialised on the thread.
class Browser {
public:
    explicit Browser(const Source& source, Options options = {});
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    /// Destroys the windows and fires no event. Objects that are still referenced go on working.
    ~Browser();

    /// The window that answers WM_HTML_GETOBJECT and WM_GETOBJECT.
    HWND Window() const;
    HWND FrameWindow() const;
    ComPtr<IWebBrowser2> Com() const;

    Page TopPage() const;
    Element Body() const { return TopPage().Body(); }
    Element ById(std::wstring_view id) const { return TopPage().ById(id); }
    Element ByTag(std::wstring_view tag, size_t index = 0) const { return TopPage().ByTag(tag, index); }

    /// Unloads the page, shows a new document object in the same window, and fires DocumentComplete.
    void Navigate(std::wstring_view url, const Source& source);
    /// Changes the address, keeps the document object and fires DocumentComplete.
    void NavigateInPlace(std::wstring_view url);
    void FireDocumentComplete();
    /// Fires DocumentComplete as an inner frame does: with another browser object as its first argument.
    void FireFrameComplete();
    /// Fires OnQuit; the windows stay.
    void Quit();
    /// Calls the browser's sinks with any arguments, or with none at all.
    void FireRaw(DISPID event, DISPPARAMS* arguments);

    void SetZoom(int percent);
    /// Shows the window above all others, so that real mouse input reaches it. Until then it is hidden.
    void Show();

    /// What was done to elements through COM or the mouse, in order: "click #ok", "focus #name", "default action #ok",
    /// "take focus #ok", "mouse click #ok", "scroll to top #ok", "scroll to bottom #ok". An element without an id goes
    /// by its tag.
    const std::vector<std::wstring>& Actions() const;
    const std::vector<NavigationRequest>& NavigationRequests() const;
    /// Pumps the thread's messages first.
    const std::vector<MouseInput>& MouseInputs() const;
    /// What was last copied. The system's clipboard is left alone.
    const std::wstring& Clipboard() const;

private:
    std::shared_ptr<com::Site> site_;
};

/// Dispatches the thread's waiting messages. Mouse input arrives this way, and so does the notice of a change that
/// was made through COM, which the engine never delivers inside the call.
void PumpMessages();

}  // namespace qzdom::sim
