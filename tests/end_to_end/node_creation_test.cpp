/*
 * Drives the factory of the loaded DLL through its ways of making nodes: from a window, an
 * element, another node, an accessible object and the focused text. The tests check results, out
 * parameters and how a node made beside the tree relates to it, using the fixture's root_ and
 * listener_ as the host's side. The last test counts engine calls, live objects and connections
 * around a build, a copy and a refresh, and expects the same cost whatever pages came before.
 */
#include "sim/calls.h"
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/host_node.h"
#include "tests/support/scripted_accessible.h"

namespace qzdom::test {
namespace {

class NodeCreation : public LibraryTest {
protected:
    ComPtr<IQZDomNode> AccessibleNode(IAccessible* object, int32_t objectId) {
        ComPtr<IQZDomNode> node;
        BOOL created = FALSE;
        // The window is null and the child ID 0 in each call, so only the object and its object ID
        // decide which kind of node comes back.
        EXPECT_EQ(factory_->CreateAccessibleNode(object, nullptr, nullptr, objectId, 0, node.Put(), &created), S_OK);
        EXPECT_TRUE(created);
        EXPECT_EQ(node->GetFactory(), factory_);
        return node;
    }

    /// The length of the focused text, which tells the fields of a page apart; or the failure, which is negative.
    int64_t FocusedLength(const sim::Browser& browser, int32_t objectId = OBJID_CLIENT) {
        ComPtr<IUnknown> document;
        // A failed HRESULT is a negative 32-bit number and stays negative as int64_t, while a
        // length is unsigned, so the two cannot be confused. The lengths expected below are one
        // more than the characters of the value: "abc" gives 4 and "abcdef" gives 7.
        QZ_RETURN_IF_FAILED(factory_->CreateFocusedTextDocument(browser.Window(), objectId, 0, document.Put()));
        uint32_t length = 0;
        static_cast<IQZTextDocument*>(document.Get())->GetContentLength(&length);
        return length;
    }
};

TEST_F(NodeCreation, TheReadyStateDecidesWhetherADocumentIsRead) {
    using enum DocumentLoadState;
    // Letter case does not matter. The load state does not foretell the result: "loaded" is
    // reported as Complete, yet no node is made for it.
    const std::tuple<const wchar_t*, HRESULT, DocumentLoadState> cases[] = {
        {L"complete", S_OK, Complete}, {L"COMPLETE", S_OK, Complete}, {L"interactive", S_OK, Loading},
        {L"Loading", S_OK, Loading},   {L"loaded", E_FAIL, Complete}, {L"uninitialized", E_FAIL, NotLoaded},
    };
    for (const auto& [readyState, result, loadState] : cases) {
        SCOPED_TRACE(testing::Message() << readyState);
        const HWND window = Open("<p>Page</p>", {.readyState = readyState}).Window();
        EXPECT_EQ(factory_->CreateDocumentNode(window, 0, 0, &listener_, root_.Put()), result);
        // The successful cases run first and leave a node in root_, so at "loaded" this also
        // checks that the failed call left no old node behind.
        EXPECT_EQ(root_ != nullptr, result == S_OK);

        DocumentLoadState state{7};
        EXPECT_EQ(factory_->GetDocumentLoadState(window, &state), S_OK);
        EXPECT_EQ(state, loadState);
        // This holds for the failing ready states too: a window is watched even when its document
        // gave no node.
        BOOL watched = FALSE;
        factory_->IsWatchedWindowOrAncestor(window, &watched);
        EXPECT_TRUE(watched);
    }
}

TEST_F(NodeCreation, AWindowWithoutADocumentFails) {
    const sim::Browser& browser = Open("<p>Page</p>");
    for (const HWND window : {HWND{}, HWND_BROADCAST, browser.FrameWindow()}) {
        // Starts as Complete so that the NotLoaded expected below must have been written by the
        // failing call.
        DocumentLoadState state = DocumentLoadState::Complete;
        EXPECT_EQ(factory_->GetDocumentLoadState(window, &state), E_FAIL);
        EXPECT_EQ(state, DocumentLoadState::NotLoaded);
        EXPECT_EQ(factory_->CreateDocumentNode(window, 0, 0, &listener_, root_.Put()), E_FAIL);
    }

    // Answers each message with the error code. The cast to ULONG keeps a 64-bit LRESULT from
    // being sign-extended: E_ACCESSDENIED arrives as 0x80070005 with zeros above it. The test
    // expects that very code back, not the general E_FAIL.
    const auto refuse = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return static_cast<ULONG>(E_ACCESSDENIED); };
    const HWND frame = browser.FrameWindow();
    const LONG_PTR usual = SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+refuse));
    EXPECT_EQ(factory_->CreateDocumentNode(frame, 0, 0, &listener_, root_.Put()), E_ACCESSDENIED);
    // The frame needs its own procedure back, since the browser goes on using this window after
    // the check.
    SetWindowLongPtrW(frame, GWLP_WNDPROC, usual);
}

TEST_F(NodeCreation, NullArgumentsAreRefused) {
    const sim::Browser& browser = Show("<p id=p>Page</p>");
    const HWND window = browser.Window();
    const auto element = browser.ById(L"p").Com();
    const auto object = browser.ById(L"p").Accessible();
    // A plain pointer without a reference of its own, so a call may overwrite it while root_ keeps
    // the tree alive. It starts non-null and created starts TRUE, which makes the checks after the
    // calls prove that refused calls clear both.
    IQZDomNode* node = root_;
    BOOL created = TRUE;
    const HRESULT results[] = {
        factory_->CreateDocumentNode(window, 0, 0, &listener_, nullptr),
        factory_->GetDocumentLoadState(window, nullptr),
        factory_->CreateElementNodeFromNode(nullptr, &node, &created),
        factory_->CreateElementNodeFromNode(root_, nullptr, &created),
        factory_->CreateElementNode(nullptr, &node, &created),
        factory_->CreateElementNode(element, &node, nullptr),
        factory_->CreateAccessibleNode(nullptr, nullptr, window, 0, 0, &node, &created),
        factory_->CreateAccessibleNode(nullptr, nullptr, window, 1000, 0, &node, &created),
        factory_->CreateAccessibleNode(object, nullptr, window, 1000, 0, nullptr, nullptr),
        factory_->CreateFocusedTextDocument(window, 0, 0, nullptr),
        factory_->IsWatchedWindowOrAncestor(window, nullptr),
    };
    EXPECT_THAT(results, testing::Each(E_INVALIDARG));
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(created);
    // Here null is no error: these two take their out parameters as optional and return 0.
    EXPECT_EQ(factory_->GetLastKey(nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(factory_->GetLastClick(nullptr, nullptr), 0u);
}

TEST_F(NodeCreation, AnElementNodeStandsAloneUnlessItIsMadeFromANode) {
    const sim::Browser& browser = Show("<div id=outer><a id=link href=x>Link</a></div>");
    const size_t connections = sim::ConnectionCount();
    ComPtr<IQZDomNode> node;
    BOOL created = FALSE;
    ASSERT_EQ(factory_->CreateElementNode(browser.ById(L"link").Com(), node.Put(), &created), S_OK);
    EXPECT_TRUE(created);
    EXPECT_EQ(node->GetElementKey(), NodeById(L"link").GetElementKey());
    EXPECT_EQ(node->GetFactory(), factory_);
    EXPECT_EQ(node->GetListener(), nullptr);
    // Without a listener there is nobody to tell of changes, so the node connects no sinks.
    EXPECT_EQ(sim::ConnectionCount(), connections);

    ASSERT_EQ(factory_->CreateElementNodeFromNode(&NodeById(L"link"), node.Put(), &created), S_OK);
    EXPECT_EQ(node->GetRole(true), RoleCode::Link);
    EXPECT_EQ(node->GetParent(), &NodeById(L"outer"));
    // The node knows its parent, but the parent does not list it among its children, hence the
    // index -1.
    EXPECT_EQ(node->GetIndexInParent(), -1);
    EXPECT_EQ(node->GetListener(), &listener_);

    EXPECT_EQ(factory_->CreateElementNode(browser.Com(), node.Put(), &created), E_NOINTERFACE);
    // A node appended by hand has no element behind it that a new node could be made from.
    IQZDomNode* const plain = root_->AppendNewChild(RoleCode::Text, L"", L"plain");
    EXPECT_EQ(factory_->CreateElementNodeFromNode(plain, node.Put(), &created), E_FAIL);

    // A node that the host implements itself, not one of the DLL's. It must be refused before any
    // of its own methods is called; the two MarkCorrespondingNode calls give no result to check,
    // so the call counters alone tell.
    HostNode host;
    HostNode::Calls().clear();
    EXPECT_EQ(factory_->CreateElementNodeFromNode(host.AsNode(), node.Put(), &created), E_INVALIDARG);
    factory_->MarkCorrespondingNode(host.AsNode(), root_);
    factory_->MarkCorrespondingNode(&NodeById(L"link"), host.AsNode());
    EXPECT_EQ(factory_->HandleWinEvent(EVENT_OBJECT_NAMECHANGE, browser.Window(), nullptr, 1, 0, 0, &listener_,
                                       WinEventFlags{}, host.AsNode(), TRUE),
              E_INVALIDARG);
    EXPECT_THAT(HostNode::Calls(), testing::Each(0u)) << "only QueryInterface may be asked";
    EXPECT_EQ(node, nullptr);
}

TEST_F(NodeCreation, ANodeBesideTheTreeHearsEventsAfterItsParentHasGone) {
    const sim::Browser& browser = Show("<div id=outer><a id=link href=x>Link</a></div>");
    ComPtr<IQZDomNode> fresh;
    BOOL created = FALSE;
    ASSERT_EQ(factory_->CreateElementNodeFromNode(&NodeById(L"link"), fresh.Put(), &created), S_OK);
    const auto clone = ComPtr<IQZDomNode>::Adopt(NodeById(L"link").Clone());
    const auto adopted = ComPtr<IQZDomNode>::Adopt(NodeById(L"link").Clone());
    // AddChild takes over the reference it is given. The temporary ComPtr supplies one of its own,
    // so adopted stays valid for the checks below.
    root_->AddChild(ComPtr(adopted).Detach());
    // A clone starts with a single reference, the caller's, so its sinks must not keep it alive:
    // one Release brings the count to 0.
    EXPECT_EQ(NodeById(L"link").Clone()->Release(), 0u);

    // Child 0 is the DIV, the parent of the link and of the nodes made beside it. The adopted
    // clone was added to the root after it and keeps its parent.
    root_->RemoveChildAt(0);
    EXPECT_EQ(adopted->GetParent(), root_);
    browser.ById(L"link").SetAttribute(L"class", L"visited");
    for (IQZDomNode* const node : {fresh.Get(), clone.Get()}) {
        EXPECT_EQ(node->GetParent(), nullptr);
        // Having lost their parent, both nodes still get their refresh request from the edit,
        // which shows that their sinks do not depend on the tree.
        EXPECT_EQ(node->GetRefreshRequest(), 1u);
    }
}

TEST_F(NodeCreation, ANodeBesideTheTreeReadsItsParentsButLeavesThemAsTheyAre) {
    Show("<div id=outer><a id=link href=x>Link <b id=bold>bold</b></a><p id=p>After</p></div>");
    const std::string tree = DumpEverything(*root_);
    IQZDomNode& text = *NodeById(L"link").GetChild(0);
    ComPtr<IQZDomNode> ofText;
    ComPtr<IQZDomNode> ofBold;
    BOOL created = FALSE;
    ASSERT_EQ(factory_->CreateElementNodeFromNode(&text, ofText.Put(), &created), S_OK);
    ASSERT_EQ(factory_->CreateElementNodeFromNode(&NodeById(L"bold"), ofBold.Put(), &created), S_OK);
    // Beside the node of its element, the node of a text's element would take itself for a link inside a link.
    EXPECT_EQ(ofText->GetTagName(), L"A");
    EXPECT_EQ(ofText->GetRole(true), RoleCode::Link);
    EXPECT_EQ(ofText->GetParent(), &NodeById(L"outer"));
    EXPECT_EQ(ofBold->GetParent(), &NodeById(L"link"));
    EXPECT_TRUE(HasAny(ofBold->GetCategoryFlags(), CategoryFlags::Link));

    // Copies of a link's content, and content that a copy reads, are inside the same link; none makes the tree's link
    // an invalid one.
    const auto copies = {ComPtr<IQZDomNode>::Adopt(text.Clone()), ComPtr<IQZDomNode>::Adopt(NodeById(L"bold").Clone()),
                         ComPtr<IQZDomNode>::Adopt(ofText->Clone())};
    for (const ComPtr<IQZDomNode>& copy : copies) {
        EXPECT_EQ(copy->BuildChildren(), S_OK);
    }
    // Compared with the dump taken before any node was made, so neither making the nodes nor
    // building the children of the copies may have written to the tree.
    EXPECT_EQ(DumpEverything(*root_), tree);
    EXPECT_EQ(MarkedNodes(), "");
}

TEST_F(NodeCreation, AnAccessibleObjectGivesItsElementUnlessItsIdIsHigh) {
    const auto link = Open("<a id=link href=x>Link</a>").ById(L"link").Accessible();
    EXPECT_EQ(AccessibleNode(link, 999)->GetTagName(), L"A");

    // From 1000 on the object is not traced back to its element: 999 above gave the A element,
    // while 1000 gives an MSAA node whose key is the low 32 bits of the object's address.
    const auto standalone = AccessibleNode(link, 1000);
    EXPECT_EQ(standalone->GetNodeSourceKind(), NodeSourceKind::Msaa);
    EXPECT_EQ(standalone->GetElementKey(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(link.Get())));

    const auto button = MakeRef<ScriptedAccessible>(AccessibleScript{ROLE_SYSTEM_PUSHBUTTON, L"OK"});
    EXPECT_EQ(AccessibleNode(button, 5)->GetRole(true), RoleCode::Button);
}

TEST_F(NodeCreation, BeforeWindows8AHighIdIsLikeAnyOther) {
    if (ContinueOnWindows(L"win7")) {
        const auto link = Open("<a id=link href=x>Link</a>").ById(L"link").Accessible();
        // The same ID 1000 that gives an MSAA node in the test above gives the A element here.
        EXPECT_EQ(AccessibleNode(link, 1000)->GetTagName(), L"A");
    }
}

TEST_F(NodeCreation, TheFocusedTextIsThatOfTheActiveElementInTheInnermostFrame) {
    const sim::Browser& browser =
        Open("<input id=field value=abc><a id=link href=x>Link</a><iframe srcdoc='<input value=abcdef>'></iframe>");
    browser.ById(L"field").Focus();
    EXPECT_EQ(FocusedLength(browser), 4);
    browser.ById(L"link").Focus();
    EXPECT_EQ(FocusedLength(browser), E_FAIL);
    // With the frame active but no field focused inside it, there is no text to give; the field
    // must be focused in the inner page, as below.
    browser.ByTag(L"IFRAME").Focus();
    EXPECT_EQ(FocusedLength(browser), E_FAIL);
    browser.ByTag(L"IFRAME").InnerPage().ByTag(L"INPUT").Focus();
    EXPECT_EQ(FocusedLength(browser), 7);
}

TEST_F(NodeCreation, BehindAnElementOfAnotherNamespaceTheFocusedTextIsThatOfTheEvent) {
    const sim::Browser& browser =
        Open("<input id=field value=abc><a id=link href=x>Link</a><my:editor id=custom>Text</my:editor>");
    browser.ById(L"custom").Focus();
    // The custom element keeps the focus throughout, so the object ID alone makes the results
    // differ: the field's gives its text, the link's is not implemented, and 500 fails.
    EXPECT_EQ(FocusedLength(browser, browser.ById(L"field").ObjectId()), 4);
    EXPECT_EQ(FocusedLength(browser, browser.ById(L"link").ObjectId()), E_NOTIMPL);
    EXPECT_EQ(FocusedLength(browser, 500), E_FAIL);
}

/// What a host's work on one page costs: the engine calls of a build, a copy that builds its children, and a refresh
/// after an edit, and what the browser still holds once that tree is released.
struct PageCost {
    size_t buildCalls = 0;
    size_t copyCalls = 0;
    size_t refreshCalls = 0;
    // Signed, because a count may also end below where it began, and an unsigned difference would
    // then wrap to a huge number.
    ptrdiff_t objectsLeft = 0;
    ptrdiff_t connectionsLeft = 0;
    bool operator==(const PageCost&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const PageCost& cost) {
    return stream << cost.buildCalls << " calls to build, " << cost.copyCalls << " to copy, " << cost.refreshCalls
                  << " to refresh, " << cost.objectsLeft << " objects and " << cost.connectionsLeft
                  << " connections left";
}

TEST_F(NodeCreation, APageCostsTheSameWhateverPagesWereBuiltBefore) {
    // Nothing that the DLL keeps of one document may be searched or notified for the next, nor outlive its tree.
    std::string page = "<h1>Title</h1><ul><li>one<li>two</ul><table><tr><th>a<td>b</table><div id=end></div>";
    for (int paragraph = 0; paragraph < 100; ++paragraph) {
        page += "<p>Some <b>bold</b> words and a <a href=x.html>link</a>.</p>";
    }
    // Takes the baselines first, then counts the build, the copy and the refresh apart. It edits
    // the page for good, so each browser is measured once.
    const auto measure = [&](const sim::Browser& browser) {
        const size_t objects = sim::LiveObjectCount();
        const size_t connections = sim::ConnectionCount();
        PageCost cost;
        size_t before = sim::CallCount();
        root_ = BuildTree(browser);
        cost.buildCalls = sim::CallCount() - before;
        before = sim::CallCount();
        // The copy lives only inside this block, so the calls made by releasing it count towards
        // copyCalls.
        if (const auto copy = ComPtr<IQZDomNode>::Adopt(root_->Clone())) {
            EXPECT_EQ(copy->BuildChildren(), S_OK);
        }
        cost.copyCalls = sim::CallCount() - before;
        // The edit comes before the counter is read again, so the calls made while the sinks hear
        // of it are left out of the refresh.
        browser.ById(L"end").Append("<p>More <i>words</i></p>");
        before = sim::CallCount();
        RefreshTree();
        cost.refreshCalls = sim::CallCount() - before;
        root_.Reset();
        cost.objectsLeft = static_cast<ptrdiff_t>(sim::LiveObjectCount()) - static_cast<ptrdiff_t>(objects);
        cost.connectionsLeft = static_cast<ptrdiff_t>(sim::ConnectionCount()) - static_cast<ptrdiff_t>(connections);
        return cost;
    };

    // Each browser is watched from its first tree on, which the measure comes after.
    const sim::Browser& first = Show(page);
    // Show left a tree in root_. If it were still there, the baselines would include its objects,
    // and its release during the measure would make the differences negative.
    root_.Reset();
    const PageCost alone = measure(first);
    // The lower bounds keep the comparisons below from passing on counters that count nothing.
    EXPECT_GT(alone.buildCalls, 1'000U);
    EXPECT_GT(alone.copyCalls, 1'000U);
    EXPECT_GT(alone.refreshCalls, 0U) << "the edit was not refreshed";
    EXPECT_EQ(alone.objectsLeft, 0);
    EXPECT_EQ(alone.connectionsLeft, 0);

    const sim::Browser& second = Show(page);
    root_.Reset();
    EXPECT_EQ(measure(second), alone) << "after another page was released";
    const sim::Browser& third = Show(page);
    // Held through the whole measure of the third page. As a local it is released before the
    // fixture's destructor frees the DLL.
    const ComPtr<IQZDomNode> kept = BuildTree(second);
    root_.Reset();
    EXPECT_EQ(measure(third), alone) << "beside another page's tree";
}

}  // namespace
}  // namespace qzdom::test
