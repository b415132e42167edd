#pragma once

#include <vector>

#include "text_services/markup_writer.h"
#include "text_services/unit_locator.h"

namespace qzdom {

/// The elements around a unit, from the innermost up to the node's own. A password reads as asterisks, and a list
/// item at whose start a display line begins has its marker as a first attribute, "value".
std::vector<Ancestor> CollectAncestors(const NodeContent& content, const LocatedUnit& unit);

}  // namespace qzdom
