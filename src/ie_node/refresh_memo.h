#pragma once

#include <string>

#include "ie_node/ie_node.h"

namespace qzdom {

/// What a node owes to the content around it, which a refresh of that node does not read again: an item's marker, the
/// numbers of the items that a wrapper inside a list holds, a control's label and the role of a frame's editor.
class RefreshMemo {
public:
    /// To be made before the node drops its children.
    explicit RefreshMemo(CQZDomNodeIE& node);

    /// To be called once the node has built its children again.
    void Restore();

private:
    CQZDomNodeIE& node_;
    std::wstring listItemMarker_;
    std::wstring listItemValue_;
    size_t heldListItems_;
    std::wstring externalLabel_;
    RoleCode role_;
    bool hidden_;
};

}  // namespace qzdom
