/*
 * Checks that an object built on a window handle gives the text, or the word, at a point by way of
 * the text pattern of the window's content. A test fills text_->runs, the lookup reads the visible
 * ranges scripted by them, and Read folds result, text and rectangle into one string to compare.
 */
#include "msaa_uia/uia_ie_text.h"

#include "tests/msaa_uia/scripted_text.h"
#include "tests/support/rect_text.h"

namespace qzdom::test {
namespace {

class TextAtPoint : public TextWindowTest {
protected:
    /// The text and its rectangle, or the error.
    std::string Read(decltype(&IQZUiaIEText::GetWordAtPoint) operation, int x, int y) const {
        // The rectangle starts with odd numbers so that a failed call can be seen to leave it
        // alone.
        Bstr text;
        RECT rect{1, 2, 3, 4};
        const HRESULT result = (object_.Get()->*operation)(x, y, text.Put(), &rect);
        if (result == S_OK) {
            return std::string(text.View().begin(), text.View().end()) + ToText(rect);
        }
        EXPECT_EQ(text.Get(), nullptr);
        EXPECT_EQ(ToText(rect), "(1,2,3,4)");
        return result == E_FAIL ? "E_FAIL" : std::to_string(HRESULT_CODE(result));
    }

    std::string RangeAt(int x, int y) const { return Read(&IQZUiaIEText::GetRangeTextAtPoint, x, y); }
    std::string WordAt(int x, int y) const { return Read(&IQZUiaIEText::GetWordAtPoint, x, y); }

    ComPtr<IQZUiaIEText> object_ = MakeRef<CQZUiaIEText>(window_.Handle());
};

TEST_F(TextAtPoint, GivesTheTextOfTheFirstRangeRectangleThatHoldsThePoint) {
    // The first two ranges overlap and the first wins. A wrap of 3 splits the third into the rows
    // wra, ps and on at the tops 50, 70 and 90; the last is two cells wide, so x 25 misses it.
    text_->runs = {{L"one two", 10, 10}, {L"under", 10, 10}, {.text = L"wraps\non", .top = 50, .wrap = 3}};
    EXPECT_EQ(RangeAt(10, 10), "one two(10,10,80,30)");
    EXPECT_EQ(RangeAt(80, 10), "E_FAIL");
    EXPECT_EQ(RangeAt(10, 30), "E_FAIL");
    EXPECT_EQ(RangeAt(5, 55), "wra(0,50,30,70)");
    EXPECT_EQ(RangeAt(19, 89), "ps(0,70,20,90)");
    EXPECT_EQ(RangeAt(15, 90), "on(0,90,20,110)");
    EXPECT_EQ(RangeAt(25, 95), "E_FAIL");
    EXPECT_EQ(WordAt(15, 95), "on(0,90,20,110)");
}

TEST_F(TextAtPoint, FindsTheWordOfTheCharacterUnderThePoint) {
    // With a kerning of 2 each character covers 8 of its 10 pixels: x 7 is still on the g, x 8
    // falls into the gap, and the word ends at 30 + 8 = 38.
    text_->runs = {{L"one two", 10, 10}, {.text = L"x", .top = 40}, {.text = L"gaps", .top = 70, .kerning = 2}};
    EXPECT_EQ(WordAt(10, 10), "one(10,10,40,30)");
    EXPECT_EQ(WordAt(79, 29), "two(50,10,80,30)");
    EXPECT_EQ(WordAt(0, 40), "x(0,40,10,60)");
    EXPECT_EQ(WordAt(7, 70), "gaps(0,70,38,90)");
    EXPECT_EQ(WordAt(8, 70), "E_FAIL");

    // The star becomes two UTF-16 units but counts as one character, so the word still starts at
    // the third cell, x 20.
    text_->runs = {{.text = L"* two", .star = L"\U0001F600"}};
    EXPECT_EQ(WordAt(45, 0), "two(20,0,50,20)");
}

TEST_F(TextAtPoint, ReportsEachBrokenLink) {
    // The point is on the third character, which a range that reaches 0 or 2 characters cannot get
    // to.
    for (const int reachable : {0, 2}) {
        text_->runs = {{.text = L"abc", .reachable = reachable}};
        EXPECT_EQ(WordAt(25, 0), "E_FAIL");
    }
    text_->runs = {{.text = L"abc", .textResult = E_ACCESSDENIED}};
    EXPECT_EQ(RangeAt(0, 0), std::to_string(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WordAt(0, 0), std::to_string(ERROR_ACCESS_DENIED));

    // From here each step takes away one more link, from the pattern outwards to the window, so
    // the order matters.
    content_->automation.Reset();
    EXPECT_EQ(RangeAt(0, 0), "E_FAIL");
    window_.client->children.clear();
    EXPECT_EQ(RangeAt(0, 0), "E_FAIL");
    object_ = MakeRef<CQZUiaIEText>(nullptr);
    EXPECT_EQ(WordAt(0, 0), "E_FAIL");
    EXPECT_EQ(object_->GetRangeTextAtPoint(0, 0, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(object_->GetWordAtPoint(0, 0, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(TextAtPoint, AbsorbsAnAccessViolationInTheProvider) {
    text_->runs = {{L"a"}};
    // Address 4 is in the page that Windows never maps, so the write raises an access violation.
    text_->onGetVisibleRanges = [] { *reinterpret_cast<volatile int*>(sizeof(int)) = 0; };
    EXPECT_EQ(RangeAt(0, 0), "E_FAIL");
    text_->onGetVisibleRanges = nullptr;
    EXPECT_EQ(RangeAt(0, 0), "a(0,0,10,20)");
}

TEST_F(TextAtPoint, LetsOtherExceptionsPass) {
    constexpr int kReachedTheHost = 77;
    // The death test runs this in a child process, so the filter and the exit do not touch the
    // other tests.
    const auto raise = [&] {
        SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { ExitProcess(kReachedTheHost); });
        text_->onGetVisibleRanges = [] { RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, nullptr); };
        RangeAt(0, 0);
    };
    EXPECT_EXIT(raise(), testing::ExitedWithCode(kReachedTheHost), "");
}

}  // namespace
}  // namespace qzdom::test
