#pragma once

#include "ie_node/ie_node.h"

namespace qzdom {

/// Gives each item of an OL or UL node its number or bullet. The items of a list within are left to that list.
void NumberListItems(CQZDomNodeIE& list);

/// Puts the marker into the item's empty placeholder, or else into a new one before its content.
void SetListItemMarker(IQZDomNode& item, const std::wstring& marker);

/// Empty when the node has none.
std::wstring ListItemMarkerOf(IQZDomNode& item);

}  // namespace qzdom
