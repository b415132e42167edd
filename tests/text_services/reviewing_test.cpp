// The text node's word lists and proofreading, as a host reaches them. Their rules are tested in tests/text_units.

#include "tests/support/failing_allocation.h"
#include "tests/support/repeat.h"
#include "text_node_fixture.h"

namespace qzdom::test {
namespace {

using Direction = ProofDirectionFlags;
using Kind = TextIssueKind;

// 0x1FFF sets the low 13 bits. 0xBF is binary 1011 1111, so the pair mask is no plain run of ones:
// bit 6 stays clear.
constexpr auto kAllChecks = ProofCheckFlags(0x1FFF);
constexpr auto kAllPairs = ProofPairFlags(0xBF);

/// An issue's offset, kind and character.
using Issue = std::tuple<LONG, Kind, wchar_t>;

// The helpers check how the outputs of a call fit together before they hand back a short value, so
// a test that merely compares words or issues also tests those contracts.
class Reviewing : public TextNodeTest {
protected:
    ComPtr<IQZTextSearch> Search() const { return As<IQZTextSearch>(); }
    ComPtr<IQZTextProofing> Proofing() const { return As<IQZTextProofing>(); }

    /// The word list with each word's tags shortened to brackets, or "none".
    std::wstring Words(TextUnitCode unit = TextUnitCode::Document, uint32_t offset = 0) {
        // A null string must come with E_FAIL and any other with S_OK, so "none" in a test stands
        // for a failed call and not for an empty list.
        Bstr markup;
        const HRESULT result = Search()->GetWordList(unit, offset, markup.Put());
        EXPECT_EQ(result, markup ? S_OK : E_FAIL);
        std::wstring words(markup ? markup.View() : L"none");
        // The closing bracket in each tag keeps "<QZ:WORD>" from matching inside "<QZ:WORDS>". A
        // count other than 2 has no entry here, so its tag would stay in the string and fail the
        // comparison.
        for (const auto& [tag, shortened] : {std::pair(L"<QZ:WORDS>", L""),
                                             {L"</QZ:WORDS>", L""},
                                             {L"<QZ:WORD>", L"["},
                                             {L"<QZ:WORD count=2>", L"2["},
                                             {L"</QZ:WORD>", L"]"}}) {
            for (size_t at = words.find(tag); at != std::wstring::npos; at = words.find(tag)) {
                words.replace(at, wcslen(tag), shortened);
            }
        }
        return words;
    }

    // Reads the issues by index until a call gives something other than S_OK, then compares how
    // many came with what GetIssueCount promised. Both calls must get the same unit and masks for
    // that to hold.
    std::vector<Issue> Issues(TextUnitCode unit) {
        uint32_t count = 0;
        EXPECT_EQ(Proofing()->GetIssueCount(unit, kAllChecks, kAllPairs, &count), S_OK);
        std::vector<Issue> issues;
        Variant position;
        Kind kind{};
        wchar_t character = 0;
        while (Proofing()->GetIssue(unit, kAllChecks, kAllPairs, issues.size(), &position, &kind, &character) == S_OK) {
            issues.emplace_back(position.AsI4().value(), kind, character);
        }
        EXPECT_EQ(issues.size(), count);
        return issues;
    }

    // Returns the issue reached, or nothing when the search ends without one. The call must give
    // S_OK in both cases; the flag alone tells them apart.
    std::optional<Issue> GoTo(Direction direction) {
        Variant position;
        Kind kind{};
        wchar_t character = 0;
        // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check below fails if the
        // call leaves the flag unwritten.
        VARIANT_BOOL found = 1;
        EXPECT_EQ(
            Proofing()->FindNextIssue(direction, kAllChecks, kAllPairs, nullptr, &position, &kind, &character, &found),
            S_OK);
        EXPECT_EQ(found, ToVariantBool(position.vt == VT_I4));
        return found ? std::optional(Issue(position.lVal, kind, character)) : std::nullopt;
    }
};

// The text is the same in both halves and has an unclosed bracket to report, so the first failures
// come from the state of the node and not from a lack of issues.
TEST_F(Reviewing, NeedsAConfiguredEngineAndSomewhereToAnswer) {
    View("a (b");
    uint32_t number = 0;
    Variant position;
    Kind kind{};
    wchar_t character = 0;
    VARIANT_BOOL found = 0;
    constexpr TextUnitCode kUnit = TextUnitCode::Document;
    EXPECT_EQ(Words(), L"none");
    EXPECT_EQ(Proofing()->GetIssueCount(kUnit, kAllChecks, kAllPairs, &number), E_FAIL);
    EXPECT_EQ(Proofing()->GetIssue(kUnit, kAllChecks, kAllPairs, 0, &position, &kind, &character), E_FAIL);
    EXPECT_EQ(Proofing()->FindNextIssue(Direction::First, kAllChecks, kAllPairs, nullptr, &position, &kind, &character,
                                        &found),
              E_FAIL);

    Edit("a (b");
    // A missing output gives E_FAIL for the word list but E_INVALIDARG for the calls below.
    EXPECT_EQ(Search()->GetWordList(kUnit, 0, nullptr), E_FAIL);
    EXPECT_EQ(document->GetContentLength(nullptr), E_INVALIDARG);
    EXPECT_EQ(Proofing()->GetIssueCount(kUnit, kAllChecks, kAllPairs, nullptr), E_INVALIDARG);
    EXPECT_EQ(Proofing()->GetIssue(kUnit, kAllChecks, kAllPairs, 0, nullptr, &kind, &character), E_INVALIDARG);
    EXPECT_EQ(Proofing()->FindNextIssue(Direction::First, kAllChecks, kAllPairs, nullptr, &position, &kind, &character,
                                        nullptr),
              E_INVALIDARG);
}

TEST_F(Reviewing, ListsTheWordsOfAUnitAsThePageIsNow) {
    Edit("<p>The <b>cat</b> x</p><p id=e>A c<i>a</i>t. 42</p>");
    // Higher counts come first, then the order of character codes, which puts capitals before
    // small letters. The second "cat" counts although a tag splits it.
    EXPECT_EQ(Words(), L"2[cat][A][The][x]");
    // Tags take up offsets too: the second paragraph starts at 13, so 15 is the space after its
    // "A". Below, 6 is the "c" of the first "cat" and 23 is the "4" of "42", which is no word.
    EXPECT_EQ(Words(TextUnitCode::Paragraph, 15), L"[A][cat]");
    EXPECT_EQ(Words(TextUnitCode::Word, 6), L"[cat]");
    EXPECT_EQ(Words(TextUnitCode::Word, 23), L"none");
    EXPECT_EQ(Words(TextUnitCode::TableCell, 1), L"none");
    EXPECT_EQ(Words(TextUnitCode::Document, UINT32_MAX), L"none");

    Page().ById(L"e").SetText(L"dog");
    EXPECT_EQ(Words(), L"[The][cat][dog][x]");
    uint32_t length = 0;
    EXPECT_EQ(document->GetContentLength(&length), S_OK);
    // The first paragraph takes 13 positions and the second, now "dog" between two tags, takes 5.
    // The length is one more than these 18.
    EXPECT_EQ(length, 19u);
}

TEST_F(Reviewing, EachSettingShapesTheWords) {
    Edit("a{b c}d e~f g_h i*j k-l m1}2n. Next one# Last");
    // U+007D is the closing brace, given by code in one set and as itself in the next. With these
    // sets "#" ends the sentence and the full stop does not, so "Next one" is listed and "Last" is
    // not.
    ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_TRUE, Bstr(L"{"), Bstr(L"u+007D"), Bstr(L"}"),
                                                Bstr(L"~"), Bstr(L"_"), Bstr(L"#"), Bstr(L"*")),
              S_OK);
    EXPECT_EQ(Words(TextUnitCode::Sentence), L"[Next][a][b][c][d][e][f][g][h][i*j][k-l][m1}2n][one]");

    // The sets stay, and only VARIANT_TRUE is true.
    document->ConfigureTextUnitEngine(VARIANT_TRUE, 1, {}, {}, {}, {}, {}, {}, {});
    // The first switch went from false to true, and the 1 turns the second off. So "e~f" and "g_h"
    // are now whole, while "i*j" and "m1}2n" fall apart and the bare digits drop out.
    EXPECT_EQ(Words(TextUnitCode::Sentence), L"[Next][a][b][c][d][e~f][g_h][i][j][k-l][m][n][one]");
}

TEST_F(Reviewing, KeepsAPasswordToItself) {
    View("<input id=plain value='open (sesame'><input id=secret type=password value='open (sesame'>");
    TakeField(L"plain");
    EXPECT_EQ(Words(), L"[open][sesame]");
    EXPECT_EQ(GoTo(Direction::First), Issue(5, Kind::UnclosedOpener, L'('));

    TakeField(L"secret");
    // For a password the word list fails, while the search below succeeds and reports nothing
    // found.
    EXPECT_EQ(Words(), L"none");
    EXPECT_EQ(GoTo(Direction::First), std::nullopt);
}

TEST_F(Reviewing, CountsTheIssuesOfTheUnitAtTheCaret) {
    Edit("<p>One <b>(two)</b> <i>tHREE</i></p><p>Four  five)</p>");
    // Offsets count each tag as one position: <p> is 0, "One " 1 to 4, <b> 5, "(two)" 6 to 10,
    // </b> 11, the space 12, <i> 13, and so "t" is 14.
    const Issue capitals(14, Kind::LowerThenUpper, L't');
    const Issue spaces(26, Kind::DoubleSpace, L' ');
    const Issue closer(32, Kind::UnmatchedCloser, L')');

    Page().SetCaret(Page().Find(L"One").start);
    EXPECT_EQ(Issues(TextUnitCode::Document), (std::vector{capitals, spaces, closer}));
    EXPECT_EQ(Issues(TextUnitCode::Paragraph), std::vector{capitals});
    Page().Select(Page().Find(L"five"));
    // The bracket at 32 comes right after the selected "five" at 28 to 31. The word unit takes it
    // in, the selection does not.
    EXPECT_EQ(Issues(TextUnitCode::Word), std::vector{closer});
    EXPECT_EQ(Issues(TextUnitCode::Selection), std::vector<Issue>{});
}

TEST_F(Reviewing, MovesTheCaretFromIssueToIssue) {
    Edit("<p>A (b</p><p>Fine</p><p>C <b>d]</b></p>");
    const Issue opener(3, Kind::UnclosedOpener, L'(');
    const Issue closer(17, Kind::UnmatchedCloser, L']');
    const int closerPosition = Page().Find(L"]").start;

    EXPECT_EQ(GoTo(Direction::First), opener);
    EXPECT_EQ(GoTo(Direction::Next), closer);
    // A search that finds nothing leaves the caret where it was, which the next line checks. The
    // search back from there must then give the opener and not the closer again.
    EXPECT_EQ(GoTo(Direction::Next), std::nullopt);
    EXPECT_EQ(Page().Selection(), (sim::Span{closerPosition, closerPosition}));
    EXPECT_EQ(GoTo(Direction::Previous), opener);
    EXPECT_EQ(GoTo(Direction::Previous), std::nullopt);
    EXPECT_EQ(GoTo(Direction::Last), closer);
}

TEST_F(Reviewing, SearchesANestedPageInCallsInProportionToItsDepth) {
    // Each end tag of a tower of blocks is a paragraph of its own, and each of them reads the same run of tags.
    const auto callsFor = [&](int depth) {
        Edit(Repeat("<div>", depth) + "A (b" + Repeat("</div>", depth));
        const size_t before = sim::CallCount();
        // The start tags take offsets 0 to depth - 1, then come "A" and a space, so the bracket is
        // at depth + 2.
        EXPECT_EQ(GoTo(Direction::First), Issue(depth + 2, Kind::UnclosedOpener, L'('));
        EXPECT_EQ(GoTo(Direction::Next), std::nullopt);
        return sim::CallCount() - before;
    };
    const size_t few = callsFor(50);
    // The second page is 20 times as deep. Cost in proportion to depth gives about 20 times the
    // calls, well under 40, while cost that grows with the square would give about 400 times.
    EXPECT_LT(callsFor(1'000), 40 * few);
}

TEST_F(Reviewing, TakesItsPunctuationRulesFromThePagesLanguage) {
    Edit("<body lang=FRA>Quoi ? Non , merci");
    // French allows the space before "?" at 5, so the first issue is the comma at 11. The same
    // text in English stops at the question mark.
    EXPECT_EQ(GoTo(Direction::First), Issue(11, Kind::SpaceBeforePunctuation, L','));
    Edit("<body lang=ENU>Quoi ? Non , merci");
    EXPECT_EQ(GoTo(Direction::First), Issue(5, Kind::SpaceBeforePunctuation, L'?'));
}

TEST_F(Reviewing, SurvivesAFailingBrowserAndAFullHeap) {
    Edit("<p>A <b>cat</b></p><p>(dog</p>");
    // The results are ignored because any of these calls may rightly fail here. What counts is
    // that each run returns and that the word list afterwards is complete.
    const auto review = [&] {
        Bstr markup;
        Variant position;
        Kind kind{};
        wchar_t character = 0;
        VARIANT_BOOL found = 0;
        Search()->GetWordList(TextUnitCode::Document, 0, markup.Put());
        Proofing()->GetIssue(TextUnitCode::Document, kAllChecks, kAllPairs, 0, &position, &kind, &character);
        Proofing()->FindNextIssue(Direction::First, kAllChecks, kAllPairs, nullptr, &position, &kind, &character,
                                  &found);
    };
    sim::WithEachCallFailing(review);
    WithEachAllocationFailing(review);
    EXPECT_EQ(Words(), L"[A][cat][dog]");
}

}  // namespace
}  // namespace qzdom::test
