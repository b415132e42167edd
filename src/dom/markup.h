#pragma once

#include <optional>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// The engine counts every character and every tag of a document as one markup position.
inline constexpr int32_t kNoMarkupPosition = -1;

/// A pointer that is not placed yet; null without services or when they give none.
inline ComPtr<IMarkupPointer2> CreateMarkupPointer(IMarkupServices* services) noexcept {
    return QueryAs<IMarkupPointer2>(ReadObject(services, &IMarkupServices::CreateMarkupPointer));
}

inline std::optional<LONG> MarkupPositionOf(IMarkupPointer2* pointer) noexcept {
    return ReadValue(pointer, &IMarkupPointer2::GetMarkupPosition);
}

}  // namespace qzdom
