#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// Answers createTextRange of a BODY, BUTTON, INPUT or TEXTAREA. The range can never leave that element's content.
HRESULT GiveTextRange(Document& document, model::Element& owner, IHTMLTxtRange** result);

ComPtr<IHTMLSelectionObject> MakeSelectionObject(Document& document);

HRESULT MovePointersToRange(Document& document, IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* end);
/// The pointers may be in either order.
HRESULT MoveRangeToPointers(Document& document, IMarkupPointer* start, IMarkupPointer* end, IHTMLTxtRange* range);

}  // namespace qzdom::sim::com
