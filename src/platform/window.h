#pragma once

#include <windows.h>

#include <string>

namespace qzdom {

/// The name of a window's class; empty when the handle is not a window.
std::wstring GetWindowClassName(HWND window);

}  // namespace qzdom
