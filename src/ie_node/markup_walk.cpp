// Builds a node's whole subtree in one pass over the markup, without recursion.

#include <optional>

#include "dom/markup_reader.h"
#include "ie_node/edit_field_lookahead.h"
#include "ie_node/list_numbering.h"
#include "ie_node/names.h"
#include "ie_node/node_predicates.h"
#include "ie_node/open_elements.h"
#include "ie_node/text_node_creation.h"
#include "ie_node/text_runs.h"
#include "ie_node/tree_passes.h"
#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "platform/numbers.h"
#include "platform/owners.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// A frame at the depth limit still gets its document below it, by a walk of its own inside this one. Below this depth
/// no walk starts, which ends a tower of frames before the stack does.
constexpr size_t kMaxWalkDepth = kMaxTreeDepth + 128;

/// Whether the text directly inside the node gets no nodes, because the node presents something else.
bool DropsText(CQZDomNodeIE& node) noexcept {
    const CategoryFlags categories = node.GetCategoryFlags();
    const bool isPicture = HasAny(categories, CategoryFlags::Graphic) &&
                           !HasAny(categories, CategoryFlags::StaticText | CategoryFlags::Description);
    return isPicture || node.IsAriaValueWidget() ||
           (node.GetTagName() == L"SELECT" && !HasAny(categories, CategoryFlags::MultiLineText));
}

bool IsBetweenListItems(CategoryFlags categories) noexcept {
    return HasAny(categories, CategoryFlags::List) &&
           !HasAny(categories, CategoryFlags::MultiLineText | CategoryFlags::Control | CategoryFlags::Link |
                                   CategoryFlags::ListItem);
}

}  // namespace

/// The open elements nest as the page's do. Their nodes do too, down to kMaxTreeDepth; deeper ones become siblings, in
/// document order, and still take their state from the elements around them.
class MarkupWalk {
public:
    MarkupWalk(CQZDomNodeIE& root, size_t rootDepth)
        : lastNestingLevel_(rootDepth < kMaxTreeDepth ? kMaxTreeDepth - 1 - rootDepth : 0), flow_(FlowBefore(root)) {
        // The page may have changed since the root was made.
        ElementFacts facts(root.element_);
        root.sourceIndex_ = facts.SourceIndex().value_or(static_cast<LONG>(root.sourceIndex_));
        root.contentOutlastsElement_ = false;
        // A tree is flattened before the trees inside it, as in the walk of its parent.
        if (root.kind_ == IeNodeKind::ScopedElement && root.role_ == RoleCode::Tree) {
            findings_.ariaTrees.emplace_back(&root);
        }
        Open(&root, std::move(facts));
    }

    WalkFindings Run(MarkupReader& reader);
    static std::optional<LeadingSpace> FlowAfter(IQZDomNode& node);

private:
    CQZDomNodeIE& Current() const noexcept { return *open_.back().node; }
    bool IsAtDepthLimit() const noexcept { return open_.size() - 1 > lastNestingLevel_; }

    void Open(ComPtr<CQZDomNodeIE> node, ElementFacts facts);
    void Add(CQZDomNodeIE& node);
    ComPtr<CQZDomNodeIE> AddElement(const MarkupToken& token, ElementFacts& facts, IeNodeKind kind, bool isTextNode);
    void CreateTextRunNodes(MarkupToken& token);
    void EnterScope(const MarkupToken& token);
    void AddNoScopeElement(const MarkupToken& token);
    void AddUploadBrowseButton(const MarkupToken& token, ElementFacts& facts);
    /// What the walk has read of an open element, if the token's element is one.
    ElementFacts* FactsOfOpen(IHTMLElement* element) noexcept;
    void ExitScope(const MarkupToken& token);
    void CloseCurrent();
    void CompleteContent(CQZDomNodeIE& node);
    /// An ARIA combo box lets the user type while an edit field lies anywhere inside it, however deep, and a SELECT
    /// shows the option that is selected now, wherever it lies inside.
    static bool ShowsWhatAllItsContentDecides(const CQZDomNodeIE& node) noexcept {
        return node.tag_ == L"SELECT" ||
               (!node.Rare().ariaRole.empty() && IsOneOf(node.role_, RoleCode::ComboBox, RoleCode::EditComboBox));
    }
    void AbandonInside(size_t level);
    void AbandonElementsThatSwallowText();
    LeadingSpace FlowBefore(CQZDomNodeIE& root) const;
    LeadingSpace LeadingSpaceIn(CQZDomNodeIE& parent) const noexcept;
    void NoteText(std::wstring_view shown) noexcept;
    void NoteWord() noexcept;
    void NoteElement(const CQZDomNodeIE& element) noexcept;

    /// The index in open_ of the node that receives everything that lies too deep.
    const size_t lastNestingLevel_;
    std::vector<OpenElement> open_;
    EditFieldLookahead lookahead_;
    WalkFindings findings_;
    /// What the white space at the start of the next run is worth. A space that follows a word stays even where a
    /// block follows it, because the texts that join the leaves of a node insert nothing between them.
    LeadingSpace flow_ = LeadingSpace::Trim;
    /// One walk stays in one document, whose address tells each link whether it stays on the page.
    std::optional<std::wstring> pageAddress_;
};

WalkFindings MarkupWalk::Run(MarkupReader& reader) {
    while (auto token = open_.empty() ? std::nullopt : reader.Next()) {
        if (token->context == CONTEXT_TYPE_Text) {
            CreateTextRunNodes(*token);
        } else if (token->context == CONTEXT_TYPE_EnterScope && token->element) {
            EnterScope(*token);
        } else if (token->context == CONTEXT_TYPE_NoScope && token->element) {
            AddNoScopeElement(*token);
        } else if (token->context == CONTEXT_TYPE_ExitScope) {
            ExitScope(*token);
        }
    }
    // The node that is built again is not closed by its walk.
    if (!open_.empty() && ShowsWhatAllItsContentDecides(*open_.front().node)) {
        RefreshDescendantsThrough(*open_.front().node);
    }
    if (open_.size() > 1) {
        open_.front().node->contentOutlastsElement_ = true;
    }
    AbandonInside(0);
    return std::move(findings_);
}

/// What the walk that built the node's subtree left its flow at, when the subtree said anything about it: the walk's
/// own rules, played back over the nodes that it made.
std::optional<LeadingSpace> MarkupWalk::FlowAfter(IQZDomNode& node) {
    // The walk gives no words to the plain nodes that it adds, such as list markers.
    CQZDomNodeIE* const content = CQZDomNodeIE::From(&node);
    // A frame's document is walked on its own, and the walk around the frame goes on as if it were not there.
    if (!content || content->kind_ == IeNodeKind::Document) {
        return std::nullopt;
    }
    if (content->IsTextRun()) {
        const CQZDomNodeIE* const parent = CQZDomNodeIE::From(node.GetParent());
        const std::wstring_view text = content->text_;
        if (text.empty() || (parent && parent->hiddenState_ == HiddenState::NotDisplayed)) {
            return std::nullopt;
        }
        return IsWhitespace(text.back()) ? LeadingSpace::Drop : LeadingSpace::KeepOne;
    }
    const bool isShown = content->hiddenState_ == HiddenState::Shown;
    // Old document modes give an ABBR as an element without content, which the content after it goes into.
    const bool isAbbreviation = content->kind_ == IeNodeKind::NoScopeElement && content->tag_ == L"ABBR";
    if (content->kind_ == IeNodeKind::NoScopeElement && !isAbbreviation) {
        if (content->breaksLine_) {
            return LeadingSpace::Trim;
        }
        return isShown && content->tag_ != L"/ABBR" ? std::optional(LeadingSpace::KeepOne) : std::nullopt;
    }
    // The end of an element is the last that the walk notes of it, but for an ABBR that has none.
    if (!isAbbreviation && content->breaksLine_) {
        return LeadingSpace::Trim;
    }
    if (!isAbbreviation && isShown && DropsText(*content)) {
        return LeadingSpace::KeepOne;
    }
    for (IQZDomNode* child = node.GetChild(node.GetChildCount() - 1); child;
         child = child->GetSibling(Sibling::Previous)) {
        if (const auto flow = FlowAfter(*child)) {
            return flow;
        }
    }
    return content->breaksLine_ ? std::optional(LeadingSpace::Trim) : std::nullopt;
}

/// Where the root stands in the flow of its line, as a walk from the start of that line would have found.
LeadingSpace MarkupWalk::FlowBefore(CQZDomNodeIE& root) const {
    for (IQZDomNode* node = &root; node; node = node->GetParent()) {
        const CQZDomNodeIE* const element = CQZDomNodeIE::From(node);
        if (!element || element->breaksLine_ || element->kind_ == IeNodeKind::Document) {
            return LeadingSpace::Trim;
        }
        for (IQZDomNode* previous = node->GetSibling(Sibling::Previous); previous;
             previous = previous->GetSibling(Sibling::Previous)) {
            if (const auto flow = FlowAfter(*previous)) {
                return *flow;
            }
        }
    }
    return LeadingSpace::Trim;
}

LeadingSpace MarkupWalk::LeadingSpaceIn(CQZDomNodeIE& parent) const noexcept {
    if (parent.hiddenState_ == HiddenState::NotDisplayed) {
        return parent.tag_ == L"SPAN" ? LeadingSpace::KeepOne : LeadingSpace::Trim;
    }
    return flow_ == LeadingSpace::Trim && parent.tag_ == L"SPAN" ? LeadingSpace::KeepOne : flow_;
}

void MarkupWalk::NoteText(std::wstring_view shown) noexcept {
    if (!shown.empty()) {
        flow_ = IsWhitespace(shown.back()) ? LeadingSpace::Drop : LeadingSpace::KeepOne;
    }
}

/// Something other than text that stands in the line as a word does: a picture, a field.
void MarkupWalk::NoteWord() noexcept {
    flow_ = LeadingSpace::KeepOne;
}

/// After an element has started or ended.
void MarkupWalk::NoteElement(const CQZDomNodeIE& element) noexcept {
    if (element.breaksLine_) {
        flow_ = LeadingSpace::Trim;
    }
}

void MarkupWalk::Open(ComPtr<CQZDomNodeIE> node, ElementFacts facts) {
    const AriaRelationFlags relations = node->GetAriaRelationFlags();
    if (HasAny(relations, AriaRelationFlags::ActiveDescendant)) {
        findings_.activeDescendantOwners.push_back(node);
    }
    if (HasAny(relations, AriaRelationFlags::Owns)) {
        findings_.ariaOwners.push_back(node);
    }
    // The marker's place is kept from the start; the text comes when the list closes.
    if (node->tag_ == L"LI" && IsPlainListPart(*node, RoleCode::ListItem) &&
        GetParentHiddenState(*node) != HiddenState::NotDisplayed) {
        AppendPlaceholder(*node, L"");
    }
    const auto sourceIndex = static_cast<int32_t>(node->sourceIndex_);
    open_.push_back({std::move(node), std::move(facts), sourceIndex});
}

/// Puts a node that was constructed as a child of the current one into the tree.
void MarkupWalk::Add(CQZDomNodeIE& node) {
    node.HideWhereParentDemands();
    if (!IsAtDepthLimit()) {
        Current().AdoptChild(&node);
        return;
    }
    OpenElement& current = open_.back();
    if (node.kind_ == IeNodeKind::ScopedElement || (node.kind_ == IeNodeKind::NoScopeElement && node.tag_ == L"ABBR")) {
        current.hasOverflowed = true;
    }
    if (!current.hasOverflowed) {
        current.node->AdoptChild(&node);
        return;
    }
    open_[lastNestingLevel_].node->AdoptChild(&node);
    for (CQZDomNodeIE* displaced : {current.node.Get(), &node}) {
        displaced->RefreshThroughParent();
    }
    current.node->SetChildrenComplete(true);
}

ComPtr<CQZDomNodeIE> MarkupWalk::AddElement(const MarkupToken& token, ElementFacts& facts, IeNodeKind kind,
                                            bool isTextNode) {
    const MarkupAnchor start{token.element, ELEM_ADJ_BeforeBegin, 0};
    const CQZDomNodeIE::LoanScope loan(Current(), {&lookahead_, &facts, &start, &pageAddress_});
    auto child = isTextNode ? CreateEditableElementNode(token.element, &Current(), kind, token.position)
                            : MakeRef<CQZDomNodeIE>(token.element.Get(), &Current(), kind, token.position);
    Add(*child);
    return child;
}

void MarkupWalk::CreateTextRunNodes(MarkupToken& token) {
    CQZDomNodeIE& parent = Current();
    if ((parent.childrenComplete_ && !open_.back().hasOverflowed) || DropsText(parent)) {
        return;
    }
    const CategoryFlags categories = parent.GetCategoryFlags();
    const bool isMultiLine = HasAny(categories, CategoryFlags::MultiLineText);
    const bool isShown = parent.hiddenState_ != HiddenState::NotDisplayed;
    const LeadingSpace leading = LeadingSpaceIn(parent);
    IHTMLElement* const container = token.element ? token.element : parent.element_;
    // A run takes the source index of its container, which is most often the current element.
    MarkupAnchor start = token.start;
    const CQZDomNodeIE::LoanScope loan(parent, {nullptr, FactsOfOpen(container), &start, &pageAddress_});
    for (TextPiece& piece :
         isMultiLine ? SplitIntoLines(token.text) : SplitFlowingText(std::move(token.text), leading)) {
        if (piece.text == L" " && IsBetweenListItems(categories)) {
            continue;
        }
        if (isShown) {
            NoteText(piece.text);
        }
        start.chars = ClampedAdd(token.start.chars, ClampTo<int32_t>(piece.offset));
        // The run takes the piece's text over.
        const auto run = MakeRef<CQZDomNodeIE>(container, std::move(piece.text),
                                               ClampedAdd(token.position, ClampTo<int32_t>(piece.offset)), &parent);
        Add(*run);
        if (isMultiLine) {
            run->SetRoleFlags(piece.breaks);
        }
        // Only its parent's walk knows where a run starts and ends.
        run->RefreshThroughParent();
    }
}

void MarkupWalk::EnterScope(const MarkupToken& token) {
    ElementFacts facts(token.element);
    const bool isTextNode = facts.Tag() == L"TEXTAREA" || facts.IsContentEditable();
    auto child = AddElement(token, facts, IeNodeKind::ScopedElement, isTextNode);
    NoteElement(*child);
    if (child->role_ == RoleCode::FileInput && !child->IsHidden()) {
        AddUploadBrowseButton(token, facts);
    } else if (child->tag_ == L"LABEL" && !child->GetAttributeValue(L"for").empty()) {
        findings_.labels.push_back(child);
    }
    if (child->role_ == RoleCode::Tree) {
        findings_.ariaTrees.push_back(child);
    }
    Open(std::move(child), std::move(facts));
}

void MarkupWalk::AddNoScopeElement(const MarkupToken& token) {
    ElementFacts facts(token.element);
    const std::wstring tag = facts.Tag();
    const auto child = AddElement(token, facts, IeNodeKind::NoScopeElement, tag == L"INPUT");
    NoteElement(*child);
    if (!child->breaksLine_ && child->hiddenState_ == HiddenState::Shown && tag != L"ABBR" && tag != L"/ABBR") {
        NoteWord();
    }

    // Old document modes do not know ABBR, and give each of its two tags as an element without content.
    if (tag == L"ABBR") {
        Open(child, std::move(facts));
        return;
    }
    if (tag == L"/ABBR") {
        child->Hide(HiddenState::NotDisplayed);
        child->RefreshThroughParent();
        AbandonInside(FindContainerForTag(open_, tag));
        return;
    }

    if (child->role_ == RoleCode::FileInput && Current().hiddenState_ == HiddenState::Shown) {
        AddUploadBrowseButton(token, facts);
    } else if (child->role_ == RoleCode::RadioButton) {
        findings_.radioButtons.push_back(child);
    }
}

void MarkupWalk::AddUploadBrowseButton(const MarkupToken& token, ElementFacts& facts) {
    AddElement(token, facts, IeNodeKind::NoScopeElement, false)->BecomeUploadButton();
}

ElementFacts* MarkupWalk::FactsOfOpen(IHTMLElement* element) noexcept {
    // The engine gives one element the same pointer each time, and the nearest open element is the likeliest.
    const auto open = std::find_if(open_.rbegin(), open_.rend(),
                                   [&](const OpenElement& entry) { return entry.facts.Element() == element; });
    return open != open_.rend() ? &open->facts : nullptr;
}

void MarkupWalk::ExitScope(const MarkupToken& token) {
    // A copy, because the element's entry may be gone before its tag is needed.
    const ElementFacts* const open = FactsOfOpen(token.element);
    ElementFacts facts = open ? *open : ElementFacts(token.element);
    const LONG sourceIndex = facts.SourceIndex().value_or(-1);
    if (sourceIndex == open_.front().sourceIndex && IsSameObject(token.element, open_.front().node->element_)) {
        open_.front().node->contentOutlastsElement_ |= open_.size() > 1;
        AbandonInside(0);
    }
    if (sourceIndex == open_.back().sourceIndex) {
        CloseCurrent();
    } else if (sourceIndex < open_.back().sourceIndex) {
        MarkEnded(open_, sourceIndex);
        AbandonInside(FindContainerForTag(open_, std::wstring(facts.Tag())));
    }
    AbandonElementsThatSwallowText();
}

void MarkupWalk::CloseCurrent() {
    NoteElement(Current());
    if (!Current().breaksLine_ && Current().hiddenState_ == HiddenState::Shown && DropsText(Current())) {
        NoteWord();
    }
    const OpenElement closed = std::move(open_.back());
    open_.pop_back();
    if (ShowsWhatAllItsContentDecides(*closed.node)) {
        RefreshDescendantsThrough(*closed.node);
    }
    if (closed.hasOverflowed) {
        return;
    }
    closed.node->AppendAltTextPlaceholder();
    if (closed.node->hiddenState_ == HiddenState::Shown) {
        CompleteContent(*closed.node);
    }
}

void MarkupWalk::CompleteContent(CQZDomNodeIE& node) {
    if (IsOneOf(node.tag_, L"OL", L"UL") && IsPlainListPart(node, RoleCode::List)) {
        NumberListItems(node);
    } else if (node.NeedsPlaceholderChild()) {
        AppendPlaceholder(node, kNoBreakSpace);
    } else if (node.tag_ == L"SELECT" && node.GetRole(false) == RoleCode::ListBox) {
        if (const auto selection = GetSelectPosition(node); !selection || selection->position <= 0) {
            AppendPlaceholder(node, kNoBreakSpace);
        }
    } else if (node.usesAria_ && node.role_ == RoleCode::Option) {
        SoftenChildBreakFlags(node);
    } else if (node.usesAria_ && IsChoiceWithoutContent(node)) {
        node.ReplaceChildrenWithName();
    }
}

/// Gives up the elements inside the one at that level. Their nodes hold more or less than their elements do.
void MarkupWalk::AbandonInside(size_t level) {
    while (open_.size() > level + 1) {
        CQZDomNodeIE& node = Current();
        if (!open_.back().hasOverflowed) {
            node.AppendAltTextPlaceholder();
            // A list whose end tag came early still shows a marker before each item that its node holds.
            if (node.hiddenState_ == HiddenState::Shown && IsOneOf(node.tag_, L"OL", L"UL") &&
                IsPlainListPart(node, RoleCode::List)) {
                NumberListItems(node);
            }
        }
        // Given up, a block still ends its line and a field still stands in it as a word, as when its end tag
        // closes it.
        NoteElement(node);
        if (!node.breaksLine_ && node.hiddenState_ == HiddenState::Shown && DropsText(node)) {
            NoteWord();
        }
        node.SetChildrenComplete(node.childrenComplete_ || node.children_.empty());
        node.RefreshThroughParent();
        if (ShowsWhatAllItsContentDecides(node)) {
            RefreshDescendantsThrough(node);
        }
        open_.pop_back();
    }
}

/// An element that missed its end tag goes on receiving what follows, which must not cost the rest of the page.
void MarkupWalk::AbandonElementsThatSwallowText() {
    while (open_.size() > 1 && open_.back().hasEnded &&
           (Current().hiddenState_ != HiddenState::Shown || Current().childrenComplete_ || DropsText(Current()) ||
            Current().role_ == RoleCode::ComboBox)) {
        AbandonInside(open_.size() - 2);
    }
}

HRESULT CQZDomNodeIE::BuildChildren() noexcept try {
    // A refresh walks without an arena, so that the few nodes that it makes pin no chunk of their own for hours.
    const BuildArenaScope arena;
    return children_.empty() ? WalkContent() : S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

ComPtr<IQZDomNode> CQZDomNodeIE::CopyWithOnePart(IUnknown* part) noexcept try {
    const auto element = QueryAs<IHTMLElement>(part);
    if (!element || !element_ || !IsSameObject(ParentOf(element), element_)) {
        return nullptr;
    }
    auto copy = ComPtr<IQZDomNode>::Adopt(Clone());
    CQZDomNodeIE* const walker = From(copy.Get());
    // The nodes that the walk makes take the factory's options from the copy, which has no parent to ask.
    if (walker && !walker->GetParent()) {
        walker->SetFactory(GetFactory());
    }
    return walker && walker->WalkContent(element.Get()) == S_OK ? copy : nullptr;
}
QZ_CATCH_RETURN(nullptr)

HRESULT CQZDomNodeIE::WalkContent(IHTMLElement* onlyPart) {
    if (IsTextRun() || kind_ == IeNodeKind::NoScopeElement || childrenComplete_) {
        return S_OK;
    }
    const size_t depth = DepthOf(*this);
    if (!element_ || !markupServices_ || depth > kMaxWalkDepth) {
        return E_FAIL;
    }
    // Reading calls the browser, whose events reach a host that may release the tree.
    const ComPtr<IQZDomNode> keepAlive(this);
    MarkupReader reader;
    QZ_RETURN_IF_FAILED(onlyPart ? reader.OpenAt(*markupServices_, element_, onlyPart)
                                 : reader.Open(*markupServices_, element_));
    walking_ = true;
    const ScopeExit endWalk([this] { walking_ = false; });
    RunTreePasses(MarkupWalk(*this, depth).Run(reader), *this);
    // Where tags are nested wrongly across the part's ends, the walk of the whole content reads the part otherwise.
    return onlyPart && (!reader.StayedNested() || contentOutlastsElement_) ? S_FALSE : S_OK;
}

std::optional<LeadingSpace> CQZDomNodeIE::FlowAfterContent() {
    return MarkupWalk::FlowAfter(*this);
}

IQZDomNode* CQZDomNodeIE::ReaderOfFlowAfter() {
    IQZDomNode* node = this;
    for (IQZDomNode* parent = parent_; parent; node = parent, parent = parent->GetParent()) {
        // Up to a parent that ends its line, or has more after the node that says how the line goes on, the flow
        // after the parent is the node's own, and so is what the walk around the parent reads next.
        const CQZDomNodeIE* const element = From(parent);
        if (!element || element->breaksLine_ || element->kind_ == IeNodeKind::Document) {
            return parent;
        }
        for (IQZDomNode* next = node->GetSibling(Sibling::Next); next; next = next->GetSibling(Sibling::Next)) {
            if (MarkupWalk::FlowAfter(*next)) {
                return parent;
            }
        }
    }
    return node;
}

void CQZDomNodeIE::HideWhereParentDemands() noexcept {
    const CQZDomNodeIE* const container = From(parent_);
    if (!container) {
        return;
    }
    const bool showsOnlyValue = container->role_ == RoleCode::ComboBox || container->IsAriaValueWidget();
    if (container->hiddenState_ == HiddenState::NotDisplayed ||
        (showsOnlyValue && kind_ == IeNodeKind::ScopedElement)) {
        Hide(HiddenState::NotDisplayed);
    }
}

void CQZDomNodeIE::BecomeUploadButton() {
    StoreAttribute(kUploadButtonAttribute, L"TRUE");
    SetRoleAndTag(RoleCode::Button, nullptr);
}

BOOL CQZDomNodeIE::CanHaveChildren() noexcept {
    if (role_ == RoleCode::ComboBox || IsAriaValueWidget()) {
        return FALSE;
    }
    if (role_ == RoleCode::Frame) {
        return TRUE;
    }
    if (IsOneOf(tag_, L"INPUT", L"IMG", L"BR", L"HR", L"AREA")) {
        return FALSE;
    }
    return IsOneOf(kind_, IeNodeKind::ScopedElement, IeNodeKind::Document) || tag_ == L"OBJECT";
}

bool CQZDomNodeIE::NeedsPlaceholderChild() noexcept {
    if (!children_.empty() || IsAriaValueWidget() || tag_ == L"INPUT") {
        return false;
    }
    return IsOneOf(tag_, L"TEXTAREA", L"BUTTON") || IsContentEditable(element_);
}

}  // namespace qzdom
