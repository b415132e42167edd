#pragma once

#include "dom/elements.h"
#include "dom/markup.h"
#include "node/aria_node.h"
#include "node/inner_unknown.h"

namespace qzdom {

enum class IeNodeKind : uint32_t {
    Document = 0,        ///< The element is the BODY, or that of a WinEvent.
    TextRun = 1,         ///< The element is the one that contains the text.
    NoScopeElement = 2,  ///< An element without content, such as INPUT or IMG.
    ScopedElement = 3,
};

enum class HiddenState : uint32_t {
    Shown = 0,
    Invisible = 1,     ///< Still takes room; each child decides for itself.
    NotDisplayed = 2,  ///< Hides the whole subtree.
};

/// The node over one piece of Internet Explorer's content: an element, a run of text or, as the base of
/// CQZDomNodeIEText, a document. The constructors read the content, but do not add the node to its parent's children.
/// They throw std::bad_alloc. While they run the count is 0, so nothing they call may take a reference to the node.
class CQZDomNodeIE : public CQZDomNodeAria, public IQZNodeSelection {
public:
    /// An element. Without a parent the node does not watch it.
    CQZDomNodeIE(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind = IeNodeKind::ScopedElement,
                 int32_t markupPosition = kNoMarkupPosition);
    /// A run of text.
    CQZDomNodeIE(IHTMLElement* container, std::wstring_view text, int32_t markupPosition, IQZDomNode* parent);
    ~CQZDomNodeIE() override;

    /// The node as a node over web content; null for any other node, and for null.
    static CQZDomNodeIE* From(IQZDomNode* node) noexcept {
        return node && node->GetNodeSourceKind() == NodeSourceKind::IE ? static_cast<CQZDomNodeIE*>(node) : nullptr;
    }

    /// Null only for a document whose element was not found.
    IHTMLElement* Element() const noexcept { return element_; }
    IHTMLDocument2* Document() const noexcept { return document_; }
    IMarkupServices2* MarkupServices() const noexcept { return markupServices_; }
    IeNodeKind Kind() const noexcept { return kind_; }
    bool IsTextRun() const noexcept { return kind_ == IeNodeKind::TextRun; }
    int32_t MarkupPosition() const noexcept { return markupPosition_; }
    bool UsesAria() const noexcept { return usesAria_; }
    HiddenState GetHiddenState() const noexcept { return hiddenState_; }

    // Identity, construction and refresh

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG AddRef() noexcept override { return identity_.AddRef(); }
    ULONG Release() noexcept override { return identity_.Release(); }
    NodeSourceKind GetNodeSourceKind() noexcept final { return NodeSourceKind::IE; }
    HWND GetHostWindow() noexcept final { return nullptr; }
    BOOL HasMarkupPositions() noexcept final { return TRUE; }
    AriaRelationFlags GetAriaRelationFlags() noexcept final { return ariaRelations_; }

    // Attributes, role, name and children

    /// Takes the role, state and value from the element's own accessible object.
    HRESULT ReadMsaaProperties();

    // States, hiding and relations

    // Frames, image maps, lists and documents

    // Geometry and style

    // Selection and highlights

    HRESULT ReservedSelectionOperation3() noexcept final { return E_NOTIMPL; }
    HRESULT ReservedSelectionOperation4() noexcept final { return E_NOTIMPL; }
    HRESULT GetSelectedText(BSTR*) noexcept final { return E_NOTIMPL; }
    HRESULT ReservedSelectionOperation6() noexcept final { return E_NOTIMPL; }

    // Focus and activation

protected:
    /// A document.
    CQZDomNodeIE(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document, IQZNodeFactory* factory,
                 IQZDomEventListener* listener);

    ComPtr<IHTMLElement> element_;
    ComPtr<IHTMLDocument2> document_;
    ComPtr<IMarkupServices2> markupServices_;
    ComPtr<IDisplayServices> displayServices_;    ///< Null until first needed.
    ComPtr<IMarkupPointer2> startPointer_;        ///< Follows the node's start through edits of the page.
    int32_t markupPosition_ = kNoMarkupPosition;  ///< Where the node started when it was made.

private:
    class Identity final : public CQZInnerUnknown {
    public:
        explicit Identity(CQZDomNodeIE& node) noexcept : node_(node) {}
        void* DeletingDestructor(uint32_t flags) noexcept override { return node_.DeletingDestructor(flags); }

    private:
        CQZDomNodeIE& node_;
    };

    Identity identity_{*this};
    IeNodeKind kind_ = IeNodeKind::ScopedElement;
    AriaRelationFlags ariaRelations_{};
    bool usesAria_ = false;

    HiddenState hiddenState_ = HiddenState::Shown;

    int32_t savedTabIndex_ = 0;  ///< That of the "tabindex" attribute, for RestoreTabOrder.
    bool tabOrderChanged_ = false;
};

}  // namespace qzdom
