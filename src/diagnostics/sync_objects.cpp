#include "diagnostics/sync_objects.h"

#include "diagnostics/shared_object_security.h"
#include "platform/strings.h"

namespace qzdom {

CQZSyncObject::CQZSyncObject(const wchar_t* name) : name_(ViewOrEmpty(name)) {}

void CQZSyncObject::AdoptHandle(HANDLE handle) {
    if (!handle) {
        // Read first: making the exception calls the system too.
        const DWORD error = GetLastError();
        throw SyncFailure(error);
    }
    handle_.reset(handle);
}

bool CQZSyncObject::Lock(DWORD timeout) noexcept {
    return IsOneOf(WaitForSingleObject(Handle(), timeout), WAIT_OBJECT_0, WAIT_ABANDONED);
}

bool CQZSyncObject::IsKindOf(const wchar_t* className) const noexcept {
    return IsOneOfIgnoreCase(ViewOrEmpty(className), GetClassName(), CQZSyncObject::GetClassName());
}

const wchar_t* CQZSyncObject::GetName() const noexcept {
    return name_.empty() ? L"_Unnamed_CQZSyncObject_" : name_.c_str();
}

CQZCriticalSection::CQZCriticalSection(const wchar_t* name) : CQZSyncObject(name) {
    InitializeCriticalSection(&section_);
}

CQZCriticalSection::~CQZCriticalSection() {
    DeleteCriticalSection(&section_);
}

bool CQZCriticalSection::Lock(DWORD) noexcept {
    EnterCriticalSection(&section_);
    return true;
}

bool CQZCriticalSection::Unlock() noexcept {
    LeaveCriticalSection(&section_);
    return true;
}

CQZMutex::CQZMutex(bool initiallyOwned, const wchar_t* name) : CQZSyncObject(name) {
    // Creating asks for all rights, which the mutex of another user may refuse while it still allows waiting.
    const HANDLE created = CreateMutexW(SharedObjectSecurity().Attributes(), initiallyOwned, name);
    AdoptHandle(created ? created : OpenMutexW(SYNCHRONIZE, FALSE, name));
}

bool CQZMutex::Unlock() noexcept {
    return ReleaseMutex(Handle());
}

CQZEvent::CQZEvent(bool initiallySignalled, bool manualReset, const wchar_t* name, SECURITY_ATTRIBUTES* security)
    : CQZSyncObject(name) {
    AdoptHandle(CreateEventW(security, manualReset, initiallySignalled, name));
}

bool CQZEvent::Set() noexcept {
    return SetEvent(Handle());
}

CQZSingleLock::~CQZSingleLock() {
    if (locked_) {
        object_.Unlock();
    }
}

bool CQZSingleLock::Lock() noexcept {
    locked_ = locked_ || object_.Lock(INFINITE);
    return locked_;
}

bool CQZSingleLock::IsKindOf(const wchar_t* className) const noexcept {
    return EqualsIgnoreCase(ViewOrEmpty(className), L"CQZSingleLock");
}

}  // namespace qzdom
