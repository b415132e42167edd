#include "platform/mouse.h"

#include <algorithm>
#include <iterator>

#include "platform/numbers.h"
#include "platform/owners.h"

namespace qzdom {

LONG ToAbsoluteMouseCoordinate(LONG coordinate, int screenSize) noexcept {
    constexpr int64_t kSpan = 65536;
    return ClampTo<LONG>((int64_t{coordinate} + 1) * kSpan / (int64_t{std::max(screenSize, 0)} + 1));
}

bool SimulateMouseClick(POINT point) noexcept {
    const HDC screen = GetDC(nullptr);
    if (!screen) {
        return false;
    }
    const ScopeExit releaseScreen([&] { ReleaseDC(nullptr, screen); });
    const auto input = [&](DWORD action, POINT at) {
        return INPUT{.type = INPUT_MOUSE,
                     .mi = {.dx = ToAbsoluteMouseCoordinate(at.x, GetDeviceCaps(screen, HORZRES)),
                            .dy = ToAbsoluteMouseCoordinate(at.y, GetDeviceCaps(screen, VERTRES)),
                            .dwFlags = action | MOUSEEVENTF_ABSOLUTE,
                            .time = GetTickCount()}};
    };
    POINT cursor{};
    if (!GetCursorPos(&cursor)) {
        cursor = point;
    }
    // One call, so that no input of the user's can come between them.
    INPUT inputs[] = {input(MOUSEEVENTF_MOVE, point), input(MOUSEEVENTF_LEFTDOWN, point),
                      input(MOUSEEVENTF_LEFTUP, point), input(MOUSEEVENTF_MOVE, cursor)};
    return SendInput(std::size(inputs), inputs, sizeof(INPUT)) == std::size(inputs);
}

}  // namespace qzdom
