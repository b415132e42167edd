#pragma once

#include <windows.h>

namespace qzdom {

/// While it lives, tells its owner of every WinEvent that a window's thread raises: that is where a browser announces
/// its scrolls and reorders, whichever thread watches it. Events arrive on the creating thread whenever it pumps
/// messages, which it also does inside calls to other apartments.
class CQZWinEventHook {
public:
    class Owner {
    public:
        virtual void OnWinEvent(DWORD event) noexcept = 0;

    protected:
        ~Owner() = default;
    };

    /// Without a window, hears the creating thread.
    CQZWinEventHook(Owner& owner, HWND window) noexcept;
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
