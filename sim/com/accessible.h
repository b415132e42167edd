#pragma once

// The accessible objects of a window: the window, its client area, the BODY as a pane, and the elements below it.

#include "sim/com/document.h"

namespace qzdom::sim::com {

ComPtr<IAccessible> WindowAccessibleOf(Document& document);
ComPtr<IAccessible> ClientAccessibleOf(Document& document);
/// The element's one accessible object; null for null.
ComPtr<IAccessible> AccessibleOf(Document& document, model::Element* element);

}  // namespace qzdom::sim::com
