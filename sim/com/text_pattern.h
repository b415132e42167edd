#pragma once

// UI Automation's view of a document: an element whose text pattern gives the text that can be seen.

#include "sim/com/document.h"

namespace qzdom::sim::com {

ComPtr<IAccessibleEx> AutomationElementOf(Document& document);

}  // namespace qzdom::sim::com
