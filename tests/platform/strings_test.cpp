/*
 * Checks text and number helpers at their edges: overflow, blanks, full buffers and values out of
 * range. The numeric helpers are checked by static_assert, so a wrong result there stops the
 * build.
 */
#include "platform/strings.h"

#include <gmock/gmock.h>

#include <cmath>

#include "platform/crc32.h"
#include "platform/numbers.h"

namespace qzdom {
namespace {

using testing::ElementsAre;

TEST(Strings, ParsesALeadingIntegerWithoutOverflow) {
    const std::pair<const wchar_t*, int32_t> cases[] = {
        {L"", 0},      {L"x1", 0},
        {L"-", 0},     {L" \t+12px", 12},
        {L"-007", -7}, {L"2147483648", INT32_MAX},
        {L"1.9", 1},   {L"-99999999999999999999999", INT32_MIN},
    };
    // Parsing stops at the first character that is no digit, so "1.9" gives 1, and a number too
    // large for the type gives the nearest limit.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseLeadingInteger(text), expected) << text;
    }
}

TEST(Strings, SplitsAndTrims) {
    EXPECT_THAT(SplitAtWhitespace(L" a\t\nbc  d"), ElementsAre(L"a", L"bc", L"d"));
    EXPECT_THAT(SplitAtWhitespace(L" "), ElementsAre());
    // Only spaces and tabs are trimmed: the line break stays, and shields nothing but itself from
    // the trim.
    EXPECT_EQ(TrimBlanks(L"\t a b\n "), L"a b\n");
    EXPECT_EQ(TrimBlanks(L" \t"), L"");
    EXPECT_TRUE(IsBlankString(L" \r\n\u00A0\u2003"));
    EXPECT_FALSE(IsBlankString(L" . "));
}

TEST(Strings, StaysInsideAFixedSizeField) {
    // The field is full and has no terminator, so reading must stop at its size.
    wchar_t field[4] = {L'a', L'b', L'c', L'd'};
    EXPECT_EQ(FieldText(field), L"abcd");
    // One place goes to the terminator, so of four characters three are kept and the result tells
    // of the cut.
    EXPECT_FALSE(SetFieldText(field, L"wxyz"));
    EXPECT_EQ(FieldText(field), L"wxy");
    EXPECT_TRUE(SetFieldText(field, L"abc"));
}

TEST(Crc32, IsTheStandardChecksumOfTheUtf16Bytes) {
    EXPECT_EQ(Crc32(L""), 0u);
    // These four characters are the bytes "12345678", whose checksum is published.
    EXPECT_EQ(Crc32(L"\u3231\u3433\u3635\u3837"), 0x9AE0DAAFu);
}

static_assert(ClampTo<int32_t>(1e30) == INT32_MAX && ClampTo<int32_t>(-1e30) == INT32_MIN);
// Fractions are cut toward zero, and NaN, which has no nearest limit, becomes 0.
static_assert(ClampTo<int32_t>(-3.75) == -3 && ClampTo<int32_t>(NAN) == 0);
static_assert(ClampTo<uint32_t>(-1) == 0 && ClampTo<int32_t>(UINT32_MAX) == INT32_MAX);
static_assert(ClampedAdd(INT32_MAX, 1) == INT32_MAX && ClampedSubtract(INT32_MIN, 1) == INT32_MIN);

}  // namespace
}  // namespace qzdom
