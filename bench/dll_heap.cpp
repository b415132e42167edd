/*
 * Measures what the DLL still holds after some work by swapping the allocator addresses in its
 * import table for counting versions, which call the real functions and keep blockSizes up to
 * date. DllHeapGrowth sets the redirections, runs the work and sums the blocks left in the map.
 * The redirections undo themselves when it returns or when the work throws.
 */
#include "dll_heap.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "examples/host/output.h"

namespace qzdom::bench {
namespace {

std::unordered_map<void*, size_t> blockSizes;

void* Note(void* block, size_t size) {
    if (block) {
        blockSizes[block] = size;
    }
    return block;
}

void* CountedMalloc(size_t size) {
    return Note(std::malloc(size), size);
}

void* CountedCalloc(size_t count, size_t size) {
    return Note(std::calloc(count, size), count * size);
}

void* CountedRealloc(void* block, size_t size) {
    // The block may move, so its old address is dropped first. For a null block there is nothing
    // to erase.
    blockSizes.erase(block);
    return Note(std::realloc(block, size), size);
}

void CountedFree(void* block) {
    // A block from before the work is not in the map, and erasing it changes nothing.
    blockSizes.erase(block);
    std::free(block);
}

/// What a block takes of a 64-bit Windows heap.
size_t Footprint(size_t size) {
    constexpr size_t kHeader = 8;
    constexpr size_t kGranule = 16;
    // Rounds up to whole granules, with two as the least: with the header, 24 bytes take 32, 25
    // take 48, and 1 takes 32 rather than 16.
    return std::max((size + kHeader + kGranule - 1) / kGranule * kGranule, 2 * kGranule);
}

/// Where the DLL keeps the address of a function that it imports.
ULONGLONG& ImportSlot(std::string_view function) {
    auto* const image = reinterpret_cast<BYTE*>(GetModuleHandleW(L"qzdom.dll"));
    const auto* const headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports); library->Name; ++library) {
        auto* slot = reinterpret_cast<ULONGLONG*>(image + library->FirstThunk);
        // The name table and the address table run in parallel, so a name's position gives its
        // slot. An import by ordinal has no name to compare.
        for (auto* name = reinterpret_cast<ULONGLONG*>(image + library->OriginalFirstThunk); *name; ++name, ++slot) {
            if (!IMAGE_SNAP_BY_ORDINAL(*name) &&
                function == reinterpret_cast<const char*>(image + *name + offsetof(IMAGE_IMPORT_BY_NAME, Name))) {
                return *slot;
            }
        }
    }
    throw example::Failure{L"qzdom.dll does not import the C library's allocator"};
}

/// Sends the DLL's calls of an import elsewhere for as long as it lives.
class Redirection {
public:
    template <typename Function>
    Redirection(std::string_view import, Function* replacement)
        : slot_(ImportSlot(import)), original_(Exchange(reinterpret_cast<ULONGLONG>(replacement))) {}
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    ~Redirection() { Exchange(original_); }

private:
    ULONGLONG Exchange(ULONGLONG address) {
        DWORD protection = 0;
        // The import table is normally read-only once the DLL is loaded, so it is made writable
        // just for the swap.
        VirtualProtect(&slot_, sizeof slot_, PAGE_READWRITE, &protection);
        const ULONGLONG previous = std::exchange(slot_, address);
        VirtualProtect(&slot_, sizeof slot_, protection, &protection);
        return previous;
    }

    // Must be declared before original_, whose initializer already writes through it.
    ULONGLONG& slot_;
    const ULONGLONG original_;
};

}  // namespace

size_t DllHeapGrowth(const std::function<void()>& work) {
    const Redirection redirections[] = {
        {"malloc", CountedMalloc}, {"calloc", CountedCalloc}, {"realloc", CountedRealloc}, {"free", CountedFree}};
    work();
    size_t bytes = 0;
    // Taking the map's content out leaves it empty for the next measurement.
    for (const auto& [block, size] : std::exchange(blockSizes, {})) {
        bytes += Footprint(size);
    }
    return bytes;
}

}  // namespace qzdom::bench
