/*
 * Checks moving by, measuring and reading units of text against a layout of fixed character cells,
 * so each expected place can be worked out from the text. Move and Measure turn a result into a
 * string, either the place or the name of the failure, which lets one comparison cover both. Pages
 * opened with Edit come with a node whose unit engine is configured. The tests that call Open make
 * the node themselves and skip that step.
 */
#include "tests/text_services/text_node_fixture.h"

namespace qzdom::test {
namespace {

using enum TextDirection;
using enum TextUnitCode;

class UnitNavigation : public TextNodeTest {
protected:
    std::wstring Move(int32_t offset, TextUnitCode unit, TextDirection direction) const {
        uint32_t moved = 99;
        POINT point{};
        const HRESULT result = document->MoveByUnit(offset, unit, direction, &moved, &point);
        // A failed move must still write its outputs, offset 0 and point (-1,-1). The 99 that
        // moved starts with would betray a call that left them alone.
        EXPECT_TRUE(result == S_OK || PlaceText(moved, point) == L"0 (-1,-1)");
        return result == S_OK ? PlaceText(moved, point) : NameOf(result);
    }

    std::wstring Measure(int32_t offset, TextUnitCode unit) const {
        constexpr VARIANT_BOOL kUntouched = 7;
        RECT rect{1, 2, 3, 4};
        VARIANT_BOOL valid = kUntouched;
        const HRESULT result = As<IQZTextGeometry>()->GetUnitRect(offset, unit, 0, &rect, &valid);
        // The rectangle starts out non-empty, so a failing call has to clear it, and must leave
        // the flag at 7. The flag turns to VARIANT_TRUE just for a rectangle with an area: the end
        // of a cell, (148,116,148,132), succeeds without setting it.
        EXPECT_EQ(valid, IsRectEmpty(&rect) ? kUntouched : VARIANT_TRUE);
        const std::string text = ToText(rect);
        return result == S_OK ? std::wstring(text.begin(), text.end()) : NameOf(result);
    }

    /// The calls to the browser that one move from the middle of the text takes.
    size_t CostOfMovingByAWord(int words, int wordsInAParagraph) {
        std::string html;
        for (int i = 0; i < words; ++i) {
            // A new paragraph starts at each multiple of wordsInAParagraph, so passing the same
            // number twice gives a single paragraph.
            html += i % wordsInAParagraph == 0 ? "<p>word " : "word ";
        }
        Edit(html);
        // The extra 3 keeps both neighbours in the same paragraph: of 1,000 words in paragraphs of
        // 20, word 503 is the fourth of its paragraph.
        const int32_t middle = OffsetOf(L"word", words / 2 + 3);
        // Counted from here, so that opening the page and finding the word are not charged to the
        // moves.
        const size_t before = sim::CallCount();
        // "word " takes 5 characters, so the neighbours lie 5 before and 5 after.
        EXPECT_THAT(Move(middle, Word, Next), testing::StartsWith(std::to_wstring(middle + 5) + L" ("));
        EXPECT_THAT(Move(middle, Word, Prior), testing::StartsWith(std::to_wstring(middle - 5) + L" ("));
        return sim::CallCount() - before;
    }
};

TEST_F(UnitNavigation, MovesByTheEnginesUnits) {
    Edit("First one. Second one.<br><br>Third part.");
    // A point lies 8 pixels per column from the left and 12 below the top of its line. Offset 30
    // is column 6 of the third line: 100 + 48 and 132 + 12. An unknown direction counts as Current
    // for words, while a move by characters or by the document is not implemented.
    const struct {
        int32_t offset;
        TextUnitCode unit;
        TextDirection direction;
        std::wstring expected;
    } kCases[] = {
        {2, Word, Next, L"6 (148,112)"},       {13, Word, Prior, L"6 (148,112)"},
        {13, Word, Current, L"11 (188,112)"},  {13, Word, TextDirection{7}, L"11 (188,112)"},
        {13, Word, First, L"0 (100,112)"},     {13, Word, Last, L"30 (148,144)"},
        {0, Word, Prior, L"E_FAIL"},           {2, Sentence, Next, L"11 (188,112)"},
        {2, Paragraph, Next, L"24 (100,144)"}, {500, Word, Current, L"E_FAIL"},
        {2, Character, Next, L"E_NOTIMPL"},    {2, Document, Current, L"E_NOTIMPL"},
    };
    for (const auto& [offset, unit, direction, expected] : kCases) {
        EXPECT_EQ(Move(offset, unit, direction), expected) << offset << ", " << ToNumber(unit);
    }
    // A move reports a place and leaves the caret where it was.
    EXPECT_EQ(Page().Selection().start, browser->Body().Content().start);
}

TEST_F(UnitNavigation, NeedsAConfiguredEngineForAllButLines) {
    const sim::Browser& other = Open("one two", {.designMode = true});
    // Made without the fixture's Take, so ConfigureTextUnitEngine is not called. Moves and reads
    // by word fail then, while a move by line still answers.
    node = CreateEditableElementNode(other.Body().Com(), nullptr, IeNodeKind::Document, kNoMarkupPosition);
    document = As<IQZTextDocument>();
    EXPECT_EQ(Move(0, Word, Next), L"E_FAIL");
    EXPECT_EQ(Read(0, Word), L"E_FAIL");
    EXPECT_EQ(Move(5, Line, Current), L"0 (100,112)");
}

TEST_F(UnitNavigation, MovesByDisplayLines) {
    // The window is 10 columns wide, so lines start at 0 and 10. The third starts at 21, not 20,
    // because the B tag takes a position too.
    Edit("aaaa bbbb cccc dddd <b>eeee</b> ffff gggg hhhh iiii", {.windowRect = kSmallWindow});
    EXPECT_EQ(Move(13, Line, Current), L"10 (100,128)");
    EXPECT_EQ(Move(13, Line, Next), L"21 (100,144)");
    EXPECT_EQ(Move(13, Line, Prior), L"0 (100,112)");
    EXPECT_EQ(Move(3, Line, Prior), L"E_FAIL");
    // Unlike a move by word, a move by line refuses an unknown direction.
    EXPECT_EQ(Move(13, Line, TextDirection{7}), L"E_INVALIDARG");

    // Scrolled by one line, First and Last mean the lines in view: the second line at 10 and the
    // fourth at 32, though "iiii" follows below.
    Page().ScrollTo(0, 16);
    EXPECT_EQ(Move(0, Line, First), L"10 (100,112)");
    EXPECT_EQ(Move(0, Line, Last), L"32 (100,144)");

    sim::FailMethod("IDisplayServices::TransformPoint");
    // Failing to place the point does not fail the move: the offset is still answered, with
    // (-1,-1) for the point.
    EXPECT_EQ(Move(13, Line, Current), L"10 (-1,-1)");
}

TEST_F(UnitNavigation, ALinesPointIsMeasuredFromTheElementThatHoldsIt) {
    Edit("<p>top<p>one <b>two</b><table><tr><td>a<td>bb cc</table>");
    EXPECT_EQ(Move(7, Line, Current), L"6 (100,128)");
    // The cell starts at 116: 100, plus 8 for "a" and 8 between the cells. Measured without the
    // cell's own place, the point would lie too far left.
    EXPECT_EQ(Move(23, Line, Current), L"23 (116,144)") << "the second cell";
}

TEST_F(UnitNavigation, AUnitInAFrameIsMeasuredWhereTheFrameIs) {
    sim::Browser& other = Open("<p>top<p>in <iframe id=f srcdoc='one two'></iframe>");
    other.ById(L"f").InnerPage().SetDesignMode(true);
    node = CreateEditableElementNode(other.ById(L"f").InnerPage().Body().Com(), nullptr, IeNodeKind::Document,
                                     kNoMarkupPosition);
    // The frame starts after "in ", 24 pixels along the second line, so its text runs from 124 to
    // 124 + 56.
    EXPECT_EQ(Measure(4, Line), L"(124,116,180,132)");

    // The engine places the caret in the top window's view; at 150% the frame's view begins at (136,124).
    document = As<IQZTextDocument>();
    const sim::Page inner = other.ById(L"f").InnerPage();
    inner.SetCaret(inner.Find(L"two").start);
    // "two" starts 32 pixels into the frame, and the caret's point is 2 further right and 9 down:
    // 124 + 34 and 116 + 9 give (158,125). At 150% the distances from (100,100) grow from 58 and
    // 25 to 87 and 37, the half pixel being dropped.
    for (const auto& [zoom, expected] : {std::pair{100, POINT{158, 125}}, std::pair{150, POINT{187, 137}}}) {
        other.SetZoom(zoom);
        POINT caret{};
        EXPECT_EQ(document->GetCaretPoint(&caret.x, &caret.y), S_OK);
        EXPECT_EQ(ToText(caret), ToText(expected)) << zoom << "%";
    }
}

TEST_F(UnitNavigation, RectanglesAndPointsAreZoomedWhicheverUnitTheEngineMeasuresRangesIn) {
    for (const bool zoomsRangeRects : {true, false}) {
        for (const int zoom : {100, 150, 200}) {
            const std::string setting = std::to_string(zoom) + "%" + (zoomsRangeRects ? " device" : " css");
            // The option changes the unit of the rectangles that the engine reports, yet the
            // expected numbers below do not depend on it. A node that scaled in both cases, or in
            // neither, would fail one of them.
            Edit("<p>top<p>one two three", {.zoomsRangeRects = zoomsRangeRects});
            browser->SetZoom(zoom);
            // At 100% the word "two" is (32,16,56,32) and its line's left end (0,28), from the window's corner at
            // (100,100), which stays where it is under zoom, though the engine's own screen place of the window, in
            // whole CSS pixels, would put it at (99,99) at 150%.
            const auto scaled = [&](LONG pixels) { return 100 + pixels * zoom / 100; };
            // At 150% this gives (148,124,184,148), since 32, 16 and 56 pixels become 48, 24 and
            // 84.
            const std::string word = "(" + std::to_string(scaled(32)) + "," + std::to_string(scaled(16)) + "," +
                                     std::to_string(scaled(56)) + "," + std::to_string(scaled(32)) + ")";
            const int32_t two = OffsetOf(L"two");
            EXPECT_EQ(Measure(two, Word), std::wstring(word.begin(), word.end())) << setting;
            Select(two, two + 3);
            RECT selection{};
            EXPECT_EQ(document->GetSelectionRect(&selection), S_OK);
            EXPECT_EQ(ToText(selection), word) << setting;
            EXPECT_EQ(Move(two, Line, Current), PlaceText(6, {scaled(0), scaled(28)})) << setting;
            // The caret's point lies inside the character after it, 2 pixels right of the caret and 9 below its top.
            SetCaret(two);
            POINT caret{};
            EXPECT_EQ(document->GetCaretPoint(&caret.x, &caret.y), S_OK);
            EXPECT_EQ(PlaceText(two, caret), PlaceText(two, {scaled(34), scaled(25)})) << setting;
        }
    }
}

TEST_F(UnitNavigation, MovesPastLinesThatSayNothing) {
    // Each BR and the IMG take one position, so "b" is at 3 and "c" at 7. Next and Prior pass over
    // the empty line and the one with just the image, but Current still answers the empty line at
    // 2.
    Edit("a<br><br>b<br><img><br>c");
    EXPECT_EQ(Move(0, Line, Next), L"3 (100,144)");
    EXPECT_EQ(Move(3, Line, Next), L"7 (100,176)");
    EXPECT_EQ(Move(7, Line, Prior), L"3 (100,144)");
    EXPECT_EQ(Move(3, Line, Prior), L"0 (100,112)");
    EXPECT_EQ(Move(2, Line, Current), L"2 (100,128)");
}

TEST_F(UnitNavigation, AMoveByAWordCostsTheSameInALongText) {
    // Equal counts, not just close ones: the number of calls must not depend on the text's length,
    // be it one long paragraph or many short ones.
    EXPECT_EQ(CostOfMovingByAWord(100'000, 100'000), CostOfMovingByAWord(1'000, 1'000));
    EXPECT_EQ(CostOfMovingByAWord(100'000, 20), CostOfMovingByAWord(1'000, 20));
}

TEST_F(UnitNavigation, MeasuresEachKindOfUnit) {
    Edit("one two three<table><tr><td>ab<td>cde</table>");
    const int32_t inCell = OffsetOf(L"cde");
    EXPECT_EQ(Measure(5, Character), L"(140,100,148,116)");
    EXPECT_EQ(Measure(5, Word), L"(132,100,156,116)");
    EXPECT_EQ(Measure(5, Line), L"(100,100,204,116)");
    EXPECT_EQ(Measure(5, Document), L"(100,100,204,132)");
    EXPECT_EQ(Measure(inCell, TableCell), L"(124,116,148,132)");
    EXPECT_EQ(Measure(inCell, TableRow), L"(100,116,148,132)");
    // Outside a table, a row is measured as the line, whereas a cell fails.
    EXPECT_EQ(Measure(5, TableRow), L"(100,100,204,116)");
    EXPECT_EQ(Measure(inCell + 3, Character), L"(148,116,148,132)");

    EXPECT_EQ(Measure(5, TableCell), L"E_FAIL");
    EXPECT_EQ(Measure(5, Unranged), L"E_FAIL");
    EXPECT_EQ(Measure(5, Range), L"E_INVALIDARG");
    EXPECT_EQ(Measure(-1, Word), L"E_INVALIDARG");
    EXPECT_EQ(Measure(0, Selection), L"E_FAIL");
    Select(1, 3);
    // The selection is measured whatever the offset: 9 lies outside it, and the answer still
    // covers 1 to 3.
    EXPECT_EQ(Measure(9, Selection), L"(108,100,124,116)");
}

TEST_F(UnitNavigation, ACaretAtTheEndOfALineHoldsToThatLine) {
    Edit("aaaa bbbb cccc dddd<br><br>", {.windowRect = kSmallWindow});
    // Offset 10 is both the end of the first line and the start of the second. Set plainly, the
    // caret belongs to the second line.
    SetCaret(10);
    EXPECT_EQ(Read(10, Line), L"10-19 cccc dddd");
    EXPECT_EQ(Read(10, Word), L"10-14 cccc");

    SetCaret(10, true);
    EXPECT_EQ(Read(10, Line), L"0-10 aaaa bbbb ");
    EXPECT_EQ(Measure(10, Line), L"(100,100,180,116)");
    // Held to the first line, offset 10 has no character after it, so the read fails; the
    // character at 9 is the line's last.
    EXPECT_EQ(Read(10, Character), L"E_FAIL");
    EXPECT_EQ(Measure(9, Character), L"(172,100,180,116)");
    EXPECT_EQ(Read(8, Word), L"5-9 bbbb");
    // The hold is felt beyond the caret's own offset: a word read at 11 or measured at 0 fails,
    // while one read at 8 or 12 succeeds.
    EXPECT_EQ(Read(11, Word), L"E_FAIL");
    EXPECT_EQ(Read(12, Word), L"10-14 cccc");
    EXPECT_EQ(Measure(0, Word), L"E_FAIL");

    SetCaret(20);
    EXPECT_EQ(Measure(0, Word), L"(100,100,132,116)") << "an empty line has no end";
}

}  // namespace
}  // namespace qzdom::test
