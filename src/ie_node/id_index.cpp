#include "ie_node/id_index.h"

#include <algorithm>
#include <optional>
#include <span>

#include "dom/name_sources.h"
#include "ie_node/ie_node.h"
#include "ie_node/node_predicates.h"
#include "ie_node/tree_passes.h"
#include "node/events/refresh_target.h"
#include "node/node_queries.h"
#include "platform/owners.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// The relations by which a node's build reads other elements: their text, or their place.
constexpr AriaRelationFlags kReadsOthers =
    AriaRelationFlags::LabelledBy | AriaRelationFlags::DescribedBy | AriaRelationFlags::Owns;
/// The relations whose ends the passes after a walk join, which only a walk over both ends can join again.
constexpr AriaRelationFlags kJoinedByPasses = AriaRelationFlags::Owns | AriaRelationFlags::ActiveDescendant;

bool IsLabelForControl(CQZDomNodeIE& node) noexcept {
    return node.GetTagName() == L"LABEL" && !node.GetAttributeValue(L"for").empty();
}

/// Only a node that a walk opens takes what it owns: an element without content, such as a field, takes nothing.
bool MayOwn(CQZDomNodeIE& node) noexcept {
    return node.Kind() == IeNodeKind::ScopedElement || node.Kind() == IeNodeKind::Document ||
           (node.Kind() == IeNodeKind::NoScopeElement && node.GetTagName() == L"ABBR");
}

/// The relations through which the node's build reads other elements.
AriaRelationFlags RelationsRead(CQZDomNodeIE& node) noexcept {
    const AriaRelationFlags relations = node.GetAriaRelationFlags();
    return MayOwn(node) ? relations : Without(relations, AriaRelationFlags::Owns);
}

bool ReadsOthers(CQZDomNodeIE& node) noexcept {
    return HasAny(RelationsRead(node), kReadsOthers | kJoinedByPasses) || IsLabelForControl(node);
}

/// A label, or the owner of an active item, that reads nothing else: a pass joins it to its element, and a change
/// within that element leaves the two joined.
bool FollowsOnlyTheId(CQZDomNodeIE& reader) noexcept {
    return !HasAny(RelationsRead(reader), kReadsOthers);
}

/// Whether the reader's name or description reads the text of the element with the ID.
bool ReadsTextOf(CQZDomNodeIE& reader, std::wstring_view id) {
    for (const AriaRelationFlags relation : {AriaRelationFlags::LabelledBy, AriaRelationFlags::DescribedBy}) {
        for (const std::wstring_view ref : SplitAtWhitespace(reader.IdRefsOf(relation))) {
            if (EqualsIgnoreCase(ref, id)) {
                return true;
            }
        }
    }
    return false;
}

/// Whether a change at the node that the reader owns, which a refresh builds again at home and gives back, leaves the
/// reader as it is, unless the node has lost the ID: the reader reads nothing else of it.
bool KeepsWhatItOwns(CQZDomNodeIE& reader, CQZDomNodeIE& changed, CQZDomNodeIE* holder, std::wstring_view id) {
    return holder == &changed && changed.RefreshesAtHome() && changed.GetParent() == &reader &&
           !ReadsTextOf(reader, id);
}

/// The ID by which the engine finds the node's element. A comment's attributes are never read, yet a script may give
/// it an ID, and the engine's lookup then finds the comment.
std::wstring IdOf(CQZDomNodeIE& node) {
    return node.GetTagName() == L"!" ? ReadString(node.Element(), &IHTMLElement::get_id)
                                     : node.GetAttributeValue(L"id");
}

bool HasLostId(CQZDomNodeIE& holder, std::wstring_view id) {
    return !EqualsIgnoreCase(ReadString(holder.Element(), &IHTMLElement::get_id), id);
}

/// The node to refresh for a reader after a change at a node. One that owns others takes them as its children when a
/// walk that opens it ends, and a label, or the owner of an active item, is joined to the other end by the walk that
/// passes both, so the walk must also pass where the change has put them.
IQZDomNode& RefreshTargetOfReader(CQZDomNodeIE& reader, IQZDomNode& changed) noexcept {
    if (!HasAny(RelationsRead(reader), kJoinedByPasses) && !IsLabelForControl(reader)) {
        return GetRefreshTargetNode(reader);
    }
    IQZDomNode* const around = FindCommonAncestor(reader, changed);
    return around ? GetRefreshTargetNode(*around) : *reader.GetRoot();
}

/// A walk meets elements in the order of the page, before any owner has taken one elsewhere in the tree. The node's
/// own place may be old, so the engine is asked; only elements that share an ID are compared.
bool ComesFirstOnPage(CQZDomNodeIE& node, CQZDomNodeIE& other) noexcept {
    const auto place = ReadValue(node.Element(), &IHTMLElement::get_sourceIndex);
    const auto otherPlace = ReadValue(other.Element(), &IHTMLElement::get_sourceIndex);
    return place && otherPlace ? *place < *otherPlace : PrecedesInTree(node, other);
}

bool IsOwnerOfActiveItemAbove(CQZDomNodeIE& reader, CQZDomNodeIE& node, const std::wstring& id) {
    return node.IsSelfOrAncestor(&reader) && EqualsIgnoreCase(reader.IdRefsOf(AriaRelationFlags::ActiveDescendant), id);
}

bool OwnsActiveItemAbove(std::span<CQZDomNodeIE* const> readers, CQZDomNodeIE& node, const std::wstring& id) {
    return std::ranges::any_of(readers,
                               [&](CQZDomNodeIE* reader) { return IsOwnerOfActiveItemAbove(*reader, node, id); });
}

/// Whether a change at a node reaches the element that holds an ID: the one holds the other.
bool ReachesHolder(CQZDomNodeIE& node, CQZDomNodeIE& holder) noexcept {
    return node.IsSelfOrAncestor(&holder) || holder.IsSelfOrAncestor(&node);
}

/// The documents of frames have IDs of their own, but an owner finds its active item in them too.
bool FrameBelowHasElementWithId(IQZDomNode& node, const std::wstring& id) {
    for (uint64_t place = 0; IQZDomNode* const child = node.GetChild(place); ++place) {
        CQZDomNodeIE* const content = CQZDomNodeIE::From(child);
        if ((content && content->Kind() == IeNodeKind::Document && HasElementWithId(content->Document(), id)) ||
            FrameBelowHasElementWithId(*child, id)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CQZDomNodeIE* IdIndexMember::Find(std::wstring_view id) {
    if (id.size() > kMaxIdLength) {
        return nullptr;
    }
    IdIndexMember& root = DocumentAround(node_).Ids();
    auto& entries = root.IndexAsRoot().entries;
    const auto entry = entries.find(ToLowerCopy(id));
    if (entry == entries.end()) {
        return nullptr;
    }
    Holders& holders = entry->second;
    if (!holders.first) {
        holders.first = root.FindBelow(*entry, false);
    }
    if (holders.first && holders.first->IsExcluded()) {
        return holders.count > 1 ? root.FindBelow(*entry, true) : nullptr;
    }
    return holders.first;
}

void IdIndexMember::ChildAdded(IQZDomNode& child) noexcept {
    if (IdIndexMember* const member = index_ ? Of(&child) : nullptr) {
        member->Join(index_);
    }
}

void IdIndexMember::ChildRemoved(IQZDomNode& child) noexcept {
    if (IdIndexMember* const member = index_ ? Of(&child) : nullptr) {
        member->Leave();
    }
}

void IdIndexMember::IdChanged() noexcept try {
    if (index_ && &DocumentAround(node_) != &node_) {
        Unlist();
        List();
    } else if (index_ && index_->root == &node_) {
        UnlistReadings();
        ListReadings();
    } else if (!index_ && ReadsOthers(node_)) {
        // The reader is listed as it joins the index, which its document makes now if it has none yet.
        DocumentAround(node_).Ids().IndexAsRoot();
    }
} catch (const std::bad_alloc&) {
    // A name read from other elements then stays as it is until the node is read again.
}

void IdIndexMember::MarkReadersForRefresh() noexcept try {
    MarkOwnersOfActiveItemsAround();
    if (!index_ || index_->readers.empty() || index_->marking || &DocumentAround(node_) == &node_) {
        return;
    }
    // Marking a reader changes no element, so the readers that it marks in turn need not be looked for.
    index_->marking = true;
    const std::shared_ptr<Index> index = index_;
    const ScopeExit done([&] { index->marking = false; });
    std::vector<CQZDomNodeIE*> touched;
    for (const auto& [id, readers] : index->readers) {
        CQZDomNodeIE* const holder = Find(id);
        // An element that the tree lacks may be one that the change has brought, unless the page lacks it too.
        const bool reached =
            holder ? ReachesHolder(node_, *holder)
                   : HasElementWithId(readers.front()->Document(), id) ||
                         (OwnsActiveItemAbove(readers, node_, id) &&
                          (FrameBelowHasElementWithId(node_, id) || FrameInsideHasElementWithId(node_.Element(), id)));
        if (!reached) {
            continue;
        }
        std::optional<bool> idMoved;
        for (CQZDomNodeIE* const reader : readers) {
            const bool followsOnlyTheId = FollowsOnlyTheId(*reader) || KeepsWhatItOwns(*reader, node_, holder, id);
            if (!followsOnlyTheId || (idMoved ? *idMoved : *(idMoved = !holder || HasLostId(*holder, id)))) {
                touched.push_back(reader);
            }
        }
    }
    for (CQZDomNodeIE* const reader : touched) {
        IQZDomNode& target = RefreshTargetOfReader(*reader, node_);
        if (target.GetRefreshRequest() == 0) {
            RequestRefresh(target);
        }
    }
} catch (const std::bad_alloc&) {
    // Without the room to list them, the readers keep their names until they are read again.
}

void IdIndexMember::MarkOwnersOfActiveItemsAround() {
    std::vector<CQZDomNodeIE*> touched;
    for (CQZDomNodeIE* frame = CQZDomNodeIE::From(DocumentAround(node_).GetParent()); frame;
         frame = CQZDomNodeIE::From(DocumentAround(*frame).GetParent())) {
        CQZDomNodeIE& outer = DocumentAround(*frame);
        const std::shared_ptr<Index> index = outer.Ids().index_;
        if (!index || index->root != &outer) {
            continue;
        }
        for (const auto& [id, readers] : index->readers) {
            for (CQZDomNodeIE* const reader : readers) {
                if (IsOwnerOfActiveItemAbove(*reader, node_, id) && ReachesActiveItem(*reader, id)) {
                    touched.push_back(reader);
                }
            }
        }
    }
    for (CQZDomNodeIE* const reader : touched) {
        IQZDomNode& target = RefreshTargetOfReader(*reader, node_);
        if (target.GetRefreshRequest() == 0) {
            RequestRefresh(target);
        }
    }
}

bool IdIndexMember::ReachesActiveItem(CQZDomNodeIE& owner, const std::wstring& id) {
    CQZDomNodeIE* const holder = Find(id);
    if (!holder) {
        return HasElementWithId(node_.Document(), id);
    }
    return ReachesHolder(node_, *holder) && (!FollowsOnlyTheId(owner) || HasLostId(*holder, id));
}

IdIndexMember::HolderKeys IdIndexMember::KeysOfReadHolders() noexcept try {
    HolderKeys keys;
    if (!index_ || index_->readers.empty() || &DocumentAround(node_) == &node_) {
        return keys;
    }
    const std::shared_ptr<Index> index = index_;
    for (const auto& [id, readers] : index->readers) {
        CQZDomNodeIE* const holder = Find(id);
        keys.emplace_back(id, holder ? holder->GetElementKey() : 0);
    }
    return keys;
} catch (const std::bad_alloc&) {
    return {};
}

void IdIndexMember::MarkReadersOfNewHolders(const HolderKeys& before) noexcept try {
    if (before.empty() || !index_) {
        return;
    }
    const std::shared_ptr<Index> index = index_;
    std::vector<CQZDomNodeIE*> touched;
    for (const auto& [id, key] : before) {
        CQZDomNodeIE* const holder = Find(id);
        const auto readers = index->readers.find(id);
        // An ID that had no holder was marked for by the change that brought one.
        if (holder && key != 0 && holder->GetElementKey() != key && holder->IsSelfOrAncestor(&node_) &&
            readers != index->readers.end()) {
            touched.insert(touched.end(), readers->second.begin(), readers->second.end());
        }
    }
    for (CQZDomNodeIE* const reader : touched) {
        // A refresh of the marked nodes has passed a reader that comes before this node, but not yet finished the
        // node that holds both, which reads the reader again with it.
        IQZDomNode* const around = PrecedesInTree(*reader, node_) ? FindCommonAncestor(*reader, node_) : nullptr;
        RequestRefresh(around ? GetRefreshTargetNode(*around) : RefreshTargetOfReader(*reader, node_));
    }
} catch (const std::bad_alloc&) {
    // The readers keep what they read until they are read again.
}

void IdIndexMember::MarkLabelsForRefresh() noexcept try {
    if (!index_ || !entry_ || index_->readers.empty()) {
        return;
    }
    const std::shared_ptr<Index> index = index_;
    const std::wstring id = entry_->first;
    if (Find(id) != &node_) {
        return;
    }
    std::vector<CQZDomNodeIE*> labels;
    for (const auto& [reading, readers] : index->readers) {
        if (EqualsIgnoreCase(reading, id)) {
            std::ranges::copy_if(readers, std::back_inserter(labels),
                                 [](CQZDomNodeIE* reader) { return IsLabelForControl(*reader); });
        }
    }
    for (CQZDomNodeIE* const label : labels) {
        RequestRefresh(RefreshTargetOfReader(*label, node_));
    }
} catch (const std::bad_alloc&) {
    // The labels keep what they gave until they are read again.
}

IdIndexMember::ActiveItems IdIndexMember::ActiveItemsAbove() noexcept try {
    ActiveItems items;
    if (!index_ || index_->readers.empty() || &DocumentAround(node_) == &node_) {
        return items;
    }
    for (const auto& [id, readers] : index_->readers) {
        for (CQZDomNodeIE* const reader : readers) {
            if (reader != &node_ && IsOwnerOfActiveItemAbove(*reader, node_, id)) {
                IQZDomNode* const active = FindActiveDescendant(*reader);
                items.emplace_back(reader, active ? active->GetElementKey() : 0);
            }
        }
    }
    return items;
} catch (const std::bad_alloc&) {
    return {};
}

void IdIndexMember::MarkOwnersOfNewActiveItems(const ActiveItems& before) noexcept {
    for (const auto& [owner, key] : before) {
        IQZDomNode* const active = FindActiveDescendant(*owner);
        // An owner that has left the tree in the meantime is no longer above the node.
        if ((active ? active->GetElementKey() : 0) != key && node_.IsSelfOrAncestor(owner.Get())) {
            RequestRefresh(RefreshTargetOfReader(*owner, node_));
        }
    }
}

/// Null for a node that takes no part in its parent's index.
IdIndexMember* IdIndexMember::Of(IQZDomNode* node) noexcept {
    CQZDomNodeIE* const content = CQZDomNodeIE::From(node);
    return content && content->Kind() != IeNodeKind::Document && !content->IsTextRun() ? &content->Ids() : nullptr;
}

IdIndexMember::Index& IdIndexMember::IndexAsRoot() {
    if (!index_ || index_->root != &node_) {
        Unlist();
        index_ = std::make_shared<Index>(Index{&node_});
        // The document's own node may read the elements inside it, as a page that names itself does.
        ListReadings();
        for (uint64_t place = 0; IQZDomNode* const child = node_.GetChild(place); ++place) {
            ChildAdded(*child);
        }
    }
    if (!index_->root) {
        throw std::bad_alloc();
    }
    return *index_;
}

void IdIndexMember::Join(const std::shared_ptr<Index>& index) noexcept {
    Unlist();
    index_ = index;
    List();
    for (uint64_t place = 0; IQZDomNode* const child = node_.GetChild(place); ++place) {
        ChildAdded(*child);
    }
}

void IdIndexMember::Leave() noexcept {
    for (uint64_t place = 0; IQZDomNode* const child = node_.GetChild(place); ++place) {
        ChildRemoved(*child);
    }
    Unlist();
    index_.reset();
}

void IdIndexMember::List() noexcept try {
    ListReadings();
    const std::wstring id = IdOf(node_);
    if (id.empty()) {
        return;
    }
    entry_ = &*index_->entries.try_emplace(ToLowerCopy(id)).first;
    Holders& holders = entry_->second;
    if (++holders.count == 1 || (holders.first && ComesFirstOnPage(node_, *holders.first))) {
        holders.first = &node_;
    }
} catch (const std::bad_alloc&) {
    index_->root = nullptr;
}

void IdIndexMember::ListReadings() {
    if (!ReadsOthers(node_)) {
        return;
    }
    std::vector<std::wstring> ids;
    for (const AriaRelationFlags relation : {AriaRelationFlags::LabelledBy, AriaRelationFlags::DescribedBy,
                                             AriaRelationFlags::Owns, AriaRelationFlags::ActiveDescendant}) {
        if (relation == AriaRelationFlags::Owns && !MayOwn(node_)) {
            continue;
        }
        for (const std::wstring_view id : SplitAtWhitespace(node_.IdRefsOf(relation))) {
            ids.emplace_back(id);
        }
    }
    // A label names its control by the whole of its attribute.
    if (IsLabelForControl(node_)) {
        ids.push_back(node_.GetAttributeValue(L"for"));
    }
    UnlistReadings();
    // The readings come first, so that a reader listed under only some of them is still taken off all.
    std::vector<std::wstring>& readings = index_->readings[&node_];
    readings = std::move(ids);
    for (const std::wstring& id : readings) {
        index_->readers[id].push_back(&node_);
    }
}

void IdIndexMember::Unlist() noexcept {
    UnlistReadings();
    Entry* const entry = std::exchange(entry_, nullptr);
    if (!entry) {
        return;
    }
    if (entry->second.first == &node_) {
        entry->second.first = nullptr;
    }
    if (--entry->second.count == 0) {
        index_->entries.erase(index_->entries.find(entry->first));
    }
}

void IdIndexMember::UnlistReadings() noexcept {
    if (!index_ || index_->readings.empty()) {
        return;
    }
    const auto readings = index_->readings.find(&node_);
    if (readings == index_->readings.end()) {
        return;
    }
    for (const std::wstring& id : readings->second) {
        if (const auto readers = index_->readers.find(id); readers != index_->readers.end()) {
            std::erase(readers->second, &node_);
            if (readers->second.empty()) {
                index_->readers.erase(readers);
            }
        }
    }
    index_->readings.erase(readings);
}

CQZDomNodeIE* IdIndexMember::FindBelow(const Entry& entry, bool skipExcluded) noexcept {
    for (uint64_t place = 0; IQZDomNode* const child = node_.GetChild(place); ++place) {
        IdIndexMember* const member = Of(child);
        if (member && member->entry_ == &entry && !(skipExcluded && child->IsExcluded())) {
            return &member->node_;
        }
        if (CQZDomNodeIE* const found = member ? member->FindBelow(entry, skipExcluded) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace qzdom
