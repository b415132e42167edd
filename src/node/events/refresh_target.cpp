#include "node/events/refresh_target.h"

#include <vector>

#include "dom/elements.h"
#include "node/node.h"
#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "platform/exception_boundary.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

bool IsRebuiltByParent(IQZDomNode& node, IQZDomNode& parent) noexcept {
    return (node.GetTagName() == L"BODY" && parent.GetTagName() == L"OBJECT") ||
           node.GetRole(true) == RoleCode::EditComboBox;
}

IQZDomNode* FindEnclosing(IQZDomNode& node, RoleCode role) noexcept {
    return FindAncestorOrSelfByBaseRole(node, role, NodeSearchFlags::IncludeHidden);
}

/// Up through the page's parents, which an owner does not change.
IQZDomNode* FindSelfOrAncestorByKey(IQZDomNode& node, uint32_t key) noexcept {
    for (IQZDomNode* level = &node; level; level = ParentOnPageOf(*level)) {
        if (level->GetElementKey() == key) {
            return level;
        }
    }
    return nullptr;
}

}  // namespace

uint32_t ElementKeyOf(IUnknown* element) noexcept {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(IdentityOf(element)));
}

void RequestRefreshOfNodesElsewhere(IQZDomNode& changed, IHTMLElement* element) noexcept try {
    // The browser is asked first, since a call to it may cost us any node.
    const ComPtr<IQZDomNode> keepAlive(&changed);
    std::vector<uint32_t> keys;
    for (ComPtr<IHTMLElement> level(element); level && keys.size() < kMaxTreeDepth; level = ParentOf(level)) {
        keys.push_back(ElementKeyOf(level));
    }
    // An element whose node is not above the changed node has it elsewhere in the subtree of the next ancestor that
    // is. Above the highest of those, the tree holds nothing of the change.
    std::vector<uint32_t> elsewhere;
    for (const uint32_t key : keys) {
        IQZDomNode* const above = key != 0 ? FindSelfOrAncestorByKey(changed, key) : nullptr;
        if (!above) {
            elsewhere.push_back(key);
            continue;
        }
        for (const uint32_t missing : elsewhere) {
            if (IQZDomNode* const node = missing != 0 ? above->FindByElementKey(missing) : nullptr) {
                RequestRefresh(GetRefreshTargetNode(*node));
            }
        }
        elsewhere.clear();
    }
}
QZ_CATCH_RETURN()

IQZDomNode& GetRefreshTargetNode(IQZDomNode& node, std::wstring_view attribute) noexcept {
    if (IQZDomNode* const parent = node.GetParent(); parent && IsRebuiltByParent(node, *parent)) {
        return *parent;
    }
    if (EqualsIgnoreCase(attribute, L"aria-owns")) {
        return *node.GetRoot();
    }
    IQZDomNode* const tree =
        HasAny(node.GetCategoryFlags(), CategoryFlags::TreeView) ? FindEnclosing(node, RoleCode::Tree) : nullptr;
    // A tab takes its name from its content, a tree inside it too.
    if (IQZDomNode& inside = tree ? *tree : node; HasAny(inside.GetExtraCategoryFlags(), ExtraCategoryFlags::TabItem)) {
        if (IQZDomNode* const tab = FindEnclosing(inside, RoleCode::TabItem)) {
            return *tab;
        }
    }
    if (tree) {
        return *tree;
    }
    IQZDomNode* const table = FindEnclosing(node, RoleCode::Table);
    return table ? *table : node;
}

}  // namespace qzdom
