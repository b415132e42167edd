#pragma once

// The role that an element has by its tag and attributes, before ARIA and its place in the tree are considered.

#include <string_view>

#include "dom/elements.h"
#include "qzdom/role_code.h"

namespace qzdom {

/// The tag is the element's, in upper case. Paragraphs, divisions and list items have no role inside a control.
RoleCode RoleOfElement(IHTMLElement* element, std::wstring_view tag, bool parentIsControl);

/// None unless the name, in any case, is the tag of a landmark.
RoleCode LandmarkRoleCodeFromName(std::wstring_view name) noexcept;

/// An A element that leads somewhere or has a click handler.
bool IsLinkAnchor(IHTMLElement* element);

}  // namespace qzdom
