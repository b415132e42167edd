#include "diagnostics/live_log_manager.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/exception_boundary.h"

namespace qzdom {
namespace {

constexpr wchar_t kAnnouncementName[] = L"QZLiveLogEnabled";
constexpr std::wstring_view kBufferName = L"QZLiveLogData";
constexpr int32_t kBufferCapacity = 2000;

/// Fills in what the system adds to the records of a trace session.
void StampTraceRecord(EVENT_TRACE_HEADER& record) noexcept {
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME time{};
    SystemTimeToFileTime(&now, &time);
    record.ThreadId = GetCurrentThreadId();
    record.ProcessId = GetCurrentProcessId();
    record.TimeStamp.QuadPart = std::bit_cast<LONGLONG>(time);
}

}  // namespace

CQZLiveLogManager& GetLiveLogManager() noexcept {
    static CQZLiveLogManager manager;
    return manager;
}

bool CQZLiveLogManager::IsEnabled() noexcept {
    return UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kAnnouncementName)) != nullptr;
}

bool CQZLiveLogManager::AddLogger(TRACEHANDLE logger) noexcept try {
    if (!IsEnabled()) {
        return false;
    }
    CQZSingleLock lock(section_);
    lock.Lock();
    loggers_.push_back(logger);
    EnsureBuffer();
    return true;
}
QZ_CATCH_RETURN(false)

bool CQZLiveLogManager::RemoveLogger(TRACEHANDLE logger) noexcept {
    CQZSingleLock lock(section_);
    lock.Lock();
    const auto found = std::ranges::find(loggers_, logger);
    if (found == loggers_.end()) {
        return false;
    }
    loggers_.erase(found);
    if (loggers_.empty()) {
        CloseBuffer();
    }
    return true;
}

bool CQZLiveLogManager::EnsureBuffer() noexcept {
    return buffer_ || buffer_.emplace().Open(kBufferName, kBufferCapacity);
}

bool CQZLiveLogManager::CloseBuffer() noexcept {
    if (!buffer_) {
        return false;
    }
    buffer_->CloseIfOpen();
    buffer_.reset();
    return true;
}

uint32_t CQZLiveLogManager::Write(EVENT_TRACE_HEADER& record) noexcept {
    CQZSingleLock lock(section_);
    lock.Lock();
    if (!buffer_) {
        return kNotStored;
    }
    LiveLogEntry entry;
    if (record.Size <= sizeof(entry.data)) {
        StampTraceRecord(record);
        entry.length = record.Size;
        std::memcpy(entry.data, &record, record.Size);
    } else {
        entry.status = LiveLogEntryStatus::TooLarge;
    }
    return buffer_->Write(entry) ? kStored : kNotStored;
}

}  // namespace qzdom
