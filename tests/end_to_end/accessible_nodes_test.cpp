/*
 * Checks the library against a window whose accessible objects follow a script, and once against a
 * real edit control. Window events go in through HandleWinEvent and must come out as listener
 * calls that name the right node; nodes built from the scripted objects must give the text, names
 * and results that the script calls for. The desktop window is passed as the document's window,
 * which is why calls name "document". Scripts and factory options are set before the node is
 * built, and later changes are read through a refresh.
 */
#include "tests/end_to_end/library_test.h"
#include "tests/support/scripted_accessible.h"

namespace qzdom::test {
namespace {

/// A window that is not the engine's, such as a plug-in's, inside a document.
class AccessibleNodes : public LibraryTest {
protected:
    AccessibleNodes() { listener_.NameWindow(GetDesktopWindow(), "document"); }

    ComPtr<IQZDomNode> BuildClientNode() const {
        ComPtr<IQZDomNode> node;
        BOOL created = FALSE;
        factory_->CreateAccessibleNode(&client_, nullptr, window_.Handle(), OBJID_CLIENT, 0, node.Put(), &created);
        EXPECT_EQ(node->BuildChildren(), S_OK);
        return node;
    }

    void Forward(DWORD event, HWND window, LONG childId) {
        EXPECT_EQ(factory_->HandleWinEvent(event, window, GetDesktopWindow(), OBJID_CLIENT, childId, 0, &listener_, {},
                                           root_, TRUE),
                  S_OK);
    }

    std::wstring RootText() const {
        std::wstring text;
        root_->GetText(text, false, true, true);
        return text;
    }

    ScriptedWindow window_;
    // Refers into window_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    ScriptedAccessible& client_ = *window_.client;
};

TEST_F(AccessibleNodes, AnEventGivesTheNodeOfItsChildWhetherSimpleOrNot) {
    client_.AddSimple({ROLE_SYSTEM_PUSHBUTTON, L"Play"});
    auto* const list = client_.Add({ROLE_SYSTEM_LIST, L"Tracks"});
    list->AddSimple({ROLE_SYSTEM_LISTITEM, L"One"});
    list->AddSimple({ROLE_SYSTEM_LISTITEM, L"Two"});

    Forward(EVENT_OBJECT_FOCUS, window_.Handle(), 1);
    Forward(EVENT_OBJECT_FOCUS, window_.Handle(), 2);
    // The number after "MSAA:" is the role in decimal: 43 is ROLE_SYSTEM_PUSHBUTTON (0x2B) and 33
    // is ROLE_SYSTEM_LIST (0x21). -4 is OBJID_CLIENT, and the last number is the child id, which
    // counts from 1 in the order of adding.
    EXPECT_EQ(listener_.Take(), (Calls{"FocusChanged MSAA:43 window -4 1", "FocusChanged MSAA:33 window -4 2"}));
}

TEST_F(AccessibleNodes, AnEventMarksTheNodeThatARefreshThenReadsAgain) {
    client_.Add({ROLE_SYSTEM_PUSHBUTTON, L"Play"})->window = window_.Handle();
    auto* const field = client_.Add({ROLE_SYSTEM_TEXT, L"Search", STATE_SYSTEM_FOCUSABLE, L"old"});
    field->window = window_.Handle();
    root_ = BuildClientNode();
    EXPECT_EQ(RootText(), L"Play old");

    field->script.value = L"";
    Forward(EVENT_OBJECT_VALUECHANGE, window_.Handle(), 2);
    EXPECT_EQ(listener_.Take(), (Calls{"ValueChanged MSAA:42 window -4 2", "ContentChanged document"}));
    EXPECT_EQ(MarkedNodes(), "MSAA:42");
    RefreshTree();
    // The button reads as its name and the field as its value, so "Search" is in neither text. A
    // field without a value reads as a no-break space, not as nothing.
    EXPECT_EQ(RootText(), L"Play\u00A0");
}

TEST_F(AccessibleNodes, AnEventOfARealEditControlGivesItsNode) {
    const HWND edit = CreateWindowW(L"EDIT", L"typed", WS_POPUP, 0, 0, 200, 30, nullptr, nullptr, nullptr, nullptr);
    Forward(EVENT_OBJECT_VALUECHANGE, edit, CHILDID_SELF);
    EXPECT_EQ(listener_.Take(), (Calls{"ValueChanged MSAA:42 window -4 0", "ContentChanged document"}));
    DestroyWindow(edit);
}

TEST_F(AccessibleNodes, TheHostHearsOfADefaultActionAndMayReleaseTheNodeMeanwhile) {
    client_.actionResult = E_ACCESSDENIED;
    auto node = BuildClientNode();
    node->SetListener(&listener_);
    // The listener gives up the test's reference while DoDefaultAction still runs on the node, so
    // that call has to keep the node alive until it returns. The refresh request is already set by
    // the time the listener hears of it.
    listener_.inside = [&](auto&) {
        EXPECT_EQ(node->GetRefreshRequest(), 1u);
        node.Reset();
    };
    EXPECT_EQ(node->DoDefaultAction(), E_ACCESSDENIED);
    EXPECT_EQ(listener_.Take(), Calls{"NodeChanged MSAA:10"});
}

TEST_F(AccessibleNodes, TheFactorysOptionsReachTheChildrenAtOnceAndTheRootWithARefresh) {
    factory_->SetOptions(FactoryOption::NameWithDescription | FactoryOption::BreakAroundText |
                         FactoryOption::NoChildrenOfInvisible);
    client_.script = {ROLE_SYSTEM_CLIENT, L"Player", 0, L"", L"paused"};
    client_.Add({ROLE_SYSTEM_TEXT, L"Title", 0, L"", L"by us"});
    client_.Add({ROLE_SYSTEM_PANE, L"Same", STATE_SYSTEM_INVISIBLE, L"", L"Same"})->Add({});
    root_ = BuildClientNode();

    EXPECT_EQ(root_->GetChild(0)->GetName(), L"Title by us");
    EXPECT_EQ(root_->GetChild(0)->GetRoleFlags(), RoleFlags::BreakBefore | RoleFlags::BreakAfter);
    // The description equals the name here, so it is not said twice.
    EXPECT_EQ(root_->GetChild(1)->GetName(), L"Same");
    EXPECT_EQ(root_->GetChild(1)->BuildChildren(), S_OK);
    EXPECT_EQ(root_->GetChild(1)->GetChildCount(), 0u);

    EXPECT_EQ(root_->GetName(), L"Player");
    for (int round = 0; round < 2; ++round) {
        root_->SetRefreshRequest(1);
        root_->Refresh();
        EXPECT_EQ(root_->GetName(), L"Player paused");
        // The second round refreshes with no name in the script: the root must keep the name it
        // has, without a second "paused" after it.
        client_.script.name.reset();
    }
}

}  // namespace
}  // namespace qzdom::test
