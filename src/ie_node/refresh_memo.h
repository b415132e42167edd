#pragma once

#include <string>
#include <unordered_map>

#include "ie_node/ie_node.h"

namespace qzdom {

/// What a node and its subtree owe to the content around them, which a refresh of that node does not read again: the
/// places of radio buttons in their groups, an item's marker, a control's label and the role of a frame's editor.
class RefreshMemo {
public:
    /// To be made before the node drops its children.
    explicit RefreshMemo(CQZDomNodeIE& node);

    /// To be called once the node has built its children again.
    void Restore();

private:
    struct RadioPosition {
        int32_t position;
        int32_t setSize;
    };

    void SaveRadioPositions();
    void ApplyRadioPositions(IQZDomNode& node) noexcept;

    CQZDomNodeIE& node_;
    std::unordered_map<uint32_t, RadioPosition> radioPositions_;  ///< By element key.
    std::wstring listItemMarker_;
    std::wstring externalLabel_;
};

}  // namespace qzdom
