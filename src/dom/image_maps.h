#pragma once

// The way from an image to its MAP and back. Names are compared without regard to case.

#include "dom/elements.h"

namespace qzdom {

/// The document's first MAP with the name in the image's "usemap"; null when there is none.
ComPtr<IHTMLElement> FindMapForImage(IHTMLDocument2* document, IHTMLImgElement* image);

/// The same, but null for a MAP within the BODY.
ComPtr<IHTMLElement> FindMapOutsideBody(IHTMLDocument2* document, IHTMLImgElement* image);

/// The first image among the MAP's siblings that uses the map of this name; null when there is none.
ComPtr<IHTMLElement> FindImageUsingMap(IHTMLElement* map, std::wstring_view name);

}  // namespace qzdom
