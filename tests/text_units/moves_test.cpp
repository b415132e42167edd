/*
 * Checks the engine's moves over plain strings, where an expected unit can be read off the text.
 * Forward and Backward list units with a bar between them, while At and Move answer a single range
 * of positions, its end excluded. A test that needs other line ends, or text that arrives in
 * pieces, derives its own source from StringSource and runs it through TextOver.
 */
#include <vector>

#include "string_source.h"

namespace qzdom::test {
namespace {

using Direction = TextDirection;
using Kind = TextAttributeKind;

TEST(Moves, NeedAPositionInTheTextAndAUnitWithARange) {
    Text text(L"a b");
    EXPECT_EQ(text.Forward(TextUnit::Character), L"a| |b");
    EXPECT_EQ(text.Backward(TextUnit::Character), L"b| |a");
    EXPECT_EQ(text.Forward(TextUnit::Document), L"a b");
    // The text has 3 characters, so 3 is already past the last position. Even First, whose target
    // does not depend on the position, needs a valid one.
    for (const int32_t pos : {-1, 3, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(text.Move(TextUnit::Character, Direction::First, pos)) << pos;
    }
    EXPECT_FALSE(text.At(TextUnit::Unranged, 0));
    EXPECT_FALSE(text.At(TextUnit(99), 0));
}

TEST(Moves, AModeTakesPartOfTheCurrentUnit) {
    Text text(L"ab\ncde\n");
    // Position 4 lies in the line from 3 to 7, which the two modes split into 3 to 4 and 4 to 7.
    EXPECT_EQ(text.Move(TextUnit::Line, Direction::Current, 4, TextUnitMode::UpToOffset), (TextRange{3, 4}));
    EXPECT_EQ(text.Move(TextUnit::Line, Direction::Current, 4, TextUnitMode::FromOffset), (TextRange{4, 7}));
    // At the line's very start the part before the position is empty, and an empty part counts as
    // no range.
    EXPECT_FALSE(text.Move(TextUnit::Line, Direction::Current, 3, TextUnitMode::UpToOffset));
    // The mode changes nothing for a character, nor below for a line reached by Prior.
    EXPECT_EQ(text.Move(TextUnit::Character, Direction::Current, 3, TextUnitMode::UpToOffset), (TextRange{3, 4}));
    EXPECT_EQ(text.Move(TextUnit::Line, Direction::Prior, 4, TextUnitMode::FromOffset), (TextRange{0, 3}));
}

TEST(Lines, EndWithTheirLineFeedOrWhereTheSourceSays) {
    Text text(L"\na, b?! c\n\n d");
    EXPECT_EQ(text.Forward(TextUnit::Line), L"\n|a, b?! c\n|\n| d");
    EXPECT_EQ(text.Backward(TextUnit::Line), L" d|\n|a, b?! c\n|\n");
    // A phrase drops the blanks around it but keeps its marks and a line feed that follows it.
    // Lines without words give no phrase.
    EXPECT_EQ(text.Forward(TextUnit::Phrase), L"a,|b?!|c\n|d");

    struct Wrapped : StringSource {
        using StringSource::StringSource;
        // Cuts lines of three characters, whatever they hold, so the line feed at 4 ends nothing.
        // The last end reported, 9, lies beyond the 8 characters, and the unit stops at the text's
        // end.
        uint32_t GetLineStart(int32_t pos) override { return pos / 3 * 3; }
        uint32_t GetLineEnd(int32_t pos) override { return pos / 3 * 3 + 3; }
    };
    EXPECT_EQ(TextOver<Wrapped>(L"abcd\nfgh").Forward(TextUnit::Line), L"abc|d\nf|gh");
    // Words stop at the source's line ends too, even in an unbroken run of letters.
    EXPECT_EQ(TextOver<Wrapped>(L"abcdefgh").Backward(TextUnit::Word), L"gh|def|abc");
}

TEST(Pages, AreCountedInLines) {
    Text text(Repeat(L"a\n", 30));
    // A line takes 2 characters here, so a page of 24 lines ends at 48.
    EXPECT_EQ(text.At(TextUnit::Page, 0), (TextRange{0, 48}));
    EXPECT_EQ(text.Move(TextUnit::Page, Direction::Next, 0), (TextRange{48, 60}));
    EXPECT_FALSE(text.Move(TextUnit::Page, Direction::Next, 48));
    // Going back is not tied to the page borders: the range ends with the line that holds 55, at
    // 56, and starts 25 lines earlier. From position 2 it is cut off at the start of the text.
    EXPECT_EQ(text.Move(TextUnit::Page, Direction::Prior, 55), (TextRange{6, 56}));
    EXPECT_EQ(text.Move(TextUnit::Page, Direction::Prior, 2), (TextRange{0, 4}));

    text.text += L"end";
    // A last line without its line feed gives Next a place to go, where the same move failed
    // above.
    EXPECT_EQ(text.Move(TextUnit::Page, Direction::Next, 48), (TextRange{60, 63}));
    EXPECT_FALSE(text.Move(TextUnit::Page, Direction::Next, 60));

    EXPECT_EQ(text.engine->GetLineColumnPage(0), (LineColumnPage{0, 0, 0}));
    EXPECT_EQ(text.engine->GetLineColumnPage(62), (LineColumnPage{2, 30, 1}));
    EXPECT_FALSE(text.engine->GetLineColumnPage(63));
}

TEST(Runs, FollowTheirAttributesWithinALine) {
    Text text(L"abcdefg\nij");
    // Each digit is the attribute's value at that position. The style stays 3 across the line feed
    // at 7, yet the run at 6 ends there. The font run starts at "b" because the size detail
    // changes from 1 to 2, though the size stays 8. The blank key at 6 leaves "g" a run of its
    // own.
    text.digits[Kind::StyleBits] = "1130033333";
    text.digits[Kind::FontSize] = "8888888888";
    text.digits[Kind::FontSizeDetail] = "1222222222";
    text.digits[Kind::AttributeRunKey] = "555555 555";
    const struct {
        TextUnit unit;
        int32_t pos;
        const wchar_t* run;
    } cases[] = {
        {TextUnit::StyleRun, 1, L"ab"},
        {TextUnit::StyleRun, 3, L"de"},
        {TextUnit::StyleRun, 6, L"fg\n"},
        {TextUnit::StyleRun, 9, L"ij"},
        {TextUnit::StyleRunOrPrevious, 3, L"cde"},
        {TextUnit::StyleRunOrPrevious, 2, L"c"},
        {TextUnit::FontRun, 1, L"bc"},
        {TextUnit::FontRun, 6, L"fg\n"},
        {TextUnit::FontRunAll, 3, L"bcdefg\n"},
        {TextUnit::AttributeRun, 1, L"abc"},
        {TextUnit::AttributeRun, 5, L"f"},
        {TextUnit::AttributeRun, 6, L"g"},
    };
    for (const auto& [unit, pos, run] : cases) {
        EXPECT_EQ(text.TextOf(text.At(unit, pos)), run) << static_cast<int>(unit) << " at " << pos;
    }
    // Without attributes, no character joins its neighbour in a run.
    EXPECT_EQ(Text(L"abc").Forward(TextUnit::FontRun), L"a|b|c");
}

/// Shows one of several texts, as a chunk or as a page.
struct Pieces : StringSource {
    // Bases are built before members, so the first piece is read before the vector is moved from.
    // The list must not be empty.
    Pieces(std::vector<std::wstring> all, bool asPages)
        : StringSource(all.front()), pieces(std::move(all)), paged(asPages) {}

    bool Show(size_t piece) {
        // Going back from piece 0 passes 0 - 1, which wraps to the largest size_t, so this one
        // check refuses both ends and leaves the text as it was.
        if (piece < pieces.size()) {
            text = pieces[shown = piece];
        }
        return piece < pieces.size();
    }
    // One flag picks the pair of methods that can change the piece; the other pair then answers
    // false.
    bool IsPagedSource() override { return paged; }
    bool PageForward() override { return paged && Show(shown + 1); }
    bool PageBackward() override { return paged && Show(shown - 1); }
    bool LoadNextChunk() override { return !paged && Show(shown + 1); }
    bool LoadPreviousChunk() override { return !paged && Show(shown - 1); }

    std::vector<std::wstring> pieces;
    bool paged;
    size_t shown = 0;
};

TEST(Moves, GoOnIntoTheNextAndThePreviousChunk) {
    TextOver<Pieces> text({L"One more. ", L"", L" \n", L" Last"}, false);
    // The empty chunk and the one of mere white space are passed over, in both directions.
    EXPECT_EQ(text.Forward(TextUnit::Word), L"One|more.|Last");
    EXPECT_EQ(text.Backward(TextUnit::Sentence), L"Last|One more.");
}

TEST(Moves, LetAPagedSourceTurnItsPages) {
    TextOver<Pieces> text({L"one\ntwo", L"three\nfour"}, true);
    // Every move starts from position 1 of whichever page is showing, and a page once turned stays
    // turned. The order of the checks below therefore matters.
    const auto move = [&](TextUnit unit, Direction direction) { return text.TextOf(text.Move(unit, direction, 1)); };
    EXPECT_EQ(move(TextUnit::Page, Direction::Prior), L"(none)");
    EXPECT_EQ(move(TextUnit::Page, Direction::Next), L"three\n");
    EXPECT_EQ(move(TextUnit::Page, Direction::Current), L"three\nfour");
    EXPECT_EQ(move(TextUnit::Line, Direction::Next), L"four");
    EXPECT_EQ(move(TextUnit::Page, Direction::First), L"(none)");
    EXPECT_EQ(move(TextUnit::Sentence, Direction::Last), L"(none)");
    // Leaves the second page showing, from which First in the next check turns back to the first
    // page.
    EXPECT_EQ(move(TextUnit::Line, Direction::Last), L"three\n");
    EXPECT_EQ(move(TextUnit::Line, Direction::First), L"one\n");
}

}  // namespace
}  // namespace qzdom::test
