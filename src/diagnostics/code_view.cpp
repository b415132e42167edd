#include "diagnostics/code_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/numbers.h"

namespace qzdom {
namespace {

enum class OptionalHeaderKind { Pe32, Pe32Plus };

/// The data of a CodeView debug entry. The NUL-terminated path of the program database follows it.
struct CodeViewHeader {
    uint32_t signature;
    GUID guid;
    uint32_t age;
};
static_assert(sizeof(CodeViewHeader) == 24);

constexpr uint32_t kRsdsSignature = 0x53445352;

/// Linkers do not align everything that they put into an image.
template <typename T>
T ReadAt(const std::byte* address) noexcept {
    T value;
    std::memcpy(&value, address, sizeof(value));
    return value;
}

std::optional<OptionalHeaderKind> ReadOptionalHeaderKind(const std::byte* optionalHeader) noexcept {
    switch (ReadAt<WORD>(optionalHeader)) {
        case IMAGE_NT_OPTIONAL_HDR32_MAGIC:
            return OptionalHeaderKind::Pe32;
        case IMAGE_NT_OPTIONAL_HDR64_MAGIC:
            return OptionalHeaderKind::Pe32Plus;
        default:
            return std::nullopt;
    }
}

/// Nothing unless the image has a debug directory.
std::optional<IMAGE_DATA_DIRECTORY> GetDebugDirectoryEntry(const std::byte* optionalHeader) noexcept {
    const auto kind = ReadOptionalHeaderKind(optionalHeader);
    if (!kind) {
        return std::nullopt;
    }
    const auto entry = kind == OptionalHeaderKind::Pe32
                           ? ReadAt<IMAGE_OPTIONAL_HEADER32>(optionalHeader).DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG]
                           : ReadAt<IMAGE_OPTIONAL_HEADER64>(optionalHeader).DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
    return entry.VirtualAddress && entry.Size ? std::optional(entry) : std::nullopt;
}

const std::byte* FindCodeViewData(const std::byte* image) noexcept {
    const std::byte* const ntHeaders = image + ReadAt<IMAGE_DOS_HEADER>(image).e_lfanew;
    const auto directory = GetDebugDirectoryEntry(ntHeaders + offsetof(IMAGE_NT_HEADERS, OptionalHeader));
    const size_t count = directory ? directory->Size / sizeof(IMAGE_DEBUG_DIRECTORY) : 0;
    for (size_t i = 0; i < count; ++i) {
        const auto entry =
            ReadAt<IMAGE_DEBUG_DIRECTORY>(image + directory->VirtualAddress + i * sizeof(IMAGE_DEBUG_DIRECTORY));
        if (entry.Type != IMAGE_DEBUG_TYPE_CODEVIEW) {
            break;
        }
        const std::byte* const data = image + entry.AddressOfRawData;
        if (ReadAt<uint32_t>(data) == kRsdsSignature) {
            return data;
        }
    }
    return nullptr;
}

}  // namespace

bool GetModuleCodeViewInfo(HMODULE module, GUID& guid, uint32_t& age, std::span<wchar_t> path) noexcept {
    const std::byte* const data = module ? FindCodeViewData(reinterpret_cast<const std::byte*>(module)) : nullptr;
    if (!data) {
        return false;
    }
    const auto header = ReadAt<CodeViewHeader>(data);
    guid = header.guid;
    age = header.age;

    // A conversion that runs out of room leaves the start of the text behind.
    const auto narrowPath = reinterpret_cast<const char*>(data + sizeof(header));
    if (!MultiByteToWideChar(CP_THREAD_ACP, 0, narrowPath, -1, path.data(), ClampTo<int>(path.size()))) {
        std::ranges::fill(path, L'\0');
    }
    return true;
}

}  // namespace qzdom
