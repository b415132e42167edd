// One visit to a page, repeated with each call to the browser, and each allocation, failing in turn.

#include <mshtmdid.h>

#include "factory/factory_ie.h"
#include "tests/robustness/host_calls.h"
#include "tests/support/browser_test.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/recording_listener.h"
#include "tests/support/tree_dump.h"

namespace qzdom::test {
namespace {

constexpr char kPage[] =
    "<a id=link href=x aria-owns=live>one <img alt=two></a><ol><li id=live aria-live=polite>three</ol>"
    "<label>Name<input id=field value=Ada></label><iframe srcdoc=inner height=16></iframe>"
    "<div id=editor contenteditable=true><table><tr><th>One (<td>two.</table></div>";

struct Visit {
    ~Visit() { factory.StopWatchingAll(); }

    ComPtr<IQZDomNode> BuildTree() {
        ComPtr<IQZDomNode> tree;
        if (SUCCEEDED(factory.CreateDocumentNode(browser.Window(), OBJID_CLIENT, 0, &listener, tree.Put()))) {
            tree->BuildChildren();
        }
        return tree;
    }

    sim::Browser& browser;
    Dice dice{1};
    RecordingListener listener;
    CQZNodeFactoryIE factory;
    const ComPtr<IQZDomNode> root = BuildTree();
    const ComPtr<IQZDomNode> link = &NodeById(*root, L"link");
    const ComPtr<IQZDomNode> text = link->GetChild(0);
    const ComPtr<IQZDomNode> editor = &NodeById(*root, L"editor");
};

/// The visit is cut into stages, so that the work grows with the squares of their lengths and not with that of the sum.
struct Stage {
    const char* name;
    void (*run)(Visit& visit);
    bool changesPage = false;
};

constexpr Stage kStages[] = {
    {"Building",
     [](Visit& visit) {
         visit.factory.StopWatchingAll();
         if (const auto tree = visit.BuildTree()) {
             MakeCalls(ReadingCalls().first(1), *tree, visit.dice);
         }
     }},
    {"Reading", [](Visit& visit) { MakeCalls(ReadingCalls(), *visit.link, visit.dice); }},
    {"Measuring",
     [](Visit& visit) {
         MakeCalls(MeasuringCalls(), *visit.link, visit.dice);
         MakeCalls(MeasuringCalls(), *visit.text, visit.dice);
     }},
    {"Highlighting", [](Visit& visit) { MakeCalls(HighlightingCalls(), *visit.text, visit.dice); }, true},
    {"Acting", [](Visit& visit) { MakeCalls(ActingCalls(), *visit.link, visit.dice); }, true},
    {"Editing", [](Visit& visit) { MakeCalls(TextCalls(), *visit.editor, visit.dice); }, true},
    {"HandlingEvents",
     [](Visit& visit) {
         const sim::Element field = visit.browser.ById(L"field");
         field.Focus();
         field.Fire(DISPID_HTMLELEMENTEVENTS2_ONMOUSEDOWN, {.button = 1});
         field.Fire(DISPID_HTMLELEMENTEVENTS2_ONPROPERTYCHANGE, {.propertyName = L"value"});
         visit.factory.HandleWinEvent(EVENT_OBJECT_STATECHANGE, visit.browser.Window(), nullptr, field.ObjectId(), 0, 0,
                                      &visit.listener, WinEventFlags::None, visit.root, TRUE);
         visit.browser.ById(L"live").SetText(L"news");
         visit.root->RefreshDirty();
         visit.browser.FireDocumentComplete();
     },
     true},
    {"LayingOutTheScreen", [](Visit& visit) { ReadScreen(visit.browser.Window(), visit.dice); }},
};

class FailingEngine : public BrowserTest, public testing::WithParamInterface<Stage> {
protected:
    /// Makes visits until the stage, run with its n-th step failing, tells that it had no such step.
    template <typename RunFailing>
    void RepeatVisit(RunFailing runFailing) {
        const size_t objects = sim::LiveObjectCount();
        const size_t connections = sim::ConnectionCount();
        std::optional<sim::Browser> browser;
        size_t n = 0;
        for (bool failed = true; failed && !HasFailure();) {
            SCOPED_TRACE(++n);
            if (!browser || GetParam().changesPage) {
                browser.emplace(kPage);
            }
            {
                Visit visit{*browser};
                failed = runFailing(visit, n);
                EXPECT_EQ(FindBrokenLink(*visit.root), "");
            }
            EXPECT_EQ(sim::LiveObjectCount(), objects) << sim::DescribeLiveObjects();
            EXPECT_EQ(sim::ConnectionCount(), connections);
        }
        EXPECT_GT(n, 10U) << "the stage hardly reaches the browser";
    }
};

TEST_P(FailingEngine, DoesNoHarmWhicheverCallFails) {
    RepeatVisit([](Visit& visit, size_t n) {
        sim::FailNthCall(n);
        GetParam().run(visit);
        const bool failed = sim::NthCallFailed();
        sim::ResetCalls();
        return failed;
    });
}

TEST_P(FailingEngine, DoesNoHarmWhicheverAllocationFails) {
    RepeatVisit([](Visit& visit, size_t n) {
        const FailingAllocation failing(n);
        try {
            GetParam().run(visit);
        } catch (const std::bad_alloc&) {
            // The test's own allocation: every entry of the library is noexcept.
        }
        return failing.Failed();
    });
}

INSTANTIATE_TEST_SUITE_P(, FailingEngine, testing::ValuesIn(kStages), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qzdom::test
