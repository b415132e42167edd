/*
 * Checks that PlayIfDue plays nothing at first and one sound after half a second, through a
 * wrapped sndPlaySoundW that records file names.
 */
#include "text_services/proofing/progress_sound.h"

#include <gmock/gmock.h>
#include <mmsystem.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> played;

}  // namespace

extern "C" BOOL WINAPI __wrap_sndPlaySoundW(LPCWSTR file, UINT flags) {
    EXPECT_EQ(flags, UINT{SND_ASYNC | SND_NODEFAULT});
    played.emplace_back(file ? file : L"(null)");
    return TRUE;
}

namespace qzdom {
namespace {

TEST(ProgressSound, PlaysOnceForEachHalfSecondOfSearching) {
    played.clear();
    ProgressSound sounds[] = {ProgressSound(L"busy.wav"), ProgressSound(L""), ProgressSound(nullptr)};
    sounds[0].PlayIfDue();
    EXPECT_THAT(played, testing::IsEmpty());

    Sleep(550);
    for (ProgressSound& sound : sounds) {
        // The second call comes within the new half second and adds nothing; the empty and null
        // names never reach the list.
        sound.PlayIfDue();
        sound.PlayIfDue();
    }
    EXPECT_THAT(played, testing::ElementsAre(L"busy.wav"));
}

}  // namespace
}  // namespace qzdom
