#pragma once

// Questions about any node, in the form that suits code inside the DLL: answers are returned, and a lack of memory
// throws std::bad_alloc. Node pointers are lent.

#include <optional>
#include <string>

#include "qzdom/dom_node.h"

namespace qzdom {

/// The text of the node's subtree without, or with, what is hidden.
std::wstring ShownTextOf(IQZDomNode& node);
std::wstring WholeTextOf(IQZDomNode& node);

NodeList RelatedNodesOf(IQZDomNode& node, AriaRelationFlags relation);

/// The name that a button, radio button or check box says in place of what it holds, as its own text gives it with
/// those switches; nothing for any other node, and for a choice without a name or hidden itself, which are read
/// through what they hold.
std::optional<std::wstring> NameReadInPlaceOfContent(IQZDomNode& node, bool includeHidden, bool includeHiddenLinkText);

struct OffsetRange {
    int32_t start;
    int32_t end;
};

/// Nothing until the host has set the node's start offset.
std::optional<OffsetRange> OffsetRangeOf(IQZDomNode& node) noexcept;

/// The nearest of start, which may be null, and its ancestors that passes the test.
template <typename Test>
IQZDomNode* FindUpward(IQZDomNode* start, Test test) {
    IQZDomNode* node = start;
    while (node && !test(*node)) {
        node = node->GetParent();
    }
    return node;
}

/// The number of the node's ancestors.
size_t DepthOf(IQZDomNode& node) noexcept;

/// The deepest node that is, or is an ancestor of, both; null for nodes of different trees.
IQZDomNode* FindCommonAncestor(IQZDomNode& a, IQZDomNode& b) noexcept;

/// Whether a search from the root meets a before b.
bool PrecedesInTree(IQZDomNode& a, IQZDomNode& b) noexcept;

/// The categories of its parent that a node does not inherit, given its own role and categories.
CategoryFlags CategoriesWithheldFrom(IQZDomNode& child) noexcept;
/// The attribute flags that a node's children inherit.
AttributeFlags AttributeFlagsForChildren(IQZDomNode& parent) noexcept;

/// Mind that the record takes 4 KB of stack: keep it out of functions that recurse.
NodeSearchCriteria CriteriaForBaseRole(RoleCode role, NodeSearchFlags furtherFlags = {}) noexcept;

enum class Matches { Outermost, Nested };

NodeList FindAllDescendants(IQZDomNode& root, NodeSearchCriteria& criteria, Matches matches = Matches::Outermost);
IQZDomNode* FindFirstDescendant(IQZDomNode& root, NodeSearchCriteria& criteria);
IQZDomNode* FindAncestorOrSelfByBaseRole(IQZDomNode& node, RoleCode role, NodeSearchFlags furtherFlags = {}) noexcept;

/// The one node below newRoot with the tag, base role and name of oldNode; null when there are none or several.
IQZDomNode* FindNodeByTagRoleAndName(IQZDomNode& oldNode, IQZDomNode& newRoot);

/// The node of another tree that stands for the same content: by focus, else by element key, else by name.
IQZDomNode* FindCorrespondingNode(IQZDomNode& oldNode, IQZDomNode& newRoot);

}  // namespace qzdom
