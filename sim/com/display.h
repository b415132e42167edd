#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// The part of the document object that knows what is where on the screen, and that paints highlights.
class DisplayServices : public Implements<DocumentObject, IDisplayServices, IHighlightRenderingServices> {
public:
    using Implements::Implements;

    HRESULT OnCreateDisplayPointer(IDisplayPointer** result) override;
    HRESULT OnGetCaret(IHTMLCaret** result) override;
    HRESULT OnGetComputedStyle(IMarkupPointer* pointer, IHTMLComputedStyle** result) override;
    HRESULT OnTransformPoint(POINT* point, COORD_SYSTEM from, COORD_SYSTEM to, IHTMLElement* element) override;

    HRESULT OnAddSegment(IDisplayPointer* start, IDisplayPointer* end, IHTMLRenderStyle* style,
                         IHighlightSegment** result) override;
    HRESULT OnRemoveSegment(IHighlightSegment* segment) override;
};

ComPtr<IHTMLRenderStyle> MakeRenderStyle(Document& document);

/// Null unless the object is a display pointer of that document.
const model::Marker* MarkerOf(Document& document, IDisplayPointer* pointer);

}  // namespace qzdom::sim::com
