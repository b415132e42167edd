#include "msaa_uia/screen_canvas.h"

#include <gtest/gtest.h>

#include <random>

#include "msaa_uia/screen_rect.h"
#include "tests/support/rect_text.h"

namespace qzdom {
namespace {

std::string Place(const RECT& clip, const std::vector<RECT>& rects) {
    ScreenCanvas canvas(clip);
    for (const RECT& rect : rects) {
        canvas.AddItem(rect, MakeRef<CQZScreenGraphicItem>(L""));
    }
    std::string text;
    for (const PlacedObject& object : canvas.Objects()) {
        text += test::ToText(object.rect);
    }
    return text;
}

TEST(ScreenCanvas, KeepsTheClippedItemWhenHalfOfItIsInside) {
    EXPECT_EQ(Place({50, 0, 500, 500}, {{0, 0, 100, 100}}), "(50,0,100,100)");
    EXPECT_EQ(Place({51, 0, 500, 500}, {{0, 0, 100, 100}}), "");
    EXPECT_EQ(Place({51, 0, 500, 500}, {{0, 0, 101, 1}}), "(51,0,101,1)") << "the half is rounded down";
    EXPECT_EQ(Place({0, 0, 500, 500}, {{5, 5, 9, 5}, {20, 0, 20, 9}, {30, 9, 40, 5}, {0, 500, 9, 500}}), "(5,5,9,5)")
        << "no height is needed, but a width is";
}

TEST(ScreenCanvas, ComputesWideAtTheEndsOfTheCoordinates) {
    EXPECT_EQ(Place(kUnboundedRect, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}), "");
    EXPECT_EQ(Place(kUnboundedRect, {{INT_MIN, INT_MIN, 0x1FFFFFFF, 0x1FFFFFFF}, {0, 0, 10, 10}}),
              "(-2147483648,-2147483648,268435455,0)(-2147483648,0,0,10)(0,0,10,10)(10,0,268435455,10)"
              "(-2147483648,10,268435455,268435455)");
}

TEST(ScreenCanvas, KeepsEveryPieceOfAnOverlappedItemThatStaysVisible) {
    const struct {
        RECT newer;
        const char* expected;
    } cases[] = {
        {{20, 60, 40, 80}, "(0,0,100,60)(0,60,20,80)(20,60,40,80)(40,60,100,80)(0,80,100,100)"},
        {{20, 0, 40, 80}, "(0,0,20,80)(20,0,40,80)(40,0,100,80)(0,80,100,100)"},
        {{0, -5, 40, 80}, "(0,-5,40,80)(40,0,100,80)(0,80,100,100)"},
        {{20, 50, 40, 50}, "(0,0,100,50)(0,50,100,100)(20,50,40,50)"},
        {{0, 0, 100, 80}, "(0,0,100,80)(0,80,100,100)"},
        {{0, 0, 100, 100}, "(0,0,100,100)"},
        {{100, 0, 140, 100}, "(0,0,100,100)(100,0,140,100)"},
        {{0, 100, 100, 120}, "(0,0,100,100)(0,100,100,120)"},
        {{0, 0, 100, 0}, "(0,0,100,0)(0,0,100,100)"},
    };
    for (const auto& [newer, expected] : cases) {
        EXPECT_EQ(Place(kUnboundedRect, {{0, 0, 100, 100}, newer}), expected);
    }
}

/// What the canvas must equal: every object is tried against the new one, and the list is sorted every time.
void AddPlainly(std::vector<PlacedObject>& list, const PlacedObject& newer) {
    std::vector<PlacedObject> pieces;
    std::erase_if(list, [&](const PlacedObject& older) {
        if (!Overlap(older.rect, newer.rect)) {
            return false;
        }
        ScreenCanvas pair(kUnboundedRect);
        pair.AddItem(older.rect, older.item);
        pair.AddItem(newer.rect, newer.item);
        std::ranges::copy_if(pair.Objects(), std::back_inserter(pieces),
                             [&](const PlacedObject& object) { return object.item == older.item; });
        return true;
    });
    list.push_back(newer);
    list.insert(list.end(), pieces.begin(), pieces.end());
    std::ranges::stable_sort(list, {}, [](const auto& object) { return std::pair(object.rect.top, object.rect.left); });
}

TEST(ScreenCanvas, FindsEveryOverlapAmongItemsOfAllSizes) {
    std::mt19937 random(7);
    const auto below = [&](unsigned limit) { return static_cast<LONG>(random() % limit); };
    for (int round = 0; round < 20; ++round) {
        ScreenCanvas canvas(kUnboundedRect);
        std::vector<PlacedObject> expected;
        for (int i = 0; i < 100; ++i) {
            const POINT corner{below(40) - 20, below(40) - 20};
            const RECT rect{corner.x, corner.y, corner.x + 1 + below(1 << below(6)), corner.y + below(1 << below(6))};
            const auto item = MakeRef<CQZScreenGraphicItem>(L"");
            canvas.AddItem(rect, item);
            AddPlainly(expected, {rect, item});
        }
        EXPECT_TRUE(std::ranges::equal(
            canvas.Objects(), expected,
            [](const auto& a, const auto& b) { return a.item == b.item && EqualRect(&a.rect, &b.rect); }))
            << "round " << round;
    }
}

}  // namespace
}  // namespace qzdom
