#pragma once

#include <windows.h>

namespace qzdom {

/// Tells the user that a search is still running, with a sound at most every half second.
class ProgressSound {
public:
    /// The file's name is lent, and may be null or empty for silence.
    explicit ProgressSound(const wchar_t* file) noexcept : file_(file) {}

    void PlayIfDue() noexcept;

private:
    const wchar_t* file_;
    DWORD lastPlayed_ = GetTickCount();
};

}  // namespace qzdom
