#pragma once

// The records that leave the process. Their layouts are a decoder's contract.

#include <windows.h>

#include <evntrace.h>

#include <cstddef>
#include <cstdint>

namespace qzdom {

inline constexpr GUID kTraceMessageGuid = {
    0x9724D1BF, 0xA313, 0x4873, {0x93, 0x75, 0x35, 0x7F, 0x9B, 0x96, 0xDD, 0xE7}};
inline constexpr GUID kTraceModuleInfoGuid = {
    0x751A5335, 0x8420, 0x478C, {0xA9, 0xBF, 0x3E, 0x9F, 0xED, 0x2A, 0x88, 0x40}};

enum class TraceArgType : uint32_t {
    Int32 = 1,
    UInt32 = 2,
    Int64 = 4,
    WideString = 6,
    Pointer = 8,
};

/// Whether an argument carries its data in its value field, rather than a pointer to it.
bool IsInlineTraceArgType(TraceArgType type) noexcept;

struct TraceArgument {
    uint64_t value;
    /// Of the data, in bytes.
    uint32_t size;
    TraceArgType type;

    /// Points to the text, whose NUL is part of the data. A null text is traced as "(NULL)".
    static TraceArgument FromString(const wchar_t* text) noexcept;
};
static_assert(sizeof(TraceArgument) == 16);

/// What a trace site writes. The first header.Size bytes leave the process.
struct TraceMessageRecord {
    static constexpr size_t kPayloadCapacity = 8192;

    TraceMessageRecord(uint8_t headerLevel, uint8_t level, uint32_t id) noexcept;

    /// Appends the type code as one byte, then the data. False, and no change, when they do not fit.
    bool AddArgument(TraceArgument argument) noexcept;

    EVENT_TRACE_HEADER header{};
    uint32_t processId;
    uint32_t messageId;
    HMODULE moduleBase;
    uint8_t payload[kPayloadCapacity]{};
    uint64_t payloadLength = 0;

private:
    void UpdateSize() noexcept;
};
static_assert(sizeof(TraceMessageRecord) == 8264);
static_assert(offsetof(TraceMessageRecord, processId) == 48 && offsetof(TraceMessageRecord, messageId) == 52);
static_assert(offsetof(TraceMessageRecord, moduleBase) == 56 && offsetof(TraceMessageRecord, payload) == 64);

/// Tells a decoder which program database turns this module's message ids into text.
struct TraceModuleInfoRecord {
    explicit TraceModuleInfoRecord(HMODULE tracedModule) noexcept;

    EVENT_TRACE_HEADER header{};
    uint32_t processId;
    wchar_t executablePath[MAX_PATH]{};
    // The padding is named so that it is cleared: no stale stack bytes leave the process.
    uint32_t padding = 0;
    HMODULE moduleBase;
    GUID pdbGuid{};
    uint32_t pdbAge = 0;
    wchar_t modulePath[MAX_PATH]{};
    wchar_t pdbPath[MAX_PATH]{};
    uint32_t tailPadding = 0;
};
static_assert(sizeof(TraceModuleInfoRecord) == 1648);
static_assert(offsetof(TraceModuleInfoRecord, processId) == 48 &&
              offsetof(TraceModuleInfoRecord, executablePath) == 52);
static_assert(offsetof(TraceModuleInfoRecord, moduleBase) == 576 && offsetof(TraceModuleInfoRecord, pdbGuid) == 584);
static_assert(offsetof(TraceModuleInfoRecord, pdbAge) == 600 && offsetof(TraceModuleInfoRecord, modulePath) == 604);
static_assert(offsetof(TraceModuleInfoRecord, pdbPath) == 1124);

}  // namespace qzdom
