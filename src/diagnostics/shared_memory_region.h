#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "platform/owners.h"

namespace qzdom {

/// A writable view of named shared memory.
class SharedMemoryRegion {
public:
    /// Maps the whole of the memory of that name, which is created with the given size if it does not exist.
    /// Null, with the system's error code, on failure.
    void* Open(const wchar_t* name, uint32_t size, DWORD& error) noexcept;
    void Close() noexcept;

    /// How many bytes of the view can be touched. Memory that another process made need not have the size asked for.
    size_t UsableSize() const noexcept;

private:
    UniqueHandle mapping_;
    std::unique_ptr<void, FreedBy<UnmapViewOfFile>> view_;
};

}  // namespace qzdom
