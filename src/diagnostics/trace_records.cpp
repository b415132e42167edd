#include "diagnostics/trace_records.h"

#include <cstring>
#include <cwchar>

#include "diagnostics/code_view.h"
#include "platform/module.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {

bool IsInlineTraceArgType(TraceArgType type) noexcept {
    // The format has two more types that point to their data, which no trace site writes.
    return !IsOneOf(type, TraceArgType{5}, TraceArgType::WideString, TraceArgType{10});
}

TraceArgument TraceArgument::FromString(const wchar_t* text) noexcept {
    const wchar_t* const traced = text ? text : L"(NULL)";
    const size_t size = (std::wcslen(traced) + 1) * sizeof(wchar_t);
    return {reinterpret_cast<uintptr_t>(traced), ClampTo<uint32_t>(size), TraceArgType::WideString};
}

TraceMessageRecord::TraceMessageRecord(uint8_t headerLevel, uint8_t level, uint32_t id) noexcept
    : processId(GetCurrentProcessId()), messageId(id), moduleBase(GetModuleBase()) {
    header.Flags = WNODE_FLAG_TRACED_GUID;
    header.Class.Type = level;
    header.Class.Level = headerLevel;
    header.Guid = kTraceMessageGuid;
    UpdateSize();
}

bool TraceMessageRecord::AddArgument(TraceArgument argument) noexcept {
    const bool isInline = IsInlineTraceArgType(argument.type);
    if (payloadLength + 1 + argument.size > kPayloadCapacity || (isInline && argument.size > sizeof(argument.value))) {
        return false;
    }
    const void* const data = isInline ? &argument.value : reinterpret_cast<const void*>(argument.value);
    payload[payloadLength++] = static_cast<uint8_t>(argument.type);
    std::memcpy(payload + payloadLength, data, argument.size);
    payloadLength += argument.size;
    UpdateSize();
    return true;
}

void TraceMessageRecord::UpdateSize() noexcept {
    header.Size = static_cast<USHORT>(offsetof(TraceMessageRecord, payload) + payloadLength);
}

TraceModuleInfoRecord::TraceModuleInfoRecord(HMODULE tracedModule) noexcept
    : processId(GetCurrentProcessId()), moduleBase(tracedModule) {
    header.Size = sizeof(*this);
    header.Flags = WNODE_FLAG_TRACED_GUID;
    header.Guid = kTraceModuleInfoGuid;
    GetModuleFileNameW(nullptr, executablePath, MAX_PATH);
    GetModuleFileNameW(tracedModule, modulePath, MAX_PATH);
    GetModuleCodeViewInfo(tracedModule, pdbGuid, pdbAge, pdbPath);
}

}  // namespace qzdom
