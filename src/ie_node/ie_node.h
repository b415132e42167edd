#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "dom/attributes.h"
#include "dom/elements.h"
#include "dom/markup_pointers.h"
#include "dom/visibility.h"
#include "ie_geometry/computed_style.h"
#include "ie_geometry/node_highlights.h"
#include "ie_geometry/text_geometry.h"
#include "ie_node/id_index.h"
#include "ie_node/tab_order_requests.h"
#include "node/aria_node.h"
#include "node/events/attached_sink.h"
#include "node/inner_unknown.h"

namespace qzdom {

enum class LeadingSpace;

enum class IeNodeKind : uint32_t {
    Document = 0,        ///< The element is the BODY, or that of a WinEvent.
    TextRun = 1,         ///< The element is the one that contains the text.
    NoScopeElement = 2,  ///< An element without content, such as INPUT or IMG.
    ScopedElement = 3,
};

/// Whether a new node is to be one of its parent's children, or stands beside the tree, as a copy does: it reads its
/// parents, but changes nothing of theirs.
enum class Placement : uint8_t { InTree, BesideTree };

enum class HiddenState : uint32_t {
    Shown = 0,
    Invisible = 1,     ///< Still takes room; each child decides for itself.
    NotDisplayed = 2,  ///< Hides the whole subtree.
};

enum class HiddenReason : uint32_t {
    None = 0,
    AriaHidden = 1,
    DisplayNone = 2,
    VisibilityHidden = 3,
    InheritedVisibility = 4,
    OffScreenFrame = 5,
    HiddenParent = 6,
};

/// The texts of the LABEL elements that follow a control, a line each.
inline constexpr wchar_t kExternalLabelAttribute[] = L"qz:xllbl";

/// Marks the second node of a file input, which stands for its button.
inline constexpr wchar_t kUploadButtonAttribute[] = L"qz:UPLOAD_BROWSE";

class EditFieldLookahead;
class ElementFacts;

/// The node over one piece of Internet Explorer's content: an element, a run of text or, as the base of
/// CQZDomNodeIEText, a document. The constructors read the content, but do not add the node to its parent's children.
/// They throw std::bad_alloc.
class CQZDomNodeIE : public CQZDomNodeAria, public IQZNodeSelection {
public:
    /// An element. Without a parent the node does not watch it.
    CQZDomNodeIE(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind = IeNodeKind::ScopedElement,
                 int32_t markupPosition = kNoMarkupPosition, Placement placement = Placement::InTree);
    /// A run of text.
    CQZDomNodeIE(IHTMLElement* container, ArenaText text, int32_t markupPosition, IQZDomNode* parent,
                 Placement placement = Placement::InTree);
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
    /// Whether the element starts and ends a line of its own, as blocks, table cells and line breaks do, so that white
    /// space beside it separates nothing.
    bool BreaksLine() const noexcept { return breaksLine_; }
    int32_t MarkupPosition() const noexcept { return markupPosition_; }
    bool UsesAria() const noexcept { return usesAria_; }
    HiddenState GetHiddenState() const noexcept { return hiddenState_; }
    /// For a node whose content has not been walked yet. What it holds by then, a placeholder or an embedded document,
    /// has no style of its own to hide it and is hidden too.
    void Hide(HiddenState state) noexcept;

    // Identity, construction and refresh

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG AddRef() noexcept override { return identity_.AddRef(); }
    ULONG Release() noexcept override { return identity_.Release(); }
    NodeSourceKind GetNodeSourceKind() noexcept final { return NodeSourceKind::IE; }
    HWND GetHostWindow() noexcept final { return nullptr; }
    BOOL HasMarkupPositions() noexcept final { return TRUE; }
    AriaRelationFlags GetAriaRelationFlags() noexcept final { return ariaRelations_; }

    IQZDomNode* Clone() noexcept final;
    /// A copy made as the walk makes the node under the parent given, which it takes what it shows from; the copy
    /// does not become one of its children.
    IQZDomNode* CloneUnder(IQZDomNode* parent) noexcept;
    void SetRefreshRequest(uint32_t request) noexcept final;
    void Refresh() noexcept final;
    HRESULT DoDefaultAction() noexcept final { return DoDefaultActionEx(VARIANT_TRUE); }
    BOOL IsFocused() noexcept final;
    BOOL IsFocusable() noexcept final;
    virtual void ComputeProperties() noexcept { RunPropertyHooks(); }
    /// Watches the element's events, in place of an earlier watch.
    HRESULT ConnectEventSink();

    /// For a node whose children are not simply its element's content, and so cannot be rebuilt from that alone.
    /// A request to refresh it then goes to its parent too, whose refresh replaces the node; its own does nothing.
    void RefreshThroughParent() noexcept {
        refreshesThroughParent_ = true;
        if (moves_) {
            moves_->home = {};
        }
    }
    /// For a node that an owner has taken from the parent that its walk built it under, before the children of that
    /// parent at the index: a refresh builds it there again, as a walk of the page does, and gives it back to the
    /// owner. Nothing else in the tree is read again for a change inside it.
    void RefreshAtHome(CQZDomNodeIE& home, size_t index) noexcept;
    IQZDomNode* ParentOnPage() noexcept final;
    /// For a node that followed, at home, one that an owner has taken: its refresh goes to the parent once the element
    /// of that one has left the parent's element.
    void FollowMoved(const CQZDomNodeIE& moved) noexcept;
    bool RefreshesAtHome() const noexcept { return HomeKey() != 0 && !refreshesThroughParent_; }
    /// Whether the node's content is being walked now.
    bool IsWalking() const noexcept { return walking_; }

    // Attributes, role, name and children

    void LoadAttributes() noexcept final;
    void CollectAttributes() noexcept final;
    void ComputeRole() noexcept final;
    void ComputeNameAndValue() noexcept final;
    /// Where the element's display starts and ends a line, or where a line break of a text whose line breaks count
    /// falls. Role flags mark more: a link, a picture or a button stands inline on the page.
    TextBreaks GetTextBreaks() noexcept final;
    bool RefreshReachesParent() noexcept final { return refreshesThroughParent_ || contentOutlastsElement_; }
    void StopHearingThePage() noexcept final { DetachSinks(); }
    ComPtr<IQZDomNode> CopyWithOnePart(IUnknown* part) noexcept final;
    HRESULT BuildChildren() noexcept final;
    BOOL CanHaveChildren() noexcept final;
    virtual bool NeedsPlaceholderChild() noexcept;

    /// Takes the role, state and value from the element's own accessible object.
    /// The role and state of the element's accessible object, and with them the control state; nothing else changes.
    HRESULT ReadMsaaRoleAndState(ComPtr<IAccessible>* accessible = nullptr);
    /// Also the value and position of a combo box, and the name of a tab: only while the node is made.
    HRESULT ReadMsaaProperties();
    /// Sets the keyboard shortcut.
    void ReadAccessKey();
    /// The edit field inside a combo box, lent; null when there is none.
    IQZDomNode* FindComboEditField();
    /// While set, BuildChildren does nothing.
    void SetChildrenComplete(bool complete) noexcept { childrenComplete_ = complete; }
    /// An ARIA combo box, slider or progress bar, which is presented by its value and not by its content.
    bool IsAriaValueWidget() const noexcept;

    // States, hiding and relations

    void ComputeRoleFlags() noexcept final;
    void ComputeAttributeFlags() noexcept final;
    void ComputeLanguageAndPosition() noexcept final;
    HRESULT GetLanguage(std::wstring& language) noexcept final;
    HRESULT GetControlState(ControlState* state) noexcept final;
    HRESULT GetMsaaState(uint32_t* state) noexcept final;
    HRESULT GetMsaaRole(uint32_t* role) noexcept final;
    HRESULT GetRelatedNodes(AriaRelationFlags relation, NodeList& related) noexcept final;

    HiddenReason GetHiddenReason() const noexcept { return hiddenReason_; }
    /// Whether the element's "aria-hidden", true or not, has decided its hidden state.
    bool HasAriaHidden() const noexcept { return hasAriaHidden_; }
    /// The text of a relation's attribute; empty when there is none.
    const std::wstring& IdRefsOf(AriaRelationFlags relation);
    /// The nodes of this document that a list of IDs names. S_FALSE when there are none.
    HRESULT FindNodesByIdRefs(std::wstring_view ids, NodeList& found);
    IdIndexMember& Ids() noexcept { return ids_; }
    /// Takes the text of a LABEL. True when this is a control that presents it as its own text.
    bool AddExternalLabel(const std::wstring& label);

    // Frames, image maps, lists and documents

    bool OpenLongDescription() noexcept final;
    /// Turns the node of a frame's document into an edit field, if that document is in design mode.
    void PresentDesignModeAsEdit();

    // Geometry and style

    HRESULT GetBoundingRect(RECT* rect) noexcept final;
    HRESULT GetCharRangeRect(uint32_t start, uint32_t end, RECT* rect) noexcept final;
    int32_t CharOffsetToMarkupPosition(int32_t offset) noexcept final;
    int32_t MarkupPositionToTextOffset(int32_t position) noexcept final;
    BOOL HitTest(POINT point, BOOL testX, BOOL testY) noexcept final;
    int32_t GetCharOffsetAtPoint(POINT point) noexcept final;
    BOOL GetClickPoint(int32_t charIndex, POINT* point) noexcept final;
    HRESULT GetFontStyle(uint64_t reserved, FontStyle mask, FontStyle* style) noexcept final;
    HRESULT GetBackgroundColor(uint64_t reserved, uint32_t* color) noexcept final;
    HRESULT GetTextColor(uint64_t reserved, uint32_t* color) noexcept final;
    HRESULT GetFontName(uint64_t reserved, std::wstring& name) noexcept final;
    HRESULT GetFontSize(uint64_t reserved, uint32_t* points) noexcept final;
    HRESULT GetTextAlignment(TextAlignment* alignment) noexcept final;

    /// On S_OK displayServices_ is set. A document that has refused 20 times is not asked again.
    HRESULT GetDisplayServices() noexcept;

    // Selection and highlights

    HRESULT ReservedSelectionOperation3() noexcept final { return E_NOTIMPL; }
    HRESULT ReservedSelectionOperation4() noexcept final { return E_NOTIMPL; }
    HRESULT GetSelectedText(BSTR* text) noexcept final;
    HRESULT ReservedSelectionOperation6() noexcept final { return E_NOTIMPL; }
    HRESULT ScrollToCharRange(ScrollMode mode, int32_t start, int32_t end) noexcept final;
    BOOL CopyCharRange(uint32_t start, uint32_t end) noexcept final;
    BOOL SelectMarkupRange(int32_t start, int32_t end) noexcept final;
    HRESULT ColorCharRange(int32_t start, int32_t end, uint32_t textColor, uint32_t backColor,
                           BOOL scroll) noexcept final;
    HRESULT HighlightCharRange(int32_t start, int32_t end, COLORREF textColor, COLORREF backColor, BOOL scroll,
                               BOOL persist) noexcept final;
    HRESULT ReapplyHighlights() noexcept final;
    HRESULT ClearHighlights() noexcept final;
    HRESULT IsColorHighlightable(BOOL* answer) noexcept final;
    HRESULT SaveOriginalColors() noexcept final;
    HRESULT HighlightNode(VARIANT textColor, VARIANT backColor) noexcept final;
    HRESULT UnhighlightNode() noexcept final;

    // Focus and activation

    HRESULT DoDefaultActionEx(VARIANT_BOOL allowMouseClick) noexcept final;
    HRESULT SetFocus() noexcept final;
    IQZDomNode* FindFocusedNode() noexcept final;
    BOOL RemoveFromTabOrder() noexcept final;
    BOOL RestoreTabOrder() noexcept final;
    HRESULT GetNativeObject(IUnknown** object) noexcept final;

protected:
    /// A document.
    CQZDomNodeIE(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document, IQZNodeFactory* factory,
                 IQZDomEventListener* listener);

    PageElement OnPage() const noexcept { return {element_, document_, markupServices_, window_}; }
    void DetachSinks() noexcept;

    /// For a derived constructor that calls the engine. The sinks are connected by then, and the reference that one of
    /// them takes for an event must not be the end of a node that nobody owns yet.
    template <typename Work>
    void ContinueConstruction(Work work) {
        constructed_ = false;
        work();
        constructed_ = true;
    }

    ComPtr<IHTMLElement> element_;
    ComPtr<IHTMLDocument2> document_;
    ComPtr<IMarkupServices2> markupServices_;
    ComPtr<IDisplayServices> displayServices_;    ///< Null until first needed.
    int32_t markupPosition_ = kNoMarkupPosition;  ///< Where the node started when it was made.
    /// Follows the node's start through edits of the page; made on first use for a node that a walk made. Null when the
    /// engine gives none.
    IMarkupPointer2* StartPointer() noexcept;
    /// Colouring puts tags into the parent's text, between the runs after them and the tag that those runs count their
    /// start from. Pointers made before the colouring follow such tags.
    void MakeStartPointersOfSiblingRuns() noexcept;

private:
    class Identity final : public CQZInnerUnknown {
    public:
        explicit Identity(CQZDomNodeIE& node) noexcept : node_(node) {}
        /// A reference that is taken and dropped inside a constructor brings the count back to 0.
        void* DeletingDestructor(uint32_t flags) noexcept override {
            return node_.constructed_ ? node_.DeletingDestructor(flags) : nullptr;
        }

    private:
        CQZDomNodeIE& node_;
    };

    Identity identity_{*this};
    IeNodeKind kind_ = IeNodeKind::ScopedElement;
    AriaRelationFlags ariaRelations_{};
    bool usesAria_ = false;

    // Construction, refresh, attributes, role, name and children

    friend class MarkupWalk;

    void TakeContextFrom(IQZDomNode* parent) noexcept;
    void InitFromElement();
    /// What ComputeProperties gives a run of text without a tag or attributes, worked out without the rules that no
    /// such run can meet.
    void ComputeTextRunProperties() noexcept;
    void PlaceStartPointer() noexcept;
    /// Where a walk says that the node starts. Held instead of a pointer until one is needed.
    const MarkupAnchor* LentStartAnchor() const noexcept;
    void InitSpecialElement();
    void ReadDocumentProperties();
    /// Walks the whole content, or only the part of it that one child element of the node's element spans.
    HRESULT WalkContent(IHTMLElement* onlyPart = nullptr);
    /// How the node's content leaves the flow of its line for the text that follows it; empty when it says nothing.
    std::optional<LeadingSpace> FlowAfterContent();
    /// The nearest ancestor whose walk reads the white space that follows this node by how this node's content ends.
    IQZDomNode* ReaderOfFlowAfter();
    void HideWhereParentDemands() noexcept;
    void BecomeUploadButton();
    void ForgetProperties() noexcept;
    void ReadAgain();
    /// The node of the home's parent, while it is in the tree and outside this node.
    CQZDomNodeIE* FindHome() noexcept;
    bool HasLostMovedBefore() noexcept;
    void ReadAgainAtHome(CQZDomNodeIE& home);

    bool ImportAttributeCollection();
    bool ParseStartTagAttributes();
    /// An OPTION has "selected" in its map exactly while the engine says that it is selected.
    void StoreSelection();
    void LoadCommonAttributes();
    void CollectAttributesOfRole();
    void StoreElementAttributes(std::vector<NameAndValue> attributes);
    void CopyAttributes(std::initializer_list<const wchar_t*> names);

    bool CollectAriaAttributes(std::wstring& roleString);
    void LoadAriaAttributes();
    RoleCode RefinedAriaRole(const std::wstring& roleString) noexcept;
    RoleCode RoleCodeFromTag();
    void RefineButtonRole() noexcept;
    bool HoldsEditField();
    // Through what the node has read of its element while it reads it.
    bool ElementIsContentEditable() noexcept;
    ComPtr<IHTMLElement2> ElementAsElement2() noexcept;
    /// What getAttribute would give. The copy of the attributes answers when it holds them all.
    std::optional<bool> ReadAriaHidden();
    const std::wstring* FindCopiedAttribute(std::wstring_view name) const noexcept;
    /// For an attribute that the engine also gives as a property of text, empty where the attribute is absent.
    std::wstring CopiedAttributeText(std::wstring_view name) const;

    /// What the sources of a name have given so far.
    struct NameFacts {
        bool isLabel = false;
        bool isFromAria = false;
        bool hasNoText = false;
    };
    void ReadAriaName(NameFacts& facts);
    void ReadNameByRoleAndTag(NameFacts& facts);
    void ReadCommandName();
    void ReadInputValue();
    void GetInputNameValue(const NameFacts& facts);
    void GetSelectNameValue();
    /// The "alt" or "title" that would stand in for the text of the element if it had none; else empty.
    std::wstring_view AltTextInPlaceOfContent();
    /// The "alt" or "title" that stands in for the text of an element without any; else empty.
    std::wstring_view AltTextForEmptyElement();
    /// An element says its alt text only while all its content is blank, which a refresh inside it may change.
    void RefreshAncestorsThatSayAltText();
    void AppendAltTextPlaceholder();
    void ReplaceChildrenWithName();
    /// Asks an ARIA choice above to be built again when its content now holds nothing but containers, and so gives way
    /// to its name in a fresh build.
    void RefreshChoicesLeftWithoutContent();
    void AddAccessKeyPrefix();

    /// What a build lends a node for a while: the walk to the parent of a child that it constructs, or the node to
    /// itself while it reads its element.
    struct Loan {
        EditFieldLookahead* lookahead = nullptr;  ///< The walk's own, lent only while it constructs a child.
        ElementFacts* facts = nullptr;            ///< What the build has read of an element.
        /// Where the node that the walk constructs starts; lent for that node alone.
        const MarkupAnchor* start = nullptr;
        /// The address of the walk's document, read when a link first needs it.
        std::optional<std::wstring>* pageAddress = nullptr;
    };
    /// Lends a node what the build knows for as long as it lives, and then gives the node its earlier loan back.
    class LoanScope {
    public:
        LoanScope(CQZDomNodeIE& node, Loan loan) noexcept
            : node_(node), loan_(loan), before_(std::exchange(node.loan_, &loan_)) {}
        LoanScope(const LoanScope&) = delete;
        LoanScope& operator=(const LoanScope&) = delete;
        ~LoanScope() { node_.loan_ = before_; }

    private:
        CQZDomNodeIE& node_;
        Loan loan_;
        Loan* const before_;
    };
    Loan* loan_ = nullptr;
    /// What the parent's build lends it while it constructs this node; null when nothing is lent.
    const Loan* ParentLoan() const noexcept;
    /// What the build that lends to this node has read of the element; null when it lends nothing of that one.
    ElementFacts* LentFactsOf(IHTMLElement* element) const noexcept;
    /// What the build has read of this node's own element; null when nothing is lent.
    ElementFacts* OwnFacts() const noexcept { return LentFactsOf(element_.Get()); }
    EditFieldLookahead* WalkLookahead() const noexcept { return loan_ ? loan_->lookahead : nullptr; }
    bool constructed_ = false;
    bool startsAtContent_ = false;  ///< The start lies after the element's start tag instead of before it.
    ComPtr<IMarkupPointer2> startPointer_;
    /// Where the start pointer is to be made, while it is not.
    MarkupAnchor startAnchor_;
    bool refreshesThroughParent_ = false;
    /// Where the node was built, while an owner holds it and its refresh goes there.
    struct Home {
        uint32_t key = 0;  ///< The element key of the parent; 0 for none.
        size_t index = 0;
        /// Compared, never followed: the parent is the home only while it is still the first node of its element in
        /// its document, which a search of the document tells, too slow to ask of every move of a build.
        const void* node = nullptr;
    };
    /// What a node keeps because an owner took it, or took the node before it at home.
    struct Moves {
        Home home;
        ComPtr<IHTMLElement> followsMoved;
    };
    /// Null for the nodes that no move concerns, nearly all of them.
    std::unique_ptr<Moves> moves_;
    uint32_t HomeKey() const noexcept { return moves_ ? moves_->home.key : 0; }
    /// Null where there is no room for it.
    Moves* EditMoves() noexcept;
    bool walking_ = false;
    /// The last walk of the content ended inside elements that go on after this one's end, and only the walk of the
    /// parent finishes them.
    bool contentOutlastsElement_ = false;
    bool childrenComplete_ = false;
    bool attributeMapComplete_ = false;
    /// The map holds every attribute of the element, as the engine's collection gave them.
    bool copiesAllAttributes_ = false;
    /// The map holds every attribute that the page wrote, from the collection or from the start tag.
    bool holdsWrittenAttributes_ = false;

    // States, hiding and relations

    struct Hiding {
        HiddenState state = HiddenState::Shown;
        HiddenReason reason = HiddenReason::None;
    };

    /// Such a run has nothing to read from its element that the parent has not read and passed on.
    bool IsTextOfParentElement() const noexcept;
    void ReadLanguage();
    ControlState DeclaredState() noexcept;
    bool LinksWithinPage();
    void ApplyHiddenRules();
    void ComputeHiddenState(StyleDisplay& style);
    Hiding GetHiddenStateFromStyle(StyleDisplay& style);
    bool IsFrameVisible();
    void OnChildAdded(IQZDomNode& child) noexcept final { ids_.ChildAdded(child); }
    void OnChildRemoved(IQZDomNode& child) noexcept final { ids_.ChildRemoved(child); }

    bool hasAriaHidden_ = false;
    bool breaksLine_ = false;
    HiddenState hiddenState_ = HiddenState::Shown;
    HiddenReason hiddenReason_ = HiddenReason::None;
    IdIndexMember ids_{*this};

    // Frames, image maps and documents

    void AttachEmbeddedContent();
    void WrapImageMap();
    bool IsHtmlObject() noexcept;
    ComPtr<CQZDomNodeIE> AddDocumentNode(HWND window, IHTMLDocument2* document);
    HRESULT AttachObjectDocument();
    HRESULT AttachFrameDocument();
    HRESULT AttachPaneDocument();
    void ReadDocumentMetadata();
    void MarkRssFeedDocument();

    int32_t savedTabIndex_ = 0;  ///< That of the "tabindex" attribute, for RestoreTabOrder.
    bool tabOrderChanged_ = false;
    /// At the root of a tree only, once the host has taken something out of the tab order.
    std::unique_ptr<TabOrderRequests> tabOrderRequests_;
    TabOrderRequests* RootTabOrderRequests(bool create);
    void RecallTabOrderRequest() noexcept;

    // Geometry, style, highlights and activation

    HRESULT GetElementScreenRect(RECT& rect, bool interactiveOnly) noexcept;
    bool CanMeasureText() const;
    std::optional<LONG> GetMarkupPositionAtPoint(POINT point) noexcept;
    std::optional<int32_t> CountCharsToPosition(LONG position) noexcept;
    std::optional<POINT> FindClickPoint(int32_t charIndex);
    std::optional<POINT> FindClickPointInBox() noexcept;
    /// A run of text has the style of its parent.
    IQZDomNode* StyleParent() const noexcept { return IsTextRun() ? parent_ : nullptr; }
    HRESULT EnsureComputedStyle();
    template <typename Reader, typename Value>
    HRESULT ReadStyleValue(Reader reader, Value* value) noexcept;
    void ResetStyleCache() noexcept;
    /// Succeeds without a range for a node that shows no text.
    HRESULT CreateCharRange(int32_t start, int32_t end, ComPtr<IHTMLTxtRange>& range);
    NodeHighlights& Highlights();
    HRESULT ActivateByKind();
    HRESULT FocusOwnElement();

    std::unique_ptr<ComputedStyleCache> style_;   ///< Null until first needed.
    std::unique_ptr<NodeHighlights> highlights_;  ///< Null until first needed.
    uint8_t displayServicesFailures_ = 0;

    // The sinks come last, so that no event reaches a node that is half destroyed.

    AttachedSink documentSink_;
    AttachedSink elementSink_;
};

}  // namespace qzdom
