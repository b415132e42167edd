#include "ie_geometry/highlight_list.h"

#include <random>
#include <sstream>

#include "ie_geometry/colors.h"
#include "ie_geometry/saved_highlight_list.h"
#include "platform/strings.h"
#include "tests/support/browser_test.h"

namespace qzdom {
namespace {

constexpr int kLength = 30;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

/// Written as "2-5R": from, to, and R or G to add red or green, r or g for a piece, C for a current red piece,
/// a for green around the current one, or x to erase.
struct Stroke {
    int start;
    int end;
    char kind;

    COLORREF Color() const { return kind == 'x' ? kEraseColor : IsOneOf(kind, 'R', 'r', 'C') ? kRed : kGreen; }

    HighlightMode Mode() const {
        switch (kind) {
            case 'x':
                return HighlightMode::Erase;
            case 'a':
                return HighlightMode::AddAroundCurrent;
            case 'C':
                return HighlightMode::AddCurrent;
            default:
                return std::islower(kind) ? HighlightMode::AddPiece : HighlightMode::Add;
        }
    }
};

std::vector<Stroke> Parse(const std::string& text) {
    std::vector<Stroke> strokes;
    std::istringstream stream(text);
    char dash = 0;
    for (Stroke stroke{}; stream >> stroke.start >> dash >> stroke.end >> stroke.kind;) {
        strokes.push_back(stroke);
    }
    return strokes;
}

std::string Write(const std::vector<Stroke>& strokes) {
    std::string text;
    for (const auto& [start, end, kind] : strokes) {
        text += (text.empty() ? "" : " ") + std::to_string(start) + "-" + std::to_string(end) + kind;
    }
    return text;
}

class HighlightListTest : public test::BrowserTest {
protected:
    PointerPair PointersAt(const Stroke& stroke) {
        PointerPair ends = CreatePointerPair(QueryAs<IMarkupServices>(page_.Com()));
        MoveIntoElement(*ends.start, page_.Body().Com());
        MoveIntoElement(*ends.end, page_.Body().Com());
        EXPECT_TRUE(MoveToPositions(ends, {origin_ + stroke.start, origin_ + stroke.end}));
        return ends;
    }

    void Paint(CQZHighlightList& list, const std::vector<Stroke>& strokes) {
        for (const Stroke& stroke : strokes) {
            const PointerPair ends = PointersAt(stroke);
            list.AddHighlight(ends.start, ends.end, {0, stroke.Color()}, stroke.Mode());
        }
    }

    void Record(CQZSavedHighlightList& list, const std::vector<Stroke>& strokes) {
        for (const Stroke& stroke : strokes) {
            const PointerPair ends = PointersAt(stroke);
            list.RecordRange(ends.start, ends.end, stroke.Color());
        }
    }

    std::vector<Stroke> Painted() {
        std::vector<Stroke> shown;
        for (const sim::Highlight& highlight : page_.Highlights()) {
            shown.push_back({highlight.span.start - origin_, highlight.span.end - origin_,
                             highlight.backgroundColor == L"#FF0000" ? 'R' : 'G'});
        }
        return shown;
    }

    std::vector<Stroke> Recorded(const CQZSavedHighlightList& list) {
        std::vector<Stroke> kept;
        for (const auto& [ends, color] : list.Ranges()) {
            kept.push_back({*MarkupPositionOf(ends.start) - origin_, *MarkupPositionOf(ends.end) - origin_,
                            color == kRed ? 'R' : 'G'});
        }
        return kept;
    }

    sim::Page page_ = Open(std::string(kLength, 'm')).TopPage();
    int origin_ = page_.Body().Content().start;
};

TEST_F(HighlightListTest, CutsSplitsAndMergesWithItsOwnTieBreaks) {
    const struct {
        const char* strokes;
        const char* painted;
        const char* saved;
    } cases[] = {
        {"2-5x", "", ""},
        {"2-5R 7-9x 0-1x", "2-5R", "2-5R"},
        {"2-5R 2-5x", "", ""},
        {"2-5R 2-5G", "2-5G", "2-5G"},
        {"5-2R", "", ""},
        // Inside one.
        {"2-9R 4-6R", "2-9R", "2-9R"},
        {"2-9R 4-6G", "2-4R 4-6G 6-9R", "2-4R 4-6G 6-9R"},
        {"2-9R 12-14R 4-6x", "2-4R 6-9R 12-14R", "2-4R 6-9R 12-14R"},
        {"2-9R 2-6G", "2-2R 2-6G 6-9R", "2-2R 2-6G 6-9R"},
        // Overlapping the first or the last.
        {"4-8R 2-6R", "2-8R", "2-8R"},
        {"4-8R 2-6G", "2-6G 6-8R", "2-6G 6-8R"},
        {"4-8R 6-9R", "4-9R", "4-9R"},
        {"4-8R 6-9G", "4-6R 6-9G", "4-6R 6-9G"},
        // Touching the first, the last, the one before and the one after.
        {"4-8R 2-4R", "2-4R 4-8R", "2-8R"},
        {"4-8R 8-9R", "4-8R 8-9R", "4-9R"},
        {"0-2R 8-9R 2-5R", "0-5R 8-9R", "0-5R 8-9R"},
        {"0-2R 8-9R 5-8R", "0-2R 5-8R 8-9R", "0-2R 5-9R"},
        {"0-2R 8-9R 2-8R", "0-8R 8-9R", "0-9R"},
        {"0-2R 8-9R 2-8G", "0-2R 2-8G 8-9R", "0-2R 2-8G 8-9R"},
        // Bridging two, over a third.
        {"0-3R 4-5G 6-9R 2-7R", "0-9R", "0-9R"},
        {"0-3R 6-9G 2-7R", "0-7R 7-9G", "0-7R 7-9G"},
        {"0-3G 6-9R 2-7R", "0-2G 2-9R", "0-2G 2-9R"},
        {"0-3R 6-9R 2-7x", "0-2R 7-9R", "0-2R 7-9R"},
    };
    for (const auto& [strokes, painted, saved] : cases) {
        CQZHighlightList list(page_.Com());
        CQZSavedHighlightList savedList(page_.Com());
        Paint(list, Parse(strokes));
        Record(savedList, Parse(strokes));
        EXPECT_EQ(Write(Painted()), painted) << strokes;
        EXPECT_EQ(Write(Recorded(savedList)), saved) << strokes;
    }
}

TEST_F(HighlightListTest, PiecesNeverMergeAndSpareTheCurrentSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"0-3R 6-9R 2-7r", "0-2R 2-7R 7-9R"},
        {"2-9R 4-6r", "2-4R 4-6R 6-9R"},
        {"2-9C 4-6g", "2-9R"},
        {"2-9C 4-6C", "2-9R"},
        {"2-9C 2-9g", "2-9G"},
        {"2-9G 4-7C 5-6g", "2-4G 4-7R 7-9G"},
        // What is left of a current segment stays current when it is cut, but not when it is split.
        {"2-9C 7-12G 3-4g", "2-7R 7-12G"},
        {"2-9C 5-6x 3-4g", "2-3R 3-4G 4-5R 6-9R"},
        {"2-9a", "2-9G"},
        {"4-6R 2-9a", "4-6R"},
        {"4-6C 2-9a", "2-4G 4-6R 6-9G"},
        {"4-6C 12-14C 2-9a", "2-4G 4-6R 6-9G 12-14R"},
        {"4-6C 0-2a 8-9a", "0-2G 4-6R 8-9G"},
    };
    for (const auto& [strokes, painted] : cases) {
        CQZHighlightList list(page_.Com());
        Paint(list, Parse(strokes));
        EXPECT_EQ(Write(Painted()), painted) << strokes;
    }
    EXPECT_EQ(Write(Painted()), "") << "a list takes its segments with it";
}

/// One letter for each character; "!" where two ranges overlap or are out of order.
std::string ColorOfEachCharacter(const std::vector<Stroke>& ranges) {
    std::string colors(kLength, 'x');
    int reached = 0;
    for (const auto& [start, end, kind] : ranges) {
        if (start < reached || end < start) {
            return "!";
        }
        colors.replace(start, end - start, end - start, kind);
        reached = end;
    }
    return colors;
}

TEST_F(HighlightListTest, RandomStrokesLeaveEachCharacterItsLastColor) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 random(seed);
        CQZHighlightList list(page_.Com());
        CQZSavedHighlightList savedList(page_.Com());
        std::string model(kLength, 'x');
        std::vector<Stroke> strokes;
        while (strokes.size() < 40) {
            const int start = static_cast<int>(random() % kLength);
            const int length = std::min(static_cast<int>(random() % 9), kLength - start);
            const Stroke stroke = strokes.emplace_back(Stroke{start, start + length, "RRGGrgx"[random() % 7]});
            model.replace(start, length, length, stroke.kind == 'x' ? 'x' : stroke.Color() == kRed ? 'R' : 'G');
            Paint(list, {stroke});
            Record(savedList, {stroke});
            ASSERT_EQ(ColorOfEachCharacter(Painted()), model) << Write(strokes);
            ASSERT_EQ(ColorOfEachCharacter(Recorded(savedList)), model) << Write(strokes);
        }
    }
}

TEST_F(HighlightListTest, PaintsNothingWithoutEveryService) {
    for (const IID& missing : {__uuidof(IMarkupServices2), __uuidof(IDisplayServices),
                               __uuidof(IHighlightRenderingServices), __uuidof(IHTMLDocument4)}) {
        sim::WithholdInterface(missing);
        CQZHighlightList list(page_.Com());
        Paint(list, Parse("2-9R 4-6C 0-12a 3-4x"));
        EXPECT_EQ(Write(Painted()), "");
        sim::ResetCalls();
    }
}

TEST_F(HighlightListTest, ForgetsASegmentThatCannotBePaintedAgain) {
    CQZHighlightList list(page_.Com());
    Paint(list, Parse("2-6R 10-12R"));
    sim::FailMethod("IHighlightRenderingServices::AddSegment");
    Paint(list, Parse("4-8G"));
    sim::ResetCalls();
    EXPECT_EQ(Write(Painted()), "10-12R");
    Paint(list, Parse("3-4R"));
    EXPECT_EQ(Write(Painted()), "3-4R 10-12R");
}

TEST_F(HighlightListTest, LeavesNothingOnThePageWhicheverCallFails) {
    std::vector<std::pair<Stroke, PointerPair>> strokes;
    for (const Stroke& stroke : Parse("0-9R 3-5G 12-15R 8-13R 9-11C 7-14a 4-10x")) {
        strokes.emplace_back(stroke, PointersAt(stroke));
    }
    const auto document = page_.Com();
    sim::WithEachCallFailing([&] {
        CQZHighlightList list(document);
        CQZSavedHighlightList savedList(document);
        for (const auto& [stroke, ends] : strokes) {
            list.AddHighlight(ends.start, ends.end, {0, stroke.Color()}, stroke.Mode());
            savedList.RecordRange(ends.start, ends.end, stroke.Color());
        }
        list.Clear();
        EXPECT_EQ(Write(Painted()), "");
    });
}

TEST(ColorsTest, StyleColorsMatchInEveryForm) {
    EXPECT_EQ(ColorRefToHtmlColor(0xE6E6EB).StringOrEmpty(), L"#EBE6E6");
    EXPECT_TRUE(CompareRenderColor(Variant::FromString(L"#0a3"), RGB(0x00, 0xAA, 0x33)));
    EXPECT_TRUE(CompareRenderColor(Variant::FromI4(kRed), kRed));
    EXPECT_FALSE(CompareRenderColor(Variant::FromString(L"#0000ff"), kRed));
    EXPECT_FALSE(CompareRenderColor(Variant::FromString(L"#f000"), kRed));
    EXPECT_FALSE(CompareRenderColor(Variant(), 0));
}

}  // namespace
}  // namespace qzdom
