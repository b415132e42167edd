#include "msaa_uia/screen_model.h"

#include <gmock/gmock.h>

#include <cmath>
#include <thread>

#include "platform/owners.h"
#include "sim/browser.h"
#include "sim/uia_lookup.h"
#include "tests/msaa_uia/scripted_text.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

struct Line {
    HRESULT result;
    std::wstring text;
    std::vector<CharRecord> chars;
    std::string runs;

    template <typename Value>
    std::vector<Value> Each(Value CharRecord::*field) const {
        std::vector<Value> values;
        std::ranges::transform(chars, std::back_inserter(values), field);
        return values;
    }
};

/// The outputs of GetLine, which start out as rubbish.
struct LineOutputs {
    ~LineOutputs() {
        SysFreeString(text);
        for (void* array : std::initializer_list<void*>{chars, runRects, runFlags}) {
            CoTaskMemFree(array);
        }
    }

    HRESULT Read(IQZScreenModel* model, int y) {
        std::memset(static_cast<void*>(this), 0xCD, sizeof(*this));
        const HRESULT result = model->GetLine(y, &text, &length, &chars, &runStrings, &runCount, &runRects, &runFlags);
        EXPECT_EQ(runStrings, nullptr);
        EXPECT_EQ(length, SysStringLen(text));
        EXPECT_TRUE(result == S_OK || !(text || chars || runCount || runRects || runFlags));
        return result;
    }

    BSTR text;
    uint32_t length;
    CharRecord* chars;
    BSTR runStrings;
    uint32_t runCount;
    RECT* runRects;
    uint32_t* runFlags;
};

class ScreenModel : public TextWindowTest {
protected:
    Line GetLine(int y) const {
        LineOutputs out;
        Line line{out.Read(model_, y), std::wstring(ViewOf(out.text)), {out.chars, out.chars + out.length}};
        for (uint32_t i = 0; i < out.runCount; ++i) {
            line.runs += ToText(out.runRects[i]);
            EXPECT_EQ(out.runFlags[i], 0u);
        }
        return line;
    }

    /// The text of every line, top to bottom.
    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        for (int32_t y = INT_MIN; model_->GetNextLine(y, &y) == S_OK;) {
            lines.push_back(GetLine(y).text);
        }
        return lines;
    }

    void Raise(DWORD event) const {
        NotifyWinEvent(event, window_.Handle(), OBJID_CLIENT, CHILDID_SELF);
        sim::PumpMessages();
    }

    HRESULT SetBounds(const RECT& bounds) const { return model_->SetBounds(&bounds); }

    ComPtr<IQZScreenModel> model_ = MakeRef<CQZScreenModel>(window_.Handle());
};

TEST_F(ScreenModel, GivesALineWithGapsPositionsAndColors) {
    text_->runs = {{L"c", 125, 40}, {L"ab", 80.9, 40.9}, {.text = L"d", .left = 139, .top = 42, .colorless = true}};
    const Line line = GetLine(50);
    EXPECT_EQ(line.result, S_OK);
    EXPECT_EQ(line.text, L"ab   cd\r");
    EXPECT_THAT(line.Each(&CharRecord::x), ElementsAre(85, 95, 105, 115, 122, 130, 144, 149));
    EXPECT_THAT(line.Each(&CharRecord::y), ElementsAre(55, 55, 50, 50, 50, 55, 57, 40));
    EXPECT_THAT(line.Each(&CharRecord::foreground), ElementsAre(0x100, 0x101, 0, 0, 0, 0x100, 0, 0));
    EXPECT_EQ(line.chars[0].background, kScriptedBackground);
    EXPECT_EQ(line.runs, "(80,40,100,60)(125,40,135,60)(139,42,149,62)");
    EXPECT_EQ(GetLine(39).result, E_FAIL);
}

TEST_F(ScreenModel, HoldsRunsAndBaselinesWithinTheirLine) {
    text_->runs = {{L"a", 0, 0}, {L"b", 20, 10}};
    EXPECT_EQ(GetLine(14).runs, "(0,0,10,14)");
    EXPECT_EQ(GetLine(15).runs, "(20,15,30,30)");
    EXPECT_THAT(GetLine(14).Each(&CharRecord::y), ElementsAre(14, 0));
}

TEST_F(ScreenModel, PutsEachCharacterOfARangeThatWrapsOnItsOwnLine) {
    text_->runs = {{.text = L"ab cdefgh\nij", .left = 10, .wrap = 6}, {L"k", 100, 20}};
    EXPECT_EQ(GetLine(10).text, L"ab cde\r");
    const Line second = GetLine(30);
    EXPECT_EQ(second.text, L"fgh      k\r");
    EXPECT_THAT(second.Each(&CharRecord::foreground), ElementsAre(0x106, 0x107, 0x108, 0, 0, 0, 0, 0, 0, 0x100, 0));
    EXPECT_THAT(second.Each(&CharRecord::y), ElementsAre(35, 35, 35, 30, 30, 30, 30, 30, 30, 35, 20));
    EXPECT_EQ(second.runs, "(10,20,40,39)(100,20,110,39)");
    const Line third = GetLine(50);
    EXPECT_EQ(third.text, L"ij\r");
    EXPECT_THAT(third.Each(&CharRecord::foreground), ElementsAre(0x10A, 0x10B, 0));
}

TEST_F(ScreenModel, KeepsWhatAnItemCoveredInPartStillShows) {
    const struct {
        TextRun newer;
        RECT bounds;
        const wchar_t* expected;
    } cases[] = {
        {{L"XY", 25, 0}, kUnboundedRect, L"abXYefgh\r"}, {{L"XY", 26, 0}, kUnboundedRect, L"abcXYfgh\r"},
        {{L"X", 70, 0}, kUnboundedRect, L"abcdefgX\r"},  {{L"X", 30, -5}, {0, 0, 45, 100}, L"abcX\r"},
        {{L"X", 30, -5}, {0, 0, 46, 100}, L"abcXe\r"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(SetBounds(test.bounds), S_OK);
        Raise(EVENT_OBJECT_REORDER);
        text_->runs = {{L"abcdefgh"}, test.newer};
        EXPECT_EQ(GetLine(10).text, test.expected) << "case " << &test - cases;
    }
}

TEST_F(ScreenModel, LeavesOutThePiecesOfACoveredItemThatHoldNoneOfItsText) {
    text_->runs = {{L"abcdefgh"}, {L"XY", 25, 9}};
    EXPECT_THAT(Lines(), ElementsAre(L"abXYefgh\r"));
    Raise(EVENT_OBJECT_REORDER);
    text_->runs = {{L"abcdefgh"}, {L"XY", 25, 11}};
    EXPECT_THAT(Lines(), ElementsAre(L"abcdefgh\r", L"XY\r"));
}

TEST_F(ScreenModel, FindsGraphicsAndTheTextOfPanesAtAnyDepth) {
    auto* const group = content_->Add({ROLE_SYSTEM_GROUPING});
    AddTextPattern(*group, {{L"not a pane", 0, 100}});
    AddTextPattern(*group->Add({.role = ROLE_SYSTEM_TEXT, .ia2Role = ROLE_SYSTEM_PANE}), {{L"pane", 0, 0}});
    group->AddSimple({.role = ROLE_SYSTEM_GRAPHIC, .name = L"xyz", .location = RECT{40, 0, 60, 20}});
    group->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"", .location = RECT{0, 0, 60, 20}});
    group->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"nowhere"});
    group->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"tiny", .location = RECT{60, 0, 63, 20}});

    const Line line = GetLine(0);
    EXPECT_EQ(line.text, L"panexyztiny\r");
    EXPECT_THAT(line.Each(&CharRecord::x), ElementsAre(5, 15, 25, 35, 43, 49, 55, 60, 60, 60, 60, 63));
    EXPECT_EQ(GetLine(100).result, E_FAIL);
}

// The window is 100 pixels square at the corner of the screen.
TEST_F(ScreenModel, ShowsTheGraphicsThatTheWindowAndTheirPanesShow) {
    auto* const pane = content_->Add({.role = ROLE_SYSTEM_PANE, .location = RECT{0, 0, 100, 50}});
    pane->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"in", .location = RECT{0, 0, 20, 20}});
    pane->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"half", .location = RECT{30, 40, 50, 60}});
    pane->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"less", .location = RECT{60, 41, 80, 61}});
    pane->Add({ROLE_SYSTEM_PANE})->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"deep", .location = RECT{0, 55, 9, 58}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"after", .location = RECT{0, 60, 20, 80}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"edge", .location = RECT{0, 90, 20, 110}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"below", .location = RECT{0, 91, 20, 111}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC, .name = L"scrolled", .location = RECT{0, -220, 20, -200}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC,
                   .name = L"hidden",
                   .state = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_FOCUSABLE,
                   .location = RECT{40, 60, 60, 80}});
    content_->Add({.role = ROLE_SYSTEM_GRAPHIC,
                   .name = L"focusable",
                   .state = STATE_SYSTEM_FOCUSABLE,
                   .location = RECT{70, 60, 90, 80}});
    EXPECT_THAT(Lines(), ElementsAre(L"in\r", L"half\r", L"after     focusable\r", L"edge\r"));
}

TEST_F(ScreenModel, KeepsWhatItCanOfRangesThatMisbehave) {
    const struct {
        TextRun run;
        const wchar_t* expected;
    } cases[] = {
        {{.text = L"abc", .reachable = 2}, L"ab\r"},
        {{.text = L"abc", .reachable = 0}, L"\r"},
        {{.text = L"abc", .kerning = 10}, L"\r"},
        {{.text = L"abc", .textResult = E_FAIL}, L"\r"},
        {{.text = L"abc", .numbers = {{0, 0, 20, 20, 0, 20, 10, 20}}}, L"ab\r"},
        {{.text = L"abc", .numbers = {{0, 0}}}, L""},
        {{.text = L"abc", .numbers = {{NAN, 0, 30, 20}}}, L""},
        {{.text = L"abc", .numbers = {{0, 0, 30, INFINITY}}}, L""},
        {{.text = L"abc", .numbers = {{-1e300, -1e300, 2e300, 2e300}}}, L""},
        {{.text = L"abc", .numbers = {{-3e9, 0, 3e9 + 20, 20}}}, L"ab\r"},
    };
    for (const auto& test : cases) {
        Raise(EVENT_OBJECT_REORDER);
        text_->runs = {test.run};
        EXPECT_EQ(GetLine(10).text, test.expected) << "case " << &test - cases;
    }
}

TEST_F(ScreenModel, GivesEveryUnitOfACharacterThatHasSeveral) {
    text_->runs = {{.text = L"a*b", .star = L"\U0001F600"}, {.text = L"**", .left = 30, .star = L"e\u0301"}};
    const Line line = GetLine(0);
    EXPECT_EQ(line.text, L"a\U0001F600be\u0301e\u0301\r");
    EXPECT_THAT(line.Each(&CharRecord::x), ElementsAre(5, 15, 15, 25, 35, 35, 45, 45, 50));
}

TEST_F(ScreenModel, AWalkThatBranchesWithoutEndIsGivenUp) {
    text_->runs = {{L"kept"}};
    ScriptedAccessible* level = content_;
    for (int depth = 0; depth < 40; ++depth) {
        ScriptedAccessible* const next = level->Add({});
        level->children.resize(64, next);
        level = next;
    }
    EXPECT_EQ(GetLine(0).text, L"kept\r");
}

TEST_F(ScreenModel, BoundsAreTheLeftMarginAndCutTheText) {
    text_->runs = {{L"abcd", 30, 0}, {L"efgh", 0, 30}, {L"ijkl", 46, 60}};
    EXPECT_EQ(SetBounds({10, 0, 60, 100}), S_OK);
    EXPECT_EQ(GetLine(0).text, L"  abc\r");
    EXPECT_EQ(GetLine(30).text, L"fgh\r");
    EXPECT_EQ(GetLine(60).result, E_FAIL);

    EXPECT_EQ(SetBounds({10, 0, 10, 100}), E_INVALIDARG);
    EXPECT_EQ(SetBounds({10, 0, 60, -1}), E_INVALIDARG);
    EXPECT_EQ(SetBounds({10, 0, 60, 100}), S_OK);
    EXPECT_EQ(GetLine(0).text, L"  abc\r");
    EXPECT_EQ(text_->layouts, 1);

    EXPECT_EQ(SetBounds({10, 0, 60, 0}), S_OK);
    EXPECT_EQ(GetLine(0).result, E_FAIL);
}

TEST_F(ScreenModel, EnormousGapsGiveABoundedLineThatLosesNoText) {
    text_->runs = {{L"a", -2e9, 0}, {L"b", 0, 0}, {L"c", 2e8, 0}};
    EXPECT_EQ(GetLine(0).text, L"a" + std::wstring(8191, L' ') + L"b c\r");
}

TEST_F(ScreenModel, StepsFromLineToLine) {
    text_->runs = {{L"a", 0, 0}, {L"b", 0, 30}};
    int32_t top = 0;
    EXPECT_EQ(model_->GetNextLine(5, &top), S_OK);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(model_->GetNextLine(35, &top), S_FALSE);
    EXPECT_EQ(top, 35);
    EXPECT_EQ(model_->GetPrevLine(35, &top), S_OK);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(model_->GetPrevLine(5, &top), S_FALSE);
    EXPECT_EQ(top, 5);
}

TEST_F(ScreenModel, LaysOutAgainOnlyAfterAFailureOrOneOfFourEvents) {
    const ComPtr<IQZScreenModel> other = MakeRef<CQZScreenModel>(window_.Handle());
    EXPECT_EQ(GetLine(0).result, E_FAIL);
    text_->runs = {{L"a"}};
    EXPECT_EQ(GetLine(0).text, L"a\r");

    text_->layouts = 0;
    for (const DWORD event : {EVENT_SYSTEM_SCROLLINGSTART, EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE}) {
        Raise(event);
        GetLine(0);
    }
    EXPECT_EQ(text_->layouts, 0);
    for (const DWORD event :
         {EVENT_SYSTEM_SCROLLINGEND, EVENT_SYSTEM_SWITCHEND, EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE}) {
        Raise(event);
        EXPECT_EQ(text_->layouts, 0);
        GetLine(0);
        EXPECT_EQ(std::exchange(text_->layouts, 0), 1) << event;
    }

    model_.Reset();
    Raise(EVENT_OBJECT_REORDER);
}

TEST_F(ScreenModel, AnEventInsideARequestLetsItFinishAndLeavesTheModelDirty) {
    text_->runs = {{L"ab", 0, 0}, {L"cd", 20, 0}};
    for (auto* interference : {&text_->onGetVisibleRanges, &text_->onGetText}) {
        Raise(EVENT_OBJECT_REORDER);
        text_->layouts = 0;
        *interference = [&] { Raise(EVENT_OBJECT_REORDER); };
        EXPECT_EQ(GetLine(0).text, L"abcd\r");
        *interference = nullptr;
        GetLine(0);
        EXPECT_EQ(text_->layouts, 2);
    }
}

TEST_F(ScreenModel, ARequestMadeWhileALineIsMeasuredGivesTheSameLine) {
    text_->runs = {{.text = L"abcd", .wrap = 2}};
    std::vector<std::wstring> inner;
    text_->onGetText = [&] {
        if (inner.empty()) {
            inner.push_back(L"");
            inner = {GetLine(0).text, GetLine(20).text};
        }
    };
    EXPECT_EQ(GetLine(0).text, L"ab\r");
    EXPECT_THAT(inner, ElementsAre(L"ab\r", L"cd\r"));
    EXPECT_EQ(GetLine(20).text, L"cd\r");
    text_->onGetText = nullptr;
}

TEST_F(ScreenModel, MayBeReleasedInsideARequest) {
    text_->runs = {{L"ab"}};
    for (auto* interference : {&text_->onGetVisibleRanges, &text_->onGetText}) {
        model_ = MakeRef<CQZScreenModel>(window_.Handle());
        *interference = [&] { model_.Reset(); };
        EXPECT_EQ(GetLine(0).text, L"ab\r");
        *interference = nullptr;
    }
}

TEST_F(ScreenModel, FailsCleanlyWithoutAWindowArgumentsOrMemory) {
    text_->runs = {{L"a long enough text"}, {L"and another", 50, 0}};
    content_->Add({ROLE_SYSTEM_PANE});
    WithEachAllocationFailing([&] {
        Raise(EVENT_OBJECT_REORDER);
        LineOutputs().Read(model_, 0);
    });
    EXPECT_EQ(GetLine(0).text, L"a lonand anotherxt\r");

    EXPECT_EQ(model_->GetLine(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(model_->GetNextLine(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(model_->SetBounds(nullptr), E_INVALIDARG);
    model_ = MakeRef<CQZScreenModel>(nullptr);
    EXPECT_EQ(GetLine(0).result, E_FAIL);
}

TEST_F(ScreenModel, HasASeparateIdentityAndRefusesOtherInterfaces) {
    const auto identity = QueryAs<IUnknown>(model_);
    EXPECT_NE(identity.Get(), model_.Get());
    EXPECT_EQ(QueryAs<IQZScreenModel>(identity), model_);

    void* other = this;
    EXPECT_EQ(model_->QueryInterface(__uuidof(IQZScreenItem), &other), E_FAIL);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(model_->QueryInterface(__uuidof(IQZScreenModel), nullptr), E_INVALIDARG);
}

/// Pumps messages until the event is set; false when that takes longer than any machine should need.
bool PumpUntil(HANDLE event) {
    const ULONGLONG deadline = GetTickCount64() + 30'000;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        sim::PumpMessages();
        const auto wait = static_cast<DWORD>(deadline - now);
        if (MsgWaitForMultipleObjects(1, &event, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) {
            return true;
        }
    }
    return false;
}

UniqueHandle MakeEvent() {
    return UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

using ScreenModelThreads = ScriptedTest;

// A browser shows its window and announces its changes on a thread of its own. Both threads here are in the
// multithreaded apartment, so the model calls the window's objects directly.
TEST_F(ScreenModelThreads, HearsTheEventsOfTheWindowsThread) {
    sim::EnsureUiaLookup();
    const UniqueHandle shown = MakeEvent(), read = MakeEvent(), finished = MakeEvent();
    HWND window = nullptr;
    bool browserWaited = false;
    std::thread browser([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            ScriptedWindow scripted;
            ScriptedText* const text = AddTextPattern(*scripted.client->Add({ROLE_SYSTEM_PANE}), {{L"before"}});
            window = scripted.Handle();
            SetEvent(shown.get());
            browserWaited = PumpUntil(read.get());
            text->runs = {{L"after"}};
            NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
            PumpUntil(finished.get());
        }
        CoUninitialize();
    });
    ASSERT_EQ(WaitForSingleObject(shown.get(), INFINITE), WAIT_OBJECT_0);

    std::vector<std::wstring> texts;
    std::thread host([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            const ComPtr<IQZScreenModel> model = MakeRef<CQZScreenModel>(window);
            // No assertion is made on this thread.
            const auto readLine = [&] {
                Bstr text, runStrings;
                uint32_t length = 0, runCount = 0;
                CharRecord* chars = nullptr;
                RECT* runRects = nullptr;
                uint32_t* runFlags = nullptr;
                model->GetLine(0, text.Put(), &length, &chars, runStrings.Put(), &runCount, &runRects, &runFlags);
                for (void* array : std::initializer_list<void*>{chars, runRects, runFlags}) {
                    CoTaskMemFree(array);
                }
                return std::wstring(text.View());
            };
            texts.push_back(readLine());
            SetEvent(read.get());
            // Until the event arrives the model keeps its lines, and reading them costs no call to the window.
            const ULONGLONG deadline = GetTickCount64() + 30'000;
            while (texts.back() == L"before\r" && GetTickCount64() < deadline) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
                sim::PumpMessages();
                texts.push_back(readLine());
            }
        }
        SetEvent(finished.get());
        CoUninitialize();
    });
    host.join();
    browser.join();
    EXPECT_TRUE(browserWaited);
    EXPECT_EQ(texts.front(), L"before\r");
    EXPECT_EQ(texts.back(), L"after\r");
}

}  // namespace
}  // namespace qzdom::test
