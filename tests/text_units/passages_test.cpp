#include "string_source.h"

#include <span>

namespace qzdom::test {
namespace {

TEST(Sentences, EndAtTheirMarks) {
    const Case cases[] = {
        {L"Hello world. Next one?  Yes!", L"Hello world.|Next one?|Yes!"},
        {L"Ask J. Doe. Or me. Fine", L"Ask J. Doe.|Or me.|Fine"},
        {L"Mr. Doe is here", L"Mr. Doe is here"},
        {L"Take 5. Then rest", L"Take 5.|Then rest"},
        {L"-- -- 5. Then rest", L"-- -- 5. Then rest"},
        {L"3.1.1. Numbers here. And 2.5. Then", L"3.1.1. Numbers here.|And 2.5.|Then"},
        {L"(It ends.) Next (.) too", L"(It ends.)|Next (.) too"},
        {L"See a.b and \"this.\" Then", L"See a.b and \"this.\"|Then"},
        {L"One line\ngoes on\n\nOther\u00B6Last", L"One line\ngoes on\n|Other\u00B6|Last"},
    };
    for (const auto& [text, sentences] : cases) {
        EXPECT_EQ(Text(text).Forward(TextUnit::Sentence), sentences);
    }
    EXPECT_EQ(Text(L"Hello world. Next one.\n\nThe end").Backward(TextUnit::Sentence),
              L"The end|Next one.|Hello world.");
}

TEST(Sentences, EndAtTheHostsMarksInOtherScripts) {
    Text text(L"\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F \u4ECA\u65E5\u306F\u6674\u308C\u3002 End. Not");
    text.engine->SetSentenceEnds(L"u+061Fu+3002");
    EXPECT_EQ(text.Forward(TextUnit::Sentence),
              L"\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F|\u4ECA\u65E5\u306F\u6674\u308C\u3002|End. Not");
}

TEST(Sentences, DoNotEndRightAfterTheLowBound) {
    Text text(L"\u00B6 abcd. ef");
    EXPECT_EQ(text.TextOf(text.At(TextUnit::Sentence, 8)), L"ef");
    EXPECT_EQ(text.TextOf(text.engine->GetUnitRange(TextUnit::Sentence, 8, 4)), L"cd. ef");
}

TEST(Sentences, HeedWhatTheSourceKnows) {
    struct Knowing : StringSource {
        using StringSource::StringSource;
        bool IsSentenceStart(int32_t pos) override { return text[pos] == L'N'; }
        bool IsNotSentenceEnd(int32_t pos) override { return text[pos - 1] == L'r'; }
        bool IsParagraphEnd(int32_t pos, int32_t) override { return text[pos] == L'#'; }
    };
    EXPECT_EQ(TextOver<Knowing>(L"Ask Dr. Doe.Now go#on").Forward(TextUnit::Sentence), L"Ask Dr. Doe.|Now go#|on");

    Text text(L"abcdefghijkl");
    text.attributes[TextAttributeKind::SourceFlags] = [](int32_t pos) {
        return pos == 9 ? 0x100004 : pos < 4 ? 0x40 : pos % 2 * 0x4;
    };
    EXPECT_EQ(text.TextOf(text.At(TextUnit::Sentence, 1)), L"abcd");
    EXPECT_EQ(text.TextOf(text.At(TextUnit::Sentence, 6)), L"efghi");
    EXPECT_EQ(text.TextOf(text.At(TextUnit::Sentence, 11)), L"kl");
}

TEST(Sentences, FallBackToTheLineWhenTheyAreEndless) {
    Text text(Repeat(L"some more\n", 300));
    EXPECT_EQ(text.At(TextUnit::Sentence, 3), (TextRange{0, 10}));
    EXPECT_EQ(text.At(TextUnit::Sentence, 503), (TextRange{500, 510}));
    EXPECT_EQ(text.At(TextUnit::Sentence, 1503), (TextRange{1500, 1510}));

    EXPECT_EQ(Text(L"\n" + Repeat(L"a", 1021) + L". b").At(TextUnit::Sentence, 1), (TextRange{1, 1023}));
    // The line is cut where a sentence ends.
    EXPECT_EQ(Text(Repeat(L"a", 1023) + L". b").At(TextUnit::Sentence, 0), (TextRange{0, 1024}));
}

TEST(Paragraphs, EndBeforeBlankIndentedAndListedLines) {
    const Case cases[] = {
        {L"one\ntwo\n \uFFFC\n\n three", L"one\ntwo\n|three"},
        {L"\u00B6one`\u00B6two``", L"one`\u00B6|two``"},
        {L"one\n  two\n     three\nfour", L"one\n  two\n|three\nfour"},
        {L"a\n* b\n\u2022c\n12) d\nb.e\n> *f", L"a\n|* b\n|\u2022c\n|12) d\n|b.e\n|> *f"},
        {L"a\n3.b\n3. 4\nb.\nbb. c", L"a\n3.b\n3. 4\nb.\nbb. c"},
    };
    for (const auto& [text, paragraphs] : cases) {
        EXPECT_EQ(Text(text).Forward(TextUnit::Paragraph), paragraphs);
    }
    Text text(L"one\n\n\ntwo\u00B6three");
    EXPECT_EQ(text.Backward(TextUnit::Paragraph), L"three|two\u00B6|one\n");
    EXPECT_EQ(text.TextOf(text.At(TextUnit::Paragraph, 4)), L"two\u00B6");
}

TEST(Paragraphs, FallBackToBlocksOfLinesWhenTheyAreEndless) {
    Text line(Repeat(L"a", 10'000));
    EXPECT_EQ(line.At(TextUnit::Paragraph, 9'000), (TextRange{0, 10'000}));
    EXPECT_FALSE(line.Move(TextUnit::Paragraph, TextDirection::Next, 0));

    // A block ends with the first line that reaches past a multiple of 1,024, or where a paragraph ends.
    Text lines(Repeat(L"some more\n", 1'000) + L"\nlast");
    EXPECT_EQ(lines.At(TextUnit::Paragraph, 3), (TextRange{0, 1'030}));
    EXPECT_EQ(lines.At(TextUnit::Paragraph, 1'029), (TextRange{0, 1'030}));
    EXPECT_EQ(lines.At(TextUnit::Paragraph, 9'003), (TextRange{8'200, 9'220}));
    EXPECT_EQ(lines.At(TextUnit::Paragraph, 9'995), (TextRange{9'220, 10'000}));
    EXPECT_EQ(lines.Move(TextUnit::Paragraph, TextDirection::Prior, 10'001), (TextRange{9'220, 10'000}));
    EXPECT_EQ(lines.Move(TextUnit::Paragraph, TextDirection::Next, 9'000), (TextRange{9'220, 10'000}));
}

/// The units from the last back, in the order of the text.
std::wstring BackwardInOrder(Text& text, TextUnit unit) {
    const std::wstring backward = text.Backward(unit);
    std::wstring units;
    for (size_t end = backward.size(); end != std::wstring::npos && end > 0;) {
        const size_t bar = backward.rfind(L'|', end - 1);
        const size_t start = bar == std::wstring::npos ? 0 : bar + 1;
        units += (units.empty() ? L"" : L"|") + backward.substr(start, end - start);
        end = bar;
    }
    return units;
}

/// Each page reads as its units, walked forward and walked back.
void ExpectUnitsBothWays(std::span<const Case> cases, TextUnit unit) {
    for (const auto& [page, expected] : cases) {
        Text text(page);
        EXPECT_EQ(text.Forward(unit), expected);
        EXPECT_EQ(BackwardInOrder(text, unit), expected);
    }
}

TEST(Sentences, KeepTheBracketAfterTheirMarkAndGoOnAfterAnAbbreviationsComma) {
    const Case cases[] = {
        {L"(It shouldn\u2019t take long.)\nNext one.", L"(It shouldn\u2019t take long.)|Next one."},
        {L"See [the notes.] Then (this one.)", L"See [the notes.]|Then (this one.)"},
        {L"Use a list, e.g., a tuple. Or i.e.; this. Then", L"Use a list, e.g., a tuple.|Or i.e.; this.|Then"},
        {L"Odd x.)y then. More", L"Odd x.|)y then.|More"},
        {L"Ask \"why.\" Then (go.)", L"Ask \"why.\"|Then (go.)"},
    };
    ExpectUnitsBothWays(cases, TextUnit::Sentence);
}

// A return symbol is a line feed of the source that the page shows as a space, a middle dot a space that it collapses.
TEST(Passages, ReadTheLineFeedsOfFlowingTextAsSpaces) {
    const Case paragraphs[] = {
        {L"Comments start with the hash character,\u21B5`#`, and extend.",
         L"Comments start with the hash character,\u21B5`#`, and extend."},
        {L"Read the\u21B5\u00B7\u00B7\u00B7`guide`\u21B5\u00B7\u00B7\u00B7first. Then\u21B5\u21B5more",
         L"Read the\u21B5\u00B7\u00B7\u00B7`guide`\u21B5\u00B7\u00B7\u00B7first. Then\u21B5\u21B5more"},
        {L"a\u21B5* b\u21B51. c\u21B5b.e", L"a\u21B5* b\u21B51. c\u21B5b.e"},
        // Line feeds that the page shows keep their rules, over lines that hold collapsed white space.
        {L"one\n\u21B5\u00B7\u00B7\u21B5\nthree", L"one\n|three"},
        {L"a\n* b\n\n     c", L"a\n|* b\n|c"},
        {L">>> 2 + 2\n4\n>>> 5\n5", L">>> 2 + 2\n4\n|>>> 5\n5"},
    };
    ExpectUnitsBothWays(paragraphs, TextUnit::Paragraph);
    const Case sentences[] = {
        {L"It is\u21B5`here`.\u21B5Then\u21B5\u21B5more\u21B5\u00B7\u00B7\u00B7words.",
         L"It is\u21B5`here`.|Then\u21B5\u21B5more\u21B5\u00B7\u00B7\u00B7words."},
        {L"In\u21B52023. It", L"In\u21B52023.|It"},
        {L"One\nline\n\nTwo", L"One\nline\n|Two"},
    };
    ExpectUnitsBothWays(sentences, TextUnit::Sentence);
    // A sentence too long for a scan falls back to the line that the page shows, not to the source's lines, taken a
    // piece at a time: the first ends after the space at or after position 1,024.
    Text flowing(Repeat(L"some more\u21B5", 300) + L"\n\nnext");
    EXPECT_EQ(flowing.At(TextUnit::Sentence, 503), (TextRange{0, 1025}));
    EXPECT_EQ(flowing.At(TextUnit::Paragraph, 503), (TextRange{0, 3001}));
}

// A broken bar is the tag at a block's edge that reads as the filler, a newline symbol one that reads as a line feed,
// and the arrow a line break.
TEST(Passages, EndAtTheEdgeOfEveryBlockThatThePageShows) {
    const Case paragraphs[] = {
        // A paragraph, then a preformatted block and a list.
        {L"\u00B6Intro text\u00A6\u00A6line one\nline two\u00A6", L"Intro text\u00A6|line one\nline two\u00A6"},
        {L"\u00B6Some text\u00A6\u00A6\u00A6one\u00A6\u00A6two\u00A6\u00A6", L"Some text\u00A6|one\u00A6|two\u00A6"},
        // A heading then a list, a division then a table, and a list item then a list inside it.
        {L"\u2424Head\u00A6\u00A6\u00A6item\u00A6\u00A6", L"Head\u00A6|item\u00A6"},
        {L"\u2424A div\u00A6\u2424\u2424\u2424\u00A6cell\u00A6\u00A6other\u00A6\u00A6",
         L"A div\u00A6|cell\u00A6|other\u00A6"},
        {L"\u00A6\u00A6two\u00A6\u00A6inner\u00A6\u00A6\u00A6`and`\u00A6\u00A6", L"two\u00A6|inner\u00A6|`and`\u00A6"},
        // A line break and inline tags end nothing.
        {L"\u00B6A `line`\u21B2more\u00A6\u00B6Next", L"A `line`\u21B2more\u00A6|Next"},
    };
    ExpectUnitsBothWays(paragraphs, TextUnit::Paragraph);
    const Case sentences[] = {
        {L"\u2424Introduction\u00A6\u00B6The first one. Second\u00A6",
         L"Introduction\u00A6|The first one.|Second\u00A6"},
        {L"\u2424\u2424\u00A6Name\u00A6\u00A6Sown in spring\u00A6", L"Name\u00A6|Sown in spring\u00A6"},
        {L"\u00A6\u00A6one thing\u00A6\u00A6another\u00A6\u00A6", L"one thing\u00A6|another\u00A6"},
        // A mark before the edge keeps its sentence, which the edge's tag does not join.
        {L"\u00A6\u00A6It is.\u00A6\u00A6Or not`.`\u00A6", L"It is.|Or not`.`"},
        {L"\u00B6She said\u21B2so. Then", L"She said\u21B2so.|Then"},
    };
    ExpectUnitsBothWays(sentences, TextUnit::Sentence);
}

TEST(Passages, AMoveBySentenceCostsTheSameInALongLineWithoutAnEnd) {
    const auto readsOfAMove = [](size_t words, TextDirection direction) {
        Text text(Repeat(L"some words ", words));
        text.reads = 0;
        text.Move(TextUnit::Sentence, direction, text.GetLength() / 2);
        return text.reads;
    };
    for (const TextDirection direction : {TextDirection::Next, TextDirection::Prior, TextDirection::Current}) {
        EXPECT_LT(readsOfAMove(10'000, direction), 2 * readsOfAMove(1'000, direction)) << ToNumber(direction);
    }
}

TEST(Passages, NoTextMakesAMoveReadItManyTimes) {
    for (const wchar_t* piece : {L"1. ", L">\n", L"\n", L" ", L"(", L"-\n"}) {
        Text text(Repeat(piece, 100'000));
        for (const TextUnit unit : {TextUnit::Sentence, TextUnit::Paragraph}) {
            text.reads = 0;
            text.Move(unit, TextDirection::Next, text.GetLength() / 2);
            EXPECT_LT(text.reads, 20 * text.text.size()) << piece;
        }
    }
}

}  // namespace
}  // namespace qzdom::test
