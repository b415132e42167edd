#include "msaa_uia/win_event_hook.h"

#include "platform/module.h"
#include "platform/owners.h"

namespace qzdom {
namespace {

// The system's callback names only the hook's handle, so the hooks of all threads are kept in a list. The list and
// its lock need no destruction, which lets a host release a model even while the process is ending.
constinit CQZWinEventHook* firstHook = nullptr;
constinit SRWLOCK hookListLock = SRWLOCK_INIT;

auto LockHookList() noexcept {
    AcquireSRWLockExclusive(&hookListLock);
    return ScopeExit([] { ReleaseSRWLockExclusive(&hookListLock); });
}

}  // namespace

CQZWinEventHook::CQZWinEventHook(Owner& owner) noexcept
    : owner_(owner),
      handle_(SetWinEventHook(EVENT_MIN, EVENT_MAX, GetModuleBase(), Dispatch, 0, GetCurrentThreadId(),
                              WINEVENT_OUTOFCONTEXT)) {
    const auto lock = LockHookList();
    next_ = std::exchange(firstHook, this);
}

CQZWinEventHook::~CQZWinEventHook() {
    if (handle_) {
        UnhookWinEvent(handle_);
    }
    const auto lock = LockHookList();
    CQZWinEventHook** link = &firstHook;
    while (*link != this) {
        link = &(*link)->next_;
    }
    *link = next_;
}

void CALLBACK CQZWinEventHook::Dispatch(HWINEVENTHOOK handle, DWORD event, HWND, LONG, LONG, DWORD, DWORD) noexcept {
    if (Owner* owner = FindOwner(handle)) {
        owner->OnWinEvent(event);
    }
}

CQZWinEventHook::Owner* CQZWinEventHook::FindOwner(HWINEVENTHOOK handle) noexcept {
    const auto lock = LockHookList();
    for (CQZWinEventHook* hook = firstHook; hook; hook = hook->next_) {
        if (hook->handle_ == handle) {
            return &hook->owner_;
        }
    }
    return nullptr;
}

}  // namespace qzdom
