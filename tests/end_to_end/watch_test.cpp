#include <exdispid.h>
#include <mshtmdid.h>

#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

class Watch : public LibraryTest {
protected:
    /// Leaves only the watch connected.
    sim::Browser& StartWatching(sim::Options options = {}) {
        sim::Browser& browser = Show("<p>Page</p>", std::move(options));
        root_.Reset();
        return browser;
    }

    bool IsWatched(HWND window) {
        BOOL watched = -1;
        EXPECT_EQ(factory_->IsWatchedWindowOrAncestor(window, &watched), S_OK);
        return watched;
    }
};

TEST_F(Watch, TellsNewDocumentsNewPagesAndMovesWithinAPageApart) {
    sim::Browser& browser = StartWatching({.url = L"http://a.test/"});
    browser.FireDocumentComplete();
    EXPECT_EQ(listener_.Take(), (Calls{"NewDocument page", "DocumentLoaded page -1 0 'http://a.test/'"}));

    browser.NavigateInPlace(L"http://a.test/index.html");
    EXPECT_EQ(listener_.Take(), Calls{"SamePageNavigation page"});
    browser.NavigateInPlace(L"http://a.test/#top");
    EXPECT_EQ(listener_.Take(), (Calls{"NewPage page", "DocumentLoaded page -1 0 'http://a.test/#top'"}));
    browser.FireDocumentComplete();
    EXPECT_EQ(listener_.Take(), (Calls{"NewPage page", "DocumentLoaded page -1 0 'http://a.test/#top'"}));

    browser.Navigate(L"http://b.test/", "<p>Next</p>");
    EXPECT_EQ(listener_.Take(), (Calls{"NewDocument page", "DocumentLoaded page -1 0 'http://b.test/'"}));
    browser.NavigateInPlace(L"http://b.test/#");
    EXPECT_EQ(listener_.Take(), Calls{"SamePageNavigation page"});
}

TEST_F(Watch, IgnoresInnerFramesAboutPagesAndMalformedEvents) {
    sim::Browser& browser = StartWatching();
    browser.FireFrameComplete();
    Variant onlyArgument = Variant::FromDispatch(browser.Com());
    DISPPARAMS tooFew{&onlyArgument, nullptr, 1, 0};
    browser.FireRaw(DISPID_DOCUMENTCOMPLETE, &tooFew);
    browser.FireRaw(DISPID_ONQUIT, nullptr);
    browser.Navigate(L"about:blank", "");
    EXPECT_EQ(listener_.Take(), Calls{});
}

TEST_F(Watch, ABrowserHasOneSinkUntilItQuits) {
    sim::Browser& browser = StartWatching();
    BuildTree(browser);
    EXPECT_EQ(sim::ConnectionCount(), 1u);
    EXPECT_TRUE(IsWatched(browser.FrameWindow()));
    EXPECT_TRUE(IsWatched(browser.Window()));
    EXPECT_FALSE(IsWatched(GetDesktopWindow()));

    listener_.inside = [&](auto&) { EXPECT_FALSE(IsWatched(browser.Window())); };
    browser.Quit();
    EXPECT_EQ(listener_.Take(), Calls{"DocumentClosed frame"});
    EXPECT_EQ(sim::ConnectionCount(), 0u);
}

TEST_F(Watch, ADocumentWithoutABrowserIsWatchedThroughItsWindowObject) {
    sim::Browser& browser = StartWatching({.hasBrowser = false});
    BuildTree(browser);
    EXPECT_TRUE(IsWatched(browser.Window()));
    browser.TopPage().FireWindowEvent(DISPID_EVMETH_ONLOAD);
    browser.TopPage().FireWindowEvent(DISPID_EVMETH_ONUNLOAD);
    EXPECT_EQ(listener_.Take(), (Calls{"DocumentLoaded page -1 0 null", "DocumentClosed page"}));
    EXPECT_FALSE(IsWatched(browser.Window()));
    EXPECT_EQ(sim::ConnectionCount(), 0u);
}

TEST_F(Watch, TheTabsOfOneFrameAreEachWatched) {
    sim::Browser& first = StartWatching();
    sim::Browser& second = StartWatching({.frameWindow = first.FrameWindow()});
    sim::Browser& third = StartWatching({.frameWindow = first.FrameWindow()});
    sim::Browser& elsewhere = StartWatching();
    second.Quit();
    EXPECT_EQ(listener_.Take(), Calls{"DocumentClosed frame"});

    for (sim::Browser* browser : {&first, &second, &third}) {
        browser->FireDocumentComplete();
        EXPECT_EQ(listener_.Take().size(), browser == &second ? 0u : 2u);
    }
    factory_->StopWatchingWindow(first.FrameWindow());
    EXPECT_EQ(sim::ConnectionCount(), 1u);
    EXPECT_TRUE(IsWatched(elsewhere.Window()));
}

TEST_F(Watch, BrowsersWithoutAWindowHandleAreEachWatched) {
    sim::FailMethod("IWebBrowserApp::get_HWND");
    sim::Browser* const browsers[] = {&StartWatching(), &StartWatching(), &StartWatching()};
    EXPECT_FALSE(IsWatched(nullptr));
    for (sim::Browser* browser : browsers) {
        browser->FireDocumentComplete();
        EXPECT_EQ(listener_.Take().size(), 2u);
    }
    browsers[0]->Quit();
    EXPECT_EQ(listener_.Take(), Calls{});
    EXPECT_EQ(sim::ConnectionCount(), 2u);
    factory_->StopWatchingAll();
    EXPECT_EQ(sim::ConnectionCount(), 0u);
}

TEST_F(Watch, ABrowserThatRefusesTheSinkIsNotWatchedButStillRead) {
    sim::FailMethod("IConnectionPoint::Advise");
    const sim::Browser& browser = StartWatching();
    EXPECT_FALSE(IsWatched(browser.Window()));
    sim::ResetCalls();
    BuildTree(browser);
    EXPECT_TRUE(IsWatched(browser.Window()));
}

}  // namespace
}  // namespace qzdom::test
