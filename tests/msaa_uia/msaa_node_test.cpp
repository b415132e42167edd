#include "msaa_uia/msaa_node.h"

#include "msaa_uia/uia_provider.h"
#include "node/node_queries.h"
#include "tests/msaa_uia/scripted_text.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {
namespace {

constexpr LONG kFocusable = STATE_SYSTEM_FOCUSABLE;

/// As a host does it.
void BuildTree(IQZDomNode& node) {
    EXPECT_EQ(node.BuildChildren(), S_OK);
    for (uint64_t i = 0; i < node.GetChildCount(); ++i) {
        BuildTree(*node.GetChild(i));
    }
}

/// The node's own text, with its label before a colon, "-" when it is hidden, and its children in brackets.
std::wstring Dump(IQZDomNode& node) {
    std::wstring text;
    node.GetText(text, /*includeHidden=*/true, /*recurse=*/false, /*includeHiddenLinkText=*/true);
    text = (node.IsHidden() ? L"-" : L"") + (node.GetLabel().empty() ? L"" : node.GetLabel() + L":") + text;
    for (uint64_t i = 0; i < node.GetChildCount(); ++i) {
        text += (i == 0 ? L"[" : L"|") + Dump(*node.GetChild(i));
    }
    return node.GetChildCount() == 0 ? text : text + L"]";
}

std::wstring Read(IQZDomNode& node, HRESULT (IQZDomNode::*getter)(std::wstring&)) {
    std::wstring text;
    EXPECT_EQ((node.*getter)(text), S_OK);
    return text;
}

void Refresh(IQZDomNode& node) {
    node.SetRefreshRequest(1);
    node.Refresh();
}

class MsaaNode : public ScriptedTest {
protected:
    ComPtr<CQZDomNodeMSAA> Create(LONG childId = CHILDID_SELF) const {
        return MakeRef<CQZDomNodeMSAA>(object_, nullptr, 7, childId);
    }

    ComPtr<CQZDomNodeMSAA> CreateTree() const {
        auto root = Create();
        BuildTree(*root);
        return root;
    }

    ComPtr<ScriptedAccessible> object_ = MakeRef<ScriptedAccessible>(AccessibleScript{ROLE_SYSTEM_PANE});
    AccessibleScript& script_ = object_->script;
};

TEST_F(MsaaNode, ReadsASimpleElementByItsChildId) {
    object_->AddSimple({ROLE_SYSTEM_PUSHBUTTON, L" &Go", kFocusable | STATE_SYSTEM_PRESSED, L"v", L"L2 3 of 5", L"help",
                        L"Alt+G", RECT{1, 2, 30, 40}});
    const auto node = Create(1);
    EXPECT_EQ(node->GetNodeSourceKind(), NodeSourceKind::Msaa);
    EXPECT_EQ(node->GetRole(true), RoleCode::Button);
    EXPECT_EQ(node->GetTagName(), L"MSAA:43");
    EXPECT_EQ(node->GetName(), L"Go");
    EXPECT_EQ(Read(*node, &IQZDomNode::GetValue), L"v");
    EXPECT_EQ(Read(*node, &IQZDomNode::GetDescription), L"");
    EXPECT_EQ(Read(*node, &IQZDomNode::GetContextHelp), L"help");
    EXPECT_EQ(Read(*node, &IQZDomNode::GetKeyboardShortcut), L"Alt+G");
    EXPECT_EQ(node->GetAttributeFlags(), AttributeFlags::Interactive);
    std::array<int32_t, 4> place{};
    node->GetPositionInfo(&place[0], &place[1], &place[2], &place[3]);
    EXPECT_EQ(place, (std::array{2, 3, 5, -1}));

    EXPECT_EQ(node->BuildChildren(), S_OK);
    EXPECT_EQ(node->GetChildCount(), 0u);
    object_->actionResult = S_FALSE;
    EXPECT_EQ(node->SetFocus(), S_FALSE);
    EXPECT_EQ(node->DoDefaultAction(), S_FALSE);
    EXPECT_EQ(object_->actions, "select(1, 1)default(1)");
    EXPECT_EQ(node->GetRefreshRequest(), 0u) << "only a node with a listener asks to be refreshed";
}

TEST_F(MsaaNode, ChoosesTextAndLabelByRole) {
    const std::pair<AccessibleScript, const wchar_t*> cases[] = {
        {{ROLE_SYSTEM_MENUITEM, L"", 0, L"v"}, L""},
        {{1027, L"n", 0, L"v"}, L"n"},
        {{ROLE_SYSTEM_CHECKBUTTON, L"", 0, L"v", L"d"}, L"v"},
        {{ROLE_SYSTEM_TOOLTIP, L"", 0, L"", L"d"}, L"\u00A0"},
        {{ROLE_SYSTEM_PUSHBUTTON, L"", 0, L"v", L"d"}, L"d"},
        {{ROLE_SYSTEM_LINK, L"", 0, L"v", L"d"}, L"d"},
        {{ROLE_SYSTEM_GRAPHIC, L"", 0, L"v", L"d"}, L"v"},
        {{ROLE_SYSTEM_LIST, L"n", 0, L"v"}, L"n:"},
        {{ROLE_SYSTEM_COMBOBOX, L"n"}, L"n:\u00A0"},
        {{ROLE_SYSTEM_SPINBUTTON, L"n", 0, L"v"}, L"n:v"},
        {{ROLE_SYSTEM_TEXT, L"n", kFocusable, L"v"}, L"n:v"},
        {{ROLE_SYSTEM_TEXT, L"n", kFocusable}, L"n:\u00A0"},
        {{ROLE_SYSTEM_TEXT, L"n", kFocusable | STATE_SYSTEM_READONLY}, L""},
        {{ROLE_SYSTEM_TEXT, L"n"}, L"n"},
        {{ROLE_SYSTEM_TEXT, L"n", STATE_SYSTEM_LINKED, L"v"}, L"n"},
        {{ROLE_SYSTEM_OUTLINEITEM, L"n"}, L"-n"},
        {{ROLE_SYSTEM_OUTLINEITEM, L"n", STATE_SYSTEM_SELECTED}, L"n"},
        {{ROLE_SYSTEM_PROGRESSBAR, L"n", 0, L"v"}, L"v"},
        {{.value = L"v", .roleString = L"Frame"}, L""},
    };
    for (const auto& test : cases) {
        script_ = test.first;
        EXPECT_EQ(Dump(*Create()), test.second) << "case " << &test - cases;
    }
}

TEST_F(MsaaNode, GivesGraphicsLinksSlidersAndStringRolesTheirOwnTraits) {
    script_ = {ROLE_SYSTEM_GRAPHIC, L"n", 0, L"", L"d"};
    EXPECT_EQ(Create()->GetTagName(), L"IMG");
    EXPECT_EQ(Create()->Attributes(), (CQZDomNode::AttributeMap{{L"title", L"n"}, {L"alt", L"d"}}));
    script_ = {ROLE_SYSTEM_TEXT, L"n", STATE_SYSTEM_LINKED, L"url"};
    EXPECT_EQ(Create()->GetAttributeValue(L"href"), L"url");

    script_ = {.role = ROLE_SYSTEM_SLIDER, .location = RECT{100, 0, 120, 100}};
    EXPECT_EQ(Create()->GetRole(true), RoleCode::VerticalSlider);
    script_.location = RECT{0, 0, 20, 20};
    EXPECT_EQ(Create()->GetRole(true), RoleCode::HorizontalSlider);
    script_.state.reset();
    EXPECT_EQ(Create()->GetRole(true), RoleCode::None) << "without a state there is no role code";

    script_ = {.roleString = L"div"};
    EXPECT_EQ(Create()->GetTagName(), L"div");
    EXPECT_FALSE(Create()->IsContainer());
    object_->Add({});
    EXPECT_TRUE(Create()->IsContainer());
}

TEST_F(MsaaNode, AWindowIsRepresentedByItsClientObject) {
    script_.role = ROLE_SYSTEM_WINDOW;
    object_->client = MakeRef<ScriptedAccessible>(AccessibleScript{ROLE_SYSTEM_CLIENT, L"in", STATE_SYSTEM_FOCUSED});
    const auto node = Create();
    EXPECT_EQ(node->GetName(), L"in");
    EXPECT_EQ(node->FindByAccessibleIds(nullptr, OBJID_CLIENT, CHILDID_SELF), node);
    EXPECT_TRUE(IsSameObject(ReadObject(node, &IQZDomNode::GetNativeObject), object_->client));
    EXPECT_FALSE(node->IsFocused());
}

TEST_F(MsaaNode, AsksTheObjectForItsStateAndPlaceEachTime) {
    script_.role = ROLE_SYSTEM_CHECKBUTTON;
    const auto node = Create();
    RECT rect{};
    EXPECT_EQ(node->GetBoundingRect(&rect), E_FAIL);
    EXPECT_EQ(ReadValue(node, &IQZDomNode::GetControlState), ControlState::Unchecked);

    script_.state = STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED;
    script_.location = RECT{1, 2, 30, 40};
    EXPECT_TRUE(node->IsFocused());
    EXPECT_EQ(ReadValue(node, &IQZDomNode::GetControlState), ControlState::Checked);
    EXPECT_EQ(node->GetBoundingRect(&rect), S_OK);

    script_ = {.state = std::nullopt};
    EXPECT_EQ(ReadValue(node, &IQZDomNode::GetControlState), ControlState{});
    EXPECT_EQ(ToText(ReadValue(node, &IQZDomNode::GetBoundingRect).value()), "(1,2,30,40)");
}

TEST_F(MsaaNode, HidesLabelsThatRepeatTheirControl) {
    object_->Add({ROLE_SYSTEM_STATICTEXT, L"a"})->Add({ROLE_SYSTEM_TEXT, L"a"});
    object_->Add({ROLE_SYSTEM_CHECKBUTTON, L"a"});
    object_->Add({ROLE_SYSTEM_RADIOBUTTON, L"b"});
    object_->Add({ROLE_SYSTEM_STATICTEXT, L"b"});
    object_->Add({ROLE_SYSTEM_STATICTEXT, L"c"})->Add({ROLE_SYSTEM_TEXT, L"c"});
    object_->AddSimple({ROLE_SYSTEM_PUSHBUTTON, L"c"});
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"c"});
    EXPECT_EQ(Dump(*CreateTree()), L"[-a[-a]|a|b|-b|c[c]|c|c]");
}

TEST_F(MsaaNode, ChildrenTakeTheirPlaceUnderTheirParent) {
    const ScriptedWindow window;
    script_.role = ROLE_SYSTEM_CELL;
    object_->Add({ROLE_SYSTEM_TABLE})->window = window.Handle();
    auto* const item = object_->Add({ROLE_SYSTEM_LISTITEM});
    item->Add({ROLE_SYSTEM_STATICTEXT, L"*"});
    item->Add({ROLE_SYSTEM_LINK, L"link", STATE_SYSTEM_LINKED})
        ->Add({.role = ROLE_SYSTEM_TEXT, .name = L"in", .shortcut = L"Alt+L"});

    const auto root = CreateTree();
    EXPECT_EQ(Dump(*root), L"[|[*|[in]]]");
    EXPECT_EQ(root->GetChild(0)->GetCategoryFlags(), CategoryFlags::Table);
    EXPECT_EQ(root->FindByAccessibleIds(window.Handle(), 7, CHILDID_SELF), root->GetChild(0));
    IQZDomNode& link = *root->GetChild(1)->GetChild(1);
    EXPECT_EQ(link.GetRoleFlags(), RoleFlags::BreakAfter | RoleFlags::Container);
    EXPECT_EQ(Read(*link.GetChild(0), &IQZDomNode::GetKeyboardShortcut), L"");

    const auto clone = ComPtr<IQZDomNode>::Adopt(link.Clone());
    EXPECT_EQ(clone->GetParent(), link.GetParent());
    EXPECT_EQ(clone->GetElementKey(), link.GetElementKey());
    EXPECT_EQ(clone->GetCategoryFlags(), CategoryFlags::Cell | CategoryFlags::ListItem | CategoryFlags::Link);
}

TEST_F(MsaaNode, ACloneForgetsItsParentWhenTheParentGoes) {
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"go"});
    auto root = CreateTree();
    const auto clone = ComPtr<IQZDomNode>::Adopt(root->GetChild(0)->Clone());
    EXPECT_EQ(clone->GetParent(), root.Get());
    root.Reset();
    EXPECT_EQ(clone->GetParent(), nullptr);
    Refresh(*clone);
    EXPECT_EQ(clone->GetName(), L"go");
    EXPECT_EQ(clone->GetRoot(), clone.Get());
}

TEST_F(MsaaNode, AComboBoxSpeaksForItsPartsAndItsSelection) {
    script_ = {ROLE_SYSTEM_COMBOBOX, L"size"};
    object_->Add({ROLE_SYSTEM_STATICTEXT, L"shown"});
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"open"});
    auto* const list = object_->Add({ROLE_SYSTEM_LIST});
    list->AddSimple({ROLE_SYSTEM_LISTITEM, L"S", STATE_SYSTEM_SELECTED});
    list->AddSimple({ROLE_SYSTEM_LISTITEM, L"M"});
    list->AddSimple({ROLE_SYSTEM_LISTITEM, L"L", STATE_SYSTEM_SELECTED});
    EXPECT_EQ(Dump(*CreateTree()), L"size:\u00A0[|-|-[S|M|L]]");
    EXPECT_EQ(Read(*CreateTree(), &IQZDomNode::GetValue), L"S L ");
    script_.value = L"own";
    EXPECT_EQ(Read(*CreateTree(), &IQZDomNode::GetValue), L"own");
}

TEST_F(MsaaNode, ATreeViewSpeaksForItsSelectedItems) {
    script_ = {ROLE_SYSTEM_OUTLINE, L"folders"};
    auto* const top = object_->Add({ROLE_SYSTEM_OUTLINEITEM, L"C:", STATE_SYSTEM_SELECTED});
    object_->Add({ROLE_SYSTEM_OUTLINEITEM, L"D:"});
    top->Add({ROLE_SYSTEM_OUTLINEITEM, L"Users", STATE_SYSTEM_SELECTED});
    top->Add({ROLE_SYSTEM_OUTLINEITEM, L"Windows"});
    const auto tree = CreateTree();
    EXPECT_EQ(tree->GetRole(true), RoleCode::Tree);
    EXPECT_EQ(Read(*tree, &IQZDomNode::GetValue), L"C: Users ");
}

TEST_F(MsaaNode, BuildsItsChildrenOnceAndAllOrNone) {
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"a"});
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"b"});
    const auto node = Create();
    node->AppendNewChild(RoleCode::Text, L"", L"own");
    WithEachAllocationFailing([&] {
        const HRESULT result = node->BuildChildren();
        EXPECT_TRUE(result == S_OK || (result == E_OUTOFMEMORY && node->GetChildCount() == 1));
    });
    EXPECT_EQ(node->BuildChildren(), S_OK);
    EXPECT_EQ(Dump(*node), L"[own|a|b]");
}

TEST_F(MsaaNode, TheTreeEndsAtACycleAndAtTheDepthLimit) {
    script_.value = L"root";
    object_->Add({.value = L"a"})->children.push_back(object_);
    EXPECT_EQ(Dump(*CreateTree()), L"root[a[root]]");

    object_->children.clear();
    ScriptedAccessible* deepest = object_;
    for (int i = 0; i < 520; ++i) {
        deepest = deepest->Add({});
    }
    EXPECT_EQ(std::ranges::count(Dump(*CreateTree()), L'['), 512);
}

TEST_F(MsaaNode, RefreshClearsWhatIsEmptyAndKeepsWhatCannotBeRead) {
    script_ = {ROLE_SYSTEM_GRAPHIC, L"R&&D", 0, L"v", L"d"};
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"a"});
    const auto node = CreateTree();
    const auto fields = [&] {
        return node->GetName() + Read(*node, &IQZDomNode::GetValue) + Read(*node, &IQZDomNode::GetDescription);
    };

    script_ = {ROLE_SYSTEM_GRAPHIC};
    object_->Add({ROLE_SYSTEM_PUSHBUTTON, L"b"});
    node->Refresh();
    EXPECT_EQ(Dump(*node), L"R&D[a]") << "nobody asked";
    Refresh(*node);
    EXPECT_EQ(Dump(*node), L"R&D[a|b]");
    EXPECT_EQ(fields(), L"R&Dvd");
    EXPECT_EQ(node->GetRefreshRequest(), 0u);

    script_ = {ROLE_SYSTEM_GRAPHIC, L"", 0, L"", L""};
    Refresh(*node);
    EXPECT_EQ(Dump(*node), L"[a|b]");
    EXPECT_EQ(fields(), L"");
    EXPECT_TRUE(node->Attributes().empty());
}

TEST_F(MsaaNode, RefreshShowsATreeItemThatWasSelected) {
    script_ = {ROLE_SYSTEM_OUTLINEITEM, L"item"};
    const auto node = Create();
    script_.state = STATE_SYSTEM_SELECTED;
    Refresh(*node);
    EXPECT_EQ(ShownTextOf(*node), L"item");
}

TEST_F(MsaaNode, WithoutAnObjectEveryActionFails) {
    const auto node = MakeRef<CQZDomNodeMSAA>(nullptr, nullptr, 0, 0);
    ControlState state{};
    RECT rect{};
    for (const HRESULT result : {node->BuildChildren(), node->DoDefaultAction(), node->SetFocus(),
                                 node->GetControlState(&state), node->GetBoundingRect(&rect)}) {
        EXPECT_EQ(result, E_FAIL);
    }
    EXPECT_EQ(node->GetControlState(nullptr), E_INVALIDARG);
    EXPECT_EQ(node->GetBoundingRect(nullptr), E_INVALIDARG);
}

TEST_F(MsaaNode, ReadsTheSystemsObjectForARealEditControl) {
    const HWND edit =
        CreateWindowW(L"EDIT", L"hello", WS_POPUP | WS_VISIBLE, 10, 20, 200, 30, nullptr, nullptr, nullptr, nullptr);
    ::SetFocus(edit);
    const auto node = MakeRef<CQZDomNodeMSAA>(GetClientAccessible(edit), edit, OBJID_CLIENT, CHILDID_SELF);
    EXPECT_EQ(node->GetRole(true), RoleCode::Edit);
    EXPECT_EQ(node->GetTagName(), L"MSAA:42");
    EXPECT_EQ(ShownTextOf(*node), L"hello");
    EXPECT_TRUE(node->IsFocused());
    EXPECT_TRUE(node->HitTest({100, 35}, TRUE, TRUE));

    SetWindowTextW(edit, L"");
    Refresh(*node);
    EXPECT_EQ(ShownTextOf(*node), L"\u00A0");
    DestroyWindow(edit);
}

}  // namespace
}  // namespace qzdom::test
