/*
 * Covers the node tree itself: the slots of the interfaces, linking and unlinking, the flags that
 * flow from parent to child, attributes, text, offsets, refreshing, cloning and the refusal of bad
 * arguments. Tests build trees of TestNode with Add and AddText, change a node and then ask it,
 * its ancestors or its descendants. Many checks depend on order, because a flag or offset set
 * after the children are linked takes another path than one that was there before.
 */
#include <gmock/gmock.h>

#include <bit>
#include <thread>

#include "node/node_queries.h"
#include "tests/node/test_node.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/host_node.h"

namespace qzdom::test {
namespace {

using C = CategoryFlags;

/// A pointer to a virtual function holds one more than its offset in the table.
template <typename Operation>
size_t SlotOf(Operation operation) {
    // The first of the two words holds the slot. With 8-byte pointers slot 3 is stored as 3 * 8 +
    // 1 = 25, and (25 - 1) / 8 gives 3 again.
    return (std::bit_cast<std::array<size_t, 2>>(operation)[0] - 1) / sizeof(void*);
}

// Hosts call by position in the table, so a virtual function that is added, removed or moved
// shifts those after it and makes a host call the wrong one. The first three slots belong to
// IUnknown, which is why BuildChildren has number 3.
TEST(Interfaces, KeepTheSlotsThatHostsCall) {
    EXPECT_EQ(SlotOf(&IQZDomNode::BuildChildren), 3u);
    EXPECT_EQ(SlotOf(&IQZDomNode::GetRole), 60u);
    EXPECT_EQ(SlotOf(&IQZDomNode::Refresh), 108u);
    EXPECT_EQ(SlotOf(&IQZDomNode::GetRelatedNodes), 141u);
    EXPECT_EQ(SlotOf(&IQZDomNode::DeletingDestructor), 161u);
    EXPECT_EQ(SlotOf(&IQZDomNode::MatchesCustomChar), 180u);
    EXPECT_EQ(SlotOf(&IQZNodeFactory::HandleWinEvent), 9u);
    EXPECT_EQ(SlotOf(&IQZNodeFactory::DeletingDestructor), 27u);
    EXPECT_EQ(SlotOf(&IQZDomEventListener::OnDocumentClosed), 6u);
    EXPECT_EQ(SlotOf(&IQZDomEventListener::OnDocumentLoaded), 14u);
    EXPECT_EQ(SlotOf(&IQZDomEventListener::OnTextSelectionChanged), 27u);
}

TEST(Tree, InsertsRemovesAndFindsSiblings) {
    const auto root = MakeRef<TestNode>();
    IQZDomNode* const b = AddText(root, L"b");
    IQZDomNode* const a = root->InsertNewChild(RoleCode::Text, L"", L"a", 0);
    // This one is held by a reference because the test goes on using it after its removal. Index 2
    // equals the number of children at this point and so appends.
    const ComPtr<IQZDomNode> c = root->InsertNewChild(RoleCode::Text, L"", L"c", 2);
    // InsertNewChild refuses an index below 0 or past the end, here 4 with three children.
    // InsertChild instead takes 99 as the end.
    EXPECT_EQ(root->InsertNewChild(RoleCode::Text, L"", L"x", 4), nullptr);
    EXPECT_EQ(root->InsertNewChild(RoleCode::Text, L"", L"x", -1), nullptr);
    EXPECT_EQ(root->InsertChild(MakeRef<CQZDomNode>(RoleCode::Text, L"", L"d").Detach(), 99), S_OK);
    EXPECT_EQ(ShownTextOf(*root), L"abcd");

    EXPECT_EQ(b->GetIndexInParent(), 1);
    EXPECT_EQ(b->GetSibling(Sibling::Previous), a);
    EXPECT_EQ(b->GetSibling(Sibling::Next), c);
    EXPECT_EQ(c->GetSibling(Sibling::First), a);
    EXPECT_EQ(a->GetSibling(Sibling::Previous), nullptr);
    EXPECT_EQ(a->GetSibling(Sibling::Last)->GetSibling(Sibling::Next), nullptr);
    EXPECT_TRUE(b->IsSelfOrAncestor(root));
    EXPECT_FALSE(root->IsSelfOrAncestor(b));

    // After the first removal three children are left, so index 3 is out of range and changes
    // nothing. The removed node still names its parent but has no index and no siblings there.
    root->RemoveChildAt(2);
    root->RemoveChildAt(3);
    EXPECT_EQ(ShownTextOf(*root), L"abd");
    EXPECT_EQ(c->GetParent(), root);
    EXPECT_EQ(c->GetIndexInParent(), -1);
    EXPECT_EQ(c->GetSibling(Sibling::Next), nullptr);
}

TEST(Tree, LeavesAChildThatOutlivesItsParentWithoutOne) {
    auto root = MakeRef<TestNode>();
    IQZDomNode* const child = AddText(root, L"kept");
    // This reference keeps the child alive past its parent. The final Release must give 0, which
    // shows that nothing else still holds it.
    child->AddRef();
    root.Reset();
    EXPECT_EQ(child->GetRoot(), child);
    EXPECT_EQ(child->Release(), 0u);
}

TEST(Tree, PassesCategoriesDownExceptWhereARoleStartsAfresh) {
    // Appending and inserting do not pass on the same categories: a list in a link gets the link's
    // category when inserted, not when appended. The table pins both down.
    const struct {
        RoleCode parent, child;
        C category;
        bool appended, inserted;
    } cases[] = {
        {RoleCode::Link, RoleCode::Text, C::Link, true, true},
        {RoleCode::Link, RoleCode::Table, C::Link, false, false},
        {RoleCode::Link, RoleCode::List, C::Link, false, true},
        {RoleCode::Cell, RoleCode::Grid, C::Cell, false, false},
        {RoleCode::Heading1, RoleCode::List, C::Heading, false, false},
        {RoleCode::Application, RoleCode::Document, C::Application, false, true},
        {RoleCode::Main, RoleCode::Text, C::Landmark, true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const auto parent = MakeRef<TestNode>(test.parent);
        IQZDomNode* const appended = parent->AppendNewChild(test.child, L"", L"");
        EXPECT_EQ(HasAny(appended->GetCategoryFlags(), test.category), test.appended);
        EXPECT_EQ(HasAny(parent->InsertNewChild(test.child, L"", L"", 0)->GetCategoryFlags(), test.category),
                  test.inserted);
        // Computing the flags anew must agree with what appending gave.
        appended->ComputeRoleFlags();
        EXPECT_EQ(HasAny(appended->GetCategoryFlags(), test.category), test.appended);
    }

    const auto frame = MakeRef<TestNode>(RoleCode::Frame);
    // HasLongDesc stays with the frame while HasId and the extra category go down, also through
    // the block in between.
    frame->SetAttributeFlags(AttributeFlags::HasLongDesc | AttributeFlags::HasId);
    frame->SetExtraCategoryFlags(ExtraCategoryFlags::TabItem);
    IQZDomNode* const leaf = AddText(frame->Add(RoleCode::Block), L"");
    EXPECT_EQ(leaf->GetAttributeFlags(), AttributeFlags::HasId);
    EXPECT_EQ(leaf->GetExtraCategoryFlags(), ExtraCategoryFlags::TabItem);
    // Both changes reach the leaf two levels below: it gains Form, and the TRUE of the second call
    // clears Frame in the subtree as well.
    frame->SetCategoryFlags(C::Form);
    frame->ClearCategoryFlags(C::Frame, true);
    EXPECT_EQ(leaf->GetCategoryFlags(), C::Text | C::Form);

    // Given later, they flow down as far as they would have gone had they been there when the children were linked.
    const auto block = MakeRef<TestNode>(RoleCode::Block);
    TestNode* const table = block->Add(RoleCode::Table);
    IQZDomNode* const text = AddText(block, L"");
    block->SetCategoryFlags(C::Link);
    EXPECT_FALSE(HasAny(table->GetCategoryFlags(), C::Link));
    EXPECT_TRUE(HasAny(text->GetCategoryFlags(), C::Link));
}

TEST(Roles, GiveTheirFlags) {
    // Plain numbers are used so that a renumbered constant is noticed too. Role 1 is there twice
    // because a child changes its flags: 0x1 leaves the categories and 0x100 joins the role flags.
    const struct {
        uint32_t role;
        bool hasChild;
        uint32_t categories, roleFlags, baseRole;
    } cases[] = {
        {24, false, 0x10000, 0x3, 24},  {1, false, 0x1001, 0x3, 1},         {1, true, 0x1000, 0x103, 1},
        {58, true, 0x81000, 0x103, 13}, {97, true, 0x80800000, 0x100, 113}, {115, true, 0x20000002, 0x103, 54},
        {83, true, 0x404, 0x130, 64},   {117, true, 0x1, 0x3, 117},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.role);
        const auto node = MakeRef<TestNode>();
        // The child is added before the role is set, so that it is there when the flags are worked
        // out.
        if (test.hasChild) {
            AddText(node, L"");
        }
        node->SetRoleAndTag(RoleCode{test.role}, L"");
        EXPECT_EQ(ToNumber(node->GetCategoryFlags()), test.categories);
        EXPECT_EQ(ToNumber(node->GetRoleFlags()), test.roleFlags);
        EXPECT_EQ(ToNumber(node->GetRole(false)), test.baseRole);
        // An empty tag leaves the T of the constructor in place.
        EXPECT_EQ(node->GetTagName(), L"T");
    }
}

TEST(Attributes, GiveTheirFlags) {
    using A = AttributeFlags;
    // A tab index of -1 or of no number is recorded but makes no tab stop. A click handler is
    // noted as HasOnClick on a block and as Interactive on a link. Names and the value of
    // aria-grabbed are matched in lower case only, so Title and TRUE give nothing.
    const struct {
        RoleCode role;
        const wchar_t *name, *value;
        A flags;
    } cases[] = {
        {RoleCode::Block, L"tabindex", L"0", A::HasTabIndex | A::TabStop},
        {RoleCode::Block, L"tabindex", L"-1", A::HasTabIndex},
        {RoleCode::Block, L"tabindex", L"", A::HasTabIndex},
        {RoleCode::Block, L"onclick", L"", A::HasOnClick},
        {RoleCode::Link, L"onclick", L"", A::Interactive},
        {RoleCode::Document, L"onmouseover", L"", A::None},
        {RoleCode::Block, L"aria-grabbed", L"false", A::GrabbedFalse},
        {RoleCode::Block, L"aria-grabbed", L"TRUE", A::None},
        {RoleCode::Block, L"aria-dropeffect", L"none", A::None},
        {RoleCode::Block, L"Title", L"x", A::None},
    };
    for (const auto& test : cases) {
        const auto node = MakeRef<TestNode>(test.role);
        node->SetAttribute(test.name, test.value);
        node->ComputeAttributeFlags();
        EXPECT_EQ(node->GetAttributeFlags(), test.flags) << test.name << '=' << test.value;
    }
}

TEST(Attributes, AreCheckedOrderedAndExported) {
    const auto node = MakeRef<TestNode>();
    // ASCII letters and digits are told apart without the C library, so the characters beside their ranges count too.
    for (const wchar_t* name : {L"", L"-x", L"a b", L"x:", L"@", L"[", L"`", L"{", L"/", L"x\u2014"}) {
        EXPECT_FALSE(node->SetAttribute(name, L"v")) << name;
    }
    const auto other = MakeRef<TestNode>();
    // Letters and digits beyond ASCII are accepted, unlike the dash U+2014 above.
    for (const wchar_t* name : {L"AZaz09", L"\u00e9t\u00e9", L"x\u0663"}) {
        EXPECT_TRUE(other->SetAttribute(name, L"v")) << name;
    }
    Bstr names, values;
    // There is nothing to export, which shows that none of the refused names was stored.
    EXPECT_FALSE(node->GetAttributeStrings(names.Put(), values.Put()));

    // The second call replaces the value instead of adding another entry. The attributes are kept
    // sorted by name, so _a comes first although it is set last.
    node->SetAttribute(L"xml:lang", L"old");
    node->SetAttribute(L"xml:lang", L"");
    // The export ends each string with a null, so a value is cut at its first one: 1, null, x is
    // kept as 1. Otherwise names and values would no longer line up.
    node->SetAttribute(L"_a", std::wstring(L"1\0x", 3));
    EXPECT_EQ(node->GetAttributeNameAt(1), L"xml:lang");
    // Index 2 is past the two entries and gives an empty string.
    EXPECT_EQ(node->GetAttributeValueAt(2), L"");
    ASSERT_TRUE(node->GetAttributeStrings(names.Put(), values.Put()));
    EXPECT_EQ(names.View(), std::wstring_view(L"_a\0xml:lang\0", 12));
    EXPECT_EQ(values.View(), std::wstring_view(L"1\0\0", 3));

    std::wstring value = L"untouched";
    BOOL found = TRUE;
    // Stored names are told apart by case. A miss is still S_OK: only the flag reports it, and the
    // caller's string is left as it was.
    EXPECT_EQ(node->GetAttribute(L"XML:lang", value, &found), S_OK);
    EXPECT_EQ(std::tie(value, found), std::tuple(L"untouched", FALSE));
}

TEST(Text, ComesFromTheLeavesThatAreAskedFor) {
    const auto root = MakeRef<TestNode>();
    AddText(root, L"a");
    TestNode* const hidden = root->Add(RoleCode::Block);
    AddText(hidden, L"b")->SetHidden(true, false);
    AddText(hidden, L"c");
    // Hiding the block does not hide c, so its text is still shown; only b, hidden itself, drops
    // out.
    hidden->SetHidden(true, false);
    AddText(root, L"d")->AddCategoryFlags(C::HiddenLinkText, false);
    IQZDomNode* const last = AddText(root, L"e");

    // The block's role puts it on a line of its own, and one space in the texts that join it to others.
    EXPECT_EQ(ShownTextOf(*root), L"a c de");
    EXPECT_EQ(WholeTextOf(*root), L"a bc de");
    std::wstring text;
    // With the last argument false, the text marked HiddenLinkText is left out too, here the d.
    root->GetText(text, false, true, false);
    EXPECT_EQ(text, L"a c e");

    // The description joins the texts of the related nodes in list order. The hidden b takes part,
    // and the empty block in the middle adds no second space.
    root->related = {hidden, root->Add(RoleCode::Block), last};
    root->GetDescription(text = L"");
    EXPECT_EQ(text, L"bc e");

    // The exclusion silences the root but not the block whose key is given, when that block is
    // asked directly.
    root->SetExcluded(true, hidden->GetElementKey());
    EXPECT_EQ(WholeTextOf(*root), L"");
    EXPECT_EQ(WholeTextOf(*hidden), L"bc");
    // A node's own text takes the place of its children's.
    hidden->SetText(L"own");
    EXPECT_EQ(WholeTextOf(*hidden), L"own");
}

TEST(Offsets, WidenTheAncestorsThatHaveARange) {
    const auto root = MakeRef<TestNode>();
    TestNode* const outer = root->Add(RoleCode::Block);
    TestNode* const unset = outer->Add(RoleCode::Block);
    IQZDomNode* const leaf = AddText(unset, L"abc");
    // The node between them is left without a range on purpose: widening must pass through it
    // without giving it one.
    root->SetStartOffset(6);
    outer->SetStartOffset(8);

    // Without an end offset the range is as long as the text, so it runs from 5 to 8, with 8
    // outside. The end set next moves both ancestors out to 20, and their starts have gone down to
    // 5.
    leaf->SetStartOffset(5);
    EXPECT_TRUE(leaf->ContainsOffset(7));
    EXPECT_FALSE(leaf->ContainsOffset(8));
    leaf->SetEndOffset(20);
    EXPECT_FALSE(OffsetRangeOf(*unset));
    EXPECT_THAT(*OffsetRangeOf(*outer), testing::FieldsAre(5, 20));
    EXPECT_THAT(*OffsetRangeOf(*root), testing::FieldsAre(5, 20));

    // An end of -1 means none, so it is worked out as start plus length. INT32_MAX + 3 would
    // overflow, and the end stops at INT32_MAX.
    leaf->SetEndOffset(-1);
    leaf->SetStartOffset(INT32_MAX);
    EXPECT_EQ(OffsetRangeOf(*leaf)->end, INT32_MAX);
}

TEST(PlainNode, AsksItsParentForWhatItLacks) {
    const auto parent = MakeRef<TestNode>();
    IQZDomNode* const placeholder = parent->AppendNewChild(RoleCode::Text, kPlaceholderTag, L"");
    POINT point{};
    // Neither the placeholder nor its parent has bounds yet, so there is no point to give.
    EXPECT_FALSE(placeholder->GetClickPoint(0, &point));
    EXPECT_EQ(placeholder->DoDefaultActionEx(VARIANT_TRUE), E_NOTIMPL);

    parent->bounds_ = {10, 20, 110, 40};
    parent->language_ = L"fr";
    parent->msaaState_ = STATE_SYSTEM_FOCUSED;
    ASSERT_TRUE(placeholder->GetClickPoint(0, &point));
    // The point lies 3 pixels in from the left and bottom edges of the parent: 10 + 3 and 40 - 3.
    EXPECT_THAT(point, testing::FieldsAre(13, 37));
    // x 110 is the right edge, which is outside. With FALSE as the second argument, the same point
    // is accepted.
    EXPECT_FALSE(placeholder->HitTest({110, 20}, TRUE, TRUE));
    EXPECT_TRUE(placeholder->HitTest({110, 20}, FALSE, TRUE));
    std::wstring language;
    placeholder->GetLanguage(language);
    EXPECT_EQ(language, L"fr");
    EXPECT_TRUE(placeholder->IsFocused());
    // Only a placeholder takes over the focus of its parent; an ordinary text child does not.
    EXPECT_FALSE(AddText(parent, L"")->IsFocused());
    // The mark goes to the parent, and the placeholder's own stays 0.
    placeholder->SetElementMark(7);
    EXPECT_EQ(std::pair(parent->GetElementMark(), placeholder->GetElementMark()), (std::pair<uint8_t, uint8_t>(7, 0)));
}

TEST(PlainNode, FindsTheHostWindowAboveItsThread) {
    const auto create = [](HWND parent) {
        // Without the no-notify style, creating a child would send a message to its parent's
        // thread, which is waiting in join and would never answer it.
        return CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"STATIC", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 1, 1, parent,
                               nullptr, nullptr, nullptr);
    };
    const HWND host = create(nullptr);
    const HWND tab = create(host);
    const auto node = MakeRef<TestNode>();
    node->window_ = tab;
    // All windows up to the top belong to the calling thread, so there is no host above it.
    EXPECT_EQ(node->GetHostWindow(), nullptr);

    std::thread([&] {
        // The chain is now host, tab and two windows of the new thread. The answer is the host,
        // not the tab, which is merely the nearest window of another thread.
        node->window_ = create(create(tab));
        EXPECT_EQ(node->GetHostWindow(), host);
    }).join();
    DestroyWindow(host);
}

TEST(Tree, RefreshesOnlyTheTopmostRequests) {
    // The root is dirty but has no request, and the last node has a request but is not dirty; a
    // refresh needs both. The inner node has both, but it lies below one that is refreshed already
    // and is left to it.
    const auto root = MakeRef<TestNode>();
    TestNode* const outer = root->Add(RoleCode::Block);
    TestNode* const inner = outer->Add(RoleCode::Block);
    TestNode* const notDirty = root->Add(RoleCode::Block);
    for (TestNode* node : {root.Get(), outer, inner}) {
        node->SetDirty(true);
    }
    for (TestNode* node : {outer, inner, notDirty}) {
        node->SetRefreshRequest(1);
    }
    root->RefreshDirty();
    EXPECT_THAT((std::array{root->refreshes, outer->refreshes, inner->refreshes, notDirty->refreshes}),
                testing::ElementsAre(0, 1, 0, 0));
}

TEST(Tree, FindsKeysAndRequestsBelowEveryNodeThatHoldsThem) {
    const auto first = MakeRef<TestNode>();
    const auto second = MakeRef<TestNode>();
    const auto branch = MakeRef<TestNode>();
    TestNode* const leaf = branch->Add(RoleCode::Block);
    // Marked while the branch stands alone, so linking must make the new ancestors aware of the
    // request.
    leaf->SetDirty(true);
    leaf->SetRefreshRequest(1);
    first->Add(RoleCode::Block)->AdoptChild(branch);
    first->RefreshDirty();
    EXPECT_EQ(leaf->refreshes, 1);

    // A host moves a node by adding it first and removing it afterwards.
    leaf->SetRefreshRequest(0);
    // The branch now hangs below two parents. A key or request set from here on must be found from
    // both roots, so each of them refreshes the leaf once and the count goes from 1 to 3.
    second->AdoptChild(branch);
    leaf->SetElementKey(77);
    leaf->SetRefreshRequest(1);
    for (TestNode* root : {first.Get(), second.Get()}) {
        EXPECT_EQ(root->FindByElementKey(77), leaf);
        root->RefreshDirty();
    }
    EXPECT_EQ(leaf->refreshes, 3);

    // After the removal the old root must not find the new key, while the other root still finds
    // the leaf.
    first->GetChild(0)->RemoveChildAt(0);
    leaf->SetElementKey(78);
    EXPECT_EQ(first->FindByElementKey(78), nullptr);
    EXPECT_EQ(second->FindByElementKey(78), leaf);
    second->RefreshDirty();
    EXPECT_EQ(leaf->refreshes, 4);
}

TEST(Tree, ClonesContentButNotPositionOrMarks) {
    const auto root = MakeRef<TestNode>();
    TestNode* const link = root->Add(RoleCode::Link, L"name");
    link->SetAttribute(L"href", L"x");
    // The clone is expected to report only the low 32 bits, 5.
    link->SetElementKey(0x1'0000'0005);
    link->SetLevel(3);
    link->SetSuppressed(true);
    AddText(link, L"a");
    AddText(link, L"b")->SetHidden(true, false);

    // Clone returns a reference that the caller owns, so it is adopted without another AddRef.
    const auto clone = ComPtr<IQZDomNode>::Adopt(link->Clone());
    EXPECT_EQ(clone->GetName(), L"name");
    EXPECT_EQ(clone->GetAttributeValue(L"href"), L"x");
    EXPECT_EQ(clone->GetElementKey(), 5u);
    EXPECT_EQ(ShownTextOf(*clone), L"a");
    EXPECT_EQ(clone->GetChild(1)->GetParent(), clone);
    // The clone names the original's parent, but the parent does not list it among its children.
    EXPECT_EQ(clone->GetParent(), root);
    EXPECT_EQ(root->GetChildCount(), 1u);
    int32_t unset = 0;
    // The level of 3 is not copied, so the clone has no position to report.
    EXPECT_FALSE(clone->GetPositionInfo(&unset, &unset, &unset, &unset));
}

TEST(PlainNode, RefusesNullPointers) {
    const auto node = MakeRef<TestNode>();
    // With an attribute, a text and an offset in place, a null pointer is the one reason left for
    // these calls to fail.
    node->SetAttribute(L"a", L"b");
    node->SetText(L"text");
    node->SetStartOffset(0);
    NodeSearchCriteria criteria{};
    std::wstring text;
    uint32_t count = 0;
    // These two return nothing; they only have to come back without a crash.
    node->AddChild(nullptr);
    node->SetContainerTextA(nullptr);
    EXPECT_THAT(
        (std::array{node->QueryInterface(__uuidof(IUnknown), nullptr), node->InsertChild(nullptr, 0),
                    node->GetAttributeCount(nullptr), node->GetAttributeAt(0, text, text, nullptr),
                    node->GetAttribute(L"a", text, nullptr), node->FindDescendants(nullptr, 1, &count, nullptr, TRUE),
                    node->FindDescendants(&criteria, 1, nullptr, nullptr, TRUE),
                    node->GetAccessibleIds(nullptr, nullptr), node->GetControlState(nullptr),
                    node->GetTextLength(nullptr), node->GetBoundingRect(nullptr), node->GetReservedValue(nullptr),
                    node->GetNativeObject(nullptr), node->SetListener(nullptr), node->IsColorHighlightable(nullptr),
                    node->GetUserValue(nullptr)}),
        testing::Each(E_INVALIDARG));
    // Methods that answer with a BOOL say FALSE instead of an error code.
    EXPECT_THAT(
        (std::array{node->HasAttribute(nullptr), node->GetOffsetRange(nullptr, nullptr),
                    node->GetClickPoint(0, nullptr), node->MatchesCriteria(nullptr, nullptr),
                    node->GetPositionInfo(nullptr, nullptr, nullptr, nullptr), node->IsInSameParagraph(node, nullptr),
                    node->GetAttributeStrings(nullptr, nullptr), node->IsSelfOrAncestor(nullptr),
                    node->FindText(L"t", nullptr, TRUE), node->FindText(nullptr, &count, TRUE)}),
        testing::Each(FALSE));
}

TEST(PlainNode, RefusesANodeThatTheHostMadeAndNeverCallsIt) {
    HostNode host;
    IQZDomNode* const foreign = host.AsNode();
    // Calls made while the host node was set up must not count.
    HostNode::Calls().clear();
    const auto root = MakeRef<TestNode>();
    AddText(root, L"own");

    root->AddChild(foreign);
    NodeSearchCriteria criteria{};
    uint32_t count = 0;
    // Starts as TRUE so that the FALSE below is known to have been written.
    BOOL both = TRUE;
    EXPECT_EQ(root->InsertChild(foreign, 0), E_INVALIDARG);
    EXPECT_EQ(root->GetChild(0)->SetParent(foreign), E_INVALIDARG);
    EXPECT_EQ(root->SearchSubtree(&criteria, 1, &count, nullptr, TRUE, foreign, foreign), E_INVALIDARG);
    EXPECT_EQ(root->SearchSubtree(&criteria, 1, &count, nullptr, TRUE, root, foreign), E_INVALIDARG);
    EXPECT_FALSE(root->IsInSameParagraph(foreign, &both));
    EXPECT_FALSE(both);
    EXPECT_FALSE(root->IsSelfOrAncestor(foreign));

    // The refused calls must also leave the tree as it was: one child, with its old parent and
    // text.
    EXPECT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->GetChild(0)->GetParent(), root);
    EXPECT_EQ(ShownTextOf(*root), L"own");
    EXPECT_THAT(HostNode::Calls(), testing::Each(0u)) << "only QueryInterface may be asked";
}

TEST(PlainNode, ReportsALackOfMemoryInsteadOfThrowingOrCuttingText) {
    // Longer than the buffer inside a std::wstring, so that copies have to allocate and can fail.
    const std::wstring words = L"more words than fit into a short string";
    const auto root = MakeRef<TestNode>();
    AddText(root->Add(RoleCode::Block), words);
    AddText(root, words);
    const std::wstring expected = words + L' ' + words;

    int failures = 0;
    WithEachAllocationFailing([&] {
        const auto clone = ComPtr<IQZDomNode>::Adopt(root->Clone());
        std::wstring text;
        // A missing clone or E_OUTOFMEMORY is an accepted outcome. Whatever else comes back must
        // be the whole text, since a shortened one with a success code would go unnoticed.
        if (!clone || clone->GetText(text, false, true, true) == E_OUTOFMEMORY) {
            ++failures;
            return;
        }
        EXPECT_TRUE(text == expected);
        // The results do not matter here; no exception may leave these calls when memory runs out
        // within them.
        clone->SetAttribute(words, words);
        clone->SetText(words);
        clone->AppendNewChild(RoleCode::Text, words, words);
        clone->InsertNewChild(RoleCode::Text, words, words, 0);
    });
    // Shows that failures did reach the clone or the text, without which the test would prove
    // nothing.
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace qzdom::test
