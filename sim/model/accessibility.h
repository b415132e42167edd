#pragma once

// What Active Accessibility tells of an element, as far as the tree alone decides it.

#include <string>

#include "sim/model/element.h"

namespace qzdom::sim::model {

/// A ROLE_SYSTEM_ value, from the ARIA role or else the tag.
long AccessibleRole(const Element& element);
/// STATE_SYSTEM_ bits, without those for the focus and for visited links.
long AccessibleState(const Element& element);
std::wstring AccessibleName(Element& element);
std::wstring AccessibleValue(Element& element);

/// Whether the element is listed among the children of the accessible object around it. Plain containers are not.
bool IsAccessibleChild(const Element& element);

}  // namespace qzdom::sim::model
