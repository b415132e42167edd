#include "ie_node/refresh_memo.h"

#include "ie_node/list_numbering.h"

namespace qzdom {

RefreshMemo::RefreshMemo(CQZDomNodeIE& node)
    : node_(node),
      listItemMarker_(ListItemMarkerOf(node)),
      externalLabel_(node.GetAttributeValue(kExternalLabelAttribute)) {}

void RefreshMemo::Restore() {
    if (!listItemMarker_.empty() && node_.GetRole(true) == RoleCode::ListItem && !node_.IsHidden()) {
        SetListItemMarker(node_, listItemMarker_);
    }
    if (node_.Kind() == IeNodeKind::Document && node_.GetParent()) {
        node_.PresentDesignModeAsEdit();
    }
    if (!externalLabel_.empty()) {
        node_.AddExternalLabel(externalLabel_);
    }
}

}  // namespace qzdom
