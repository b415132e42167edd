/*
 * Plays a screen reader at work on a page in design mode: it finds text, places the caret, reads
 * by unit, walks a table, replaces text and asks for fonts. Each test shows a page, works out
 * offsets from a word that Find locates, and then acts through interfaces queried from root_. The
 * caret or selection is the state that the helpers share, so the order of their calls matters.
 * Most of the tests put hidden text in the way and expect the same result in both document modes,
 * since what the page shows has to decide what is found, read or replaced.
 */
#include <optional>
#include <string>

#include "tests/end_to_end/library_test.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

/// What a screen reader does for someone who works on a document, through the public interfaces alone.
class Editing : public LibraryTest {
protected:
    // Queries root_ anew on each call, so that after another Show the helpers work on the current
    // root_. A failed query is only recorded as a test failure and does not end the test.
    template <typename Interface>
    ComPtr<Interface> Text() const {
        ComPtr<Interface> part;
        EXPECT_EQ(root_->QueryInterface(__uuidof(Interface), part.PutVoid()), S_OK);
        return part;
    }

    // Gives the start of the selection, which is the caret only while nothing is selected.
    uint32_t Caret() const {
        uint32_t offset = 0;
        EXPECT_EQ(Text<IQZTextDocument>()->GetSelectionStart(&offset, nullptr), S_OK);
        return offset;
    }

    // A selection whose ends are equal is a caret. The library may place it elsewhere than asked
    // when the offset lies in hidden text, so a test that depends on the place reads it back with
    // Caret.
    void PutCaretAt(uint32_t offset) const { EXPECT_EQ(Text<IQZTextDocument>()->SetSelection(offset, offset), S_OK); }

    // Reads the unit around the caret without moving it. With TextUnitCode::Selection it reads
    // what is selected.
    std::wstring Say(TextUnitCode unit) const {
        Bstr text;
        TextOutputType type{};
        uint32_t start = 0;
        uint32_t end = 0;
        EXPECT_EQ(Text<IQZTextDocument>()->GetMarkedUpTextAt(Caret(), unit, TextUnitMode::Whole, FALSE, text.Put(),
                                                             nullptr, &type, &start, &end, nullptr),
                  S_OK);
        return std::wstring(text.View());
    }

    /// Says the unit at the caret, then moves to each next one and says it.
    std::vector<std::wstring> ReadOn(TextUnitCode unit, size_t count) const {
        std::vector<std::wstring> said{Say(unit)};
        uint32_t offset = 0;
        POINT point{};
        // MoveByUnit only reports where the next unit begins; PutCaretAt makes the move, and the
        // next round starts from there. The loop ends at the first result other than S_OK, so a
        // count larger than the page needs reads to the last unit. The first unit counts too: a
        // count of 3 moves twice.
        while (said.size() < count &&
               Text<IQZTextDocument>()->MoveByUnit(Caret(), unit, TextDirection::Next, &offset, &point) == S_OK) {
            PutCaretAt(offset);
            said.push_back(Say(unit));
        }
        return said;
    }

    // With the default flags the search begins at the start of the page, wherever the caret is.
    // With Forward it goes on from the selection. A word that is not found fails the test and
    // gives 0.
    uint32_t Find(std::wstring_view word, FindTextFlags flags = FindTextFlags::FromStart) const {
        uint32_t offset = 0;
        EXPECT_EQ(Text<IQZTextSearch>()->FindTextOffset(Bstr(word), 0, flags, &offset), S_OK);
        return offset;
    }

    /// Goes to a cell of the caret's table, and says it after its headers.
    std::wstring GoToCell(int32_t column, int32_t row) const {
        // Columns and rows count from 0, headers included: in the first test's table column 1, row
        // 1 is "May", under "Sown" and beside "Bean". The caret must already be in the table,
        // because the cell is looked up from there.
        const auto table = Text<IQZTextTable>();
        CellRange range{};
        VARIANT_BOOL ok{};
        EXPECT_EQ(table->GetCellRange(Caret(), column, row, &range, &ok), S_OK);
        // The move comes before the headers are asked for, since both header calls and Say work
        // from the caret and would otherwise describe the cell just left.
        PutCaretAt(range.start);
        Bstr left;
        Bstr above;
        EXPECT_EQ(table->GetRowHeader(Caret(), VARIANT_FALSE, left.Put(), &ok), S_OK);
        EXPECT_EQ(table->GetColumnHeader(Caret(), VARIANT_TRUE, VARIANT_FALSE, above.Put(), &ok), S_OK);
        return std::wstring(left.View()) + L", " + std::wstring(above.View()) + L": " + Say(TextUnitCode::TableCell);
    }
};

TEST_F(Editing, AUserReadsCorrectsAndProofreadsADocument) {
    // 30 columns.
    const sim::Browser& browser = Show(
        "<p>Dear Ada, the <b>beans</b> are up. The peas are late.</p>\n"
        "<p id=second>Bring teh trowel (the small one.</p>\n"
        "<table><tr><th>Plant<th>Sown<th>Up<tr><th>Bean<td>May<td>June<tr><th>Pea<td>March<td>not yet</table>",
        {.designMode = true, .windowRect = {100, 100, 340, 580}});
    const auto document = Text<IQZTextDocument>();
    // Text only records a failed query, so the pointer is checked here before the rest of the test
    // uses it.
    ASSERT_TRUE(document);
    ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}), S_OK);

    const uint32_t top = Find(L"Dear");
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Word, 5), ElementsAre(L"Dear", L"Ada,", L"the", L"beans", L"are"));
    PutCaretAt(top);
    // A line keeps its trailing space where it wraps; a sentence or a paragraph is given without
    // one. "Dear Ada, the beans are up. " takes 28 of the 30 columns, and "The" would need 31. The
    // caret goes back to the top before each reading because ReadOn leaves it at the last unit
    // said.
    EXPECT_THAT(ReadOn(TextUnitCode::Line, 3),
                ElementsAre(L"Dear Ada, the beans are up. ", L"The peas are late.", L"Bring teh trowel (the small "));
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Sentence, 3), ElementsAre(L"Dear Ada, the beans are up.", L"The peas are late.",
                                                               L"Bring teh trowel (the small one."));
    PutCaretAt(top);
    EXPECT_THAT(ReadOn(TextUnitCode::Paragraph, 2),
                ElementsAre(L"Dear Ada, the beans are up. The peas are late.", L"Bring teh trowel (the small one."));

    PutCaretAt(Find(L"Plant"));
    EXPECT_EQ(GoToCell(1, 1), L"Bean, Sown: May");
    EXPECT_EQ(GoToCell(2, 1), L"Bean, Up: June");
    EXPECT_EQ(GoToCell(2, 2), L"Pea, Up: not yet");

    // The caret is in the last cell of the table, below the slip, so a forward search reaches
    // "teh" only by wrapping around to the start of the page.
    const uint32_t slip = Find(L"teh", FindTextFlags::Forward | FindTextFlags::WrapAround);
    ASSERT_EQ(document->SetSelection(slip, slip + 3), S_OK);
    // With text selected, the selection is what gets replaced, and the offsets 0 and 0 do not
    // count. The caret ends up behind the new text, four characters on from the slip for "your".
    ASSERT_EQ(Text<IQZTextEdit>()->ReplaceText(0, 0, Bstr(L"your")), S_OK);
    EXPECT_EQ(browser.ById(L"second").Text(), L"Bring your trowel (the small one.");
    EXPECT_EQ(Caret(), slip + 4);

    Variant position;
    TextIssueKind kind{};
    wchar_t character = 0;
    VARIANT_BOOL found{};
    // Searches onward from the caret, which stands after "your", and meets the bracket that is
    // never closed. The test does not move the caret afterwards, so reading "(the" there shows
    // that the search itself has placed it at the bracket.
    ASSERT_EQ(Text<IQZTextProofing>()->FindNextIssue(ProofDirectionFlags::Next, ProofCheckFlags::Pairs,
                                                     ProofPairFlags::Parentheses, nullptr, position.Put(), &kind,
                                                     &character, &found),
              S_OK);
    EXPECT_EQ(std::tuple(found, kind, character), std::tuple(VARIANT_TRUE, TextIssueKind::UnclosedOpener, L'('));
    EXPECT_EQ(Say(TextUnitCode::Word), L"(the");
}

/// The offsets of a page are worked out from the place of a word that the page shows, found first.
struct Anchor {
    const wchar_t* word = nullptr;
    // Counts markup positions, not just shown characters: a tag takes one position and hidden
    // characters one each. It is added to the offset that Find gives for the word.
    int32_t delta = 0;
};

TEST_F(Editing, FindsOnlyTheTextThatThePageShows) {
    struct Case {
        const char* name;
        sim::Source page;
        const wchar_t* sought;
        FindTextFlags flags;
        /// Where the match is, or nowhere.
        std::optional<Anchor> match;
    };
    constexpr auto kFromStart = FindTextFlags::FromStart;
    constexpr auto kFromEnd = FindTextFlags::FromEnd;
    // In "w ab<span>x</span>c" the "w" is at 0, "ab" at 2 and 3, the start tag at 4, "x" at 5, the
    // end tag at 6 and "c" at 7, hence the delta of 7 for "c". Searching backward for "zz" in "aa
    // zz", the match begins at 3, and less its length of 2 that gives 1.
    const Case cases[] = {
        {"undisplayed first", "<p>aa <b style=display:none>zz</b> bb zz.</p>", L"zz", kFromStart, Anchor{L"bb", 3}},
        // A backward search gives the match's start less the length of the text.
        {"undisplayed last", "<p>aa zz <b style=display:none>zz</b> bb.</p>", L"zz", kFromEnd, Anchor{L"aa", 1}},
        {"invisible first", "<p>aa <b style=visibility:hidden>zz</b> bb zz.</p>", L"zz", kFromStart, Anchor{L"bb", 3}},
        {"invisible last", "<p>aa zz <b style=visibility:hidden>zz</b> bb.</p>", L"zz", kFromEnd, Anchor{L"aa", 1}},
        {"invisible only", "<p>aa <b style=visibility:hidden>zz</b> bb.</p>", L"zz", kFromStart, std::nullopt},
        {"undisplayed only", "<p>aa <b style=display:none>zz</b> bb.</p>", L"zz", kFromStart, std::nullopt},
        {"across undisplayed", "<p>w ab<span style=display:none>x</span>c.</p>", L"abc", kFromStart, Anchor{L"w", 2}},
        {"undisplayed letter", "<p>w ab<span style=display:none>x</span>c.</p>", L"abxc", kFromStart, std::nullopt},
        {"invisible letter", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"abxc", kFromStart, std::nullopt},
        {"invisible letter, case ignored", "<p>w AB<span style=visibility:hidden>X</span>C.</p>", L"abxc",
         kFromStart | FindTextFlags::IgnoreCase, std::nullopt},
        // The page shows "w ab c." here, the hidden letter's blank room parting the words beside it.
        {"before invisible", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"ab", kFromStart, Anchor{L"w", 2}},
        {"before invisible, backward", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"AB",
         kFromEnd | FindTextFlags::IgnoreCase, Anchor{L"w", 0}},
        {"after invisible", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"c", kFromStart, Anchor{L"w", 7}},
        {"across invisible as shown", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"ab c", kFromStart,
         Anchor{L"w", 2}},
        {"across invisible as written", "<p>w ab<span style=visibility:hidden>x</span>c.</p>", L"abc", kFromStart,
         std::nullopt},
        // And "w abc." here, so "ab" is no whole word; the next one is.
        {"before undisplayed", "<p>w ab<span style=display:none>x</span>c ab.</p>", L"ab", kFromStart, Anchor{L"w", 9}},
        {"inside a word and hidden", "<p>w <b style=display:none>gone</b>xab abx <i>ab</i>.</p>", L"ab", kFromStart,
         Anchor{L"w", 17}},
    };
    for (const Case& test : cases) {
        for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
            // The simulated engine may or may not find undisplayed text by itself. The outcome has
            // to be the same, so the library must both reject matches that the engine offers in
            // hidden text and find those that the engine misses across it.
            for (const bool findsUndisplayed : {false, true}) {
                SCOPED_TRACE(std::string(test.name) + (mode == sim::DocumentMode::Legacy ? ", old mode" : "") +
                             (findsUndisplayed ? ", engine finds undisplayed text" : ""));
                Show(test.page, {.mode = mode, .designMode = true, .findsUndisplayedText = findsUndisplayed});
                uint32_t offset = 0;
                // Calls the search directly because Find expects success, and some cases here must
                // fail.
                const HRESULT result = Text<IQZTextSearch>()->FindTextOffset(Bstr(test.sought), 0, test.flags, &offset);
                if (test.match) {
                    EXPECT_EQ(result, S_OK);
                    // The anchors "aa", "bb" and "w" each stand once as a whole word in their page
                    // and are shown, so Find cannot land on another place.
                    EXPECT_EQ(offset, Find(test.match->word) + test.match->delta);
                } else {
                    EXPECT_EQ(result, E_FAIL);
                }
            }
        }
    }
}

TEST_F(Editing, AMatchOverHiddenWhiteSpaceReadsAsTheTextUnitsReadIt) {
    // The page shows "ab", a space and "c", and hides one character after the space. A search for the text with that
    // character in it finds what the page shows only where the units read the character as white space, which a
    // space before it already stands for; any other character is hidden text that nobody sees or hears.
    struct Case {
        const char* entity;
        wchar_t hidden;
        bool found;
    };
    // U+200B and U+FEFF draw nothing, yet they do not count as white space here, so they are
    // refused just as the letter "x" is.
    const Case cases[] = {
        {"&nbsp;", L'\u00A0', true},    {"&#x2003;", L'\u2003', true},
        {"&#x202F;", L'\u202F', true},  {"&#x3000;", L'\u3000', true},
        {"&#x2028;", L'\u2028', true},  {"&#x200B;", L'\u200B', false},
        {"&#xFEFF;", L'\uFEFF', false}, {"x", L'x', false},
    };
    for (const Case& test : cases) {
        for (const bool findsUndisplayed : {false, true}) {
            for (const char* hides : {"visibility:hidden", "display:none"}) {
                if (!findsUndisplayed && hides == std::string_view("display:none")) {
                    continue;  // The engine does not see the character, so it finds nothing to check.
                }
                SCOPED_TRACE(std::string(test.entity) + ", " + hides + (findsUndisplayed ? ", engine finds it" : ""));
                Show(std::string("<p>w ab <span style=") + hides + ">" + test.entity + "</span>c.</p>",
                     {.designMode = true, .findsUndisplayedText = findsUndisplayed});
                // For "&nbsp;" this is "ab", a space, U+00A0 and "c", two blanks in a row where
                // the page shows one. The match must still begin at "ab", two positions after "w".
                const std::wstring sought = std::wstring(L"ab ") + test.hidden + L"c";
                uint32_t offset = 0;
                const HRESULT result =
                    Text<IQZTextSearch>()->FindTextOffset(Bstr(sought), 0, FindTextFlags::FromStart, &offset);
                EXPECT_EQ(result, test.found ? S_OK : E_FAIL);
                if (test.found) {
                    EXPECT_EQ(offset, Find(L"w") + 2);
                }
            }
        }
    }
}

TEST_F(Editing, TextThatThePageHidesInPlacePartsTheWordsBesideItAsItsBlankRoomDoes) {
    // Hidden text that is laid out leaves blank room between "ab" and "c"; text that is not displayed leaves none.
    const struct {
        const char* hides;
        std::vector<std::wstring> words;
        const wchar_t* line;
    } cases[] = {
        {"visibility:hidden", {L"w", L"ab", L"c.", L"end"}, L"w ab c. end"},
        {"display:none", {L"w", L"abc.", L"end"}, L"w abc. end"},
    };
    for (const auto& [hides, words, line] : cases) {
        for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
            for (const bool findsUndisplayed : {false, true}) {
                SCOPED_TRACE(std::string(hides) + (mode == sim::DocumentMode::Legacy ? ", old mode" : "") +
                             (findsUndisplayed ? ", engine finds undisplayed text" : ""));
                Show(std::string("<p>w ab<span style=") + hides + ">x</span>c. end</p>",
                     {.mode = mode, .designMode = true, .findsUndisplayedText = findsUndisplayed});
                ASSERT_EQ(Text<IQZTextDocument>()->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {},
                                                                           {}, {}, {}),
                          S_OK);
                PutCaretAt(Find(L"w"));
                // Ten is more than either page has, so the reading runs to the end of the text and
                // a surplus word would show up. It leaves the caret on "end", and the line said
                // next must still be the whole line, from "w" on.
                EXPECT_EQ(ReadOn(TextUnitCode::Word, 10), words);
                EXPECT_EQ(Say(TextUnitCode::Line), line);
            }
        }
    }
}

TEST_F(Editing, FindsTheNextMatchPastOneInAButton) {
    // The engine keeps the range of a selection inside a button to the button.
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        Show("<p>x <button>Go</button> Go y.</p>", {.mode = mode, .designMode = true});
        const uint32_t first = Find(L"Go");
        ASSERT_EQ(Text<IQZTextDocument>()->SetSelection(first, first + 2), S_OK);
        // The second "Go" and the space after it take three positions, so it begins three before
        // "y". A search confined to the button that holds the selection would never get there.
        EXPECT_EQ(Find(L"Go", FindTextFlags::Forward), Find(L"y") - 3);
    }
}

TEST_F(Editing, ReplacesOnlyTheTextThatThePageShows) {
    // From the start of "one": " " 3, the hidden start tag 4, "two" 5 to 7, its end tag 8, " three" 9.
    struct Case {
        const char* name;
        // Whether the range is also made the selection before ReplaceText is called with the same
        // offsets. Without it, ReplaceText has only its offsets to go by.
        bool selects;
        int32_t start;
        int32_t end;
        const wchar_t* after;
        /// Relative to the start of "one", after a selection is replaced.
        std::optional<int32_t> caret;
    };
    // The "range across" from 2 to 11 covers "e" and the space before the hidden text, then the
    // space and "t" after it. These go, "two" stays, and "X" takes the place before it:
    // "onXtwohree". Where a range lies wholly in hidden text there is nothing shown to replace, so
    // "X" is inserted after that text.
    const Case cases[] = {
        {"selection across", true, 0, 15, L"Xtwo", 1},
        // Setting it inside places the caret after the hidden text.
        {"selection inside", true, 5, 7, L"one twoX three"},
        {"range across", false, 2, 11, L"onXtwohree"},
        {"range inside", false, 5, 7, L"one twoX three"},
        {"insertion inside", false, 6, 6, L"one twoX three"},
        {"insertion at the hidden start tag", false, 4, 4, L"one twoX three"},
        {"range beside", false, 0, 3, L"X two three"},
    };
    for (const Case& test : cases) {
        for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
            SCOPED_TRACE(std::string(test.name) + (mode == sim::DocumentMode::Legacy ? ", old mode" : ""));
            const sim::Browser& browser = Show("<p id=p>one <span id=h style=display:none>two</span> three</p>",
                                               {.mode = mode, .designMode = true});
            const uint32_t one = Find(L"one");
            if (test.selects) {
                ASSERT_EQ(browser.ById(L"h").Text(), L"two");
                ASSERT_EQ(Text<IQZTextDocument>()->SetSelection(one + test.start, one + test.end), S_OK);
            }
            EXPECT_EQ(Text<IQZTextEdit>()->ReplaceText(one + test.start, one + test.end, Bstr(L"X")), S_OK);
            // Hidden text has to survive each replacement, even one that runs across it, since the
            // user never heard it and would not know that it was lost.
            EXPECT_EQ(browser.ById(L"h").Text(), L"two");
            // Text gives the undisplayed "two" as well, which is why it appears in the expected
            // strings.
            EXPECT_EQ(browser.ById(L"p").Text(), test.after);
            if (test.caret) {
                EXPECT_EQ(Caret(), one + *test.caret);
            }
        }
    }
}

TEST_F(Editing, NeverPutsTheCaretInsideTheTextThatThePageHides) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        for (const char* hides : {"display:none", "visibility:hidden"}) {
            SCOPED_TRACE(std::string(hides) + (mode == sim::DocumentMode::Legacy ? ", old mode" : ""));
            // From the start of "ab": " " 2, the hidden start tag 3, "xy" 4 and 5, its end tag 6, "cd" 7.
            Show("<p>ab <span style=" + std::string(hides) + ">xy</span>cd ef</p>", {.mode = mode, .designMode = true});
            const auto document = Text<IQZTextDocument>();
            const uint32_t ab = Find(L"ab");
            // A caret asked for inside hidden text comes out on one side of it, at 3 before the
            // start tag or at 7 after the end tag, and the side follows from where the caret was:
            // from 7 it goes to 3, from 3 to 7. Each of these four calls therefore depends on the
            // one before it, and their order must be kept.
            PutCaretAt(ab + 5);
            EXPECT_EQ(Caret(), ab + 7) << "set inside";
            PutCaretAt(ab + 6);
            EXPECT_EQ(Caret(), ab + 3) << "back by a character from after it";
            PutCaretAt(ab + 4);
            EXPECT_EQ(Caret(), ab + 7) << "on by a character from before it";
            PutCaretAt(ab + 5);
            EXPECT_EQ(Caret(), ab + 3) << "back into it from after it";

            // Only the end that falls in hidden text is moved: 4 becomes 7, while 9, just after
            // "cd", stays.
            ASSERT_EQ(document->SetSelection(ab + 4, ab + 9), S_OK);
            uint32_t start = 0;
            uint32_t end = 0;
            uint16_t flag = 0;
            EXPECT_EQ(document->GetSelectionOffsets(&start, &end, &flag), S_OK);
            EXPECT_EQ(std::pair(start, end), std::pair(ab + 7, ab + 9)) << "a selection that begins inside";
            ASSERT_EQ(document->SetSelection(ab, ab + 9), S_OK);
            // The selection runs over "xy", but what is read leaves it out, with a single space
            // between "ab" and "cd" for both ways of hiding.
            EXPECT_EQ(Say(TextUnitCode::Selection), L"ab cd") << "the selection read";
        }
    }
}

TEST_F(Editing, HearsWhatTheMouseSelectedWhereItsEndsFallInHiddenText) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        for (const char* hides : {"display:none", "visibility:hidden"}) {
            SCOPED_TRACE(std::string(hides) + (mode == sim::DocumentMode::Legacy ? ", old mode" : ""));
            const std::string hidden = "<span style=" + std::string(hides) + ">";
            const sim::Browser& browser = Show("<p>ab " + hidden + "xy</span>cd ef " + hidden + "gh</span>ij.</p>",
                                               {.mode = mode, .designMode = true});
            const auto document = Text<IQZTextDocument>();
            ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}),
                      S_OK);
            // From the start of "ab": " " 2, a hidden start tag 3, "xy" 4 and 5, its end tag 6, "cd" 7, " " 9, "ef"
            // 10, " " 12, a hidden start tag 13, "gh" 14 and 15, its end tag 16, "ij." 17.
            const uint32_t ab = Find(L"ab");
            // The page counts markup positions from its own start and the library from the start
            // of the body's content, so the difference is added to turn an offset into a position.
            const int origin = browser.TopPage().Body().Content().start + static_cast<int>(ab);
            // Selects through the page, as the mouse would, from between "x" and "y" to between
            // "g" and "h". SetSelection would not do here, because it moves such ends out of the
            // hidden text.
            browser.TopPage().Select({origin + 5, origin + 15});
            // The engine keeps the selection where the mouse left it; what is read of it is what the page shows.
            EXPECT_EQ(Say(TextUnitCode::Selection), L"cd ef ");
            EXPECT_EQ(Say(TextUnitCode::Word), L"cd");
            EXPECT_EQ(Say(TextUnitCode::Sentence), L"ab cd ef ij.");
            // Moves from the selection itself, which kSelectionOffset stands for, and only returns
            // the offset. The selection stays put, so Next and Prior are both measured from "cd":
            // one gives "ef" at 10, the other "ab" at 0.
            const auto move = [&](TextDirection direction) {
                uint32_t offset = 0;
                POINT point{};
                EXPECT_EQ(document->MoveByUnit(kSelectionOffset, TextUnitCode::Word, direction, &offset, &point), S_OK);
                return offset;
            };
            EXPECT_EQ(move(TextDirection::Next), ab + 10);
            EXPECT_EQ(move(TextDirection::Prior), ab);
            // This replaces the mouse's selection with a caret, so it has to come after the checks
            // that read that selection.
            PutCaretAt(move(TextDirection::Current));
            EXPECT_EQ(Say(TextUnitCode::Word), L"cd");
            // A click into the hidden text.
            browser.TopPage().SetCaret(origin + 15);
            EXPECT_EQ(Say(TextUnitCode::Word), L"ij.");
            EXPECT_EQ(move(TextDirection::Prior), ab + 10);
        }
    }
}

TEST_F(Editing, MovesByLineToTheShownTextAfterWhatThePageHides) {
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        for (const char* hides : {"display:none", "visibility:hidden"}) {
            SCOPED_TRACE(std::string(hides) + (mode == sim::DocumentMode::Legacy ? ", old mode" : ""));
            Show("<p>first</p><p><b><span style=" + std::string(hides) + ">gone </span>shown</b> line</p>",
                 {.mode = mode, .designMode = true});
            const auto document = Text<IQZTextDocument>();
            ASSERT_EQ(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}),
                      S_OK);
            const uint32_t shown = Find(L"shown");
            uint32_t offset = 0;
            POINT point{};
            // The second line begins with tags and the hidden "gone ", but the move must give the
            // first character that the page shows. The same offset is expected below when the
            // start of the line is asked for from its last word.
            EXPECT_EQ(document->MoveByUnit(Find(L"first"), TextUnitCode::Line, TextDirection::Next, &offset, &point),
                      S_OK);
            EXPECT_EQ(offset, shown) << "next";
            EXPECT_EQ(document->MoveByUnit(Find(L"line"), TextUnitCode::Line, TextDirection::Current, &offset, &point),
                      S_OK);
            EXPECT_EQ(offset, shown) << "current";
        }
    }
}

TEST_F(Editing, ReadsTheFontOfTheShownTextAtAnOffsetInOrBesideHiddenText) {
    // From the start of "a": the hidden B 2 to 7, "c" 8, the hidden I 10 to 15, "d" 16, the U 18, "e" 19.
    struct Case {
        int32_t offset;
        FontStyle style;
    };
    // StyleRead is part of each expected style, so plain text gives that flag alone and not zero.
    // Offsets 2, 4 and 7 touch the hidden B, and 10 and 12 the hidden I, yet neither adds a flag.
    // Offset 18 is the start tag of the U, whose "e" is shown, so the underline counts from there.
    const Case cases[] = {
        {0, FontStyle::StyleRead},
        {2, FontStyle::StyleRead},
        {4, FontStyle::StyleRead},
        {7, FontStyle::StyleRead},
        {10, FontStyle::StyleRead},
        {12, FontStyle::StyleRead},
        {18, FontStyle::StyleRead | FontStyle::Underline},
    };
    for (const auto mode : {sim::DocumentMode::Standards, sim::DocumentMode::Legacy}) {
        Show("<p>a <b style=display:none>gone</b>c <i style=visibility:hidden>gone</i>d <u>e</u></p>",
             {.mode = mode, .designMode = true});
        const uint32_t a = Find(L"a");
        for (const Case& test : cases) {
            SCOPED_TRACE(std::to_string(test.offset) + (mode == sim::DocumentMode::Legacy ? ", old mode" : ""));
            FontStyle style{};
            // Asks for the style alone; the other results are declined with null pointers.
            EXPECT_EQ(Text<IQZTextDocument>()->GetFontAtOffset(a + test.offset, nullptr, nullptr, &style, nullptr),
                      S_OK);
            EXPECT_EQ(style, test.style);
        }
    }
}

}  // namespace
}  // namespace qzdom::test
