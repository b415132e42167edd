#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "platform/owners.h"

namespace qzdom {

/// Thrown by the constructor of a kernel object that gets no handle. The live log catches it.
class SyncFailure : public std::exception {
public:
    explicit SyncFailure(DWORD error) noexcept : error_(error) {}

    const char* what() const noexcept override { return "QZ Synchronization Failure"; }
    /// The system's error code.
    DWORD Error() const noexcept { return error_; }

private:
    DWORD error_;
};

/// A lock or a kernel object that can be waited for. A name may be null.
class CQZSyncObject {
public:
    CQZSyncObject(const CQZSyncObject&) = delete;
    CQZSyncObject& operator=(const CQZSyncObject&) = delete;

    /// The time-out is in milliseconds. An abandoned mutex counts as taken.
    virtual bool Lock(DWORD timeout) noexcept;
    virtual bool UnlockCount(LONG /*count*/, LONG* /*previousCount*/) noexcept { return true; }
    virtual bool Unlock() noexcept = 0;
    /// Whether the name is that of the object's class or of its base, in any letter case.
    virtual bool IsKindOf(const wchar_t* className) const noexcept;
    virtual const wchar_t* GetClassName() const noexcept { return L"CQZSyncObject"; }
    /// Never null or empty.
    virtual const wchar_t* GetName() const noexcept;
    virtual ~CQZSyncObject() = default;

protected:
    /// Allocates only for a name.
    explicit CQZSyncObject(const wchar_t* name);

    /// Takes over the handle that a system call has just given. Throws SyncFailure when it is null.
    void AdoptHandle(HANDLE handle);
    HANDLE Handle() const noexcept { return handle_.get(); }

private:
    UniqueHandle handle_;
    std::wstring name_;
};

class CQZCriticalSection : public CQZSyncObject {
public:
    explicit CQZCriticalSection(const wchar_t* name = nullptr);
    ~CQZCriticalSection() override;

    /// Waits until it is entered, whatever the time-out.
    bool Lock(DWORD timeout) noexcept override;
    bool Unlock() noexcept override;
    const wchar_t* GetClassName() const noexcept override { return L"CQZCriticalSection"; }

private:
    CRITICAL_SECTION section_;
};

/// A mutex that processes of any user and of low integrity can share.
class CQZMutex : public CQZSyncObject {
public:
    /// Creates the mutex or opens the one of that name. Throws SyncFailure.
    CQZMutex(bool initiallyOwned, const wchar_t* name);

    bool Unlock() noexcept override;
    const wchar_t* GetClassName() const noexcept override { return L"CQZMutex"; }
};

/// An event. Lock waits for it, and Unlock does nothing.
class CQZEvent : public CQZSyncObject {
public:
    /// Creates the event or opens the one of that name. Throws SyncFailure.
    CQZEvent(bool initiallySignalled, bool manualReset, const wchar_t* name, SECURITY_ATTRIBUTES* security = nullptr);

    bool Unlock() noexcept override { return true; }
    bool Set() noexcept;
};

/// Unlocks its object at the end of the scope, if Lock took it.
class CQZSingleLock final {
public:
    explicit CQZSingleLock(CQZSyncObject& object) noexcept : object_(object) {}
    CQZSingleLock(const CQZSingleLock&) = delete;
    CQZSingleLock& operator=(const CQZSingleLock&) = delete;
    ~CQZSingleLock();

    /// Waits without a time limit.
    bool Lock() noexcept;
    bool IsKindOf(const wchar_t* className) const noexcept;

private:
    CQZSyncObject& object_;
    bool locked_ = false;
};

}  // namespace qzdom
