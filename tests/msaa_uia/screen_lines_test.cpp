#include "msaa_uia/screen_lines.h"

#include <gtest/gtest.h>

namespace qzdom {
namespace {

std::vector<ScreenLine> LinesOf(const std::vector<RECT>& rects) {
    std::vector<PlacedObject> objects;
    for (const RECT& rect : rects) {
        objects.push_back({.rect = rect, .sequence = objects.size()});
    }
    return BuildLines(std::move(objects));
}

/// Each line as its objects, lettered in the order given, and its span.
std::string Dump(const std::vector<RECT>& rects) {
    std::string text;
    for (const ScreenLine& line : LinesOf(rects)) {
        for (const PlacedObject& object : line.objects) {
            text += static_cast<char>('a' + object.sequence);
        }
        text += "[" + std::to_string(line.Top()) + "," + std::to_string(line.Bottom()) + "] ";
    }
    return text;
}

TEST(ScreenLines, OrdersAndGroups) {
    const struct {
        const char* rule;
        std::vector<RECT> rects;
        const char* expected;
    } cases[] = {
        {"nothing", {}, ""},
        {"by centre, then from the left", {{0, 30, 9, 50}, {50, 0, 60, 20}, {0, 5, 9, 15}}, "cb[0,20] a[30,50] "},
        {"on one line the left one is first, though lower", {{10, 12, 20, 24}, {0, 6, 10, 34}}, "ba[6,34] "},
        {"an object moves ahead of several",
         {{10, 0, 20, 20}, {20, 0, 30, 20}, {30, 0, 40, 20}, {0, 2, 10, 22}},
         "dabc[0,22] "},
        {"a centre on the other's edge is off its line", {{0, 0, 9, 20}, {20, 10, 29, 30}}, "a[0,14] b[15,30] "},
        {"starting left of the line's end starts a line", {{0, 0, 50, 20}, {49, 2, 90, 22}}, "a[0,10] b[11,22] "},
        {"a taller picture and a lower one are on the line of the text around them",
         {{0, 0, 50, 16}, {50, 0, 74, 32}, {74, 0, 99, 16}, {0, 40, 50, 56}, {50, 40, 66, 48}, {66, 40, 99, 56}},
         "abc[0,32] def[40,56] "},
        {"of three in a circle, the middle one stays with the nearer, upper one",
         {{10, 20, 20, 40}, {30, 4, 40, 30}, {20, 4, 30, 36}},
         "cb[4,21] a[22,40] "},
        {"or with the nearer, lower one", {{0, 22, 10, 38}, {30, 4, 40, 28}, {20, 20, 30, 30}}, "b[4,20] ac[21,38] "},
        {"an object that fits two lines joins the one above when that is nearer",
         {{0, 18, 10, 22}, {10, 8, 20, 38}, {0, 20, 10, 48}},
         "ab[8,27] c[28,48] "},
        {"a repair that never ends gives no lines",
         {{30, 14, 40, 54}, {40, 8, 50, 40}, {10, 32, 20, 64}, {40, 30, 50, 36}, {10, 34, 20, 44}},
         ""},
    };
    for (const auto& [rule, rects, expected] : cases) {
        EXPECT_EQ(Dump(rects), expected) << rule;
    }
}

TEST(ScreenLines, SharesTheOverlapOfNeighbours) {
    const struct {
        RECT upper;
        RECT lower;
        const char* expected;
    } cases[] = {
        {{0, 0, 9, 20}, {0, 15, 9, 35}, "a[0,17] b[18,35] "},
        {{0, 0, 9, 40}, {0, 35, 9, 45}, "a[0,35] b[36,45] "},
        {{0, 0, 9, 20}, {0, 20, 9, 40}, "a[0,19] b[20,40] "},
        {{0, 0, 9, 10}, {0, 10, 9, 40}, "a[0,10] b[11,40] "},
        {{0, 0, 9, 20}, {0, 15, 9, 15}, "a[0,14] b[15,15] "},
        {{0, INT_MIN, 9, 10}, {0, -10, 9, INT_MAX}, "a[-2147483648,-1] b[0,2147483647] "},
    };
    for (const auto& [upper, lower, expected] : cases) {
        EXPECT_EQ(Dump({upper, lower}), expected);
    }
}

TEST(ScreenLines, FindsLinesWithBothEndsIncluded) {
    const auto lines = LinesOf({{0, 0, 9, 20}, {0, 30, 9, 50}, {0, 60, 9, 80}});
    EXPECT_EQ(LineAt(lines, 20), &lines[0]);
    EXPECT_EQ(LineAt(lines, 21), nullptr);
    EXPECT_EQ(LineAt(lines, 30), &lines[1]);
    EXPECT_EQ(NextLineTop(lines, 29), 30);
    EXPECT_EQ(NextLineTop(lines, 30), 60);
    EXPECT_EQ(NextLineTop(lines, 60), std::nullopt);
    EXPECT_EQ(PrevLineTop(lines, 51), 30);
    EXPECT_EQ(PrevLineTop(lines, 50), 0);
    EXPECT_EQ(PrevLineTop(lines, 20), std::nullopt);
}

}  // namespace
}  // namespace qzdom
