#pragma once

#include <windows.h>

#include <string>

namespace qzdom {

/// The load address, and so the handle, of the module that this code is linked into.
HMODULE GetModuleBase() noexcept;

/// The full path of that module's file, however long; empty when it cannot be had.
std::wstring GetModulePath();

}  // namespace qzdom
