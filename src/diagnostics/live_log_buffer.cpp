#include "diagnostics/live_log_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/exception_boundary.h"

namespace qzdom {
namespace {

constexpr size_t kMaxEntryBytes = 20 * 1024 * 1024;
constexpr uint32_t kNearingFullPercent = 80;

constexpr std::wstring_view GetLiveLogNameSuffix() noexcept {
    return L"_6BFF9DCA-FA28-46AD-9A6C-4961AEDC5E14";
}

/// The name has two underscores before the GUID.
std::wstring MakeLiveLogObjectName(std::wstring_view baseName, std::wstring_view kind) {
    return std::wstring(baseName).append(L"_").append(kind).append(L"_").append(GetLiveLogNameSuffix());
}

}  // namespace

std::wstring CQZLiveLogBuffer::MakeMapName(std::wstring_view baseName) {
    return MakeLiveLogObjectName(baseName, L"Map");
}

std::wstring CQZLiveLogBuffer::MakeLockName(std::wstring_view baseName) {
    return MakeLiveLogObjectName(baseName, L"Lock");
}

std::wstring CQZLiveLogBuffer::MakeEventName(std::wstring_view baseName) {
    return MakeLiveLogObjectName(baseName, L"NearingFullEvent");
}

bool CQZLiveLogBuffer::ViewerObjectsExist(std::wstring_view baseName) {
    return UniqueHandle(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, MakeMapName(baseName).c_str())) &&
           UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, MakeEventName(baseName).c_str())) &&
           UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, MakeLockName(baseName).c_str()));
}

bool CQZLiveLogBuffer::Open(std::wstring_view baseName, int32_t capacity) noexcept {
    if (baseName.empty() || capacity < 1) {
        return Fail(LiveLogError::InvalidArgument);
    }
    if (IsOpen()) {
        return Fail(LiveLogError::AlreadyOpen);
    }
    if (const LiveLogError error = Attach(baseName, capacity); error != LiveLogError::None) {
        Close();
        return Fail(error);
    }
    return true;
}

LiveLogError CQZLiveLogBuffer::Attach(std::wstring_view baseName, uint32_t capacity) noexcept try {
    if (!ViewerObjectsExist(baseName)) {
        return LiveLogError::NotOpen;
    }
    if (const LiveLogError error = CreateObjects(baseName, capacity); error != LiveLogError::None) {
        return error;
    }
    CQZSingleLock lock(*mutex_);
    if (!lock.Lock()) {
        return LiveLogError::LockFailed;
    }
    return HeaderMatches() ? LiveLogError::None : LiveLogError::HeaderMismatch;
} catch (const SyncFailure& failure) {
    return LiveLogError{failure.Error()};
}
QZ_CATCH_RETURN(LiveLogError{ERROR_NOT_ENOUGH_MEMORY})

LiveLogError CQZLiveLogBuffer::CreateObjects(std::wstring_view baseName, uint32_t capacity) {
    CreateLock(baseName);
    CreateNearingFullEvent(baseName);

    const size_t entryBytes = capacity * sizeof(LiveLogEntry);
    if (entryBytes > kMaxEntryBytes) {
        return LiveLogError::TooLarge;
    }
    const auto size = static_cast<uint32_t>(sizeof(LiveLogHeader) + entryBytes);
    DWORD error = ERROR_SUCCESS;
    const auto header = static_cast<LiveLogHeader*>(region_.Open(MakeMapName(baseName).c_str(), size, error));
    if (!header) {
        return LiveLogError{error};
    }
    if (region_.UsableSize() < size) {
        return LiveLogError::HeaderMismatch;
    }
    header_ = header;
    entries_ = reinterpret_cast<LiveLogEntry*>(header + 1);
    capacity_ = capacity;
    ComputeThreshold();
    return LiveLogError::None;
}

void CQZLiveLogBuffer::CreateLock(std::wstring_view baseName) {
    mutex_ = std::make_unique<CQZMutex>(/*initiallyOwned=*/false, MakeLockName(baseName).c_str());
}

void CQZLiveLogBuffer::CreateNearingFullEvent(std::wstring_view baseName) {
    nearingFull_ = std::make_unique<CQZEvent>(/*initiallySignalled=*/false, /*manualReset=*/false,
                                              MakeEventName(baseName).c_str());
}

void CQZLiveLogBuffer::ComputeThreshold() noexcept {
    const uint32_t share = capacity_ * kNearingFullPercent / 100;
    threshold_ = share ? share : capacity_;
}

void CQZLiveLogBuffer::Close() noexcept {
    nearingFull_.reset();
    mutex_.reset();
    region_.Close();
    ResetPointers();
}

bool CQZLiveLogBuffer::CloseIfOpen() noexcept {
    const bool wasOpen = IsOpen();
    Close();
    return wasOpen;
}

void CQZLiveLogBuffer::ResetPointers() noexcept {
    capacity_ = 0;
    threshold_ = 0;
    header_ = nullptr;
    entries_ = nullptr;
}

bool CQZLiveLogBuffer::Write(const LiveLogEntry& entry) noexcept {
    if (!IsOpen()) {
        return Fail(LiveLogError::NotOpen);
    }
    CQZSingleLock lock(*mutex_);
    if (!lock.Lock()) {
        return Fail(LiveLogError::LockFailed);
    }

    const uint32_t index = header_->writeIndex;
    const uint32_t count = header_->count;
    if (!HeaderMatches() || index >= capacity_) {
        return Fail(LiveLogError::HeaderMismatch);
    }
    if (count >= threshold_) {
        nearingFull_->Set();
    }
    if (count >= capacity_) {
        return Fail(LiveLogError::BufferFull);
    }

    const size_t length = std::min<size_t>(entry.length, sizeof(entry.data));
    std::memcpy(&entries_[index], &entry, offsetof(LiveLogEntry, data) + length);
    header_->writeIndex = (index + 1) % capacity_;
    header_->count = count + 1;
    return true;
}

bool CQZLiveLogBuffer::HeaderMatches() const noexcept {
    return header_->version == LiveLogHeader::kVersion && header_->entrySize == sizeof(LiveLogEntry) &&
           header_->capacity == capacity_;
}

bool CQZLiveLogBuffer::Fail(LiveLogError error) noexcept {
    lastError_ = error;
    return false;
}

}  // namespace qzdom
