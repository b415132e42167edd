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

// The time grows with the square of a page's size, so each stage has only what it needs. It works on the element "it".
constexpr char kMixedPage[] =
    "<ol><li aria-owns=it><a href=x><img alt=one></a></ol><label>Name<input id=it></label><iframe srcdoc=two></iframe>";
constexpr char kLinkPage[] = "<a id=it href=x aria-describedby=it>one two</a>";
constexpr char kEditorPage[] = "<div id=it contenteditable=true><table><td>A (b.</table></div>";
constexpr char kLivePage[] = "<p id=live aria-live=polite><input id=it>";
constexpr char kScreenPage[] = "A b<img alt=c><input id=it size=1>";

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
    ComPtr<IQZDomNode> root;
    ComPtr<IQZDomNode> node;
};

/// What is made anew, without failures, before each run of a stage.
enum class Fresh { Nothing, Tree, PageAndTree };

struct Stage {
    const char* name;
    const char* page;
    Fresh fresh;
    void (*run)(Visit& visit);
};

constexpr Stage kStages[] = {
    {"Building", kMixedPage, Fresh::Nothing, [](Visit& visit) { visit.root = visit.BuildTree(); }},
    {"Reading", kLinkPage, Fresh::Tree, [](Visit& visit) { MakeCalls(ReadingCalls(), *visit.node, visit.dice); }},
    {"Measuring", kLinkPage, Fresh::Tree,
     [](Visit& visit) {
         MakeCalls(MeasuringCalls(), *visit.node, visit.dice);
         MakeCalls(MeasuringCalls(), *visit.node->GetChild(0), visit.dice);
     }},
    {"Highlighting", kLinkPage, Fresh::PageAndTree,
     [](Visit& visit) { MakeCalls(HighlightingCalls(), *visit.node->GetChild(0), visit.dice); }},
    {"Acting", kLinkPage, Fresh::Tree, [](Visit& visit) { MakeCalls(ActingCalls(), *visit.node, visit.dice); }},
    {"Editing", kEditorPage, Fresh::PageAndTree, [](Visit& visit) { MakeCalls(TextCalls(), *visit.node, visit.dice); }},
    {"HandlingEvents", kLivePage, Fresh::PageAndTree,
     [](Visit& visit) {
         const sim::Element field = visit.browser.ById(L"it");
         field.Focus();
         field.Fire(DISPID_HTMLELEMENTEVENTS2_ONMOUSEDOWN, {.button = 1});
         field.Fire(DISPID_HTMLELEMENTEVENTS2_ONPROPERTYCHANGE, {.propertyName = L"value"});
         visit.factory.HandleWinEvent(EVENT_OBJECT_STATECHANGE, visit.browser.Window(), nullptr, field.ObjectId(), 0, 0,
                                      &visit.listener, WinEventFlags::None, visit.root, TRUE);
         visit.browser.ById(L"live").Append("news");
         visit.root->RefreshDirty();
         visit.browser.FireDocumentComplete();
     }},
    {"LayingOutTheScreen", kScreenPage, Fresh::Nothing,
     [](Visit& visit) { ReadScreen(visit.browser.Window(), visit.dice); }},
};

class FailingEngine : public BrowserTest {
protected:
    /// Makes visits until the stage, run with its n-th step failing, tells that it had no such step.
    template <typename RunFailing>
    void RepeatVisit(const Stage& stage, RunFailing runFailing) {
        SCOPED_TRACE(stage.name);
        const size_t objects = sim::LiveObjectCount();
        const size_t connections = sim::ConnectionCount();
        std::optional<sim::Browser> browser;
        size_t n = 0;
        for (bool failed = true; failed && !HasFailure();) {
            SCOPED_TRACE(++n);
            if (!browser || stage.fresh == Fresh::PageAndTree) {
                browser.emplace(stage.page);
            }
            {
                Visit visit{*browser};
                if (stage.fresh != Fresh::Nothing) {
                    visit.root = visit.BuildTree();
                    visit.node = &NodeById(*visit.root, L"it");
                }
                failed = runFailing(visit, n);
                EXPECT_EQ(visit.root ? FindBrokenLink(*visit.root) : "", "");
            }
            EXPECT_EQ(sim::LiveObjectCount(), objects) << sim::DescribeLiveObjects();
            EXPECT_EQ(sim::ConnectionCount(), connections);
        }
        EXPECT_GT(n, 1U) << "nothing was made to fail";
    }
};

TEST_F(FailingEngine, DoesNoHarmWhicheverCallFails) {
    for (const Stage& stage : kStages) {
        RepeatVisit(stage, [&](Visit& visit, size_t n) {
            sim::FailNthCall(n);
            stage.run(visit);
            const bool failed = sim::NthCallFailed();
            sim::ResetCalls();
            return failed;
        });
    }
}

TEST_F(FailingEngine, DoesNoHarmWhicheverAllocationFails) {
    for (const Stage& stage : kStages) {
        RepeatVisit(stage, [&](Visit& visit, size_t n) {
            const FailingAllocation failing(n);
            try {
                stage.run(visit);
            } catch (const std::bad_alloc&) {
                // The test's own allocation: every entry of the library is noexcept.
            }
            return failing.Failed();
        });
    }
}

}  // namespace
}  // namespace qzdom::test
