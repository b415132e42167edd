#include "msaa_uia/acc_child_iterator.h"

#include "platform/acc_object.h"
#include "tests/msaa_uia/scripted_text.h"

namespace qzdom::test {
namespace {

class AccChildIterator : public ScriptedTest {
protected:
    /// The names of the objects visited, with the child id of a simple element.
    std::wstring Walk() const {
        std::wstring names;
        for (CQZAccChildIterator walk(root_); walk != CQZAccChildIterator(); walk.Next()) {
            const AccChild child = walk.GetCurrentChild();
            names += CQZAccObject(child.object, child.childId).GetName().View();
            names += child.childId == CHILDID_SELF ? L" " : L"#" + std::to_wstring(child.childId) + L" ";
        }
        return names;
    }

    ComPtr<ScriptedAccessible> root_ = MakeRef<ScriptedAccessible>(AccessibleScript{.name = L"root"});
};

TEST_F(AccChildIterator, WalksInPreOrderAndFetchesEachLevelOnce) {
    EXPECT_EQ(Walk(), L"");

    auto* const a = root_->Add({.name = L"A"});
    a->AddSimple({.name = L"A1"});
    a->Add({.name = L"A2"})->Add({.name = L"A2a"});
    root_->Add({.name = L"B"});
    root_->Add({.name = L"C"})->Add({.name = L"C1"});
    int counted = 0;
    root_->onCountChildren = [&] { ++counted; };
    EXPECT_EQ(Walk(), L"A A1#1 A2 A2a B C C1 ");
    EXPECT_LE(counted, 2) << "once by the cursor, and perhaps once by the system";
}

TEST_F(AccChildIterator, TakesEntriesOfEveryKindButNotTooFew) {
    root_->Add({.name = L"A"})->Add({.name = L"A1"});
    root_->AddSimple({.name = L"B"});
    root_->Add({});
    root_->Add({});
    root_->entries.emplace().push_back(Variant::FromI4(2));
    root_->entries->push_back(Variant::FromDispatch(nullptr));
    root_->entries->push_back(Variant::FromString(L"junk"));
    EXPECT_EQ(Walk(), L"");

    root_->entries->push_back(Variant::FromI4(1));
    EXPECT_EQ(Walk(), L"B#2   A A1 ");
}

TEST_F(AccChildIterator, VisitsButDoesNotEnterAnObjectOnItsPath) {
    auto* const a = root_->Add({.name = L"A"});
    const ComPtr<ScriptedAccessible> shared = a->Add({.name = L"S"});
    shared->Add({.name = L"S1"});
    a->children.insert(a->children.end(), {a, root_});
    root_->children.push_back(shared);
    EXPECT_EQ(Walk(), L"A S S1 A root S S1 ");
    a->children.clear();
}

TEST_F(AccChildIterator, StopsDescendingAtTheDepthLimit) {
    ScriptedAccessible* deepest = root_;
    for (int i = 0; i < 600; ++i) {
        deepest = deepest->Add({});
    }
    root_->Add({.name = L"B"});
    EXPECT_EQ(Walk(), std::wstring(512, L' ') + L"B ");
}

using AccObject = ScriptedTest;

TEST_F(AccObject, PrefersTheIAccessible2RoleAndCopiesAStringRole) {
    const auto accessible = MakeRef<ScriptedAccessible>(AccessibleScript{.role = ROLE_SYSTEM_LINK, .ia2Role = 1066});
    wchar_t text[4] = L"old";
    EXPECT_EQ(CQZAccObject(accessible, CHILDID_SELF).GetRole(text, true), 1066);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(CQZAccObject(accessible, CHILDID_SELF).GetRole(text, false), ROLE_SYSTEM_LINK);

    accessible->script.ia2Role = 0;
    EXPECT_EQ(CQZAccObject(accessible, CHILDID_SELF).GetRole({}, true), ROLE_SYSTEM_LINK);

    accessible->script.roleString = L"iframe";
    EXPECT_EQ(CQZAccObject(accessible, CHILDID_SELF).GetRole(text, true), 0);
    EXPECT_STREQ(text, L"ifr");
}

}  // namespace
}  // namespace qzdom::test
