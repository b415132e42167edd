#include "ie_node/list_numbering.h"

#include "dom/list_markers.h"
#include "ie_node/node_predicates.h"
#include "node/node_queries.h"
#include "node/role_table.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr wchar_t kMarkerAttribute[] = L"qz:list-item-marker";

NodeList ItemsOf(IQZDomNode& list) {
    auto criteria = CriteriaForBaseRole(RoleCode::ListItem, NodeSearchFlags::Tag | NodeSearchFlags::SkipRoleSubtrees);
    SetFieldText(criteria.tag, L"LI");
    criteria.skippedRoles[0] = RoleCode::List;
    return FindAllDescendants(list, criteria);
}

/// A placeholder that is empty or holds a marker already.
bool IsMarkerPlace(IQZDomNode* node) {
    return node && node->IsPlaceholder() && (node->HasAttribute(kMarkerAttribute) || WholeTextOf(*node).empty());
}

}  // namespace

bool IsPlainListPart(CQZDomNodeIE& node, RoleCode role) noexcept {
    return node.GetRole(true) == role && !node.UsesAria() && !HasAny(node.GetCategoryFlags(), CategoryFlags::TreeView);
}

void NumberListItems(CQZDomNodeIE& list) {
    const NodeList items = IsOneOf(list.GetTagName(), L"OL", L"UL") ? ItemsOf(list) : NodeList();
    const auto style = items.empty() ? nullptr : CurrentStyleOf(list.Element());
    if (!style) {
        return;
    }
    std::wstring type = ReadString(style, &IHTMLCurrentStyle::get_listStyleType);
    if (type.empty()) {
        type = list.GetAttributeValue(L"type");
    }
    const bool numbered = list.GetTagName() == L"OL";
    int32_t counter = ReadValue(QueryAs<IHTMLOListElement>(list.Element()), &IHTMLOListElement::get_start).value_or(1);
    for (IQZDomNode* item : items) {
        const std::wstring marker = FormatListItemMarker(counter, item->GetAttributeValue(L"value"), numbered, type);
        if (marker.empty()) {
            continue;
        }
        if (item->GetChildCount() != 0) {
            SetListItemMarker(*item, marker);
        }
        // Only the list can number the items that a wrapper inside it builds anew, an empty one that gains content too.
        RefreshContainersThrough(*item, &list);
    }
}

void NumberItemsOfListAround(IQZDomNode& item) {
    IQZDomNode* list = item.GetParent();
    while (list && GetBaseRoleCode(list->GetRole(true), false) != RoleCode::List) {
        list = list->GetParent();
    }
    if (CQZDomNodeIE* const plain = CQZDomNodeIE::From(list); plain && IsPlainListPart(*plain, RoleCode::List)) {
        NumberListItems(*plain);
    }
}

void SetListItemMarker(IQZDomNode& item, const std::wstring& marker) {
    IQZDomNode* holder = item.GetChild(0);
    if (!IsMarkerPlace(holder)) {
        holder = item.InsertNewChild(RoleCode::Text, kPlaceholderTag, {}, 0);
    }
    if (!holder) {
        throw std::bad_alloc();
    }
    holder->SetText(marker);
    holder->SetRoleFlags(Without(holder->GetRoleFlags(), RoleFlags::BreakAfter) | RoleFlags::ListMarker);
    holder->SetAttribute(L"qz:irfvlc", L"1");
    holder->SetAttribute(kMarkerAttribute, L"1");
}

std::wstring ListItemMarkerOf(IQZDomNode& item) {
    IQZDomNode* const first = item.GetChild(0);
    return first && first->IsPlaceholder() && first->HasAttribute(kMarkerAttribute) ? WholeTextOf(*first)
                                                                                    : std::wstring();
}

}  // namespace qzdom
