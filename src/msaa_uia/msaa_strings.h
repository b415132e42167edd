#pragma once

// The conventions of the strings that Active Accessibility servers give.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msaa_uia/msaa_roles.h"

namespace qzdom {

/// The name without the ampersands that mark accelerators, and without leading spaces.
std::wstring CleanAccessibleName(std::wstring_view name);

/// -1 where the description gives no number.
struct PositionDescription {
    int32_t level = -1;
    int32_t position = -1;
    int32_t setSize = -1;
    int32_t childItems = -1;
};

/// Reads a description such as "3 of 10" or "L2 1 of 4 with 2". Nothing for any other, or an impossible position.
std::optional<PositionDescription> ParsePositionDescription(std::wstring_view description) noexcept;

/// Servers may make a new object for every request, so an object is known by its window, role and name. Only one
/// without a name is known by its address.
uint32_t IdentityHash(HWND window, const MsaaKind& kind, std::wstring_view name, const void* object);

}  // namespace qzdom
