/*
 * Each public function keeps its answer in a function-local static, which C++ initialises once
 * even when threads race, so later calls only read it.
 */
#include "platform/windows_version.h"

#include <windows.h>

namespace qzdom {
namespace {

bool AskWhetherVistaOrLater() noexcept {
    OSVERSIONINFOEXW extended{sizeof(extended)};
    const auto version = reinterpret_cast<OSVERSIONINFOW*>(&extended);
    if (!GetVersionExW(version)) {
        // The system tells the two structures apart by this size. The shorter one is the beginning
        // of the longer, so the same memory serves the second try.
        extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        if (!GetVersionExW(version)) {
            return false;
        }
    }
    // The high byte of 0x0600 is 6, so 6.0 passes and 5.1 does not.
    return extended.dwPlatformId == VER_PLATFORM_WIN32_NT && extended.dwMajorVersion >= HIBYTE(_WIN32_WINNT_VISTA);
}

bool AskWhetherWindows8OrLater() noexcept {
    OSVERSIONINFOEXW wanted{sizeof(wanted)};
    // 0x0602 splits into 6 and 2, so 6.2 passes and 6.1 does not.
    wanted.dwMajorVersion = HIBYTE(_WIN32_WINNT_WIN8);
    wanted.dwMinorVersion = LOBYTE(_WIN32_WINNT_WIN8);
    wanted.dwPlatformId = VER_PLATFORM_WIN32_NT;

    // The system compares the major and minor numbers as one version, so 10.0 passes.
    ULONGLONG conditions = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_PLATFORMID, VER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_PLATFORMID, conditions);
}

}  // namespace

bool IsVistaOrLater() noexcept {
    static const bool answer = AskWhetherVistaOrLater();
    return answer;
}

bool IsWindows8OrLater() noexcept {
    static const bool answer = AskWhetherWindows8OrLater();
    return answer;
}

}  // namespace qzdom
