#include "ie_node/refresh_memo.h"

#include "ie_node/list_numbering.h"
#include "node/node_queries.h"

namespace qzdom {

RefreshMemo::RefreshMemo(CQZDomNodeIE& node)
    : node_(node),
      listItemMarker_(ListItemMarkerOf(node)),
      externalLabel_(node.GetAttributeValue(kExternalLabelAttribute)) {
    SaveRadioPositions();
}

void RefreshMemo::Restore() {
    ApplyRadioPositions(node_);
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

void RefreshMemo::SaveRadioPositions() {
    auto criteria = CriteriaForBaseRole(RoleCode::RadioButton);
    const bool isRadioButton = node_.GetRole(true) == RoleCode::RadioButton;
    for (IQZDomNode* radio : isRadioButton ? NodeList{&node_} : FindAllDescendants(node_, criteria)) {
        RadioPosition& saved = radioPositions_[radio->GetElementKey()];
        int32_t unwanted = 0;
        radio->GetPositionInfo(&unwanted, &saved.position, &saved.setSize, &unwanted);
    }
}

void RefreshMemo::ApplyRadioPositions(IQZDomNode& node) noexcept {
    if (const auto saved = radioPositions_.extract(node.GetElementKey());
        saved && node.GetRole(true) == RoleCode::RadioButton) {
        node.SetPositionInSet(saved.mapped().position, saved.mapped().setSize);
    }
    for (uint64_t index = 0; !radioPositions_.empty() && index < node.GetChildCount(); ++index) {
        ApplyRadioPositions(*node.GetChild(index));
    }
}

}  // namespace qzdom
