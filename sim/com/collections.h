#pragma once

// Element collections. They are live: each call sees the page as it is then.

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// The descendants of an element, or all elements of the document for null. The tag "*" stands for any.
ComPtr<IHTMLElementCollection> MakeDescendants(Document& document, model::Element* root, std::wstring_view tag);
ComPtr<IHTMLElementCollection> MakeMembers(Document& document, model::Element& owner, model::Members kind);

/// Answers "item" from a list: by index, or by id or name. There is no error when nothing is found.
HRESULT GiveItem(Document& document, const model::Elements& elements, const VARIANT& key, IDispatch** result);

}  // namespace qzdom::sim::com
