#pragma once

#include "ie_node/ie_node.h"

namespace qzdom {

/// Outside trees and ARIA, where lists have numbers and bullets.
bool IsPlainListPart(CQZDomNodeIE& node, RoleCode role) noexcept;

/// Gives each item of an OL or UL node its number or bullet. The items of a list within are left to that list.
void NumberListItems(CQZDomNodeIE& list);

/// Numbers the items of the plain list that an item built anew belongs to, once the item has content or a number of
/// its own that the list did not count with.
void NumberItemsOfListAround(IQZDomNode& item);

/// Puts the marker into the item's marker or empty placeholder, or else into a new one before its content.
void SetListItemMarker(IQZDomNode& item, const std::wstring& marker);

/// Empty when the node has none.
std::wstring ListItemMarkerOf(IQZDomNode& item);

}  // namespace qzdom
