#include "diagnostics/shared_memory_region.h"

#include "diagnostics/shared_object_security.h"

namespace qzdom {

void* SharedMemoryRegion::Open(const wchar_t* name, uint32_t size, DWORD& error) noexcept {
    Close();
    SharedObjectSecurity security;
    mapping_.reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name));
    if (!mapping_) {
        mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE, 0, size, name));
    }
    if (mapping_) {
        view_.reset(MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, 0));
    }
    if (!view_) {
        error = GetLastError();
        Close();
    }
    return view_.get();
}

void SharedMemoryRegion::Close() noexcept {
    view_.reset();
    mapping_.reset();
}

size_t SharedMemoryRegion::UsableSize() const noexcept {
    MEMORY_BASIC_INFORMATION pages{};
    return view_ && VirtualQuery(view_.get(), &pages, sizeof(pages)) && pages.State == MEM_COMMIT ? pages.RegionSize
                                                                                                  : 0;
}

}  // namespace qzdom
