#include "platform/safe_array.h"
#include "platform/uia_text_pattern.h"
#include "sim/uia_lookup.h"
#include "tests/sim/support.h"

namespace qzdom::test {
namespace {

using Range = ComPtr<ITextRangeProvider>;

std::vector<Range> VisibleRanges(const sim::Page& page) {
    const auto element = QueryAs<IRawElementProviderSimple>(QueryServiceFrom<IAccessibleEx>(page.Body().Accessible()));
    ComPtr<IUnknown> pattern;
    SafeArray array;
    EXPECT_EQ(element->GetPatternProvider(sim::kTextPatternId, pattern.Put()), S_OK);
    EXPECT_EQ(QueryAs<ITextProvider>(pattern)->GetVisibleRanges(array.Put()), S_OK);
    std::vector<Range> ranges;
    for (IUnknown* range : array.Elements<IUnknown*>(VT_UNKNOWN)) {
        ranges.push_back(QueryAs<ITextRangeProvider>(range));
    }
    return ranges;
}

/// The text, and the left, top, width and height of each rectangle.
std::wstring Describe(const Range& range) {
    Bstr text;
    SafeArray rectangles;
    range->GetText(kUiaNoLengthLimit, text.Put());
    range->GetBoundingRectangles(rectangles.Put());
    std::wstring description = L"'" + std::wstring(text.View()) + L"'";
    for (const double number : rectangles.Elements<double>(VT_R8)) {
        description += L" " + std::to_wstring(static_cast<int>(number));
    }
    return description;
}

std::vector<std::wstring> DescribeVisible(const sim::Page& page) {
    std::vector<std::wstring> descriptions;
    std::ranges::transform(VisibleRanges(page), std::back_inserter(descriptions), Describe);
    return descriptions;
}

using TextPattern = BrowserTest;
using testing::ElementsAre;

TEST_F(TextPattern, GivesTheStretchesOfEachLineThatCanBeSeen) {
    const auto& browser = Open(
        "<p>a \n <b>b</b><img>c<i style='visibility:hidden'>xx</i>d"
        "<p><input size=2 value=long><input type=password value=pw>");
    EXPECT_THAT(DescribeVisible(browser.TopPage()),
                ElementsAre(L"'a b' 100 100 24 16", L"'c' 140 100 8 16", L"'d' 164 100 8 16", L"'lo' 100 116 16 16",
                            L"'**' 116 116 16 16"));
}

TEST_F(TextPattern, GivesEachUnbrokenStretchAsOneRangeOrEachLineApart) {
    const char* const page = "<p>one two three<p>four<img>five";
    EXPECT_THAT(DescribeVisible(Open(page, {.windowRect = {100, 100, 164, 180}}).TopPage()),
                ElementsAre(L"'one two threefour' 100 100 64 16 100 116 40 16 100 132 32 16", L"'five' 100 148 32 16"));
    EXPECT_THAT(
        DescribeVisible(Open(page, {.visibleRangesByLine = true, .windowRect = {100, 100, 164, 180}}).TopPage()),
        ElementsAre(L"'one two ' 100 100 64 16", L"'three' 100 116 40 16", L"'four' 100 132 32 16",
                    L"'five' 100 148 32 16"));
    EXPECT_THAT(DescribeVisible(Open("<table><tr><td>1<td>2</table>").TopPage()),
                ElementsAre(L"'12' 100 100 8 16 116 100 8 16"));
}

TEST_F(TextPattern, FollowsTheViewportOfThePageAndOfAFrame) {
    const auto& browser =
        Open("<pre>above\n0123456789</pre><iframe srcdoc='in<br>out'></iframe>", {.windowRect = {100, 100, 132, 132}});
    browser.TopPage().ScrollTo(12, 16);
    EXPECT_THAT(DescribeVisible(browser.TopPage()), ElementsAre(L"'12345' 96 100 40 16"));
    EXPECT_THAT(DescribeVisible(browser.ByTag(L"IFRAME").InnerPage()), ElementsAre(L"'n' 96 116 8 16"));
}

TEST_F(TextPattern, RangesMoveByCharactersAndExpandToWords) {
    const auto& browser = Open("<p>one t<b>w</b>o x<p>y", {.visibleRangesByLine = true});
    const Range range = VisibleRanges(browser.TopPage())[0];
    int moved = 0;
    range->MoveEndpointByUnit(UiaEndpoint::End, UiaTextUnit::Character, 5, &moved);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Describe(range), L"'one two xy' 100 100 72 16 100 116 8 16");

    range->Move(UiaTextUnit::Character, 5, &moved);
    EXPECT_EQ(Describe(range), L"'w' 140 100 8 16");
    range->ExpandToEnclosingUnit(UiaTextUnit::Word);
    EXPECT_EQ(Describe(range), L"'two ' 132 100 32 16");

    range->Move(UiaTextUnit::Character, 99, &moved);
    EXPECT_EQ(moved, 5);
    range->ExpandToEnclosingUnit(UiaTextUnit::Word);
    EXPECT_EQ(Describe(range), L"'y' 100 116 8 16");
}

}  // namespace
}  // namespace qzdom::test
