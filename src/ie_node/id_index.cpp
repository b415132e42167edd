#include "ie_node/id_index.h"

#include "ie_node/ie_node.h"
#include "node/node_queries.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// The node of the document, or the top of a tree that has none.
CQZDomNodeIE& ScopeOf(CQZDomNodeIE& node) noexcept {
    CQZDomNodeIE* scope = &node;
    while (scope->Kind() != IeNodeKind::Document && CQZDomNodeIE::From(scope->GetParent())) {
        scope = CQZDomNodeIE::From(scope->GetParent());
    }
    return *scope;
}

}  // namespace

CQZDomNodeIE* IdIndexMember::Find(std::wstring_view id) {
    if (id.size() > kMaxIdLength) {
        return nullptr;
    }
    IdIndexMember& root = ScopeOf(node_).Ids();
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

void IdIndexMember::IdChanged() noexcept {
    if (index_ && &ScopeOf(node_) != &node_) {
        Unlist();
        List();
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
    const std::wstring& id = node_.GetAttributeValue(L"id");
    if (id.empty()) {
        return;
    }
    entry_ = &*index_->entries.try_emplace(ToLowerCopy(id)).first;
    Holders& holders = entry_->second;
    if (++holders.count == 1 || (holders.first && PrecedesInTree(node_, *holders.first))) {
        holders.first = &node_;
    }
} catch (const std::bad_alloc&) {
    index_->root = nullptr;
}

void IdIndexMember::Unlist() noexcept {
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
