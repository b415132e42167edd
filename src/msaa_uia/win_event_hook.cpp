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

HWINEVENTHOOK HookThreadOf(HWND window, WINEVENTPROC callback) noexcept {
    DWORD process = GetCurrentProcessId();
    DWORD thread = window ? GetWindowThreadProcessId(window, &process) : 0;
    if (!thread) {
        process = GetCurrentProcessId();
        thread = GetCurrentThreadId();
    }
    return SetWinEventHook(EVENT_MIN, EVENT_MAX, GetModuleBase(), callback, process, thread, WINEVENT_OUTOFCONTEXT);
}

}  // namespace

CQZWinEventHook::CQZWinEventHook(Owner& owner, HWND window) noexcept
    : owner_(owner), handle_(HookThreadOf(window, Dispatch)) {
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
