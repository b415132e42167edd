#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qzdom/dom_node.h"

namespace qzdom {

class CQZDomNodeIE;

/// The longest ID that a search record holds. A longer reference matches nothing.
inline constexpr size_t kMaxIdLength = 254;

/// A node's place in the index of its document's IDs, which spares each ID reference a search of the tree.
///
/// A document gets its index with the first lookup, so a page without references never pays for one. From then on each
/// node reports the children that it gains and loses. A document within a frame has IDs, and an index, of its own.
class IdIndexMember {
public:
    explicit IdIndexMember(CQZDomNodeIE& node) noexcept : node_(node) {}
    IdIndexMember(const IdIndexMember&) = delete;
    IdIndexMember& operator=(const IdIndexMember&) = delete;
    ~IdIndexMember() { Unlist(); }

    /// The first node in the same document with this ID in any case, hidden or not, but not excluded. Lent; or null.
    CQZDomNodeIE* Find(std::wstring_view id);

    void ChildAdded(IQZDomNode& child) noexcept;
    void ChildRemoved(IQZDomNode& child) noexcept;
    /// The node has read its attributes again.
    void IdChanged() noexcept;

private:
    struct Holders {
        size_t count = 0;
        CQZDomNodeIE* first = nullptr;  ///< Null once the first has left, until someone asks for the next.
    };
    using Entry = std::pair<const std::wstring, Holders>;
    struct Index {
        const CQZDomNodeIE* root;  ///< Null when the index has missed a change and must be made again.
        std::unordered_map<std::wstring, Holders> entries;
    };

    static IdIndexMember* Of(IQZDomNode* node) noexcept;

    Index& IndexAsRoot();
    void Join(const std::shared_ptr<Index>& index) noexcept;
    void Leave() noexcept;
    void List() noexcept;
    void Unlist() noexcept;
    CQZDomNodeIE* FindBelow(const Entry& entry, bool skipExcluded) noexcept;

    CQZDomNodeIE& node_;
    std::shared_ptr<Index> index_;  ///< Null outside a tree that has one.
    Entry* entry_ = nullptr;        ///< Null for a node without an ID.
};

}  // namespace qzdom
