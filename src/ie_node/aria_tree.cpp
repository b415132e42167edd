/*
 * Works out the level of tree items and their position or item count, and reduces a tree to its
 * chosen items shown as leaves. FlattenAriaTree collects the items, lets one positioner prepare
 * them, hides the subtree and then shows the items again. That order matters: positions are
 * counted without hidden items, so hiding first would spoil them. The positioner remembers its
 * counts by container and by following sibling, so items that share one cost one search.
 */
#include "ie_node/aria_tree.h"

#include "ie_node/node_predicates.h"
#include "node/aria_node.h"
#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// The items of a tree or group, without those of the groups within.
NodeList ItemsOf(IQZDomNode* container, NodeSearchFlags furtherFlags = {}) {
    // A null container gives an empty list, which becomes a count of 0 in the callers.
    auto criteria = CriteriaForBaseRole(RoleCode::TreeItem, NodeSearchFlags::SkipRoleSubtrees | furtherFlags);
    criteria.skippedRoles[0] = RoleCode::Group;
    return container ? FindAllDescendants(*container, criteria) : NodeList();
}

// Hidden items count here, whereas PositionsIn leaves them out.
int32_t CountItemsOf(IQZDomNode* group) {
    return ClampTo<int32_t>(ItemsOf(group, NodeSearchFlags::IncludeHidden).size());
}

bool IsExpanded(IQZDomNode& item) noexcept {
    // A failed state call leaves 0, so the item is treated as not expanded and gets a position.
    uint32_t state = 0;
    return SUCCEEDED(item.GetMsaaState(&state)) && (state & STATE_SYSTEM_EXPANDED);
}

void ShowAsLeaf(IQZDomNode& node) noexcept {
    node.SetHidden(false, false);
    node.SetRoleFlags(Without(node.GetRoleFlags(), RoleFlags::Container));
}

}  // namespace

void CQZTreeItemPositioner::PrepareItem(IQZDomNode& item) {
    if (item.GetName().empty()) {
        item.SetText(std::wstring(kNoBreakSpace));
    }
    Apply(item);
}

void CQZTreeItemPositioner::Apply(IQZDomNode& item) {
    if (tree_.GetRole(true) != RoleCode::Tree && item.GetRole(true) != RoleCode::TreeItem) {
        return;
    }
    const int32_t level = GetLevel(item);
    item.SetLevel(level);
    // An item two groups deep has level 2 and belongs to its nearest group; at level 0 no group
    // lies between, so the tree is the container.
    IQZDomNode* const container = FindAncestorOrSelfByBaseRole(item, level != 0 ? RoleCode::Group : RoleCode::Tree);
    if (IsExpanded(item)) {
        item.SetChildItemCount(CountItemsBelow(item, container));
        return;
    }
    const Positions& positions = PositionsIn(container);
    const auto position = positions.find(&item);
    // The third of five items gets 3 and 5. An item that the search passed over, such as a hidden
    // one, gets 0 and 5.
    item.SetPositionInSet(position != positions.end() ? position->second : 0, ClampTo<int32_t>(positions.size()));
}

int32_t CQZTreeItemPositioner::GetLevel(IQZDomNode& item) const noexcept {
    int32_t level = 0;
    for (IQZDomNode* ancestor = item.GetParent(); ancestor && ancestor != &tree_; ancestor = ancestor->GetParent()) {
        level += ancestor->GetRole(true) == RoleCode::Group;
    }
    return level;
}

IQZDomNode* CQZTreeItemPositioner::FindFirstGroup(IQZDomNode& node) noexcept {
    IQZDomNode* group = node.GetRole(true) == RoleCode::Group ? &node : nullptr;
    for (uint64_t index = 0; !group && index < node.GetChildCount(); ++index) {
        group = FindFirstGroup(*node.GetChild(index));
    }
    return group;
}

const CQZTreeItemPositioner::Positions& CQZTreeItemPositioner::PositionsIn(IQZDomNode* container) {
    // The returned reference stays valid when more containers are added, because an unordered_map
    // does not move its elements as it grows.
    const auto [entry, isNew] = positionsByContainer_.try_emplace(container);
    Positions& positions = entry->second;
    if (isNew) {
        int32_t position = 0;
        for (IQZDomNode* item : ItemsOf(container)) {
            positions.emplace(item, ++position);
        }
    }
    return positions;
}

/// Pages put an item's group either inside the item or after it.
int32_t CQZTreeItemPositioner::CountItemsBelow(IQZDomNode& item, IQZDomNode* container) {
    if (IQZDomNode* const ownGroup = FindFirstGroup(item)) {
        return CountItemsOf(ownGroup);
    }
    // If the item sits in a wrapper directly under the container, the wrapper is the branch, and
    // the group is sought in the wrapper's next sibling.
    IQZDomNode* const branch = FindUpward(&item, [&](IQZDomNode& node) { return node.GetParent() == container; });
    IQZDomNode* const next = branch ? branch->GetSibling(Sibling::Next) : nullptr;
    // A new entry starts at 0, which is also the answer when nothing follows the branch.
    const auto [entry, isNew] = itemCountsByBranch_.try_emplace(next);
    if (isNew && next) {
        entry->second = CountItemsOf(FindFirstGroup(*next));
    }
    return entry->second;
}

void FlattenAriaTree(IQZDomNode& tree) {
    if (tree.GetRole(true) != RoleCode::Tree) {
        return;
    }
    const NodeList items = CollectSelectedTreeItems(tree);
    CQZTreeItemPositioner positioner(tree);
    for (IQZDomNode* item : items) {
        positioner.PrepareItem(*item);
    }
    HideSubtree(tree);
    for (IQZDomNode* item : items) {
        ShowAsLeaf(*item);
    }
    if (items.empty()) {
        tree.SetText(std::wstring(kNoBreakSpace));
        ShowAsLeaf(tree);
    }
}

}  // namespace qzdom
