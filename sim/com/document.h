#pragma once

#include <deque>

#include "sim/com/change_feed.h"
#include "sim/com/host_window.h"
#include "sim/com/site.h"
#include "sim/com/view.h"
#include "sim/model/tree.h"

namespace qzdom::sim::com {

/// What the COM side keeps for an element, from the first time it is asked for.
struct Peer {
    std::unique_ptr<Object> htmlElement;
    std::unique_ptr<Object> accessible;
    std::unique_ptr<Object> dropDownList;
    std::unique_ptr<Object> control;
    SinkList sinks;
    std::shared_ptr<Document> inner;
    LONG objectId = 0;
};

/// The caret is at the end of the selection.
struct Selection {
    model::Marker start;
    model::Marker end;
    bool caretAtLineEnd = false;
    bool caretShown = true;
    /// Set while the selection is a control instead of text.
    model::Element* control = nullptr;

    void Set(model::Extent extent);
    model::Extent Get() const { return {start.Container(), start.Position(), end.Position()}; }
};

struct RenderColors {
    std::wstring text;
    std::wstring background;
};

struct Segment {
    model::Marker start;
    model::Marker end;
    std::shared_ptr<RenderColors> colors;
};

/// The state of one document, of which its COM objects are views.
class Document : public Owner {
public:
    /// The document that the site's window is to show.
    static std::shared_ptr<Document> Open(std::shared_ptr<Site> site, const Source& source, std::wstring url);
    /// For Open and InnerOf, which finish the work.
    Document(std::shared_ptr<Site> owner, const Source& source, std::wstring address);

    std::shared_ptr<Document> Share() { return std::static_pointer_cast<Document>(shared_from_this()); }
    Peer& PeerOf(model::Element& element);

    /// The document inside a FRAME, IFRAME, OBJECT or VIEWLINK, loaded on first use; null when it has none.
    Document* InnerOf(model::Element& host);
    /// The other way round; null for the browser's own document.
    std::shared_ptr<Document> Parent() const { return parent_.lock(); }
    model::Element* Host() const { return host_; }
    bool IsOfOtherDomain() const;

    /// A frame shares the window of its parent; an OBJECT has one of its own, which this puts in its place.
    HostWindow& Window();
    const std::shared_ptr<HostWindow>& SharedWindow() const { return window_; }
    bool HasOwnWindow() const { return !host_ || host_->Is(L"OBJECT"); }

    /// The BODY until something takes the focus, but nothing in an inner document that has never had it.
    model::Element* ActiveElement();

    const std::shared_ptr<Site> site;
    model::Tree tree;
    View view{*this};
    ChangeFeed changes{*this};

    std::wstring url;
    std::wstring readyState = L"complete";
    bool designMode = false;
    model::Element* focused = nullptr;
    /// Where a mouse button went down.
    model::Element* pressed = nullptr;
    Selection selection;
    std::vector<std::shared_ptr<Segment>> segments;

    SinkList propertySinks;
    SinkList windowSinks;
    std::unique_ptr<Object> htmlDocument;
    std::unique_ptr<Object> htmlWindow;
    std::unique_ptr<Object> foreignWindow;
    std::unique_ptr<Object> windowAccessible;
    std::unique_ptr<Object> clientAccessible;
    std::unique_ptr<Object> automationElement;

private:
    std::shared_ptr<Document> Load(model::Element& host);
    bool IsOrLiesIn(std::wstring_view address) const;

    std::shared_ptr<HostWindow> window_;
    std::weak_ptr<Document> parent_;
    model::Element* host_ = nullptr;
    /// By the serial numbers of the elements.
    std::pmr::deque<Peer> peers_{model::Pool()};
};

/// The base of the COM objects that belong to a document, and of those that belong to one of its elements.
class DocumentObject : public Object {
public:
    explicit DocumentObject(Document& document) : Object(document), document_(document) {}

    Document& Home() const { return document_; }

protected:
    Document& document_;
};

class ElementObject : public DocumentObject {
public:
    ElementObject(Document& document, model::Element& element) : DocumentObject(document), element_(element) {}

    model::Element& Model() const { return element_; }

protected:
    model::Element& element_;
};

/// The object behind an interface that a caller hands in; null unless it is of that class and of that document.
template <typename T, typename Interface>
T* Downcast(Document& document, Interface* object) {
    T* const found = dynamic_cast<T*>(object);
    return found && &found->Home() == &document ? found : nullptr;
}

ComPtr<IHTMLDocument2> HtmlDocumentOf(Document& document);
ComPtr<IHTMLWindow2> HtmlWindowOf(Document& document);
/// The window as the parent document sees it, which refuses its document when that is of another domain.
ComPtr<IHTMLWindow2> ContentWindowOf(Document& document);
/// Answers QueryService for the browser and the window, which every object of a document leads to.
HRESULT GiveDocumentService(Document& document, REFGUID service, REFIID iid, void** result);

std::wstring TitleOf(Document& document);
bool IsEditingControl(const model::Element& element);

}  // namespace qzdom::sim::com
