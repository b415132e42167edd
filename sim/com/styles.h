#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

ComPtr<IHTMLCurrentStyle> MakeCurrentStyle(Document& document, model::Element& element);
ComPtr<IHTMLStyle> MakeInlineStyle(Document& document, model::Element& element);
/// The style of text directly inside the element, which may be null, as it is at this moment.
ComPtr<IHTMLComputedStyle> MakeComputedStyle(Document& document, const model::Element* element);

/// A colour as a style takes it: a text, or a number that is 0x00RRGGBB as in HTML. Nothing for another type.
std::optional<std::wstring> StyleColorOf(const VARIANT& color);

}  // namespace qzdom::sim::com
