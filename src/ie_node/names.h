#pragma once

#include <optional>
#include <string>

#include "ie_node/ie_node.h"

namespace qzdom {

struct SelectPosition {
    int32_t position;  ///< From 1; -1 when there is none.
    int32_t count;
};

/// For a SELECT that is a list box, the place of its selected option. For an OPTION its own place, provided that the
/// parent is a SELECT which knows its size. Nothing for any other node.
std::optional<SelectPosition> GetSelectPosition(CQZDomNodeIE& node, IQZDomNode* parent = nullptr) noexcept;

/// The node's shown text, after what its images say beyond that. Empty when the text is blank.
std::wstring GetNameFromContent(IQZDomNode& node);

}  // namespace qzdom
