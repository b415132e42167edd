/*
 * Runs the text analyzer and the issue search over small strings and compares what they find with
 * expected marks or offsets. The analyzer tests go through MarkIssues, which turns the issues into
 * a line of digits to lay under the text, so the column of a digit is the offset of its issue. The
 * search tests go through Search, which gives one offset or -1 and can collect the positions
 * passed to the leave callback. The last tests of each group use long texts, where the work must
 * grow no faster than the text.
 */
#include <vector>

#include "platform/bstr.h"
#include "string_source.h"
#include "text_services/proofing/issue_search.h"
#include "text_services/proofing/text_analyzer.h"

namespace qzdom::test {
namespace {

using Check = ProofCheckFlags;
using Direction = ProofDirectionFlags;

constexpr auto kAllChecks = Check(0x1FFF);
constexpr auto kAllPairs = ProofPairFlags(0xBF);

/// Under each character that has an issue, the number of its kind.
std::wstring MarkIssues(StringSource& source, Check checks, ProofPairFlags pairs = kAllPairs,
                        const TextRunAttributes* start = nullptr) {
    const CQZTextAnalyzer analyzer(&source, {0, source.GetLength()}, checks, pairs, start);
    std::wstring marks;
    for (const TextIssue& issue : analyzer.Issues()) {
        EXPECT_EQ(issue.character, source.text.at(issue.position.Offset()));
        // Issues must come in ascending order, at most one to a character. An earlier offset would
        // make the resize below cut off digits already written instead of padding with spaces.
        EXPECT_GE(issue.position.Offset(), std::ssize(marks)) << source.text;
        marks.resize(issue.position.Offset(), L' ');
        // As the tables show, 1 is a closer without an opener, 2 an opener without a closer, 3 a
        // space before punctuation, 4 punctuation inside a word, 5 a double space, 6 a change of
        // attributes, 7 a small letter starting a sentence, 8 a small letter before a capital and
        // 9 a mix of widths.
        marks += std::to_wstring(ToNumber(issue.kind));
    }
    return marks;
}

void ExpectIssues(Check checks, std::initializer_list<Case> cases, LANGID language = 0) {
    for (const auto& [text, marks] : cases) {
        StringSource source(text);
        // The source answers with this language at every position, since entries in attributes are
        // looked up before its other answers.
        source.attributes[TextAttributeKind::Language] = [=](int32_t) { return language; };
        EXPECT_EQ(MarkIssues(source, checks), marks) << text;
    }
}

TEST(Proofing, MatchesPairs) {
    // Each sort of bracket is matched by itself, so crossed ones pass: in "([)] {<} >>" the > at 9
    // closes the < at 6, and just the one at 10 is left over. An apostrophe between letters is no
    // closing quote.
    ExpectIssues(Check::Pairs, {
                                   {L"a (b", L"  2"},
                                   {L"a) (b) [c]", L" 1"},
                                   {L"([)] {<} >>", L"          1"},
                                   {L"\"a\" \"b", L"    2"},
                                   {L"don\u2019t \u2018a\u2019 dogs\u2019", L"              1"},
                                   {L"\u201Ea\u201C \u201Cb\u201D \u201D", L"        1"},
                                   {L"\u300Ca\u300F \uFF08\uFF09", L"2 1"},
                                   {L"\u00BFa b!", L""},
                               });
    // In this language the inverted marks open pairs, and each needs its own closer: in the second
    // text the one at 0 stays open and the "!" at 4 closes nothing. With language 0 the same text
    // has no issue.
    ExpectIssues(Check::Pairs, {{L"\u00BFQu\u00E9? \u00A1S\u00ED!", L""}, {L"\u00BFa b!", L"2   1"}}, 0x540A);

    StringSource source(L"([{");
    EXPECT_EQ(MarkIssues(source, Check::Pairs, ProofPairFlags::Brackets), L" 2");
    EXPECT_EQ(MarkIssues(source, Check::None), L"");
}

TEST(Proofing, FindsSpaceBeforePunctuation) {
    ExpectIssues(Check::SpaceBeforePunctuation, {{L"a , b ?", L"  3   3"}, {L", a .5 - b", L""}, {L" ,", L" 3"}});
    ExpectIssues(Check::SpaceBeforePunctuation, {{L"a , b ? c ; d", L"  3"}}, 0x0C0C);
    // With IgnoreLonePunctuation, a mark with nothing but white space around it is skipped by both
    // checks; a letter after it, as in " , a", brings the issue back.
    ExpectIssues(Check::SpaceBeforePunctuation | Check::Pairs | Check::IgnoreLonePunctuation,
                 {{L" ,", L""}, {L" ( \n", L""}, {L" , a", L" 3"}, {L"\u00B6\n(a", L"  2"}});
}

TEST(Proofing, FindsPunctuationInsideWordsButNotInAbbreviationsOrAddresses) {
    // The issue sits on the mark right before the next letter, so "c),d" gives the comma at 6 and
    // not the bracket. A known ending must be complete ("example.organ" is reported), and the name
    // before it can be too short, as in "ab.net".
    ExpectIssues(Check::PunctuationInsideWord,
                 {
                     {L"a.b c),d", L" 4    4"},
                     {L"it's e.g. 1.5 (a) b?c", L""},
                     {L"www.example.de", L"   4       4"},
                     {L"www.example.info", L""},
                     {L"see WWW.my-site.org", L""},
                     {L"see example.com example.org, ab.net", L"                               4"},
                     {L"see example.organ", L"           4"},
                     {L"see http://www.example.edu/a.b", L""},
                 });
    ExpectIssues(Check::PunctuationInsideWord, {{L"a.b", L""}}, 0x0411);
}

TEST(Proofing, FindsDoubleSpaces) {
    // A run of spaces is one issue at its first space, and a no-break space counts. Two spaces may
    // follow a sentence, three may not; spaces that end the text are not reported.
    ExpectIssues(Check::DoubleSpace, {
                                         {L"a  b    c \u00A0d", L" 5  5    5"},
                                         {L"End.  Next.   More", L"           5"},
                                         {L"  ab   ", L"5"},
                                     });
    // Beside the tag of a block, the line break and indentation of the source do not count; beside other tags they do.
    ExpectIssues(Check::DoubleSpace, {
                                         {L"Fine\u00A6\n    \u00A6More  x", L"               5"},
                                         {L"a\n   \u00B6b", L""},
                                         {L"a`\n   `b", L"  5"},
                                     });
}

TEST(Proofing, FindsWrongCapitals) {
    ExpectIssues(Check::LowercaseSentenceStart, {
                                                    {L"Stop. next! \"\u00E9\"? Yes.", L"      7      7"},
                                                    {L"Stop.) next., more. 5 a", L""},
                                                    {L"See e.g. this example.com site", L""},
                                                });
    // Just a lone small letter that begins a word counts: "abC" passes, while "iPod" is marked at
    // its i, offset 10.
    ExpectIssues(Check::LowerThenUpper, {{L"hELLO abC iPod", L"8         8"}});
}

TEST(Proofing, FindsMixedWidths) {
    // Tags do not part the neighbours: the half-width kana at 4 is compared with the full-width
    // letter at 1. The change back at 6 is a second issue.
    ExpectIssues(Check::WidthMix, {{L"`\uFF21``\uFF76\uFF76\uFF21a\uFF21", L"    9 9"}});
}

TEST(Proofing, ReadsEachCharacterOfItsRangeOnce) {
    // In the second text the spaces at 1 and 4 have two tags between them and still make one
    // double space, marked at 1.
    ExpectIssues(kAllChecks, {{L"A` `b` `(`c`)`", L""}, {L"A `` b `(c", L" 5      2"}});

    StringSource source(L"(a)``( .");
    // The range ends between two tags. The character that follows them is the "(" at 5, outside
    // the range, so it must not be reported as unclosed.
    EXPECT_EQ(CQZTextAnalyzer(&source, {0, 4}, kAllChecks, kAllPairs, nullptr).GetIssueCount(), 0u);
    // The end is past the text and the start is past the first "(", so the ")" at 2 has no opener.
    // With the "(" at 5 and the full stop at 7 that makes three.
    const CQZTextAnalyzer analyzer(&source, {1, 99}, kAllChecks, kAllPairs, nullptr);
    ASSERT_EQ(analyzer.GetIssueCount(), 3u);
    EXPECT_EQ(analyzer.GetIssue(2)->character, L'.');
    EXPECT_FALSE(analyzer.GetIssue(3) || analyzer.GetIssue(-1));
}

/// The letter decides the format: f, s, b, c and g have another font, size, style, colour and background, and u none.
struct Formatted : StringSource {
    using StringSource::StringSource;

    bool GetTextFormat(int32_t pos, uint16_t* styleBits, BSTR* fontName, uint16_t* size, uint32_t* textColor,
                       uint32_t* backColor) override {
        // A space reports the other font too, yet the font name test expects no mark at 2: the
        // format of white space does not count.
        const wchar_t c = text[pos];
        *fontName = Bstr(c == L'f' || c == L' ' ? L"Other" : L"Plain").Detach();
        *size = c == L's' ? 20 : 10;
        *styleBits = c == L'u' ? 0 : c == L'b' ? 3 : 1;
        *textColor = c == L'c';
        *backColor = c == L'g';
        return true;
    }
};

TEST(Proofing, FindsAttributeChanges) {
    Formatted source(L"ua affassabacagau");
    // The change of background at 14 and 15 is reported under each of the attribute checks,
    // whichever is asked for. The unformatted u at either end gives no issue.
    const std::pair<Check, const wchar_t*> cases[] = {
        {Check::FontName, L"    6 6       66"},      {Check::FontSize, L"       6 6    66"},
        {Check::FontStyle, L"          66  66"},     {Check::TextColor, L"            6666"},
        {Check::AllAttributes, L"    6 66 6666666"}, {Check::DoubleSpace, L""},
    };
    for (const auto& [checks, marks] : cases) {
        EXPECT_EQ(MarkIssues(source, checks), marks);
    }

    // With no start attributes, the first formatted letter sets what later ones are compared with.
    // With these empty ones, the style check marks that letter, at 1, as a change, and size and
    // colour report nothing.
    const TextRunAttributes unknown;
    EXPECT_EQ(MarkIssues(source, Check::FontSize | Check::TextColor, kAllPairs, &unknown), L"");
    EXPECT_EQ(MarkIssues(source, Check::FontStyle, kAllPairs, &unknown), L" 6        66  66");
}

/// The offset of the issue found, or -1.
int32_t Search(StringSource& source, Direction direction, int32_t caret, Check checks = kAllChecks,
               std::vector<int32_t>* leftAt = nullptr) {
    const auto leave = [&](int32_t pos) {
        if (leftAt) {
            leftAt->push_back(pos);
        }
    };
    const auto issue = SearchForIssue(source, {direction, checks, kAllPairs, caret, leave, [] {}}, {});
    return issue ? issue->position.Offset() : -1;
}

TEST(IssueSearch, GoesFromParagraphToParagraph) {
    // The issues are at 9, 13 and 26. The caret at 8 is on the tag before the ")" at 9 and counts
    // as being on that issue, so Next from there goes on to 13.
    StringSource source(L"Fine\n\nA `) b (\n\n\n  Fine\u00B6C [d\u00B6Fine");
    const struct {
        Direction direction;
        int32_t caret;
        int32_t found;
    } cases[] = {
        {Direction::First, 20, 9},    {Direction::Last, 0, 26},       {Direction::Next, 0, 9},
        {Direction::Next, 8, 13},     {Direction::Next, 13, 26},      {Direction::Next, 16, 26},
        {Direction::Next, 26, -1},    {Direction::Previous, 26, 13},  {Direction::Previous, 16, 13},
        {Direction::Previous, 13, 9}, {Direction::Previous, 9, -1},   {Direction::None, 20, -1},
        {Direction::Next, -5, -1},    {Direction::Previous, 999, -1},
    };
    for (const auto& [direction, caret, found] : cases) {
        EXPECT_EQ(Search(source, direction, caret), found) << ToNumber(direction) << " from " << caret;
    }

    std::vector<int32_t> leftAt;
    Search(source, Direction::Next, 13, kAllChecks, &leftAt);
    Search(source, Direction::Previous, 26, kAllChecks, &leftAt);
    // Both searches add to one list. Going forward, the position is the end of each paragraph,
    // past its mark (15, 24, 29); going back, it is the start (24, 19, 6). The paragraph with the
    // issue is included, and blank lines are not.
    EXPECT_EQ(leftAt, (std::vector{15, 24, 29, 24, 19, 6}));
}

TEST(IssueSearch, MissesNoLineOfAnEndlessParagraph) {
    for (const int32_t line : {0, 7, 300, 900, 999}) {
        StringSource source(Repeat(L"some more\n", 1'000));
        source.text[line * 10 + 2] = L'(';
        EXPECT_EQ(Search(source, Direction::First, 0, Check::Pairs), line * 10 + 2);
        EXPECT_EQ(Search(source, Direction::Last, 0, Check::Pairs), line * 10 + 2);
    }
}

TEST(IssueSearch, EndsOnEveryTextAndReadsInProportionToIt) {
    for (const wchar_t* piece : {L"word ", L"word\n", L"word`\u00B6", L"\n", L" ", L"`", L">\n", L"\uFFFC\n"}) {
        for (const Direction direction : {Direction::First, Direction::Last}) {
            const auto readsIn = [&](size_t pieces) {
                StringSource source(L"Word " + Repeat(piece, pieces));
                EXPECT_EQ(Search(source, direction, 0, Check::LowerThenUpper), -1);
                return source.reads;
            };
            // Four times the pieces may take at most five times the reads; a search that reread
            // the text for each piece would take about sixteen times as many.
            EXPECT_LE(readsIn(40'000), 5 * readsIn(10'000)) << piece;
        }
    }
}

// A check that went back over the text for each mark would not end within the test's time limit.
TEST(Proofing, GetsThroughAMegabyteOfMarks) {
    for (const std::wstring& text : {Repeat(L".", 1'000'000), Repeat(L"ab.", 300'000), Repeat(L"1www.abcd", 100'000),
                                     Repeat(L"abcd.efgh ", 50'000) + L"://1" + Repeat(L"a", 500'000)}) {
        StringSource source(text);
        EXPECT_LT(CQZTextAnalyzer(&source, {0, source.GetLength()}, kAllChecks, kAllPairs, nullptr).GetIssueCount(),
                  text.size());
    }
}

}  // namespace
}  // namespace qzdom::test
