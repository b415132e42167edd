#include "sim/uia_lookup.h"

#include <cstdint>
#include <cstring>

#include "platform/uia_text_pattern.h"

namespace qzdom::sim {
namespace {

constexpr GUID kTextPatternGuid = {0x8615F05D, 0x7DE5, 0x44FD, {0xA6, 0x79, 0x2C, 0xA4, 0xB4, 0x60, 0x33, 0xA8}};
constexpr GUID kBackgroundColorGuid = {0xFDC49A07, 0x583D, 0x4F17, {0xAD, 0x27, 0x77, 0xFC, 0x83, 0x2A, 0x3C, 0x0B}};
constexpr GUID kForegroundColorGuid = {0x72D1C95D, 0x5E60, 0x471A, {0x96, 0xB1, 0x6C, 0x1B, 0x3B, 0x77, 0xA4, 0x36}};

int WINAPI LookUpId(UiaIdentifierType type, const GUID* guid) {
    if (type == UiaIdentifierType::Pattern && *guid == kTextPatternGuid) {
        return kTextPatternId;
    }
    if (type == UiaIdentifierType::TextAttribute && *guid == kBackgroundColorGuid) {
        return kBackgroundColorAttributeId;
    }
    if (type == UiaIdentifierType::TextAttribute && *guid == kForegroundColorGuid) {
        return kForegroundColorAttributeId;
    }
    return 0;
}

/// The machine code of "jmp [rip + 0]", followed by the address that it reads.
struct [[gnu::packed]] Jump {
    uint8_t code[6] = {0xFF, 0x25};
    UiaLookupIdFunction target;
};

void Divert(void* function, UiaLookupIdFunction target) {
    const Jump jump{.target = target};
    DWORD protection = 0;
    if (VirtualProtect(function, sizeof(jump), PAGE_EXECUTE_READWRITE, &protection)) {
        std::memcpy(function, &jump, sizeof(jump));
        VirtualProtect(function, sizeof(jump), protection, &protection);
        FlushInstructionCache(GetCurrentProcess(), function, sizeof(jump));
    }
}

}  // namespace

void EnsureUiaLookup() {
    // Never freed, or the next load would bring back the original code.
    static const HMODULE library = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    void* const function = library ? reinterpret_cast<void*>(GetProcAddress(library, "UiaLookupId")) : nullptr;
    if (function &&
        reinterpret_cast<UiaLookupIdFunction>(function)(UiaIdentifierType::Pattern, &kTextPatternGuid) == 0) {
        Divert(function, LookUpId);
    }
}

}  // namespace qzdom::sim
