/*
 * Pins down the helpers that trim and split text, match words and look up nodes by their position
 * in the page's markup. The text and word tests pass literals straight to free functions and need
 * no page. The position test uses a fixture: it builds a page, fetches the text nodes by element
 * id and hands them to the search in page order.
 */
#include "ie_node/node_predicates.h"
#include "ie_node/position_search.h"
#include "ie_node/text_runs.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

TEST(TextRuns, TrimmingLeavesOneCharacterAtEachEnd) {
    // The returned count is of characters cut from the front: in the first case three blanks lead,
    // one stays, and 2 comes back. A leading run that holds a newline goes entirely, unless the
    // separator is kept.
    const std::tuple<const wchar_t*, bool, const wchar_t*, size_t> kCases[] = {
        {L"\t  a  b \t ", false, L" a  b ", 2},
        {L"  \na", false, L"a", 3},
        {L"  \na", true, L" a", 2},
        {L"\n", false, L"", 1},
        {L"\n", true, L" ", 0},
        {L"a \n ", false, L"a\n", 0},
        {L"   ", false, L" ", 2},
        {L"", true, L"", 0},
    };
    for (const auto& [text, keepSeparator, trimmed, skipped] : kCases) {
        ArenaText buffer = text;
        EXPECT_EQ(TrimWhitespaceInPlace(buffer, keepSeparator), skipped) << text;
        EXPECT_EQ(buffer, trimmed);
    }
}

TEST(TextRuns, EachBreakCharacterEndsALine) {
    constexpr RoleFlags kBoth = RoleFlags::BreakBefore | RoleFlags::BreakAfter;
    // The \r ends the first line and the \n ends an empty one at offset 2, which is given as a
    // no-break space.
    const TextPieces lines = {{L"a", 0, RoleFlags::BreakAfter}, {L"\u00A0", 2, kBoth}, {L"b\n", 3, kBoth}};
    EXPECT_EQ(SplitIntoLines(L"a\r\nb\n"), lines);
}

TEST(Words, OnlyTheFirstOccurrenceCounts) {
    EXPECT_TRUE(ContainsWholeWord(L"a id-b", L"id", L"- "));
    // The first "id" lies inside "grid", and the separate word after it is not considered.
    EXPECT_FALSE(ContainsWholeWord(L"grid id", L"id", L"- "));
    EXPECT_TRUE(ContainsWholeWord(L"grid", L"id", L""));
    EXPECT_FALSE(ContainsWholeWord(L"", L"", L""));
    EXPECT_TRUE(EqualsIgnoringOuterWhitespace(L"\r\n a b", L"a b\t"));
    EXPECT_FALSE(EqualsIgnoringOuterWhitespace(L"a  b", L"a b"));
}

using NodeHelpers = PageTreeTest;

TEST_F(NodeHelpers, FindTheNodeAtAPosition) {
    Build("<p id=a>one</p><p id=b>two</p><hr><hr><p id=c>three</p>");
    const std::vector<IQZDomNode*> runs = {Node(L"a").GetChild(0), Node(L"b").GetChild(0), Node(L"c").GetChild(0)};
    const sim::Span two = browser_->TopPage().Find(L"two");
    EXPECT_EQ(FindNodeAtMarkupPosition(runs, two.start - 1).found, runs[0]);
    EXPECT_EQ(FindNodeAtMarkupPosition(runs, two.start).found, runs[1]);
    EXPECT_EQ(FindNodeAtMarkupPosition(runs, two.end).found, runs[2]);
    EXPECT_EQ(FindNodeAtMarkupPosition(runs, two.end + 5).found, runs[2]);

    const NodeAtPosition between = FindNodeAtMarkupPosition(runs, two.end + 2);
    // Without a hit, the nearest run is still reported; an empty list has none to report.
    EXPECT_EQ(between.found, nullptr);
    EXPECT_EQ(between.nearest, runs[2]);
    EXPECT_EQ(FindNodeAtMarkupPosition({}, two.start).nearest, nullptr);
}

}  // namespace
}  // namespace qzdom::test
