#include "factory/vtable_patch.h"

namespace qzdom {
namespace {

/// Makes memory writable while it lives. The memory stays executable, because a table may share its page with code.
class MemoryProtectGuard {
public:
    MemoryProtectGuard(void* address, size_t size) noexcept : address_(address), size_(size) {
        if (!Protect(PAGE_EXECUTE_READWRITE)) {
            previousProtection_ = 0;
        }
    }
    MemoryProtectGuard(const MemoryProtectGuard&) = delete;
    MemoryProtectGuard& operator=(const MemoryProtectGuard&) = delete;

    ~MemoryProtectGuard() {
        if (IsWritable()) {
            Protect(previousProtection_);
        }
    }

    bool IsWritable() const noexcept { return previousProtection_ != 0; }

private:
    bool Protect(DWORD protection) noexcept {
        FlushInstructionCache(GetCurrentProcess(), address_, size_);
        return VirtualProtect(address_, size_, protection, &previousProtection_);
    }

    void* address_;
    size_t size_;
    DWORD previousProtection_ = 0;
};

void** VtableOf(IUnknown* object) noexcept {
    return *reinterpret_cast<void***>(object);
}

}  // namespace

void* ReplaceVtableEntry(IUnknown* object, size_t index, void* entry) noexcept {
    void*& slot = VtableOf(object)[index];
    void* const previous = slot;
    // The guard covers the one entry: a longer stretch could span two pages whose protections differ.
    if (entry) {
        if (const MemoryProtectGuard guard(&slot, sizeof(slot)); guard.IsWritable()) {
            slot = entry;
        }
    }
    return previous;
}

void PinModuleOfVtable(IUnknown* object) noexcept {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(VtableOf(object)), &module);
}

}  // namespace qzdom
