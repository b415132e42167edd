/*
 * Plays a sound file in the background once more than 500 ms have passed since the last time.
 */
#include "text_services/proofing/progress_sound.h"

#include <mmsystem.h>

namespace qzdom {

void ProgressSound::PlayIfDue() noexcept {
    constexpr DWORD kIntervalMs = 500;
    if (file_ && *file_ && GetTickCount() - lastPlayed_ > kIntervalMs) {
        sndPlaySoundW(file_, SND_ASYNC | SND_NODEFAULT);
        lastPlayed_ = GetTickCount();
    }
}

}  // namespace qzdom
