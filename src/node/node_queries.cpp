#include "node/node_queries.h"

#include <algorithm>
#include <utility>

#include "platform/exception_boundary.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

std::wstring TextOf(IQZDomNode& node, bool includeHidden) {
    std::wstring text;
    ThrowIfOutOfMemory(node.GetText(text, includeHidden, true, true));
    return text;
}

NodeList Search(IQZDomNode& root, NodeSearchCriteria& criteria, uint32_t max, Matches matches) {
    NodeList found;
    uint32_t count = 0;
    ThrowIfOutOfMemory(root.FindDescendants(&criteria, max, &count, &found, matches == Matches::Nested));
    return found;
}

}  // namespace

std::wstring ShownTextOf(IQZDomNode& node) {
    return TextOf(node, false);
}

std::wstring WholeTextOf(IQZDomNode& node) {
    return TextOf(node, true);
}

std::optional<std::wstring> NameReadInPlaceOfContent(IQZDomNode& node, bool includeHidden, bool includeHiddenLinkText) {
    if (!IsOneOf(node.GetRole(true), RoleCode::Button, RoleCode::RadioButton, RoleCode::CheckBox,
                 RoleCode::Reserved22)) {
        return std::nullopt;
    }
    std::wstring text;
    ThrowIfOutOfMemory(node.GetText(text, includeHidden, false, includeHiddenLinkText));
    const bool isBlank = std::ranges::all_of(text, [](wchar_t c) { return IsWhitespace(c) || c == L'\u00A0'; });
    return isBlank ? std::nullopt : std::optional<std::wstring>(std::move(text));
}

NodeList RelatedNodesOf(IQZDomNode& node, AriaRelationFlags relation) {
    NodeList related;
    ThrowIfOutOfMemory(node.GetRelatedNodes(relation, related));
    return related;
}

std::optional<OffsetRange> OffsetRangeOf(IQZDomNode& node) noexcept {
    OffsetRange range{};
    return node.GetOffsetRange(&range.start, &range.end) ? std::optional(range) : std::nullopt;
}

size_t DepthOf(IQZDomNode& node) noexcept {
    size_t depth = 0;
    for (IQZDomNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        ++depth;
    }
    return depth;
}

IQZDomNode* FindCommonAncestor(IQZDomNode& a, IQZDomNode& b) noexcept {
    IQZDomNode* deeper = &a;
    IQZDomNode* other = &b;
    auto lead = static_cast<ptrdiff_t>(DepthOf(a) - DepthOf(b));
    if (lead < 0) {
        std::swap(deeper, other);
    }
    for (lead = std::abs(lead); lead > 0; --lead) {
        deeper = deeper->GetParent();
    }
    while (deeper != other) {
        deeper = deeper->GetParent();
        other = other->GetParent();
    }
    return deeper;
}

bool PrecedesInTree(IQZDomNode& a, IQZDomNode& b) noexcept {
    IQZDomNode* const fork = FindCommonAncestor(a, b);
    if (fork == &a || fork == &b) {
        return fork != &b;
    }
    const auto branchOf = [fork](IQZDomNode& node) {
        return FindUpward(&node, [fork](IQZDomNode& each) { return each.GetParent() == fork; })->GetIndexInParent();
    };
    return branchOf(a) < branchOf(b);
}

CategoryFlags CategoriesWithheldFrom(IQZDomNode& child) noexcept {
    CategoryFlags withheld{};
    if (child.GetRole(true) == RoleCode::Document) {
        withheld |= CategoryFlags::Application;
    }
    if (child.GetRole(false) == RoleCode::Table) {
        withheld |= CategoryFlags::Cell;
    }
    if (HasAny(child.GetCategoryFlags(), CategoryFlags::Table | CategoryFlags::List | CategoryFlags::Form)) {
        withheld |= CategoryFlags::Link;
    }
    return withheld;
}

AttributeFlags AttributeFlagsForChildren(IQZDomNode& parent) noexcept {
    // A frame's long description is about the frame, not about everything in it.
    const AttributeFlags flags = parent.GetAttributeFlags();
    return parent.GetRole(true) == RoleCode::Frame ? Without(flags, AttributeFlags::HasLongDesc) : flags;
}

NodeSearchCriteria CriteriaForBaseRole(RoleCode role, NodeSearchFlags furtherFlags) noexcept {
    return {.flags = NodeSearchFlags::BaseRole | furtherFlags, .role = role};
}

NodeList FindAllDescendants(IQZDomNode& root, NodeSearchCriteria& criteria, Matches matches) {
    return Search(root, criteria, kUnlimitedMatches, matches);
}

IQZDomNode* FindFirstDescendant(IQZDomNode& root, NodeSearchCriteria& criteria) {
    const NodeList found = Search(root, criteria, 1, Matches::Outermost);
    return found.empty() ? nullptr : found.front();
}

IQZDomNode* FindAncestorOrSelfByBaseRole(IQZDomNode& node, RoleCode role, NodeSearchFlags furtherFlags) noexcept {
    auto criteria = CriteriaForBaseRole(role, furtherFlags);
    return node.FindAncestorOrSelf(&criteria, nullptr);
}

IQZDomNode* FindNodeByTagRoleAndName(IQZDomNode& oldNode, IQZDomNode& newRoot) {
    if (oldNode.GetName().empty()) {
        return nullptr;
    }
    auto criteria = CriteriaForBaseRole(oldNode.GetRole(true), NodeSearchFlags::Tag | NodeSearchFlags::Name);
    SetFieldText(criteria.tag, oldNode.GetTagName());
    SetFieldText(criteria.name, oldNode.GetName());
    const NodeList found = Search(newRoot, criteria, 2, Matches::Nested);
    return found.size() == 1 ? found.front() : nullptr;
}

IQZDomNode* FindCorrespondingNode(IQZDomNode& oldNode, IQZDomNode& newRoot) {
    if (IQZDomNode* focused = oldNode.IsFocused() ? newRoot.FindFocusedNode() : nullptr) {
        return focused;
    }
    if (IQZDomNode* sameElement = newRoot.FindByElementKey(oldNode.GetElementKey())) {
        return sameElement;
    }
    return FindNodeByTagRoleAndName(oldNode, newRoot);
}

}  // namespace qzdom
