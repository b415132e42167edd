#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// What getAttribute gives without flags: the element's property of that name with its own type, else the attribute's
/// text, else VT_NULL.
Variant PropertyOf(Document& document, model::Element& element, std::wstring_view name);

/// The attribute's text as written, or VT_NULL.
Variant WrittenAttribute(const model::Element& element, std::wstring_view name);

/// The collections of IHTMLDOMNode and of IHTMLElement5.
ComPtr<IHTMLAttributeCollection> MakeAttributeCollection(Document& document, model::Element& element);
ComPtr<IHTMLAttributeCollection3> MakeAttributeCollection3(Document& document, model::Element& element);

}  // namespace qzdom::sim::com
