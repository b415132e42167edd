#pragma once

#include <windows.h>

namespace qzdom {

/// The load address, and so the handle, of the module that this code is linked into.
HMODULE GetModuleBase() noexcept;

}  // namespace qzdom
