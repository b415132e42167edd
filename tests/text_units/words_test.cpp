#include "string_source.h"

namespace qzdom::test {
namespace {

TEST(Words, TakeTheirOpenersClosersAndInnerPunctuation) {
    const Case cases[] = {
        {L"a  b\n\tc\u00A0d ", L"a|b|c|d"},
        {L"(hello), don't e.g. well-known", L"(hello),|don't|e.g.|well-known"},
        {L"a,b;;c(d)[e", L"a,|b;;|c|(d)|[e"},
        {L",5 1,5 $1,000.25% a,5", L",5|1,5|$1,000.25%|a,|5"},
        {L"`cat` e\u0301te\u0301 \U0001F600\U0001F600", L"`cat`|e\u0301te\u0301|\U0001F600\U0001F600"},
        {L"a\uFFFCb", L"a|b"},
        // Arabic with vowel marks and its own comma.
        {L"\u0643\u064E\u062A\u064E\u0628\u060C \u0663\u0664", L"\u0643\u064E\u062A\u064E\u0628\u060C|\u0663\u0664"},
        {L"\u30B3\u30FC\u30D2\u30FC \u3002\u4E2D\u6587", L"\u30B3\u30FC\u30D2\u30FC|\u3002|\u4E2D\u6587"},
    };
    for (const auto& [text, words] : cases) {
        EXPECT_EQ(Text(text).Forward(TextUnit::Word), words);
    }
}

TEST(Words, AreFoundFromEachOfTheirPositions) {
    Text text(L"a ((1,5.x)), b");
    for (int32_t pos = 2; pos < 12; ++pos) {
        EXPECT_EQ(text.At(TextUnit::Word, pos), (TextRange{2, 12})) << pos;
    }
    EXPECT_EQ(text.At(TextUnit::Word, 1), (TextRange{1, 2}));
}

TEST(Words, BackwardPassOverSpaceAndObjects) {
    EXPECT_EQ(Text(L" one \uFFFC\n(two), three").Backward(TextUnit::Word), L"three|(two),|one");
}

TEST(Words, SplitAtDashesAndExtraBreaks) {
    const Case cases[] = {
        {L"well-known", L"well|-|known"},
        {L"a--b 1-2", L"a|-|-|b|1-2"},
        {L"snake__case_ x", L"snake|__|case|_|x"},
    };
    for (const auto& [given, words] : cases) {
        Text text(given);
        text.engine->SetExtraBreaks(L"_");
        text.engine->SetSplitAtDashes(true);
        EXPECT_EQ(text.Forward(TextUnit::Word), words);
    }
}

TEST(Words, OperatorsJoinTheirOperandButNotAcrossSpace) {
    Text text(L"x=-5 + 1,5");
    text.engine->SetOperatorOptions(true, true);
    EXPECT_EQ(text.Forward(TextUnit::Word), L"x|=-5|+|1,|5");
    EXPECT_EQ(text.At(TextUnit::Word, 2), (TextRange{1, 4}));
    EXPECT_EQ(text.At(TextUnit::Word, 3), (TextRange{1, 4}));

    text.engine->SetOperatorOptions(true, false);
    EXPECT_EQ(text.Forward(TextUnit::Word), L"x|=-|5|+|1,|5");
}

TEST(Words, ARowOfOperatorsDoesNotTrapTheReader) {
    Text text(L"a ----- b");
    text.engine->SetOperatorOptions(true, true);
    EXPECT_EQ(text.Forward(TextUnit::Word), L"a|---|--|b");
}

TEST(Words, StayInsideTheirBoundsAndTheirLine) {
    Text text(L"abcdef\n\nxy");
    EXPECT_EQ(text.engine->MoveByUnitBounded(TextUnit::Word, TextDirection::Current, TextUnitMode::Whole, 3, 2, 5),
              (TextRange{2, 5}));
    text.engine->SetClosers(L"\n");
    EXPECT_EQ(text.At(TextUnit::Word, 3), (TextRange{0, 7}));
}

TEST(Words, AreThoseOfASourceThatDelimitsThem) {
    struct Clusters : StringSource {
        using StringSource::StringSource;
        bool HandlesWordsAt(int32_t pos) override { return pos < 6; }
        bool IsSameWordCluster(int32_t pos, int32_t anchor) override { return pos / 2 == anchor / 2; }
    };
    TextOver<Clusters> text(L"\u4E00\u4E01\u4E02\u4E03\u4E04\u4E05 ab");
    EXPECT_EQ(text.Forward(TextUnit::Word), L"\u4E00\u4E01|\u4E02\u4E03|\u4E04\u4E05|ab");
    EXPECT_EQ(text.Forward(TextUnit::Character), L"\u4E00\u4E01|\u4E02\u4E03|\u4E04\u4E05| |a|b");
    EXPECT_EQ(text.At(TextUnit::Character, 3), (TextRange{2, 4}));
}

TEST(Words, StartWhereTheirNeighboursSaySo) {
    struct StartCase {
        bool split;
        const wchar_t* text;
        const char* starts;
    };
    const StartCase cases[] = {
        {false, L"ab c \u2022 \uE000 ? ?a", "^  ^       ^ "},
        {false, L"a/b 1/2 a//b", "^^^ ^   ^  ^"},
        {false, L"a_b _ a~b", "^ ^   ^  "},
        {true, L"a_b a__b a_1 a~b", "^^^ ^  ^ ^   ^^^"},
    };
    for (const auto& [split, given, expected] : cases) {
        Text text(given);
        text.engine->SetDashes(L"~");
        text.engine->SetExtraBreaks(L"_");
        text.engine->SetSplitAtDashes(split);
        std::string starts;
        for (int32_t pos = 0; pos < text.GetLength(); ++pos) {
            starts += text.engine->IsWordStartAt(pos) ? '^' : ' ';
        }
        EXPECT_EQ(starts, expected) << given;
    }
}

TEST(Words, AMoveCostsTheSameInALongParagraph) {
    const auto readsIn = [](size_t words) {
        Text text(Repeat(L"word ", words));
        EXPECT_TRUE(text.Move(TextUnit::Word, TextDirection::Next, text.GetLength() / 2));
        EXPECT_TRUE(text.Move(TextUnit::Word, TextDirection::Prior, text.GetLength() / 2));
        return text.reads;
    };
    EXPECT_EQ(readsIn(100'000), readsIn(1'000));
}

}  // namespace
}  // namespace qzdom::test
