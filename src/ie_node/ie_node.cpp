// Construction, identity, cloning and refresh.

#include "ie_node/ie_node.h"

#include <exception>
#include <new>

#include "dom/element_events.h"
#include "dom/elements.h"
#include "ie_node/aria_owns.h"
#include "ie_node/element_facts.h"
#include "ie_node/node_predicates.h"
#include "ie_node/refresh_memo.h"
#include "ie_node/text_runs.h"
#include "ie_node/tree_passes.h"
#include "node/tree_revision.h"
#include "platform/owners.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr wchar_t kZeroWidthSpace = L'\u200B';

}  // namespace

CQZDomNodeIE::CQZDomNodeIE(IHTMLElement* element, IQZDomNode* parent, IeNodeKind kind, int32_t markupPosition,
                           Placement placement)
    : element_(element), markupPosition_(markupPosition), kind_(kind) {
    TakeContextFrom(parent);
    if (placement == Placement::BesideTree) {
        StandBesideTree();
    }
    InitFromElement();

    // A walk goes on into the content by itself. Starting another here would build that content twice.
    const CQZDomNodeIE* const container = From(parent);
    const bool isMadeByWalk = container && container->WalkLookahead();
    if (!isMadeByWalk && (role_ == RoleCode::EditComboBox || !AltTextForEmptyElement().empty())) {
        ThrowIfOutOfMemory(BuildChildren());
    }
    if (parent) {
        ConnectEventSink();
    }
    constructed_ = true;
}

CQZDomNodeIE::CQZDomNodeIE(IHTMLElement* container, ArenaText text, int32_t markupPosition, IQZDomNode* parent,
                           Placement placement)
    : element_(container), markupPosition_(markupPosition), kind_(IeNodeKind::TextRun) {
    TakeContextFrom(parent);
    if (placement == Placement::BesideTree) {
        StandBesideTree();
    }
    InitFromElement();
    if (IsParentHidden(*this)) {
        Hide(HiddenState::Invisible);
    }
    text_ = std::move(text);
    std::erase(text_, kZeroWidthSpace);
    constructed_ = true;
}

CQZDomNodeIE::CQZDomNodeIE(HWND window, int32_t objectId, int32_t childId, IHTMLDocument2* document,
                           IQZNodeFactory* factory, IQZDomEventListener* listener)
    : document_(document), kind_(IeNodeKind::Document) {
    window_ = window;
    factory_ = factory;
    listener_ = listener;
    if (document && factory) {
        element_ = objectId <= 0 ? ReadObject(document, &IHTMLDocument2::get_body)
                                 : HtmlElementFromEvent(window, objectId, childId);
    }
    if (element_) {
        InitFromElement();
        ReadDocumentProperties();
        documentSink_.WatchDocument(*this, document_);
        ConnectEventSink();
    }
    constructed_ = true;
}

CQZDomNodeIE::~CQZDomNodeIE() {
    // The base lets the children go only once this part is gone, too late for them to leave the index of IDs. A child
    // that a host holds on to would keep the index of a document that may be gone, and find its IDs there. One that
    // goes with this node leaves the index as it goes, and its children after it, so that releasing a tree does not
    // walk it twice.
    for (const auto& child : children_) {
        if (const CQZDomNodeIE* const content = From(child.Get()); content && content->identity_.Count() > 1) {
            ids_.ChildRemoved(*child);
        }
    }
}

void CQZDomNodeIE::DetachSinks() noexcept {
    documentSink_.Detach();
    elementSink_.Detach();
}

void CQZDomNodeIE::TakeContextFrom(IQZDomNode* parent) noexcept {
    parent_ = parent;
    if (parent) {
        window_ = parent->GetHwnd();
        factory_ = parent->GetFactory();
        listener_ = parent->GetListener();
    }
    // Only a document node lies in another document than its parent, and that is constructed without one.
    if (const CQZDomNodeIE* const container = From(parent); container && kind_ != IeNodeKind::Document) {
        document_ = container->document_;
        markupServices_ = container->markupServices_;
    }
}

void CQZDomNodeIE::InitFromElement() {
    NoteTreeChanged();
    hiddenState_ = HiddenState::Shown;
    hiddenReason_ = HiddenReason::None;
    hasAriaHidden_ = false;
    if (!element_) {
        return;
    }
    savedTabIndex_ = 0;
    tabOrderChanged_ = false;
    ariaRelations_ = AriaRelationFlags::None;

    if (!document_) {
        document_ = DocumentOf(element_);
    }
    if (!window_) {
        window_ = GetOleWindowHandle(document_);
    }
    if (!markupServices_) {
        markupServices_ = QueryAs<IMarkupServices2>(document_);
    }
    // The walk that makes this node may have read the element already.
    const CQZDomNodeIE* const container = From(parent_);
    ElementFacts* const lent = container ? container->LentFactsOf(element_.Get()) : nullptr;
    std::optional<ElementFacts> own;
    ElementFacts* const facts = lent ? lent : &own.emplace(element_);
    const LoanScope reading(*this, {nullptr, facts});

    PlaceStartPointer();
    sourceIndex_ = facts->SourceIndex().value_or(static_cast<LONG>(sourceIndex_));
    SetElementKey(reinterpret_cast<uintptr_t>(facts->Identity()));
    if (!IsTextRun()) {
        tag_ = facts->Tag();
        MarkRssFeedDocument();
    }

    // Unless a host has given it some, a run has no tag and no attributes, which most rules of an element look at.
    const bool isPlainRun = IsTextRun() && tag_.empty() && Attributes().empty();
    if (isPlainRun) {
        ComputeTextRunProperties();
    } else {
        ComputeProperties();
    }
    RecallTabOrderRequest();
    ids_.IdChanged();

    ApplyHiddenRules();
    // What makes an element special is its tag.
    if (hiddenState_ == HiddenState::Shown && !isPlainRun) {
        InitSpecialElement();
    }
}

void CQZDomNodeIE::ComputeTextRunProperties() noexcept try {
    // The property hooks in their order, but without the steps whose every rule asks for a tag, an attribute or an
    // ARIA role: such a run has none, and its flags start empty. A page has more runs than elements, so these count.
    LoadAttributes();
    ComputeRole();
    CollectAttributes();
    CQZDomNode::ComputeRoleFlags();
    ComputeAttributeFlags();
    ComputeNameAndValue();
    ReadLanguage();
}
QZ_CATCH_RETURN()

const CQZDomNodeIE::Loan* CQZDomNodeIE::ParentLoan() const noexcept {
    const CQZDomNodeIE* const container = From(parent_);
    return container ? container->loan_ : nullptr;
}

ElementFacts* CQZDomNodeIE::LentFactsOf(IHTMLElement* element) const noexcept {
    ElementFacts* const facts = loan_ ? loan_->facts : nullptr;
    return facts && facts->Element() == element ? facts : nullptr;
}

bool CQZDomNodeIE::ElementIsContentEditable() noexcept {
    ElementFacts* const facts = OwnFacts();
    return facts ? facts->IsContentEditable() : IsContentEditable(element_);
}

ComPtr<IHTMLElement2> CQZDomNodeIE::ElementAsElement2() noexcept {
    ElementFacts* const facts = OwnFacts();
    return facts ? facts->AsElement2() : QueryAs<IHTMLElement2>(element_);
}

void CQZDomNodeIE::PlaceStartPointer() noexcept {
    if (!startPointer_ && !startAnchor_) {
        startsAtContent_ = markupPosition_ == kNoMarkupPosition;
        // Most nodes of a page are never asked for a range of their text, and a pointer is three calls of the engine.
        if (const MarkupAnchor* const anchor = startsAtContent_ ? nullptr : LentStartAnchor()) {
            startAnchor_ = *anchor;
            return;
        }
        startPointer_ = CreateMarkupPointer(markupServices_);
        if (!startPointer_) {
            return;
        }
        if (!startsAtContent_) {
            startPointer_->MoveToMarkupPosition(nullptr, markupPosition_);
            return;
        }
    }
    IMarkupPointer2* const pointer = StartPointer();
    if (!pointer) {
        return;
    }
    // The pointer has followed the page's edits, but stays on the left of what was inserted just where it stands.
    HRESULT placed = S_OK;
    if (startsAtContent_) {
        placed = pointer->MoveToContent(element_, TRUE);
    } else if (!IsTextRun()) {
        placed = pointer->MoveAdjacentToElement(element_, ELEM_ADJ_BeforeBegin);
    }
    if (SUCCEEDED(placed)) {
        markupPosition_ = MarkupPositionOf(pointer).value_or(markupPosition_);
    }
}

const MarkupAnchor* CQZDomNodeIE::LentStartAnchor() const noexcept {
    const Loan* const lent = ParentLoan();
    const MarkupAnchor* const anchor = lent ? lent->start : nullptr;
    // An element starts before its own start tag; what the walk lends while it constructs an element is for that one.
    const bool fits = anchor && (IsTextRun() || (anchor->element.Get() == element_.Get() &&
                                                 anchor->side == ELEM_ADJ_BeforeBegin && anchor->chars == 0));
    return fits ? anchor : nullptr;
}

IMarkupPointer2* CQZDomNodeIE::StartPointer() noexcept {
    if (!startPointer_ && startAnchor_) {
        startPointer_ = CreateMarkupPointer(markupServices_);
        // The anchor's element may have left the page since; the position is then the best that is known.
        if (startPointer_ && !MoveToAnchor(*startPointer_, startAnchor_)) {
            startPointer_->MoveToMarkupPosition(nullptr, markupPosition_);
        }
        startAnchor_ = {};
    }
    return startPointer_.Get();
}

void CQZDomNodeIE::MakeStartPointersOfSiblingRuns() noexcept {
    if (!parent_) {
        return;
    }
    for (uint64_t index = 0; IQZDomNode* const sibling = parent_->GetChild(index); ++index) {
        if (CQZDomNodeIE* const run = From(sibling); run && run->IsTextRun()) {
            run->StartPointer();
        }
    }
}

void CQZDomNodeIE::InitSpecialElement() {
    AttachEmbeddedContent();
    if (SameText(tag_, L"OPTION") && !FindAttribute(L"selected")) {
        Hide(HiddenState::NotDisplayed);
    }
    const std::wstring* const alt = role_ == RoleCode::Image ? FindAttribute(L"alt") : nullptr;
    if (alt && alt->empty() && !HasAny(categoryFlags_, CategoryFlags::Link)) {
        SetHidden(true, false);
    }
}

void CQZDomNodeIE::ReadDocumentProperties() {
    ReadDocumentMetadata();
    if (std::wstring url = ReadString(document_, &IHTMLDocument2::get_URL); !url.empty()) {
        StoreAttribute(L"href", std::move(url));
    }
    if (auto title = TryReadString(document_, &IHTMLDocument2::get_title)) {
        name_ = std::move(*title);
    }
    if (IsDesignModeOn(document_)) {
        StoreAttribute(L"qz:design_mode", L"1");
        attributeFlags_ |= AttributeFlags::DesignMode;
        categoryFlags_ |= CategoryFlags::MultiLineText | CategoryFlags::Control;
    }
}

HRESULT CQZDomNodeIE::ConnectEventSink() {
    const std::wstring_view inputType = SameText(tag_, L"INPUT") ? GetAttributeValue(L"type") : std::wstring_view();
    return elementSink_.WatchElement(*this, element_, GetEventsDiid(tag_, inputType));
}

void CQZDomNodeIE::Hide(HiddenState state) noexcept {
    hiddenState_ = state;
    // What it holds already, such as a frame's document, is hidden by this node and not by its own state.
    HideSubtree(*this);
}

HRESULT CQZDomNodeIE::QueryInterface(REFIID iid, void** object) noexcept {
    QZ_RETURN_IF_FAILED(Answer(object, nullptr));
    if (AnswerOwnNodeId(iid, object)) {
        return S_OK;
    }
    if (iid == __uuidof(IQZNodeSelection)) {
        *object = static_cast<IQZNodeSelection*>(this);
    } else if (iid == __uuidof(IQZNodeUserValue)) {
        *object = static_cast<IQZNodeUserValue*>(this);
    } else {
        return identity_.QueryInterface(iid, object);
    }
    AddRef();
    return S_OK;
}

IQZDomNode* CQZDomNodeIE::Clone() noexcept {
    return CloneUnder(parent_);
}

IQZDomNode* CQZDomNodeIE::CloneUnder(IQZDomNode* parent) noexcept try {
    auto clone = IsTextRun()
                     ? MakeRef<CQZDomNodeIE>(element_.Get(), text_, markupPosition_, parent, Placement::BesideTree)
                     : MakeRef<CQZDomNodeIE>(element_.Get(), parent, kind_, markupPosition_, Placement::BesideTree);
    // Like the node, the copy shows what its parent lets through: what a parent does not display, it does not either.
    clone->TakeFlagsFromParent();
    clone->HideWhereParentDemands();
    clone->startsAtContent_ = startsAtContent_;
    if (FindAttribute(kUploadButtonAttribute)) {
        clone->BecomeUploadButton();
    }
    return clone.Detach();
}
QZ_CATCH_RETURN(nullptr)

BOOL CQZDomNodeIE::IsFocused() noexcept {
    uint32_t state = 0;
    return role_ != RoleCode::Document && SUCCEEDED(GetMsaaState(&state)) && (state & STATE_SYSTEM_FOCUSED) != 0;
}

BOOL CQZDomNodeIE::IsFocusable() noexcept {
    if (HasAny(categoryFlags_, CategoryFlags::Control | CategoryFlags::Link)) {
        ControlState state{};
        return SUCCEEDED(GetControlState(&state)) && !HasAny(state, ControlState::Unavailable);
    }
    return HasAny(attributeFlags_, AttributeFlags::Interactive) ||
           (role_ != RoleCode::Document && parent_ && parent_->IsFocusable());
}

void CQZDomNodeIE::SetRefreshRequest(uint32_t request) noexcept {
    CQZDomNodeAria::SetRefreshRequest(request);
    if (request == 0) {
        return;
    }
    SetDirty(true);
    if (refreshesThroughParent_ && parent_) {
        parent_->SetRefreshRequest(request);
        return;
    }
    IQZDomNode* const root = GetRoot();
    if (root == this) {
        SetDirty(false);
    } else if (root->GetRefreshRequest() == 0) {
        root->SetDirty(true);
        // Names and descriptions read from the text of elements here are read again with it.
        ids_.MarkReadersForRefresh();
    }
}

void CQZDomNodeIE::Refresh() noexcept try {
    if (GetRefreshRequest() == 0) {
        return;
    }
    SetRefreshRequest(0);
    if (refreshesThroughParent_) {
        return;
    }
    // Reading calls the browser, whose events reach a host that may release the tree.
    const ComPtr<IQZDomNode> keepAlive(this);
    if (HasLostMovedBefore() && parent_) {
        // The parent's walk finds that the page has nothing there any more.
        parent_->SetRefreshRequest(1);
    } else if (HomeKey() == 0) {
        ReadAgain();
    } else if (CQZDomNodeIE* const home = FindHome()) {
        ReadAgainAtHome(*home);
    } else if (parent_) {
        // Only the walk that meets both the owner and the page's place of the node can build it again.
        RefreshThroughParent();
        parent_->SetRefreshRequest(1);
    }
}
QZ_CATCH_RETURN()

CQZDomNodeIE::Moves* CQZDomNodeIE::EditMoves() noexcept {
    if (!moves_) {
        moves_.reset(new (std::nothrow) Moves);
    }
    return moves_.get();
}

void CQZDomNodeIE::RefreshAtHome(CQZDomNodeIE& home, size_t index) noexcept {
    if (Moves* const moves = EditMoves()) {
        moves->home = {home.GetElementKey(), index, &home};
    } else {
        RefreshThroughParent();
    }
}

void CQZDomNodeIE::FollowMoved(const CQZDomNodeIE& moved) noexcept {
    if (Moves* const moves = EditMoves()) {
        moves->followsMoved = moved.element_;
    } else {
        RefreshThroughParent();
    }
}

CQZDomNodeIE* CQZDomNodeIE::FindHome() noexcept {
    const uint32_t key = HomeKey();
    CQZDomNodeIE* const home = key != 0 ? From(DocumentAround(*this).FindByElementKey(key)) : nullptr;
    return home && home == moves_->home.node && !home->IsTextRun() && !home->IsSelfOrAncestor(this) ? home : nullptr;
}

bool CQZDomNodeIE::HasLostMovedBefore() noexcept {
    const CQZDomNodeIE* const parent = From(parent_);
    const IHTMLElement* const followed = moves_ ? moves_->followsMoved.Get() : nullptr;
    return followed && (!parent || !IsSameObject(ParentOf(moves_->followsMoved), parent->element_));
}

IQZDomNode* CQZDomNodeIE::ParentOnPage() noexcept {
    IQZDomNode* const home = FindHome();
    return home ? home : parent_;
}

/// A walk of the page builds the node under its home before its owner takes it: what it reads of its place, such as
/// the flags and the flow of the line that it is in, is that of its home.
void CQZDomNodeIE::ReadAgainAtHome(CQZDomNodeIE& home) {
    const ComPtr<CQZDomNodeIE> owner(From(parent_));
    const int32_t place = GetIndexInParent();
    if (!owner || place < 0) {
        ReadAgain();
        return;
    }
    const ComPtr<CQZDomNodeIE> keepHome(&home);
    const ComPtr<IQZDomNode> self(this);
    // Out of one parent before it is in the other: leaving a parent takes the subtree out of the document's index,
    // where its walk finds what the owners inside it claim.
    owner->RemoveChildAt(static_cast<uint64_t>(place));
    try {
        home.AdoptChildAt(self, moves_->home.index);
    } catch (...) {
        GiveToOwner(*owner, self, static_cast<size_t>(place));
        throw;
    }
    std::exception_ptr failure;
    try {
        ReadAgain();
    } catch (...) {
        failure = std::current_exception();
    }
    if (parent_ == &home) {
        if (const int32_t index = GetIndexInParent(); index >= 0) {
            home.RemoveChildAt(static_cast<uint64_t>(index));
        }
    }
    // The owner's list of children has kept its room for the node.
    GiveToOwner(*owner, self, static_cast<size_t>(place));
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void CQZDomNodeIE::ReadAgain() {
    const bool isUploadButton = FindAttribute(kUploadButtonAttribute) != nullptr;
    const bool wasFileInput = role_ == RoleCode::FileInput;
    // Numbering the groups walks the whole document, which only buttons that leave or arrive make worth it.
    const bool heldRadioButtons = HoldsRadioButtons(*this);
    const auto flowAfter = FlowAfterContent();
    const IdIndexMember::HolderKeys heldIds = ids_.KeysOfReadHolders();
    const IdIndexMember::ActiveItems activeItems = ids_.ActiveItemsAbove();
    RefreshMemo memo(*this);
    RemoveAllChildren();
    ForgetProperties();

    InitFromElement();
    if (kind_ == IeNodeKind::Document && element_) {
        ReadDocumentProperties();
    }
    TakeFlagsFromParent();
    HideWhereParentDemands();
    if (isUploadButton) {
        BecomeUploadButton();
    }
    // An embedded document is a child already, and the element's own content comes after it.
    WalkContent();
    memo.Restore();
    if (heldRadioButtons || HoldsRadioButtons(*this)) {
        RenumberRadioGroupsAround(*this);
    }
    GiveLabelsToControlsElsewhere(*this);
    ids_.MarkReadersOfNewHolders(heldIds);
    ids_.MarkOwnersOfNewActiveItems(activeItems);
    RefreshAncestorsThatSayAltText();
    RefreshChoicesLeftWithoutContent();
    // The white space that follows is read by how the content before it ends, and only the parent's walk reads it.
    // The browse button of a field for files is a node beside it, which only the parent's walk makes.
    if (parent_ && (contentOutlastsElement_ || (role_ == RoleCode::FileInput) != wasFileInput)) {
        parent_->SetRefreshRequest(1);
    } else if (parent_ && FlowAfterContent() != flowAfter) {
        ReaderOfFlowAfter()->SetRefreshRequest(1);
    }
    // The browse button beside a field for files reads the field's element too, and is read again with it.
    CQZDomNodeIE* const button = role_ == RoleCode::FileInput ? From(GetSibling(Sibling::Next)) : nullptr;
    if (button && button->GetElementKey() == GetElementKey() && button->FindAttribute(kUploadButtonAttribute)) {
        button->SetRefreshRequest(1);
    }
}

void CQZDomNodeIE::ForgetProperties() noexcept {
    for (std::wstring* words : {&name_, &value_, &language_}) {
        words->clear();
    }
    ForgetRareProperties();
    if (!IsTextRun()) {
        text_.clear();
    }
    role_ = RoleCode::None;
    roleFlags_ = {};
    categoryFlags_ = {};
    extraCategoryFlags_ = {};
    attributeFlags_ = {};
    controlState_ = {};
    msaaRole_ = msaaState_ = 0;
    level_ = positionInSet_ = setSize_ = childItemCount_ = kUnset;
    childrenComplete_ = false;
    style_.reset();
    SetHidden(false, false);
}

}  // namespace qzdom
