#pragma once

#include <windows.h>

#include <vector>

#include "platform/owners.h"
#include "tests/diagnostics/bytes.h"

namespace qzdom::test {

inline constexpr wchar_t kMapName[] = L"QZLiveLogData_Map__6BFF9DCA-FA28-46AD-9A6C-4961AEDC5E14";
inline constexpr wchar_t kLockName[] = L"QZLiveLogData_Lock__6BFF9DCA-FA28-46AD-9A6C-4961AEDC5E14";
inline constexpr wchar_t kEventName[] = L"QZLiveLogData_NearingFullEvent__6BFF9DCA-FA28-46AD-9A6C-4961AEDC5E14";
/// Tells the viewer process to drain the buffer once more and end.
inline constexpr wchar_t kStopName[] = L"QZLiveLogTestStop";

/// The reading side of the live log. It shares no declaration with the writer.
struct Viewer {
    enum Word { kVersion, kCapacity, kEntrySize, kReadIndex, kSpare, kWriteIndex, kCount };
    static constexpr uint32_t kSlots = 2000;
    static constexpr uint32_t kHeaderBytes = 28;
    static constexpr uint32_t kEntryBytes = 2060;
    static constexpr uint32_t kDataOffset = 12;

    explicit Viewer(DWORD size = kHeaderBytes + kSlots * kEntryBytes)
        : mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kMapName)),
          header(static_cast<uint32_t*>(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0))) {
        header[kVersion] = 1;
        header[kCapacity] = kSlots;
        header[kEntrySize] = kEntryBytes;
    }

    std::string_view Memory() const {
        return {reinterpret_cast<const char*>(header.get()), kHeaderBytes + kSlots * kEntryBytes};
    }

    /// Takes the entries out, oldest first.
    std::vector<Bytes> Drain() {
        std::vector<Bytes> entries;
        WaitForSingleObject(mutex.get(), INFINITE);
        for (; header[kCount] > 0; --header[kCount]) {
            entries.emplace_back(Memory().substr(kHeaderBytes + header[kReadIndex] * kEntryBytes, kEntryBytes));
            header[kReadIndex] = (header[kReadIndex] + 1) % kSlots;
        }
        ReleaseMutex(mutex.get());
        return entries;
    }

    bool TakeNearingFull() const { return WaitForSingleObject(nearingFull.get(), 0) == WAIT_OBJECT_0; }

    UniqueHandle mapping;
    std::unique_ptr<uint32_t[], FreedBy<UnmapViewOfFile>> header;
    UniqueHandle mutex{CreateMutexW(nullptr, FALSE, kLockName)};
    UniqueHandle nearingFull{CreateEventW(nullptr, FALSE, FALSE, kEventName)};
    UniqueHandle announcement{CreateEventW(nullptr, TRUE, FALSE, L"QZLiveLogEnabled")};
};

}  // namespace qzdom::test
