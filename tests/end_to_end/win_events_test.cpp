#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

constexpr char kPage[] = "<p id=intro>Intro</p><button id=ok>OK</button><video id=film></video>";
constexpr LONG kId = 7;

/// The events come from the page's own window, and a test says which window the host takes for the document's.
class WinEvents : public LibraryTest {
protected:
    WinEvents() { listener_.NameWindow(GetDesktopWindow(), "document"); }

    void ShowPage(sim::Options options = {}) {
        const sim::Browser& browser = Show(kPage, std::move(options));
        browser.ById(L"ok").SetObjectId(kId);
        browser.ById(L"film").SetObjectId(kId + 1);
        browser.ById(L"intro").SetObjectId(1000);
        window_ = browser.Window();
    }

    HRESULT Send(DWORD event, HWND documentWindow, LONG objectId = kId, WinEventFlags flags = {}) {
        return factory_->HandleWinEvent(event, window_, documentWindow, objectId, 0, 0, &listener_, flags, root_, TRUE);
    }

    HWND window_ = nullptr;
    const HWND elsewhere_ = GetDesktopWindow();
};

TEST_F(WinEvents, EachLeadsToItsCallsAfterTheNodeIsMarked) {
    const std::string changed = "ContentChanged document";
    const std::tuple<DWORD, Calls, const char*> cases[] = {
        {EVENT_OBJECT_REORDER, {changed}, ""},
        {EVENT_OBJECT_FOCUS, {"FocusChanged BUTTON#ok page 7 0"}, ""},
        {EVENT_OBJECT_SELECTION, {"FocusChanged BUTTON#ok page 7 0"}, ""},
        {EVENT_OBJECT_SELECTIONADD, {changed}, "BUTTON#ok"},
        {EVENT_OBJECT_SELECTIONREMOVE, {changed}, "BUTTON#ok"},
        {EVENT_OBJECT_SELECTIONWITHIN, {changed}, "BUTTON#ok"},
        {EVENT_OBJECT_STATECHANGE, {"StateChanged BUTTON#ok page 7 0", changed}, "BUTTON#ok"},
        {EVENT_OBJECT_LOCATIONCHANGE, {}, ""},
        {EVENT_OBJECT_NAMECHANGE, {"NameChanged BUTTON#ok page 7 0", changed}, "BUTTON#ok"},
        {EVENT_OBJECT_DESCRIPTIONCHANGE, {"DescriptionChanged BUTTON#ok page 7 0", changed}, "BUTTON#ok"},
        {EVENT_OBJECT_VALUECHANGE, {"ValueChanged BUTTON#ok page 7 0", changed}, "BUTTON#ok"},
    };
    for (const auto& [event, calls, marked] : cases) {
        SCOPED_TRACE(event);
        ShowPage();
        listener_.inside = [this, expected = marked](auto&) { EXPECT_EQ(MarkedNodes(), expected); };
        EXPECT_TRUE(factory_->IsHandledEvent(event, kId));
        EXPECT_EQ(Send(event, elsewhere_), S_OK);
        EXPECT_EQ(listener_.Take(), calls);
    }
}

TEST_F(WinEvents, SomeAreRefused) {
    ShowPage();
    EXPECT_TRUE(factory_->IsHandledEvent(EVENT_OBJECT_DESTROY, kId));
    EXPECT_EQ(Send(EVENT_OBJECT_DESTROY, elsewhere_, 500), S_OK);
    EXPECT_EQ(Send(EVENT_OBJECT_HIDE, elsewhere_), S_FALSE);
    EXPECT_EQ(Send(EVENT_OBJECT_PARENTCHANGE, elsewhere_), S_FALSE);
    EXPECT_EQ(Send(EVENT_OBJECT_FOCUS, elsewhere_, 500), E_FAIL);
    EXPECT_EQ(Send(EVENT_OBJECT_FOCUS, elsewhere_, kId, WinEventFlags::IgnoreOtherWindows), S_OK);
    for (const auto& [listener, enable] : {std::pair{&listener_, FALSE}, {nullptr, TRUE}}) {
        EXPECT_EQ(
            factory_->HandleWinEvent(EVENT_OBJECT_FOCUS, window_, elsewhere_, kId, 0, 0, listener, {}, root_, enable),
            E_INVALIDARG);
    }
    EXPECT_EQ(listener_.Take(), Calls{});
}

TEST_F(WinEvents, TheCaretAndTheCursorHaveNoNameToReport) {
    for (const LONG id : {OBJID_CARET, OBJID_CURSOR}) {
        const sim::Browser& browser = Show(kPage);
        browser.ById(L"ok").SetObjectId(id);
        window_ = browser.Window();
        EXPECT_EQ(Send(EVENT_OBJECT_NAMECHANGE, elsewhere_, id), S_OK);
        EXPECT_EQ(listener_.Take(), Calls{});
    }
}

TEST_F(WinEvents, OfTheDocumentsOwnWindowOnlyThoseThatNoSinkSeesAreReported) {
    ShowPage();
    EXPECT_EQ(Send(EVENT_OBJECT_FOCUS, window_), S_OK);
    EXPECT_EQ(Send(EVENT_OBJECT_VALUECHANGE, window_), S_OK);
    EXPECT_EQ(Send(EVENT_OBJECT_VALUECHANGE, window_, kId + 1, WinEventFlags::IgnoreMediaValues), S_OK);
    EXPECT_EQ(listener_.Take(), Calls{});

    Send(EVENT_OBJECT_VALUECHANGE, window_, kId + 1);
    EXPECT_EQ(listener_.Take(), Calls{"NodeChanged VIDEO#film"});
    Send(EVENT_OBJECT_SELECTIONADD, window_);
    EXPECT_EQ(listener_.Take(), Calls{"ContentChanged page"});
    Send(EVENT_OBJECT_FOCUS, window_, 1000);
    EXPECT_THAT(listener_.Take(), testing::ElementsAre(testing::StartsWith("FocusChanged MSAA:")));
}

TEST_F(WinEvents, AValueInAControlWindowOfTheEngineChangesTheContentTwice) {
    ShowPage({.windowClass = L"Internet Explorer_TridentCmboBx"});
    // The root was lent to the call, and is used again after the first report.
    listener_.inside = [this](auto&) { root_.Reset(); };
    EXPECT_EQ(Send(EVENT_OBJECT_VALUECHANGE, elsewhere_, kId, WinEventFlags::IgnoreOtherWindows), S_OK);
    EXPECT_EQ(listener_.Take(),
              (Calls{"ContentChanged document", "ValueChanged BUTTON#ok page 7 0", "ContentChanged document"}));
}

TEST_F(WinEvents, TheRootIsDirtyOnlyWhenTheChangeWasFoundBelowIt) {
    const auto stranger = BuildTree(Open("<p>Another page</p>"));
    ShowPage();
    Send(EVENT_OBJECT_STATECHANGE, elsewhere_);
    EXPECT_TRUE(root_->IsDirty());
    EXPECT_TRUE(NodeById(L"ok").IsDirty());
    Send(EVENT_OBJECT_REORDER, elsewhere_);
    EXPECT_FALSE(root_->IsDirty());

    root_->SetDirty(true);
    factory_->MarkCorrespondingNode(stranger->GetChild(0), root_);
    EXPECT_FALSE(root_->IsDirty());

    root_->RemoveAllChildren();
    root_->SetDirty(true);
    factory_->MarkCorrespondingNode(stranger->GetChild(0), root_);
    EXPECT_TRUE(root_->IsDirty());
}

}  // namespace
}  // namespace qzdom::test
