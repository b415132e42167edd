#pragma once

// What happens to a document, whether a test, a COM caller or the mouse causes it. A sink may do anything while it is
// called, so each of these keeps the document alive.

#include "sim/com/document.h"

namespace qzdom::sim::com {

void FireElementEvent(Document& document, model::Element& element, DISPID event, const Event& details = {});
void FirePropertyChange(Document& document, model::Element& element, std::wstring_view property);
void FireWindowEvent(Document& document, DISPID event);
void FireDocumentPropertyChanged(Document& document, DISPID property);

/// Adds to the actions that a test can read.
void RecordAction(Document& document, std::wstring_view action, const model::Element& element);

void Focus(Document& document, model::Element& element);
/// Focuses as a script does, which an element that is hidden or disabled refuses and an ordinary one ignores.
HRESULT TryFocus(Document& document, model::Element& element);
void Click(Document& document, model::Element& element, const Event& details = {});

/// Records a button message of the document's window, and turns it into events of the element under the point.
void HandleMouseButton(Document& document, UINT message, POINT client);

}  // namespace qzdom::sim::com
