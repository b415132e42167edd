#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com_ptr.h"
#include "qzdom/dom_node.h"

namespace qzdom {

class CQZDomNodeIE;

/// The longest ID that a search record holds. A longer reference matches nothing.
inline constexpr size_t kMaxIdLength = 254;

/// A node's place in the index of its document's IDs, which spares each ID reference a search of the tree.
///
/// The index also lists the nodes whose names or descriptions read the text of the elements with an ID, that own those
/// elements or make one of them their active item, and the labels of controls, so that a refresh over the elements, or
/// one that changes their IDs, reaches them too.
///
/// A document gets its index with the first lookup, or with the first such reader, so a page without references never
/// pays for one. From then on each node reports the children that it gains and loses. A document within a frame has
/// IDs, and an index, of its own.
class IdIndexMember {
public:
    explicit IdIndexMember(CQZDomNodeIE& node) noexcept : node_(node) {}
    IdIndexMember(const IdIndexMember&) = delete;
    IdIndexMember& operator=(const IdIndexMember&) = delete;
    ~IdIndexMember() {
        Unlist();
        // The members that outlive the node whose index this is make another one when next asked.
        if (index_ && index_->root == &node_) {
            index_->root = nullptr;
        }
    }

    /// The first node in the same document with this ID in any case, hidden or not, but not excluded. Lent; or null.
    CQZDomNodeIE* Find(std::wstring_view id);

    void ChildAdded(IQZDomNode& child) noexcept;
    void ChildRemoved(IQZDomNode& child) noexcept;
    /// The node has read its attributes again.
    void IdChanged() noexcept;
    /// Marks for refresh the nodes that read or own an element that a refresh of this node may find changed: one that
    /// holds the node or lies within it, or one that the tree lacks, which the change may have brought.
    void MarkReadersForRefresh() noexcept;

    /// The element keys of the first holders of the IDs that are read, by ID; empty without readers.
    using HolderKeys = std::vector<std::pair<std::wstring, uint32_t>>;
    HolderKeys KeysOfReadHolders() noexcept;
    /// After a refresh of this node: marks the readers of the IDs whose first holder is now another element inside
    /// it, as when an element with an ID arrives before the one that had it.
    void MarkReadersOfNewHolders(const HolderKeys& before) noexcept;

    /// After a refresh that changed the role or the hiding of the control that this node is: marks the labels that
    /// name it, since what a label gives its control, and whether the label still shows, depends on both.
    void MarkLabelsForRefresh() noexcept;

    /// The owners above the node that name an active item, each with the element key of the item it finds below it, or
    /// 0. An owner finds its item in its own subtree, which need not hold the document's first element with the ID.
    using ActiveItems = std::vector<std::pair<ComPtr<CQZDomNodeIE>, uint32_t>>;
    ActiveItems ActiveItemsAbove() noexcept;
    /// After a refresh of this node: marks the owners that now find another active item, or none.
    void MarkOwnersOfNewActiveItems(const ActiveItems& before) noexcept;

private:
    struct Holders {
        size_t count = 0;
        CQZDomNodeIE* first = nullptr;  ///< Null once the first has left, until someone asks for the next.
    };
    using Entry = std::pair<const std::wstring, Holders>;
    struct Index {
        const CQZDomNodeIE* root;  ///< Null when the index has missed a change and must be made again.
        std::unordered_map<std::wstring, Holders> entries;
        /// The nodes that read, own or label the elements with an ID, and the IDs that each reads, as it spells them.
        std::unordered_map<std::wstring, std::vector<CQZDomNodeIE*>> readers;
        std::unordered_map<const CQZDomNodeIE*, std::vector<std::wstring>> readings;
        bool marking = false;
    };

    static IdIndexMember* Of(IQZDomNode* node) noexcept;

    /// An owner looks for its active item below it, in the documents of its frames too, whose IDs the index of the
    /// owner's document does not hold: a change here that reaches that item marks the owners above this document.
    void MarkOwnersOfActiveItemsAround();
    /// Whether a change at this node may have changed which element the owner finds with this ID.
    bool ReachesActiveItem(CQZDomNodeIE& owner, const std::wstring& id);

    Index& IndexAsRoot();
    void Join(const std::shared_ptr<Index>& index) noexcept;
    void Leave() noexcept;
    void List() noexcept;
    void ListReadings();
    void Unlist() noexcept;
    void UnlistReadings() noexcept;
    CQZDomNodeIE* FindBelow(const Entry& entry, bool skipExcluded) noexcept;

    CQZDomNodeIE& node_;
    std::shared_ptr<Index> index_;  ///< Null outside a tree that has one.
    Entry* entry_ = nullptr;        ///< Null for a node without an ID.
};

}  // namespace qzdom
