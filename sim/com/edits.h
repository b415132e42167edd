#pragma once

// Edits with the property changes that the engine fires for them. The change sinks are notified later.

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// No value removes the attribute.
void SetAttribute(Document& document, model::Element& element, std::wstring_view name,
                  std::optional<std::wstring> value);
/// Takes the property's CSS name. An empty value removes it.
void SetStyle(Document& document, model::Element& element, std::wstring_view property, std::wstring_view value);
/// Fires a change of the given property, such as "innerText".
void SetContent(Document& document, model::Element& element, Tokens content, std::wstring_view property);
void SetValue(Document& document, model::Element& field, std::wstring_view value);
void SetChecked(Document& document, model::Element& element, bool checked);
void SetSelectedIndex(Document& document, model::Element& select, int index);

/// Gives the position after the new content.
int Replace(Document& document, model::Extent extent, Tokens content);
/// Sets a style property for a stretch of text the way the editor does, with a FONT element around each run.
void FormatText(Document& document, model::Extent extent, std::wstring_view property, std::wstring_view value);

}  // namespace qzdom::sim::com
