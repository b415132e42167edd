/*
 * Checks the COM helpers by effects that can be seen from outside. Reference counts are read from
 * a counter of live objects, the reading helpers are run on a null element, and the accessibility
 * wrapper is run on a real EDIT window. The tests share no state.
 */
#include "platform/com.h"

#include <gtest/gtest.h>
#include <mshtml.h>

#include "platform/acc_object.h"
#include "platform/owners.h"
#include "platform/ref_count.h"
#include "platform/safe_array.h"

namespace qzdom {
namespace {

class Link {
public:
    // Prefix increment yields the caller's counter itself, so alive_ refers to it and the
    // destructor lowers the same variable.
    Link(int& alive, ComPtr<Link> successor) : next(std::move(successor)), alive_(++alive) {}
    ~Link() { --alive_; }

    void AddRef() { count_.Increment(); }
    void Release() {
        if (count_.Decrement() == 0) {
            delete this;
        }
    }

    ComPtr<Link> next;

private:
    int& alive_;
    RefCount count_;
};

TEST(ComPtr, HoldsTheNewObjectBeforeItReleasesTheOld) {
    int alive = 0;
    auto link = MakeRef<Link>(alive, MakeRef<Link>(alive, nullptr));
    // The raw pointer is owned by the very object that this assignment releases. Were the old link
    // released first, its successor would die with it; taking the new reference first brings alive
    // from 2 to 1.
    link = link->next.Get();
    EXPECT_EQ(alive, 1);

    // Detach gives up the reference without releasing it and Adopt takes it over without adding
    // one, so the count stays balanced.
    link = ComPtr<Link>::Adopt(link.Detach());
    EXPECT_EQ(alive, 1);
    // Put lets go of the held object before it hands out the address, so an out parameter cannot
    // leak it.
    EXPECT_EQ(*link.Put(), nullptr);
    EXPECT_EQ(alive, 0);
}

TEST(Readers, TreatANullObjectAsAFailedCall) {
    const auto element = QueryAs<IHTMLElement>(nullptr);
    EXPECT_EQ(ReadString(element, &IHTMLElement::get_tagName), L"");
    EXPECT_FALSE(ReadValue(element, &IHTMLElement::get_sourceIndex));
    EXPECT_FALSE(ReadFlag(element, &IHTMLElement::get_isTextEdit));
    EXPECT_FALSE(ReadObjectAs<IHTMLDocument2>(element, &IHTMLElement::get_document));
    EXPECT_EQ(ReadVariant(element, &IHTMLElement::get_onclick).vt, VT_EMPTY);
    EXPECT_FALSE(QueryServiceFrom<IAccessible>(element));
    EXPECT_FALSE(IsSameObject(element, element));
}

TEST(Owners, KeepNulsAndRefuseAnArrayOfAnotherType) {
    // The length is explicit because a view made from the literal alone would end at the NUL.
    const std::wstring_view text(L"a\0b", 3);
    EXPECT_EQ(Variant::CopyOf(Variant::FromString(text)).AsString(), text);

    const SafeArray numbers(SafeArrayCreateVector(VT_R8, 0, 4));
    EXPECT_EQ(numbers.Elements<double>(VT_R8).size(), 4u);
    EXPECT_TRUE(numbers.Elements<IUnknown*>(VT_UNKNOWN).empty());
}

TEST(AccObject, ReadsARealControl) {
    const std::unique_ptr<HWND__, FreedBy<DestroyWindow>> window(
        CreateWindowW(L"EDIT", L"", WS_POPUP | WS_VISIBLE, 10, 20, 100, 30, nullptr, nullptr, nullptr, nullptr));
    ComPtr<IAccessible> accessible;
    ASSERT_EQ(AccessibleObjectFromWindow(window.get(), OBJID_CLIENT, __uuidof(IAccessible), accessible.PutVoid()),
              S_OK);

    CQZAccObject object(accessible, CHILDID_SELF);
    // The old text shows that GetRole overwrites the buffer even when it leaves it empty.
    wchar_t roleText[4] = L"old";
    EXPECT_EQ(object.GetRole(roleText, true), ROLE_SYSTEM_TEXT);
    EXPECT_STREQ(roleText, L"");
    EXPECT_FALSE(object.GetName());
    const RECT location = object.GetLocation();
    // Right and bottom are edges, not sizes: 10 + 100 = 110 and 20 + 30 = 50.
    EXPECT_EQ(std::tie(location.left, location.top, location.right, location.bottom), std::tuple(10, 20, 110, 50));

    object.Clear();
    EXPECT_EQ(object.GetRole({}, true), 0);
    EXPECT_FALSE(object.Select(SELFLAG_TAKEFOCUS));
}

}  // namespace
}  // namespace qzdom
