#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace qzdom {

/// Reads which program database belongs to a loaded module. False, and nothing written, when the module names none.
/// A path that cannot be converted or does not fit leaves the buffer empty.
bool GetModuleCodeViewInfo(HMODULE module, GUID& guid, uint32_t& age, std::span<wchar_t> path) noexcept;

}  // namespace qzdom
