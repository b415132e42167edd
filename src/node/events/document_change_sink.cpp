#include "node/events/document_change_sink.h"

#include <mshtmdid.h>
#include <olectl.h>

#include "dom/elements.h"
#include "dom/frames.h"
#include "dom/markup.h"
#include "dom/visibility.h"
#include "node/events/element_nodes.h"
#include "node/events/live_region.h"
#include "node/events/refresh_target.h"
#include "node/node.h"
#include "platform/owners.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::wstring_view kComplete = L"complete";

/// Enough for a host that answers each change with one of its own.
constexpr int kMaxNotificationRounds = 16;

/// Past this many tags after a change, what a removal may have crossed is left to the nodes found at the change.
constexpr size_t kMostTagsCrossed = 32;

uint32_t ElementKeyOf(IQZNodeFactory* factory, IHTMLElement* element) noexcept {
    const auto node = CreateElementNodeViaFactory(factory, element);
    return node ? node->GetElementKey() : 0;
}

/// The node of the element that came before the node's own. Old document modes give the end tag of an ABBR as an
/// element of its own, which the node of the start tag holds last, with what lies between them.
IQZDomNode* NeighbourBefore(IQZDomNode& node) noexcept {
    IQZDomNode* const previous = node.GetSibling(Sibling::Previous);
    const uint64_t count = previous && previous->GetTagName() == L"ABBR" ? previous->GetChildCount() : 0;
    IQZDomNode* const last = count > 0 ? previous->GetChild(count - 1) : nullptr;
    return last && last->GetTagName() == L"/ABBR" ? last : previous;
}

/// A removal is logged where its content was, so the element found there is the one that followed. That element's node
/// is enough to refresh only if the node before it stands for an element that still comes before it. A run of text
/// never passes, since its element is the scope itself, and neither does the node of an OBJECT, AUDIO or VIDEO, which
/// gives what the element shows in place of the element.
bool MayHaveLostNeighbour(IQZDomNode* node, const ChangePlace& place) noexcept {
    IQZDomNode* const previous = node ? NeighbourBefore(*node) : nullptr;
    ComPtr<IUnknown> content;
    if (!previous ||
        (FAILED(previous->GetNativeObject(content.Put())) && previous->GetNodeSourceKind() != NodeSourceKind::IE)) {
        return false;
    }
    const auto neighbour = QueryAs<IHTMLElement>(content);
    return !IsSameObject(ParentOf(neighbour), place.scope) ||
           ReadValue(neighbour, &IHTMLElement::get_sourceIndex) >
               ReadValue(place.element, &IHTMLElement::get_sourceIndex);
}

ComPtr<IHTMLElement> ElementOf(IQZDomNode& node) noexcept {
    ComPtr<IUnknown> content;
    if (FAILED(node.GetNativeObject(content.Put()))) {
        return nullptr;
    }
    // The node of an AUDIO or VIDEO gives the element's accessible object, which leads back to it.
    auto element = QueryAs<IHTMLElement>(content);
    return element ? element : QueryServiceFrom<IHTMLElement>(content.Get());
}

/// Whether the element of a node still comes right after the element of the node before it.
bool StillFollows(IQZDomNode& node, IQZDomNode& previous) noexcept {
    const auto element = ElementOf(node);
    const auto before = ElementOf(previous);
    return element && before && IsSameObject(ParentOf(element), ParentOf(before)) &&
           ReadValue(element, &IHTMLElement::get_sourceIndex) > ReadValue(before, &IHTMLElement::get_sourceIndex);
}

/// Nothing was inserted where the end of an element's content is now found, so something was removed there; and where
/// a place was logged twice, what was removed may have been replaced. The removal may have reached beyond the element,
/// as when a selection from one paragraph into the next is deleted or typed over. Whatever followed
/// has lost its start or gone: the nodes to refresh are the first that still follows, and the parent of the last that
/// went.
struct AfterRemoval {
    ComPtr<IQZDomNode> follower;
    ComPtr<IQZDomNode> bereaved;
};

AfterRemoval NodesAfterRemovalAtEnd(IQZDomNode& node) {
    // The tree is read first, and held where the browser is asked, since a call to it may cost us any node.
    struct Level {
        ComPtr<IQZDomNode> node;
        ComPtr<IQZDomNode> parent;
        ComPtr<IQZDomNode> next;
    };
    std::vector<Level> levels;
    for (IQZDomNode* level = &node; IQZDomNode* const parent = level->GetParent(); level = parent) {
        if (IQZDomNode* const next = level->GetSibling(Sibling::Next)) {
            levels.push_back({level, parent, next});
        }
    }
    AfterRemoval found;
    for (const Level& level : levels) {
        if (StillFollows(*level.next, *level.node)) {
            found.follower = level.next;
            break;
        }
        found.bereaved = level.parent;
    }
    return found;
}

/// Where an element's tag is now, or nothing for a run of text, whose element is the one around it.
std::optional<LONG> CurrentPlaceOf(IQZDomNode& node, ELEMENT_ADJACENCY place, IMarkupServices2* services) noexcept {
    const auto element = node.GetTagName().empty() ? nullptr : ElementOf(node);
    const auto pointer = element ? CreateMarkupPointer(services) : nullptr;
    if (!pointer || FAILED(pointer->MoveAdjacentToElement(element, place))) {
        return std::nullopt;
    }
    return MarkupPositionOf(pointer);
}

/// The walk gives no node to text that it drops, such as white space that ends in a tab at the start of a line, so the
/// node before the element found may stand for an element that ends well before the position. A change in the text
/// between, which may now show, is for the walk of the parent to read.
bool FollowsTextWithoutNode(IQZDomNode& node, LONG position, IMarkupServices2* services) noexcept {
    // Held, since the browser is asked.
    const ComPtr<IQZDomNode> previous(NeighbourBefore(node));
    const ComPtr<IQZDomNode> parent(node.GetParent());
    const auto end = previous ? CurrentPlaceOf(*previous, ELEM_ADJ_AfterEnd, services)
                     : parent ? CurrentPlaceOf(*parent, ELEM_ADJ_AfterBegin, services)
                              : std::nullopt;
    return end && *end < position;
}

/// Whether the node or one of its ancestors is already to be built again.
bool IsMarkedWithAncestor(IQZDomNode& node) noexcept {
    for (IQZDomNode* level = &node; level; level = level->GetParent()) {
        if (level->GetRefreshRequest() != 0) {
            return true;
        }
    }
    return false;
}

/// Where tags are nested wrongly, the element that the engine gives as the scope of a position may be one whose node
/// the walk closed before it, so that the tree has what is there under another node. The nearest node whose subtree is
/// not followed by anything that starts before the position, and whose element has not ended before it, holds it.
/// Gives the key of its element.
uint32_t KeyOfNodeHolding(IQZDomNode& scope, LONG position, IMarkupServices2* services) {
    // The tree is read first, and held where the browser is asked, since a call to it may cost us any node.
    struct Level {
        ComPtr<IQZDomNode> node;
        ComPtr<IQZDomNode> follower;
    };
    std::vector<Level> levels;
    for (IQZDomNode* level = &scope; level; level = ParentOnPageOf(*level)) {
        levels.push_back({level, level->GetSibling(Sibling::Next)});
    }
    size_t holder = 0;
    for (size_t index = 0; index + 1 < levels.size(); ++index) {
        const Level& level = levels[index];
        const auto end = CurrentPlaceOf(*level.node, ELEM_ADJ_AfterEnd, services);
        if (!end || *end > position) {
            if (!level.follower) {
                continue;
            }
            // A run of text has no tag of its own, and starts where the element before it ends.
            const auto start = level.follower->GetTagName().empty()
                                   ? end
                                   : CurrentPlaceOf(*level.follower, ELEM_ADJ_BeforeBegin, services);
            if (!start || *start >= position) {
                break;
            }
        }
        holder = index + 1;
    }
    return levels[holder].node->GetElementKey();
}

struct FocusInside {
    ComPtr<IHTMLElement> element;
    /// The frame's document that holds the element; null where it is the active element itself.
    ComPtr<IHTMLDocument2> document;
};

/// The element that holds the focus where a document's active element is a frame, which only passes the focus on to
/// its own document. Where that document still gives its BODY, the element that takes the focus is not known yet: the
/// frame's document tells of it once one has it. Where it gives an element, the focus came back to that element, and
/// the frame's document, whose active element stays, tells nothing. A frame whose document cannot be read is all that
/// can be told.
FocusInside FocusHeldBy(ComPtr<IHTMLElement> active) {
    if (!IsFrameTag(TagNameOf(active))) {
        return {std::move(active), nullptr};
    }
    auto document = GetFrameDocument(active);
    if (!document) {
        return {std::move(active), nullptr};
    }
    auto inner = GetActiveElementInFrame(active);
    if (!inner || EqualsIgnoreCase(TagNameOf(inner), L"BODY")) {
        return {};
    }
    auto holder = ReadObjectAs<IHTMLDocument2>(inner, &IHTMLElement::get_document);
    return {std::move(inner), std::move(holder)};
}

}  // namespace

HRESULT CQZDocumentChangeSink::Advise(IUnknown* document, REFIID events) {
    document_ = QueryAs<IHTMLDocument2>(document);
    if (document && !document_) {
        return E_NOINTERFACE;
    }
    window_ = GetOleWindowHandle(document_);
    focusedKey_ = ElementKeyOf(ReadObject(document_, &IHTMLDocument2::get_activeElement));
    QZ_RETURN_IF_FAILED(Connect(document, events));

    container_ = QueryAs<IMarkupContainer2>(document_);
    if (!container_) {
        SetListedWithoutLog(true);
    }
    StartChangeLog();
    if (container_ && FAILED(container_->RegisterForDirtyRange(this, &dirtyRangeCookie_))) {
        dirtyRangeCookie_ = 0;
    }
    return S_OK;
}

HRESULT CQZDocumentChangeSink::Unadvise() noexcept {
    // The node is forgotten first, because the calls below may let a notification in.
    const HRESULT result = CQZEventSink::Unadvise();
    const auto container = std::move(container_);
    changeLog_.Reset();
    SetListedWithoutLog(false);
    if (const DWORD cookie = std::exchange(dirtyRangeCookie_, 0); cookie != 0 && container) {
        container->UnRegisterForDirtyRange(cookie);
    }
    return result;
}

void CQZDocumentChangeSink::StartChangeLog() noexcept {
    const auto container = container_;
    ComPtr<IHTMLChangeLog> log;
    // The sink may have been disconnected during the call, and a log would then keep it for ever.
    if (container && SUCCEEDED(container->CreateChangeLog(this, log.Put(), TRUE, FALSE)) && container_) {
        changeLog_ = std::move(log);
    }
    // Without the container the sink has been disconnected, and has taken itself off the list.
    if (container_) {
        SetListedWithoutLog(!changeLog_);
    }
}

void CQZDocumentChangeSink::SetListedWithoutLog(bool listed) noexcept try {
    if (listed != listedWithoutLog_) {
        ListMonitorWithoutChangeLog(document_, listed);
        listedWithoutLog_ = listed;
    }
}
QZ_CATCH_RETURN()

void* CQZDocumentChangeSink::FindEventInterface(REFIID iid) noexcept {
    if (iid == __uuidof(IPropertyNotifySink)) {
        return static_cast<IPropertyNotifySink*>(this);
    }
    return iid == __uuidof(IHTMLChangeSink) ? static_cast<IHTMLChangeSink*>(this) : nullptr;
}

bool CQZDocumentChangeSink::ReportsChanges() const noexcept {
    return Context() && Listener() &&
           !(Owner() && HasAny(Owner()->GetDocumentOptions(), DocumentOption::MuteChangeMonitor));
}

HRESULT CQZDocumentChangeSink::OnChanged(DISPID property) noexcept try {
    const ComPtr<CQZEventSink> keepAlive(this);
    if (property == DISPID_READYSTATE) {
        OnReadyStateChanged();
    } else if (property == (DISPID_IHTMLDOCUMENT2_ACTIVEELEMENT)) {
        OnActiveElementChanged();
    }
    return S_OK;
}
QZ_CATCH_RETURN(S_OK)

void CQZDocumentChangeSink::OnReadyStateChanged() {
    if (!ReportsChanges() || ReadString(document_, &IHTMLDocument2::get_readyState) != kComplete) {
        return;
    }
    if (std::exchange(loadingChangesSeen_, false)) {
        // The whole tree is read again, so the records that waited have nothing more to tell.
        ReadChangeLog(ComPtr(changeLog_));
        RefreshRoot();
    }
    Listener()->OnContentChanged(window_);
}

void CQZDocumentChangeSink::OnActiveElementChanged() {
    if (!Context() || !Listener()) {
        return;
    }
    const auto element = ReadObject(document_, &IHTMLDocument2::get_activeElement);
    const bool treesChanged = MarkTreesAroundFocus(ElementKeyOf(element));
    const FocusInside focus = FocusHeldBy(element);
    const auto node = CreateElementNodeViaFactory(Owner(), focus.element);
    if (node && Listener()) {
        Listener()->OnFocusChanged(node, focus.document ? GetOleWindowHandle(focus.document) : window_, 0, 0);
    }
    if (treesChanged && Listener()) {
        Listener()->OnContentChanged(window_);
    }
}

bool CQZDocumentChangeSink::MarkTreesAroundFocus(uint32_t focusedKey) noexcept {
    bool marked = false;
    for (const uint32_t key : {std::exchange(focusedKey_, focusedKey), focusedKey}) {
        IQZDomNode* const node = FindNode(key);
        if (node && HasAny(node->GetCategoryFlags(), CategoryFlags::TreeView)) {
            RequestRefresh(GetRefreshTargetNode(*node));
            marked = true;
        }
    }
    return marked;
}

HRESULT CQZDocumentChangeSink::Notify() noexcept try {
    if (!ReportsChanges()) {
        return S_OK;
    }
    if (busy_) {
        // Its records are already in the log, and are read as soon as the current ones have been dealt with.
        notifiedWhileBusy_ = true;
        return S_OK;
    }
    const ComPtr<CQZEventSink> keepAlive(this);
    busy_ = true;
    const ScopeExit becomeIdle([this] { busy_ = false; });
    for (int round = 0; round < kMaxNotificationRounds; ++round) {
        notifiedWhileBusy_ = false;
        ReadLogOrWait();
        if (!notifiedWhileBusy_ || !ReportsChanges()) {
            return S_OK;
        }
    }
    // A host that edits the page whenever it hears of a change would keep us here for ever.
    notifiedWhileBusy_ = false;
    RefreshRoot();
    return S_OK;
}
QZ_CATCH_RETURN(S_OK)

void CQZDocumentChangeSink::ReadLogOrWait() {
    // While the page loads, the records wait in the log.
    if (ReadString(document_, &IHTMLDocument2::get_readyState) == kComplete) {
        ReportLoggedChanges();
    } else {
        loadingChangesSeen_ = true;
    }
}

void CQZDocumentChangeSink::ReportLoggedChanges() {
    const LoggedChanges changes = ReadChangeLog(ComPtr(changeLog_));
    if (changes.metUnreadableRecord) {
        // The engine offers a record that does not fit again and again, which would hide every later change.
        StartChangeLog();
    }
    // A second notification of records that have been read has nothing to add. Without a log, nothing tells where.
    if (changeLog_ && changes.records == 0 && !changes.metUnreadableRecord) {
        return;
    }

    const bool examine = !changes.positions.empty() && changes.positions.size() < kMaxChangePositions;
    const bool rootNeedsRefresh = !examine || changes.metUnreadableRecord || changes.lostPlace;
    bool contentChanged = rootNeedsRefresh;
    if (examine) {
        for (const LoggedPosition& logged : changes.positions) {
            contentChanged |= logged.stillHolds && ReportChangeAt(logged, liveRegions_);
        }
    }
    if (rootNeedsRefresh) {
        RefreshRoot();
    }
    // What the regions said was read from the tree as each change was found, and what they say now is read beside it:
    // the host's tree stays as the sinks marked it until the host refreshes.
    liveRegions_.Announce({Owner(), Listener(), window_, Context()});
    if (contentChanged && Listener()) {
        Listener()->OnContentChanged(window_);
    }
}

bool CQZDocumentChangeSink::ReportChangeAt(const LoggedPosition& logged, LiveRegionChanges& liveRegions) {
    const auto place = ElementFromChangePosition(document_, logged.position);
    if (!place) {
        return false;
    }
    // An element whose tag follows the position may have come in whole with the change.
    liveRegions.Add(place->element, Context(), !IsSameObject(place->element, place->scope));
    // What a removal took from the end of an element may have been replaced since.
    if (!MarkNodesAt(*place, place->atEndOfScope || logged.repeated)) {
        RefreshRoot();
    }
    MarkNodesAcrossTagsAfter(logged.position);
    return true;
}

// A removal is logged at its start alone. Where it crossed the start tags of elements that it did not take away, it
// kept those tags and took the text between them, so that they now follow the position, up to the first text or element
// without content that is left: the place after each of them may have lost text, and the node that holds it, which
// wrongly nested tags may put far from the others, shows it still. The end tags that come first are those of elements
// around the position, which the check for a removal at the end of an element looks after; the end of an element that
// starts among the tags is after the removal, which ended inside that element.
void CQZDocumentChangeSink::MarkNodesAcrossTagsAfter(LONG position) {
    const auto services = QueryAs<IMarkupServices2>(document_);
    const auto container = QueryAs<IMarkupContainer>(document_);
    const auto pointer = CreateMarkupPointer(services);
    if (!container || !pointer || FAILED(pointer->MoveToMarkupPosition(container, position))) {
        return;
    }
    struct Gap {
        LONG position;
        uint32_t scopeKey;
    };
    std::vector<Gap> gaps;
    std::vector<uint32_t> entered;
    for (size_t tags = 0; tags < kMostTagsCrossed; ++tags) {
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        ComPtr<IHTMLElement> element;
        if (FAILED(pointer->Right(TRUE, &context, element.Put(), nullptr, nullptr)) ||
            !IsOneOf(context, CONTEXT_TYPE_EnterScope, CONTEXT_TYPE_ExitScope)) {
            break;
        }
        const uint32_t key = ElementKeyOf(element);
        if (context == CONTEXT_TYPE_ExitScope && std::ranges::find(entered, key) != entered.end()) {
            break;
        }
        if (context == CONTEXT_TYPE_EnterScope) {
            entered.push_back(key);
        } else if (entered.empty()) {
            continue;
        }
        const auto gap = MarkupPositionOf(pointer);
        const auto scope = ReadObject(pointer, &IMarkupPointer::CurrentScope);
        if (!gap || !scope) {
            break;
        }
        gaps.push_back({*gap, ElementKeyOf(scope)});
    }
    for (const Gap& gap : gaps) {
        // Held, since finding the holder asks the browser.
        const ComPtr<IQZDomNode> scope = FindNode(gap.scopeKey);
        IQZDomNode* const holder = scope ? FindNode(KeyOfNodeHolding(*scope, gap.position, services)) : nullptr;
        if (IQZDomNode* const target = holder ? &GetRefreshTargetNode(*holder) : nullptr;
            target && !IsMarkedWithAncestor(*target)) {
            RequestRefresh(*target);
        }
    }
}

bool CQZDocumentChangeSink::MarkNodesAt(const ChangePlace& place, bool mayFollowRemoval) {
    // The browser is asked first, because a call to it may cost us any node that we have found.
    const uint32_t key = ElementKeyOf(Owner(), place.element);
    const uint32_t scopeKey = ElementKeyOf(Owner(), place.scope);
    const auto services = QueryAs<IMarkupServices2>(document_);
    const ComPtr<IQZDomNode> found(key != scopeKey ? FindNode(key) : nullptr);
    const bool lostNeighbour =
        found && (MayHaveLostNeighbour(found.Get(), place) || FollowsTextWithoutNode(*found, place.position, services));
    IQZDomNode* const scopeBefore = mayFollowRemoval ? FindNode(scopeKey) : nullptr;
    const AfterRemoval afterRemoval = scopeBefore ? NodesAfterRemovalAtEnd(*scopeBefore) : AfterRemoval{};
    // Found again, since the calls above asked the browser.
    IQZDomNode* const scopeNow = FindNode(scopeKey);
    const uint32_t holderKey = scopeNow ? KeyOfNodeHolding(*scopeNow, place.position, services) : scopeKey;

    IQZDomNode* const scope = FindNode(holderKey);
    // Where the scope did not hold the change, neither does the element found there.
    IQZDomNode* const node = holderKey == scopeKey ? FindNode(key) : scope;
    IQZDomNode* const target = node ? &GetRefreshTargetNode(*node) : nullptr;
    IQZDomNode* const scopeTarget = scope ? &GetRefreshTargetNode(*scope) : nullptr;
    if (target) {
        RequestRefresh(*target);
    }
    for (IQZDomNode* const around : {afterRemoval.follower.Get(), afterRemoval.bereaved.Get()}) {
        if (around) {
            RequestRefresh(GetRefreshTargetNode(*around));
        }
    }
    if (scopeTarget && (!node || lostNeighbour)) {
        RequestRefresh(*scopeTarget);
    }
    // A script may have moved the element here from another parent, where its node still is.
    const bool isElsewhere = node && node != Context() && ParentOnPageOf(*node) != scope && target != scopeTarget;
    if (IQZDomNode* const changed = node ? node : scope) {
        RequestRefreshOfNodesElsewhere(*changed, place.scope);
    }
    return (node || scope) && !isElsewhere;
}

IQZDomNode* CQZDocumentChangeSink::FindNode(uint32_t key) const noexcept {
    return key != 0 && Context() ? Context()->FindByElementKey(key) : nullptr;
}

void CQZDocumentChangeSink::RefreshRoot() noexcept {
    if (Context()) {
        RequestRefresh(*Context()->GetRoot());
    }
}

}  // namespace qzdom
