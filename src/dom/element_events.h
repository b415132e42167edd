#pragma once

#include <windows.h>

#include <string_view>

namespace qzdom {

/// The dispinterface through which an element raises its events, by its tag in upper case and, for an INPUT, its
/// "type" attribute.
REFIID GetEventsDiid(std::wstring_view tag, std::wstring_view inputType) noexcept;

}  // namespace qzdom
