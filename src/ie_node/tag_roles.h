#pragma once

// The role that an element has by its tag and attributes, before ARIA and its place in the tree are considered.

#include <string_view>

#include "ie_node/element_facts.h"
#include "qzdom/role_code.h"

namespace qzdom {

/// The tag is the element's, in upper case. Paragraphs, divisions and list items have no role inside a control.
RoleCode RoleOfElement(ElementFacts& element, std::wstring_view tag, bool parentIsControl);

/// None unless the name, in any case, is the tag of a landmark.
RoleCode LandmarkRoleCodeFromName(std::wstring_view name) noexcept;

}  // namespace qzdom
