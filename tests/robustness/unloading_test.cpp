// A screen reader runs for weeks, and may load and free the DLL again and again.

#include <filesystem>

#include "platform/bstr.h"
#include "platform/module.h"
#include "platform/owners.h"
#include "tests/robustness/host_calls.h"
#include "tests/support/browser_test.h"
#include "tests/support/recording_listener.h"

namespace qzdom::test {
namespace {

/// Wine's GetProcessHandleCount always gives 0, so this tries every value that a handle of a small process can have.
size_t CountHandles() {
    constexpr uintptr_t kStep = 4;
    constexpr uintptr_t kLimit = 2'048 * kStep;
    size_t count = 0;
    for (uintptr_t value = kStep; value < kLimit; value += kStep) {
        DWORD flags = 0;
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return count;
}

void UseLibrary(HMODULE library, sim::Browser& browser) {
    RecordingListener listener;
    Dice dice(1);
    IQZNodeFactory* const factory = FindExport<GetQZNodeFactoryFunction>(library, "GetQZNodeFactory")();
    const ScopeExit stopWatching([&] { factory->StopWatchingAll(); });
    factory->SetStringFileSuffix(L"enu");

    ComPtr<IQZDomNode> root;
    ASSERT_EQ(factory->CreateDocumentNode(browser.Window(), OBJID_CLIENT, 0, &listener, root.Put()), S_OK);
    ASSERT_EQ(root->BuildChildren(), S_OK);
    for (const auto& node : NodesOf(*root)) {
        MakeCalls(ReadingCalls(), *node, dice);
        MakeCalls(TextCalls(), *node, dice);
    }
    browser.ById(L"news").SetText(L"Some news");
    EXPECT_FALSE(listener.Take().empty());
    root->RefreshDirty();

    ComPtr<IQZScreenModel> model;
    ASSERT_EQ(FindExport<GetScreenModelFunction>(library, "GetScreenModel")(browser.Window(), model.Put()), S_OK);
    int32_t top = 0;
    EXPECT_EQ(model->GetNextLine(0, &top), S_OK);
    const ComPtr<IQZUiaIEText> atPoint = FindExport<GetUiaIETextFunction>(library, "GetUiaIEText")(browser.Window());
    RECT rect{};
    EXPECT_EQ(atPoint->GetWordAtPoint(104, 108, Bstr().Put(), &rect), S_OK);
}

void LoadUseAndUnload() {
    sim::Browser browser("<p id=news aria-live=polite>Nothing</p><div contenteditable=true>One two.</div>");
    const HMODULE library = LoadLibraryW(std::filesystem::path(GetModulePath()).replace_filename(L"qzdom.dll").c_str());
    ASSERT_TRUE(library);
    UseLibrary(library, browser);
    FreeLibrary(library);
    ASSERT_FALSE(GetModuleHandleW(L"qzdom.dll")) << "the DLL stayed loaded";

    // A sink or a hook that was left behind would now call into unmapped memory.
    browser.ById(L"news").SetText(L"Later");
    browser.FireDocumentComplete();
    NotifyWinEvent(EVENT_OBJECT_REORDER, browser.Window(), OBJID_CLIENT, CHILDID_SELF);
    sim::PumpMessages();
}

using Unloading = BrowserTest;

TEST_F(Unloading, LeavesNoHandleBehindInAHundredRounds) {
    LoadUseAndUnload();  // The system's own libraries open theirs on first use.
    const size_t handles = CountHandles();
    for (int round = 0; round < 100; ++round) {
        ASSERT_NO_FATAL_FAILURE(LoadUseAndUnload());
    }
    const size_t handlesAfter = CountHandles();
    const UniqueHandle extra(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_EQ(CountHandles(), handlesAfter + 1) << "the count would not show a leak";

    // A stray handle may appear once in the process; a leak of the DLL's shows a hundredfold.
    EXPECT_LE(handlesAfter, handles + 3);
}

}  // namespace
}  // namespace qzdom::test
