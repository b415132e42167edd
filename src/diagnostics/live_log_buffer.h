#pragma once

// The ring buffer that a viewer creates and this process writes. Names and layouts are the viewer's contract.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/shared_memory_region.h"
#include "diagnostics/sync_objects.h"

namespace qzdom {

/// Begins the shared memory; the entries follow it.
struct LiveLogHeader {
    static constexpr uint32_t kVersion = 1;

    uint32_t version;
    uint32_t capacity;
    uint32_t entrySize;
    /// Never read or written here.
    uint32_t readerWords[2];
    uint32_t writeIndex;
    /// The entries held. Only the reader lowers it.
    uint32_t count;
};
static_assert(sizeof(LiveLogHeader) == 28);
static_assert(offsetof(LiveLogHeader, writeIndex) == 20 && offsetof(LiveLogHeader, count) == 24);

enum class LiveLogEntryStatus : uint32_t {
    Complete = 1,
    TooLarge = 2,
};

struct LiveLogEntry {
    static constexpr uint32_t kTraceRecordKind = 1;

    uint32_t kind = kTraceRecordKind;
    uint32_t length = 0;
    LiveLogEntryStatus status = LiveLogEntryStatus::Complete;
    std::byte data[2048]{};
};
static_assert(sizeof(LiveLogEntry) == 2060);
static_assert(offsetof(LiveLogEntry, status) == 8 && offsetof(LiveLogEntry, data) == 12);

/// A buffer's last error. It can also hold an error code of the system.
enum class LiveLogError : uint32_t {
    None = 0,
    InvalidArgument = static_cast<uint32_t>(E_INVALIDARG),
    LockFailed = 0x83E80001,
    AlreadyOpen = 0x83E80002,
    NotOpen = 0x83E80003,
    TooLarge = 0x83E80004,
    HeaderMismatch = 0x83E80005,
    BufferFull = 0x83E80006,
};

/// The writer's side of one ring buffer, for one thread at a time. Any process can write the shared memory, so
/// nothing read from it is trusted.
class CQZLiveLogBuffer {
public:
    /// Attaches to the objects that a viewer has made for that base name and number of entries.
    bool Open(std::wstring_view baseName, int32_t capacity) noexcept;
    void Close() noexcept;
    /// True when the buffer was open.
    bool CloseIfOpen() noexcept;

    /// Waits for the viewer's mutex without a time limit. Allocates nothing.
    bool Write(const LiveLogEntry& entry) noexcept;

    LiveLogError LastError() const noexcept { return lastError_; }

private:
    static std::wstring MakeMapName(std::wstring_view baseName);
    static std::wstring MakeLockName(std::wstring_view baseName);
    static std::wstring MakeEventName(std::wstring_view baseName);
    static bool ViewerObjectsExist(std::wstring_view baseName);

    LiveLogError Attach(std::wstring_view baseName, uint32_t capacity) noexcept;
    LiveLogError CreateObjects(std::wstring_view baseName, uint32_t capacity);
    void CreateLock(std::wstring_view baseName);
    void CreateNearingFullEvent(std::wstring_view baseName);
    void ComputeThreshold() noexcept;
    void ResetPointers() noexcept;

    bool IsOpen() const noexcept { return header_ != nullptr; }
    bool HeaderMatches() const noexcept;
    /// Records the error and gives false.
    bool Fail(LiveLogError error) noexcept;

    SharedMemoryRegion region_;
    LiveLogError lastError_ = LiveLogError::None;
    std::unique_ptr<CQZMutex> mutex_;
    std::unique_ptr<CQZEvent> nearingFull_;
    uint32_t capacity_ = 0;
    uint32_t threshold_ = 0;
    /// Volatile, so that a word that was read and checked is not read again.
    volatile LiveLogHeader* header_ = nullptr;
    LiveLogEntry* entries_ = nullptr;
};

}  // namespace qzdom
