#include "text_services/units/word_list.h"

#include <algorithm>
#include <map>
#include <vector>

#include "string_source.h"

namespace qzdom::test {
namespace {

using Counts = std::map<std::wstring, uint32_t, std::less<>>;

Counts CountsOf(const WordTable& table) {
    Counts counts;
    table.ForEach([&](const WordTable::Entry& entry) { EXPECT_TRUE(counts.emplace(entry.word, entry.count).second); });
    EXPECT_EQ(counts.size(), table.size());
    return counts;
}

template <typename Source>
Counts WordsIn(TextOver<Source>& text, TextUnit unit = TextUnit::Document, int32_t pos = 0) {
    return CountsOf(CQZWordList(*text.engine).CountWordsInRange(text, text.At(unit, pos).value()));
}

TEST(WordList, PutsFrequentWordsFirstAndTheRestInCodeUnitOrder) {
    Text text(L" a the (R&D), 42 x1 B the.");
    EXPECT_EQ(CQZWordList(*text.engine).FormatUnitWords(TextUnit::Document, 0),
              L"<QZ:WORDS><QZ:WORD count=2>the</QZ:WORD><QZ:WORD>B</QZ:WORD><QZ:WORD>R&D</QZ:WORD>"
              L"<QZ:WORD>a</QZ:WORD><QZ:WORD>x</QZ:WORD></QZ:WORDS>");
    EXPECT_FALSE(CQZWordList(*text.engine).FormatUnitWords(TextUnit::Word, 14));
    EXPECT_FALSE(CQZWordList(*text.engine).FormatUnitWords(TextUnit::None, 1));
}

TEST(WordList, OrdersWordsThatShareTheirStartByAllTheirCodeUnits) {
    Text text(L"abcdf abcde \u00E9 abcd ab abc z abcd\u00E9 abcdf");
    EXPECT_EQ(CQZWordList(*text.engine).FormatUnitWords(TextUnit::Document, 0),
              L"<QZ:WORDS><QZ:WORD count=2>abcdf</QZ:WORD><QZ:WORD>ab</QZ:WORD><QZ:WORD>abc</QZ:WORD>"
              L"<QZ:WORD>abcd</QZ:WORD><QZ:WORD>abcde</QZ:WORD><QZ:WORD>abcd\u00E9</QZ:WORD><QZ:WORD>z</QZ:WORD>"
              L"<QZ:WORD>\u00E9</QZ:WORD></QZ:WORDS>");
}

TEST(WordList, CountsAndOrdersThousandsOfWordsAsASortedMapWould) {
    // Words that share their starts and their ends, in an order far from that of the list, so that the table grows
    // many times and its searches run into one another.
    Counts expected;
    std::wstring content;
    for (int round = 0; round < 3; ++round) {
        for (int number = 0; number < 3'000; ++number) {
            const int scrambled = number * 7'919 % 3'000;
            if (scrambled % 3 < round) {
                continue;
            }
            std::wstring word = L"w" + std::to_wstring(scrambled % 37) + L"x" + std::to_wstring(scrambled);
            // Digits are no part of a listed word.
            std::ranges::transform(word, word.begin(), [](wchar_t c) {
                return c >= L'0' && c <= L'9' ? static_cast<wchar_t>(c - L'0' + L'a') : c;
            });
            ++expected[word];
            content += word + L' ';
        }
    }
    Text text(content);
    EXPECT_EQ(WordsIn(text), expected);

    std::vector<std::pair<std::wstring, uint32_t>> listed(expected.begin(), expected.end());
    std::ranges::stable_sort(listed, [](const auto& a, const auto& b) { return a.second > b.second; });
    std::wstring markup = L"<QZ:WORDS>";
    for (const auto& [word, count] : listed) {
        markup +=
            (count > 1 ? L"<QZ:WORD count=" + std::to_wstring(count) + L">" : L"<QZ:WORD>") + word + L"</QZ:WORD>";
    }
    EXPECT_EQ(CQZWordList(*text.engine).FormatUnitWords(TextUnit::Document, 0), markup + L"</QZ:WORDS>");
}

TEST(WordList, KeepsLetterCaseUnlessToldOtherwise) {
    Text text(L"\u00E9t\u00E9 \u00C9t\u00E9");
    EXPECT_EQ(WordsIn(text).size(), 2u);
    EXPECT_EQ(CountsOf(CQZWordList(*text.engine, CQZWordList::LetterCase::Lowered).CountWordsInRange(text, {0, 7})),
              (Counts{{L"\u00E9t\u00E9", 2}}));
}

TEST(WordList, TakesNoCharactersFromTags) {
    Text text(L"\u00B6`cat` c`a`t `` x `box`,`\u00B6dog`\u00B6cat``");
    EXPECT_EQ(WordsIn(text), (Counts{{L"cat", 3}, {L"x", 1}, {L"box", 1}, {L"dog", 1}}));
    EXPECT_EQ(WordsIn(text, TextUnit::Paragraph, 27), (Counts{{L"dog", 1}}));
}

TEST(WordList, BreaksWordsAtCellsItemsAndBlocks) {
    Text text(L"\u00A6cell\u00A6\u00A6other\u00A6\u00A6`one`\u00A6\u00A6two\u00A6Head\u00A6\u00B6She");
    EXPECT_EQ(WordsIn(text),
              (Counts{{L"Head", 1}, {L"She", 1}, {L"cell", 1}, {L"one", 1}, {L"other", 1}, {L"two", 1}}));
}

TEST(WordList, CutsALongWordAndSkipsFlaggedOnes) {
    Text text(L"a b c " + Repeat(L"d", 2000));
    text.attributes[TextAttributeKind::SourceFlags] = [](int32_t pos) {
        return pos == 0 ? 0x200 : pos == 2 ? 0x208 : 0x410A;
    };
    EXPECT_EQ(WordsIn(text), (Counts{{L"a", 1}, {L"c", 1}, {Repeat(L"d", 1023), 1}}));
}

TEST(WordList, EndsOnASourceThatKeepsComingBack) {
    struct Circular : StringSource {
        using StringSource::StringSource;
        bool LoadNextChunk() override { return true; }
    };
    TextOver<Circular> text(Repeat(L"ab ", 50));
    EXPECT_EQ(WordsIn(text), (Counts{{L"ab", 50}}));
}

TEST(WordList, ReadsInProportionToItsText) {
    for (const wchar_t* piece : {L"word ", L"`a`\u00B6", L"`"}) {
        const auto readsIn = [&](size_t pieces) {
            Text text(Repeat(piece, pieces));
            WordsIn(text);
            return text.reads;
        };
        EXPECT_LE(readsIn(20'000), 11 * readsIn(2'000)) << piece;
    }
}

}  // namespace
}  // namespace qzdom::test
