#include "platform/module.h"

// Defined by the linker.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qzdom {

HMODULE GetModuleBase() noexcept {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

std::wstring GetModulePath() {
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(GetModuleBase(), path.data(), UNICODE_STRING_MAX_CHARS));
    return path;
}

}  // namespace qzdom
