#pragma once

#include <unordered_map>

#include "qzdom/dom_node.h"

namespace qzdom {

/// Gives the items of an ARIA tree their level and place. It counts each group once, so the tree must neither change
/// nor hide anything while the positioner lives.
class CQZTreeItemPositioner {
public:
    explicit CQZTreeItemPositioner(IQZDomNode& tree) noexcept : tree_(tree) {}

    /// Apply, for an item that will be shown without its children and so needs a text of its own.
    void PrepareItem(IQZDomNode& item);

    /// An expanded item gets the number of its own items, any other its position among those beside it.
    void Apply(IQZDomNode& item);

    /// The number of groups around the item.
    int32_t GetLevel(IQZDomNode& item) const noexcept;

    /// The first Group of the node's subtree, the node included; null when there is none.
    static IQZDomNode* FindFirstGroup(IQZDomNode& node) noexcept;

private:
    using Positions = std::unordered_map<IQZDomNode*, int32_t>;

    const Positions& PositionsIn(IQZDomNode* container);
    int32_t CountItemsBelow(IQZDomNode& item, IQZDomNode* container);

    IQZDomNode& tree_;
    std::unordered_map<IQZDomNode*, Positions> positionsByContainer_;
    std::unordered_map<IQZDomNode*, int32_t> itemCountsByBranch_;
};

/// Reduces a Tree node to its selected and focused items, each a leaf; without any, the tree itself becomes the leaf.
/// Nothing for any other node.
void FlattenAriaTree(IQZDomNode& tree);

}  // namespace qzdom
