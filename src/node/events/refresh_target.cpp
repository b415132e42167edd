#include "node/events/refresh_target.h"

#include "node/node_queries.h"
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

}  // namespace

IQZDomNode& GetRefreshTargetNode(IQZDomNode& node, std::wstring_view attribute) noexcept {
    if (IQZDomNode* const parent = node.GetParent(); parent && IsRebuiltByParent(node, *parent)) {
        return *parent;
    }
    if (EqualsIgnoreCase(attribute, L"aria-owns")) {
        return *node.GetRoot();
    }
    if (HasAny(node.GetCategoryFlags(), CategoryFlags::TreeView)) {
        if (IQZDomNode* const tree = FindEnclosing(node, RoleCode::Tree)) {
            return *tree;
        }
    }
    // A tab takes its name from its content.
    if (HasAny(node.GetExtraCategoryFlags(), ExtraCategoryFlags::TabItem)) {
        if (IQZDomNode* const tab = FindEnclosing(node, RoleCode::TabItem)) {
            return *tab;
        }
    }
    IQZDomNode* const table = FindEnclosing(node, RoleCode::Table);
    return table ? *table : node;
}

}  // namespace qzdom
