#include "ie_node/aria_owns.h"

#include <unordered_map>
#include <unordered_set>

#include "dom/elements.h"
#include "ie_node/node_predicates.h"
#include "node/events/refresh_target.h"
#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "platform/owners.h"

namespace qzdom {
namespace {

size_t HeightOf(IQZDomNode& node) noexcept {
    size_t height = 0;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        height = std::max(height, HeightOf(*child) + 1);
    }
    return height;
}

/// A clone knows its parent but is not among its children. What it took would be lost to the tree.
bool IsClone(IQZDomNode& node) noexcept {
    return node.GetIndexInParent() < 0;
}

void RefreshThroughParents(std::span<IQZDomNode* const> nodes) noexcept {
    for (IQZDomNode* node : nodes) {
        if (CQZDomNodeIE* const content = CQZDomNodeIE::From(node)) {
            content->RefreshThroughParent();
        }
    }
}

/// Each node inside a moved node was built at home, and read again alone it would take from the owner's side what it
/// took from there, such as whether it lies inside a control. The tree is no deeper than the walk allows.
void RefreshDescendantsThroughParents(IQZDomNode& node) noexcept {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        RefreshThroughParents({&child, 1});
        RefreshDescendantsThroughParents(*child);
    }
}

/// Whether the passes that follow the moves read what an owner holds, which a walk of the moved node alone does not
/// join again: a tree flattens its items, and a label reads its text for a control.
bool PassesReadWhatItHolds(std::span<IQZDomNode* const> ownerPath) noexcept {
    return std::ranges::any_of(ownerPath, [](IQZDomNode* node) {
        return node->GetRole(true) == RoleCode::Tree ||
               (node->GetTagName() == L"LABEL" && !node->GetAttributeValue(L"for").empty());
    });
}

/// What the nodes inside a moved node would have taken from the owner's side, had they been built there: the walk
/// builds each node with the flags of its parent, while a move gives them to the moved node alone.
void PassAttributeFlagsDown(IQZDomNode& node) noexcept {
    constexpr AttributeFlags kMouseHandlers = AttributeFlags::HasOnClick | AttributeFlags::HasOnMouseOver;
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        const CQZDomNodeIE* const content = CQZDomNodeIE::From(child);
        const AttributeFlags withheld = content && content->UsesAria() ? kMouseHandlers : AttributeFlags{};
        child->SetAttributeFlags(child->GetAttributeFlags() | Without(AttributeFlagsForChildren(node), withheld));
        PassAttributeFlagsDown(*child);
    }
}

bool LiesWithin(IQZDomNode& node, const IQZDomNode& subtree) noexcept {
    for (IQZDomNode* ancestor = &node; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == &subtree) {
            return true;
        }
    }
    return false;
}

/// The document's index finds the tree's nodes, while a copy that stands beside the tree walks its own nodes of the
/// same elements: the copy's owners claim those, as the tree's claim theirs.
IQZDomNode& OwnNodeOf(IQZDomNode& target, IQZDomNode& walked) noexcept {
    if (LiesWithin(target, walked)) {
        return target;
    }
    IQZDomNode* const own = walked.FindByElementKey(target.GetElementKey());
    return own ? *own : target;
}

/// Whether the node lies in a copy that stands beside the tree, which must leave the tree's nodes where they are.
bool StandsBesideTree(IQZDomNode& node) noexcept {
    for (IQZDomNode* holder = &node; holder; holder = holder->GetParent()) {
        if (holder->GetParent() && IsClone(*holder)) {
            return true;
        }
    }
    return false;
}

/// The node that the walk of the whole page built the owned node under, before its owner took it: the node of the
/// nearest element around its own that has one. The owned node took what it shows from there, such as whether a frame
/// lies off the screen with what holds it. The node's parent, the owner, where none is found.
IQZDomNode* HomeOf(IQZDomNode& owned) {
    const CQZDomNodeIE* const content = CQZDomNodeIE::From(&owned);
    IQZDomNode* const root = owned.GetRoot();
    for (ComPtr<IHTMLElement> holder = content ? ParentOf(content->Element()) : nullptr; holder && root;
         holder = ParentOf(holder)) {
        if (const uint32_t key = ElementKeyOf(holder); key != 0) {
            if (IQZDomNode* const home = root->FindByElementKey(key); home && home != &owned) {
                return home;
            }
        }
    }
    return owned.GetParent();
}

/// How many copies of owned nodes are being built, one inside the other: owners that claim each other's ancestors
/// would have them built for ever.
thread_local int copiesOfOwnedBeingBuilt = 0;

/// What a copy beside the tree shows of a node that one of its owners claims from the tree, which keeps the node: a
/// copy of it with its children. Null where the node holds the copy, or where the copy would be too deep.
ComPtr<IQZDomNode> CopyOfOwned(IQZDomNode& target, IQZDomNode& owner, IQZDomNode& walked) {
    constexpr int kMostNested = 4;
    if (LiesWithin(walked, target) || copiesOfOwnedBeingBuilt >= kMostNested) {
        return nullptr;
    }
    ++copiesOfOwnedBeingBuilt;
    const ScopeExit done([] { --copiesOfOwnedBeingBuilt; });
    // Copied where the tree's node was built, which keeps what it took from there when its owner takes it.
    CQZDomNodeIE* const content = CQZDomNodeIE::From(&target);
    auto copy = ComPtr<IQZDomNode>::Adopt(content ? content->CloneUnder(HomeOf(target)) : target.Clone());
    if (!copy || FAILED(copy->BuildChildren()) || DepthOf(owner) + 1 + HeightOf(*copy) > kMaxTreeDepth) {
        return nullptr;
    }
    return copy;
}

/// The moves of one pass. They are all decided before any is made, so that a node which many claim moves only once,
/// and a parent which loses many children closes its ranks only once.
class MovePlan {
public:
    explicit MovePlan(IQZDomNode& walked) noexcept : walked_(walked) {}

    void Claim(CQZDomNodeIE& owner, IQZDomNode& target) {
        if (PlannedParentOf(target) == &owner) {
            return;
        }
        FillPath(&owner, ownerPath_);
        FillPath(PlannedParentOf(target), homePath_);
        const auto [ownerFork, homeFork] =
            std::mismatch(ownerPath_.rbegin(), ownerPath_.rend(), homePath_.rbegin(), homePath_.rend());
        const std::span ownerSide(ownerPath_.begin(), ownerFork.base());
        const std::span homeSide(homePath_.begin(), homeFork.base());
        if (std::ranges::any_of(ownerSide, [&](IQZDomNode* node) { return node == &target || IsClone(*node); })) {
            return;
        }
        const size_t height = PlannedHeightOf(target);
        if (ownerPath_.size() > homePath_.size() && ownerPath_.size() + height > kMaxTreeDepth) {
            return;
        }
        for (size_t distance = 0; distance < ownerPath_.size(); ++distance) {
            size_t& gained = gainedHeights_[ownerPath_[distance]];
            gained = std::max(gained, distance + 1 + height);
        }
        // Rebuilt alone, the owner's side would drop the node, and the other side would make a second one. The node
        // itself is built again at home, as this walk built it, unless another walk did.
        RefreshThroughParents(ownerSide);
        RefreshThroughParents(homeSide);
        // A node that another walk built took what the passes of that walk gave it in its home, which it would not
        // have had if it had moved first, as in a walk of both sides.
        const bool builtByThisWalk = std::ranges::find(homePath_, &walked_) != homePath_.end();
        if (!builtByThisWalk && ownerSide.size() < ownerPath_.size()) {
            ownerPath_[ownerSide.size()]->SetRefreshRequest(1);
        }
        // A node that several claim is built again with them all.
        const bool isFirstClaim = lastMoves_.insert_or_assign(&target, moves_.size()).second;
        moves_.push_back({&owner, &target, builtByThisWalk && isFirstClaim && !PassesReadWhatItHolds(ownerPath_)});
    }

    void Execute() {
        std::unordered_set<CQZDomNodeIE*> homes;
        for (const Move& move : moves_) {
            homes.insert(CQZDomNodeIE::From(move.target->GetParent()));
        }
        std::unordered_map<IQZDomNode*, Home> placesAtHome;
        for (CQZDomNodeIE* home : homes) {
            // The browser logs the removal of an element that moved where its content was, before the node that
            // followed it at home, which alone does not know that anything was there.
            size_t staying = 0;
            bool afterMoved = false;
            for (uint64_t index = 0; IQZDomNode* const child = home->GetChild(index); ++index) {
                const bool moves = lastMoves_.contains(child);
                IQZDomNode* const next = moves ? child->GetSibling(Sibling::Next) : nullptr;
                if (next && !lastMoves_.contains(next)) {
                    NoteMovedBefore(*child, *next);
                }
                if (moves) {
                    // Built again at home, a node that followed another that moved would not find what the walk found
                    // before it.
                    placesAtHome[child] = {home, staying, !afterMoved};
                }
                staying += moves ? 0 : 1;
                afterMoved = moves;
            }
            home->RemoveChildrenIf([&](IQZDomNode& child) { return lastMoves_.contains(&child); });
            // A home that has no children left must not build them again when it is asked for them.
            if (home->GetChildCount() == 0) {
                home->SetChildrenComplete(true);
            }
        }
        for (size_t index = 0; index < moves_.size(); ++index) {
            if (const Move& move = moves_[index]; lastMoves_.at(move.target) == index) {
                GiveToOwner(*move.owner, move.target, move.owner->GetChildCount());
                SetRefreshOfMoved(move, placesAtHome[move.target.Get()]);
            }
        }
    }

private:
    struct Move {
        CQZDomNodeIE* owner;
        ComPtr<IQZDomNode> target;
        bool mayRefreshAtHome;
    };

    struct Home {
        CQZDomNodeIE* node = nullptr;
        size_t index = 0;
        bool mayRefreshThere = false;
    };

    /// Built again alone, the node that followed a moved one at home would not know that anything was there. One that
    /// starts a line reads nothing of what was before it, and needs its parent only once the moved one has gone.
    static void NoteMovedBefore(IQZDomNode& moved, IQZDomNode& next) noexcept {
        CQZDomNodeIE* const movedContent = CQZDomNodeIE::From(&moved);
        CQZDomNodeIE* const nextContent = CQZDomNodeIE::From(&next);
        if (movedContent && nextContent && nextContent->BreaksLine() && !nextContent->IsTextRun()) {
            nextContent->FollowMoved(*movedContent);
        } else {
            IQZDomNode* const follower = &next;
            RefreshThroughParents({&follower, 1});
        }
    }

    /// Where a change inside the moved node is built again: at home where its own walk does as the walk of the page
    /// did, else through the owner, up to where the owner and the home meet.
    void SetRefreshOfMoved(const Move& move, const Home& home) const noexcept {
        CQZDomNodeIE* const moved = CQZDomNodeIE::From(move.target.Get());
        if (!moved) {
            return;
        }
        // The home is found again by its element at the refresh, where it must still be the first node of it in its
        // document.
        if (move.mayRefreshAtHome && home.mayRefreshThere && home.node && home.node->GetElementKey() != 0 &&
            !moved->RefreshReachesParent()) {
            moved->RefreshAtHome(*home.node, home.index);
        } else {
            moved->RefreshThroughParent();
        }
    }

    IQZDomNode* PlannedParentOf(IQZDomNode& node) const noexcept {
        const auto move = lastMoves_.find(&node);
        return move != lastMoves_.end() ? moves_[move->second].owner : node.GetParent();
    }

    /// From a node up to the root.
    void FillPath(IQZDomNode* node, NodeList& path) const {
        for (path.clear(); node; node = PlannedParentOf(*node)) {
            path.push_back(node);
        }
    }

    /// Too great, if anything: what a subtree loses is not taken off.
    size_t PlannedHeightOf(IQZDomNode& node) {
        const auto [own, isNew] = ownHeights_.try_emplace(&node);
        if (isNew) {
            own->second = HeightOf(node);
        }
        return std::max(own->second, gainedHeights_[&node]);
    }

    IQZDomNode& walked_;
    std::vector<Move> moves_;
    std::unordered_map<IQZDomNode*, size_t> lastMoves_;  ///< By target, the place in moves_ of the move that counts.
    std::unordered_map<IQZDomNode*, size_t> ownHeights_;
    std::unordered_map<IQZDomNode*, size_t> gainedHeights_;
    NodeList ownerPath_;
    NodeList homePath_;
};

}  // namespace

void GiveToOwner(CQZDomNodeIE& owner, ComPtr<IQZDomNode> owned, size_t index) {
    IQZDomNode& given = *owned;
    owner.AdoptChildAt(std::move(owned), index);
    PassAttributeFlagsDown(given);
    RefreshDescendantsThroughParents(given);
}

void ApplyAriaOwns(std::span<const ComPtr<CQZDomNodeIE>> owners, IQZDomNode& walked) {
    MovePlan plan(walked);
    const bool besideTree = StandsBesideTree(walked);
    // By target, the last owner that claims it from the tree.
    std::vector<std::pair<IQZDomNode*, CQZDomNodeIE*>> fromTree;
    for (CQZDomNodeIE* owner : owners) {
        for (IQZDomNode* target : RelatedNodesOf(*owner, AriaRelationFlags::Owns)) {
            IQZDomNode& own = OwnNodeOf(*target, walked);
            // A copy of the root has no parent, and the tree's nodes are found in another tree.
            if ((besideTree || own.GetRoot() != walked.GetRoot()) && !LiesWithin(own, walked)) {
                std::erase_if(fromTree, [&](const auto& claim) { return claim.first == &own; });
                fromTree.emplace_back(&own, owner);
            } else {
                plan.Claim(*owner, own);
            }
        }
    }
    plan.Execute();
    for (const auto& [target, owner] : fromTree) {
        if (ComPtr<IQZDomNode> copy = CopyOfOwned(*target, *owner, walked)) {
            GiveToOwner(*owner, std::move(copy), owner->GetChildCount());
        }
    }
}

}  // namespace qzdom
