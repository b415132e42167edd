/*
 * Builds the string from the length that GetClassNameW returns; zero, its failure, gives an empty
 * one.
 */
#include "platform/window.h"

namespace qzdom {

std::wstring GetWindowClassName(HWND window) {
    constexpr int kMaxClassName = 256;
    wchar_t name[kMaxClassName];
    return {name, static_cast<size_t>(GetClassNameW(window, name, kMaxClassName))};
}

}  // namespace qzdom
