#pragma once

#include <span>

#include "ie_node/element_facts.h"
#include "ie_node/ie_node.h"

namespace qzdom {

/// An element whose start tag the walk has passed, and whose node has not been closed.
struct OpenElement {
    ComPtr<CQZDomNodeIE> node;
    ElementFacts facts;
    int32_t sourceIndex;
    /// Its end tag came while another element was current.
    bool hasEnded = false;
    /// It lies at the depth limit and holds another element, so the rest of its content goes beside it.
    bool hasOverflowed = false;
};

/// Repairs mismatched nesting: which of the open elements, outermost first, is current after an end tag that is not
/// that of the innermost one. Gives the innermost one itself where no repair applies.
size_t FindContainerForTag(std::span<const OpenElement> open, std::wstring_view tag) noexcept;

/// Notes the end tag of an element that stays open because it is not the innermost.
void MarkEnded(std::span<OpenElement> open, int32_t sourceIndex) noexcept;

}  // namespace qzdom
