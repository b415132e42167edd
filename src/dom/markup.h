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

/// The same for callers who pass on the reason for a failure.
inline HRESULT CreateMarkupPointer(IMarkupServices& services, ComPtr<IMarkupPointer2>& pointer) noexcept {
    ComPtr<IMarkupPointer> created;
    QZ_RETURN_IF_FAILED(services.CreateMarkupPointer(created.Put()));
    pointer = QueryAs<IMarkupPointer2>(created);
    return pointer ? S_OK : E_FAIL;
}

inline std::optional<LONG> MarkupPositionOf(IMarkupPointer2* pointer) noexcept {
    return ReadValue(pointer, &IMarkupPointer2::GetMarkupPosition);
}

/// For callers that must not take a position that the engine did not give with S_OK.
inline ComPtr<IMarkupPointer2> CreateExactMarkupPointer(IMarkupServices* services) noexcept {
    return QueryAs<IMarkupPointer2>(ReadExactObject(services, &IMarkupServices::CreateMarkupPointer));
}

inline std::optional<LONG> ExactMarkupPositionOf(IMarkupPointer2* pointer) noexcept {
    return ReadExactValue(pointer, &IMarkupPointer2::GetMarkupPosition);
}

}  // namespace qzdom
