#include "ie_node/refresh_memo.h"

#include "ie_node/list_numbering.h"
#include "node/node_queries.h"

namespace qzdom {
namespace {

size_t CountListItems(IQZDomNode& node) {
    auto criteria = CriteriaForBaseRole(RoleCode::ListItem, NodeSearchFlags::IncludeHidden);
    return node.GetRole(true) == RoleCode::ListItem ? 0 : FindAllDescendants(node, criteria).size();
}

}  // namespace

RefreshMemo::RefreshMemo(CQZDomNodeIE& node)
    : node_(node),
      listItemMarker_(ListItemMarkerOf(node)),
      listItemValue_(node.GetAttributeValue(L"value")),
      heldListItems_(CountListItems(node)),
      externalLabel_(node.GetAttributeValue(kExternalLabelAttribute)),
      role_(node.GetRole(false)),
      hidden_(node.IsHidden()) {}

void RefreshMemo::Restore() {
    if (node_.GetRole(true) == RoleCode::ListItem && !node_.IsHidden()) {
        // The list counts from an item's own number on, and gives an empty item none.
        if (!listItemMarker_.empty() && node_.GetAttributeValue(L"value") == listItemValue_) {
            SetListItemMarker(node_, listItemMarker_);
        } else if (!listItemMarker_.empty() || node_.GetChildCount() != 0) {
            NumberItemsOfListAround(node_);
        }
    } else if (!listItemMarker_.empty() || CountListItems(node_) != heldListItems_) {
        // Only the list numbers its items. An item that takes no number now, being hidden or given another role, moves
        // those after it back, and those that a wrapper inside the list gains or loses move the others on.
        NumberItemsOfListAround(node_);
    }
    if (node_.Kind() == IeNodeKind::Document && node_.GetParent()) {
        node_.PresentDesignModeAsEdit();
    }
    if (!externalLabel_.empty()) {
        node_.AddExternalLabel(externalLabel_);
    }
    if (node_.GetRole(false) != role_ || node_.IsHidden() != hidden_) {
        node_.Ids().MarkLabelsForRefresh();
    }
}

}  // namespace qzdom
