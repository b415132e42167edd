#include "msaa_uia/uia_identifiers.h"

#include "msaa_uia/uia_provider.h"
#include "tests/msaa_uia/scripted_text.h"

namespace {

bool librariesAreMissing = false;
DWORD lastLoadFlags = 0;

}  // namespace

// The linker leads __real_ back here for an imported function, so the real one is looked up.
extern "C" HMODULE __wrap_LoadLibraryExW(const wchar_t* name, HANDLE file, DWORD flags) {
    const FARPROC real = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryExW");
    lastLoadFlags = flags;
    return librariesAreMissing ? nullptr : reinterpret_cast<decltype(&LoadLibraryExW)>(real)(name, file, flags);
}

namespace qzdom::test {
namespace {

int lookups = 0;

int WINAPI CountLookups(UiaIdentifierType, const GUID*) {
    return ++lookups;
}

TEST(UiaTable, LooksEachRecordUpOnceAndInOrder) {
    lookups = 0;
    UiaIdentifierTable identifiers;
    UiaControlTypeTable controlTypes;
    for (int round = 0; round < 2; ++round) {
        identifiers.Fill(CountLookups);
        controlTypes.Fill(CountLookups);
    }
    EXPECT_EQ(lookups, 160 + 39);
    EXPECT_EQ(identifiers.Id(kTextPattern), 108);
    EXPECT_EQ(identifiers.Id(kBackgroundColorAttribute), 131);
    EXPECT_EQ(identifiers.Id(kForegroundColorAttribute), 138);
}

using UiaLibrary = TextWindowTest;

// The tables of a process are filled only once, so this needs a process of its own.
TEST_F(UiaLibrary, ComesFromTheSystemFolderAndWithoutItThereIsNoTextProvider) {
    const auto hasText = [&] { return CQZUiaProvider(text_).GetTextProvider() != nullptr; };
    const auto check = [&] {
        librariesAreMissing = true;
        lastLoadFlags = 0;
        const bool hadText = hasText();
        librariesAreMissing = false;
        ExitProcess(!hadText && lastLoadFlags == LOAD_LIBRARY_SEARCH_SYSTEM32 && hasText() ? 0 : 1);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qzdom::test
