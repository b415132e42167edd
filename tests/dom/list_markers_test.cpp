#include "dom/list_markers.h"

#include <gtest/gtest.h>

namespace qzdom {
namespace {

TEST(ListMarkers, WritesEachTypeAndAdvancesTheCounter) {
    const struct {
        const wchar_t* type;
        int32_t counter;
        const wchar_t* itemValue;
        const wchar_t* marker;
        int32_t next;
    } cases[] = {
        {L"", 5, L"", L"5. ", 6},
        {L"DECIMAL", -2, L"", L"-2. ", -1},
        {L"1", 1, L"010", L"010. ", 11},
        {L"decimal", INT32_MAX, L"", L"2147483647. ", INT32_MAX},
        {L"decimal", 1, L"99999999999", L"99999999999. ", INT32_MAX},
        {L"lower-alpha", 26, L"", L"z. ", 27},
        {L"a", 1, L"27", L"aa. ", 28},
        {L"A", 702, L"", L"ZZ. ", 703},
        {L"upper-alpha", 703, L"", L"AAA. ", 704},
        {L"a", 18278, L"", L"zzz. ", 18279},
        {L"a", 18279, L"", L"\u2022 ", 18280},
        {L"a", 0, L"", L"0. ", 1},
        {L"A", INT32_MIN, L"", L"-2147483648. ", INT32_MIN + 1},
        {L"lower-roman", 4, L"", L"iv. ", 5},
        {L"upper-roman", 1999, L"", L"MCMXCIX. ", 2000},
        {L"I", 3888, L"", L"MMMDCCCLXXXVIII. ", 3889},
        {L"i", 1, L"444", L"cdxliv. ", 445},
        {L"I", 3999, L"", L"MMMCMXCIX. ", 4000},
        {L"I", 4000, L"", L"4000. ", 4001},
        {L"i", 0, L"", L"0. ", 1},
        {L"square", 3, L"", L"\u2022 ", 4},
        {L"square", 3, L"7", L"7", 8},
        {L"None", 3, L"", L"", 3},
    };
    for (auto [type, counter, itemValue, marker, next] : cases) {
        EXPECT_EQ(FormatListItemMarker(counter, itemValue, true, type), marker) << type;
        EXPECT_EQ(counter, next) << marker;
    }
}

TEST(ListMarkers, AnUnorderedListHasBulletsOrNothing) {
    int32_t counter = 1;
    EXPECT_EQ(FormatListItemMarker(counter, L"7", false, L"decimal"), L"\u2022 ");
    EXPECT_EQ(FormatListItemMarker(counter, L"7", false, L"none"), L"");
}

}  // namespace
}  // namespace qzdom
