#pragma once

#include "sim/com/document.h"

namespace qzdom::sim::com {

/// The engine's answer when a pointer that is nowhere is asked about its place.
inline constexpr HRESULT kUnpositionedPointer = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 1008);
/// Its answer when two pointers are in different markups.
inline constexpr HRESULT kIncompatiblePointers = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 1007);

ComPtr<IMarkupPointer> MakeMarkupPointer(Document& document);

/// Null unless the object is a pointer of that document.
model::Marker* MarkerOf(Document& document, IMarkupPointer* pointer);

/// Moves a caller's pointer to a marker.
HRESULT PositionPointer(Document& document, IMarkupPointer* pointer, const model::Marker& marker);

/// S_OK when the marker exists and is positioned.
HRESULT CheckPositioned(const model::Marker* marker);

/// S_OK when both markers exist and are positioned in one markup.
HRESULT CheckComparable(const model::Marker* first, const model::Marker* second);

}  // namespace qzdom::sim::com
