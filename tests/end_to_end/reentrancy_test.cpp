#include <mshtmdid.h>

#include <set>

#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

constexpr char kPage[] =
    "<div><select id=list><option>A</select><p id=status aria-live=polite>Old</p></div>"
    "<video id=film></video><iframe id=frame srcdoc=Inner></iframe>";

enum class Reaction { RefreshRoot, ReleaseTree, ReplaceTree, StopWatching, ChangePage };

/// Freed memory is poisoned, so a sink that outlives its node, or itself, crashes these tests.
class Reentrancy : public LibraryTest {
protected:
    using Cause = std::function<void(sim::Browser&)>;

    /// Brings about the events on a fresh page, again and again: the host reacts in each way inside the first listener
    /// call, then inside the second, and so on.
    void ReactInsideEachCall(const Cause& cause, const sim::Options& options = {}) {
        using enum Reaction;
        for (const Reaction reaction : {RefreshRoot, ReleaseTree, ReplaceTree, StopWatching, ChangePage}) {
            size_t call = 0;
            while (ReactInsideCall(call, reaction, cause, options)) {
                ++call;
            }
        }
    }

    /// Whether that call came.
    bool ReactInsideCall(size_t chosen, Reaction reaction, const Cause& cause, const sim::Options& options) {
        sim::Browser& browser = Show(kPage, options);
        size_t calls = 0;
        listener_.inside = [&](const std::string& call) {
            if (calls++ == chosen) {
                reactedIn_.insert(call.substr(0, call.find(' ')));
                React(reaction, browser);
            }
        };
        cause(browser);
        listener_.inside = nullptr;
        root_.Reset();
        factory_->StopWatchingAll();
        EXPECT_EQ(sim::ConnectionCount(), 0u);
        return calls > chosen;
    }

    void React(Reaction reaction, const sim::Browser& browser) {
        switch (reaction) {
            case Reaction::RefreshRoot:
                root_->SetRefreshRequest(1);
                RefreshTree();
                break;
            case Reaction::ReleaseTree:
                root_.Reset();
                break;
            case Reaction::ReplaceTree:
                root_.Reset();
                root_ = BuildTree(browser);
                break;
            case Reaction::StopWatching:
                root_.Reset();
                factory_->StopWatchingAll();
                break;
            case Reaction::ChangePage:
                browser.ById(L"status").SetText(L"Changed by the host");
                break;
        }
    }

    std::set<std::string> reactedIn_;
};

TEST_F(Reentrancy, EverySinkSurvivesInsideEveryListenerCall) {
    const sim::Event left{.button = 1};
    const Cause causes[] = {
        [](auto& b) { b.ById(L"status").SetText(L"New"); },
        [](auto& b) {
            b.TopPage().Batch([&] {
                b.ById(L"status").Append("!");
                b.Body().Append("<p role=alert>Second</p>");
            });
        },
        [](auto& b) { b.TopPage().SetReadyState(L"complete"); },
        [](auto& b) { b.ById(L"list").Focus(); },
        [](auto& b) { b.ById(L"list").Click(); },
        [](auto& b) { b.ById(L"frame").Fire(DISPID_EVMETH_ONLOAD); },
        [](auto& b) { b.ById(L"list").Fire(DISPID_EVMETH_ONMOUSEENTER); },
        [](auto& b) { b.ById(L"list").Fire(DISPID_EVMETH_ONMOUSELEAVE); },
        [&](auto& b) {
            b.Body().Fire(DISPID_EVMETH_ONSELECTSTART);
            b.ById(L"list").Fire(DISPID_EVMETH_ONMOUSEDOWN, left);
        },
        [](auto& b) {
            b.Navigate(L"http://a.test/", kPage);
            b.NavigateInPlace(L"http://a.test/#");
            b.NavigateInPlace(L"http://a.test/other");
            b.Quit();
        },
    };
    for (const auto& cause : causes) {
        ReactInsideEachCall(cause);
    }
    ReactInsideEachCall(
        [](auto& b) {
            b.TopPage().FireWindowEvent(DISPID_EVMETH_ONLOAD);
            b.TopPage().FireWindowEvent(DISPID_EVMETH_ONUNLOAD);
        },
        {.hasBrowser = false});
    ReactInsideEachCall(
        [this](auto& b) {
            const auto send = [&](DWORD event, HWND documentWindow) {
                factory_->HandleWinEvent(event, b.Window(), documentWindow, b.ById(L"film").ObjectId(), 0, 0,
                                         &listener_, {}, root_, TRUE);
            };
            for (DWORD event = EVENT_OBJECT_STATECHANGE; event <= EVENT_OBJECT_VALUECHANGE; ++event) {
                send(event, b.FrameWindow());
            }
            send(EVENT_OBJECT_VALUECHANGE, b.Window());
        },
        {.windowClass = L"Internet Explorer_TridentLstBox"});

    EXPECT_EQ(reactedIn_, (std::set<std::string>{"Alert", "ContentChanged", "DescriptionChanged", "DocumentClosed",
                                                 "DocumentLoaded", "FocusChanged", "FrameLoaded", "LiveRegionChanged",
                                                 "MouseButton", "MouseEnter", "MouseLeave", "NameChanged",
                                                 "NewDocument", "NewPage", "NodeChanged", "SamePageNavigation",
                                                 "StateChanged", "TextSelectionChanged", "ValueChanged"}));
}

/// A call into another apartment pumps messages, so anything may happen inside a call to the browser too.
using InsideBrowserCalls = LibraryTest;

TEST_F(InsideBrowserCalls, AnEventDoesNotDestroyANodeThatIsBeingMade) {
    const sim::Browser& browser = Open("<p><textarea id=field>Text</textarea></p>");
    sim::ObserveCalls([field = browser.ById(L"field")](std::string_view) { field.Fire(DISPID_EVMETH_ONCLICK); });
    root_ = BuildTree(browser);
    sim::ResetCalls();
    EXPECT_EQ(DumpTree(*root_), DumpTree(*BuildTree(browser)));
}

TEST_F(InsideBrowserCalls, TheTreeMayBeReleasedWhileASinkIsAtWork) {
    const sim::Browser& browser = Open("<p>Before</p><p id=status role=alert aria-live=polite>Old</p>");
    const sim::Element status = browser.ById(L"status");
    for (size_t chosen = 0; !root_; ++chosen) {
        status.SetText(L"Old");
        root_ = BuildTree(browser);
        sim::ObserveCalls([this, chosen, calls = size_t{0}](std::string_view) mutable {
            if (calls++ == chosen) {
                root_.Reset();
            }
        });
        status.SetText(L"New");
        status.SetAttribute(L"class", L"urgent");
        status.Fire(DISPID_EVMETH_ONMOUSEDOWN, {.button = 1});
        status.Focus();
        browser.Body().Focus();
        browser.TopPage().SetReadyState(L"complete");
        sim::ResetCalls();
    }
}

using ReleasedTree = LibraryTest;

TEST_F(ReleasedTree, LosesNoAlertOfTheChangesInHandAndThenFallsSilent) {
    const sim::Browser& browser = Show("<p>Page</p>");
    listener_.inside = [this](auto&) { root_.Reset(); };
    browser.TopPage().Batch([&] {
        browser.Body().Append("<p role=alert>One</p>");
        browser.Body().Append("<p role=alert>Two</p>");
    });
    EXPECT_EQ(listener_.Take(), (Calls{"Alert page 'One' 1", "Alert page 'Two' 1", "ContentChanged page"}));

    browser.Body().Append("<p role=alert>Three</p>");
    browser.Body().Click();
    EXPECT_EQ(listener_.Take(), Calls{});
}

}  // namespace
}  // namespace qzdom::test
