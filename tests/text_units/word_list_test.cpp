#include "text_services/units/word_list.h"

#include "string_source.h"

namespace qzdom::test {
namespace {

template <typename Source>
WordTable WordsIn(TextOver<Source>& text, TextUnit unit = TextUnit::Document, int32_t pos = 0) {
    return CQZWordList(*text.engine).CountWordsInRange(text, text.At(unit, pos).value());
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

TEST(WordList, KeepsLetterCaseUnlessToldOtherwise) {
    Text text(L"\u00E9t\u00E9 \u00C9t\u00E9");
    EXPECT_EQ(WordsIn(text).size(), 2u);
    EXPECT_EQ(CQZWordList(*text.engine, CQZWordList::LetterCase::Lowered).CountWordsInRange(text, {0, 7}),
              (WordTable{{L"\u00E9t\u00E9", 2}}));
}

TEST(WordList, TakesNoCharactersFromTags) {
    Text text(L"\u00B6`cat` c`a`t `` x `box`,`\u00B6dog`\u00B6cat``");
    EXPECT_EQ(WordsIn(text), (WordTable{{L"cat", 3}, {L"x", 1}, {L"box", 1}, {L"dog", 1}}));
    EXPECT_EQ(WordsIn(text, TextUnit::Paragraph, 27), (WordTable{{L"dog", 1}}));
}

TEST(WordList, BreaksWordsAtCellsItemsAndBlocks) {
    Text text(L"\u00A6cell\u00A6\u00A6other\u00A6\u00A6`one`\u00A6\u00A6two\u00A6Head\u00A6\u00B6She");
    EXPECT_EQ(WordsIn(text),
              (WordTable{{L"Head", 1}, {L"She", 1}, {L"cell", 1}, {L"one", 1}, {L"other", 1}, {L"two", 1}}));
}

TEST(WordList, CutsALongWordAndSkipsFlaggedOnes) {
    Text text(L"a b c " + Repeat(L"d", 2000));
    text.attributes[TextAttributeKind::SourceFlags] = [](int32_t pos) {
        return pos == 0 ? 0x200 : pos == 2 ? 0x208 : 0x410A;
    };
    EXPECT_EQ(WordsIn(text), (WordTable{{L"a", 1}, {L"c", 1}, {Repeat(L"d", 1023), 1}}));
}

TEST(WordList, EndsOnASourceThatKeepsComingBack) {
    struct Circular : StringSource {
        using StringSource::StringSource;
        bool LoadNextChunk() override { return true; }
    };
    TextOver<Circular> text(Repeat(L"ab ", 50));
    EXPECT_EQ(WordsIn(text), (WordTable{{L"ab", 50}}));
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
