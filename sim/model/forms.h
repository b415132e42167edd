#pragma once

// The state of form controls and editable content.

#include "sim/model/tree.h"

namespace qzdom::sim::model {

/// The lower-case type of an INPUT, "text" by default; empty for any other element.
std::wstring InputType(const Element& element);
bool IsInputButton(const Element& element);
/// A TEXTAREA, or an INPUT that takes text.
bool IsTextField(const Element& element);
/// Whether the element is an INPUT that shows text, and so has a markup of its own.
bool HasFieldMarkup(const Element& element);
bool IsDropDown(const Element& element);
bool IsDisabled(const Element& element);
bool IsLink(const Element& element);
bool IsFocusable(const Element& element);
/// Content-editable, or a text field that can be written to. Design mode does not count.
bool IsContentEditable(const Element& element);

std::wstring InitialValue(const Element& input);
/// Where the text of an element is: the field's own markup for an INPUT, else between its tags.
Extent ContentOf(Element& element);
/// The value of an INPUT or TEXTAREA.
std::wstring ValueOf(Element& field);
/// The element itself or its nearest ancestor that can make a text range.
Element* TextEditOf(Element* element);

/// -1 when no option is selected.
int SelectedIndex(Element& select);

}  // namespace qzdom::sim::model
