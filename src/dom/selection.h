#pragma once

#include <optional>

#include "dom/markup_pointers.h"

namespace qzdom {

ComPtr<IHTMLSelectionObject> SelectionOf(IHTMLDocument2* document) noexcept;

/// What is selected, or the collapsed range at the caret. Null when controls are selected rather than text.
ComPtr<IHTMLTxtRange> TextRangeOf(IHTMLSelectionObject* selection) noexcept;

/// The ends of the selection in the element's document, and its text where asked for. Both ends are at the caret
/// when nothing is selected.
std::optional<MarkupRange> GetSelectionMarkupRange(IHTMLElement* element, Bstr* text = nullptr) noexcept;

}  // namespace qzdom
