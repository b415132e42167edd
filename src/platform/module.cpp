#include "platform/module.h"

// Defined by the linker.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qzdom {

HMODULE GetModuleBase() noexcept {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

}  // namespace qzdom
