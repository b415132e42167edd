#pragma once

#include <windows.h>

namespace qzdom {

/// While it lives, tells its owner of every WinEvent that the creating thread raises. Events arrive on that thread
/// whenever it pumps messages, which it also does inside calls to other apartments.
class CQZWinEventHook {
public:
    class Owner {
    public:
        virtual void OnWinEvent(DWORD event) noexcept = 0;

    protected:
        ~Owner() = default;
    };

    explicit CQZWinEventHook(Owner& owner) noexcept;
    CQZWinEventHook(const CQZWinEventHook&) = delete;
    CQZWinEventHook& operator=(const CQZWinEventHook&) = delete;
    ~CQZWinEventHook();

private:
    static void CALLBACK Dispatch(HWINEVENTHOOK handle, DWORD event, HWND window, LONG objectId, LONG childId,
                                  DWORD thread, DWORD time) noexcept;
    static Owner* FindOwner(HWINEVENTHOOK handle) noexcept;

    Owner& owner_;
    HWINEVENTHOOK handle_;
    CQZWinEventHook* next_ = nullptr;
};

}  // namespace qzdom
