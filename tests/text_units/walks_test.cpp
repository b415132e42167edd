// A reader walks a text by a unit from its first unit to its last and back, and reads the unit at each stop.

#include <algorithm>
#include <cwctype>
#include <random>
#include <sstream>
#include <vector>

#include "platform/strings.h"
#include "string_source.h"

namespace qzdom::test {
namespace {

// The host reads lines as the browser displays them.
constexpr TextUnit kUnits[] = {TextUnit::Word, TextUnit::Sentence, TextUnit::Paragraph};

const char* NameOf(TextUnit unit) {
    switch (unit) {
        case TextUnit::Word:
            return "word";
        case TextUnit::Sentence:
            return "sentence";
        default:
            return "paragraph";
    }
}

/// Whether a reader hears nothing of a character of the string.
bool IsSilentCharacter(wchar_t c) {
    return std::iswspace(c) || c == L'\u00A0' || c == kObjectReplacement ||
           IsOneOf(c, StringSource::kTag, StringSource::kBoundaryTag, kParagraphMark, StringSource::kBlockLineFeed,
                   StringSource::kLineBreakTag, StringSource::kCollapsedLineFeed, StringSource::kCollapsedSpace);
}

std::string Show(const Text& text, TextRange range) {
    std::ostringstream out;
    out << '[' << range.start << ", " << range.end << ") \"";
    for (const wchar_t c : text.text.substr(range.start, std::min(range.end - range.start, 80))) {
        out << (c >= L' ' && c < 0x7F ? static_cast<char>(c) : c == L'\n' ? '|' : '?');
    }
    out << '"';
    return out.str();
}

/// What a reader would miss or hear wrong; empty when every character that is not white space or a tag is heard
/// once, in order, at stops that each say something, and the walk back meets the stops of the walk forward.
std::string WalkFaults(Text& text, TextUnit unit) {
    const size_t most = text.text.size() + 1;
    std::vector<TextRange> forward;
    for (auto range = text.Move(unit, TextDirection::First, 0); range && forward.size() < most;
         range = text.Move(unit, TextDirection::Next, range->start)) {
        forward.push_back(*range);
    }
    std::vector<TextRange> backward;
    for (auto range = text.Move(unit, TextDirection::Last, 0); range && backward.size() < most;
         range = text.Move(unit, TextDirection::Prior, range->start)) {
        backward.push_back(*range);
    }
    std::ranges::reverse(backward);

    std::ostringstream faults;
    const auto fault = [&](const std::string& what) {
        if (faults.tellp() < 600) {
            faults << NameOf(unit) << ": " << what << "\n";
        }
    };
    std::vector<int> heard(text.text.size());
    for (size_t index = 1; index < forward.size(); ++index) {
        if (forward[index].start < forward[index - 1].end) {
            fault("a stop at " + Show(text, forward[index]) + " overlaps the one before");
        }
    }
    for (const TextRange range : forward) {
        if (const auto read = text.At(unit, range.start); read != range) {
            fault("a stop at " + Show(text, range) + " reads " + (read ? Show(text, *read) : "nothing"));
        }
        bool silent = true;
        for (int32_t pos = range.start; pos < range.end; ++pos) {
            ++heard[pos];
            silent = silent && IsSilentCharacter(text.text[pos]);
        }
        if (silent) {
            fault("a silent stop at " + Show(text, range));
        }
    }
    for (size_t pos = 0; pos < text.text.size(); ++pos) {
        const wchar_t c = text.text[pos];
        if (!IsSilentCharacter(c) && heard[pos] != 1) {
            fault((heard[pos] ? "heard twice at " : "lost at ") + Show(text, {int32_t(pos), int32_t(pos) + 1}));
        }
    }
    if (forward != backward) {
        const auto [ahead, behind] = std::ranges::mismatch(forward, backward);
        const auto list = [&](const std::vector<TextRange>& ranges) {
            std::string shown;
            for (const TextRange range : ranges) {
                shown += " " + Show(text, range);
            }
            return shown.substr(0, 300);
        };
        fault("the walk back differs at " + std::to_string(ahead - forward.begin()) + ": forward" + list(forward) +
              "; backward" + list(backward));
    }
    return faults.str();
}

std::string WalkFaults(Text& text) {
    std::string faults;
    for (const TextUnit unit : kUnits) {
        faults += WalkFaults(text, unit);
    }
    return faults;
}

/// What a reader who lands on a position, as a host puts one after a jump or a click, would hear wrong there: the unit
/// there is the stop of the walk that holds the position or, between stops, the one after it (after the last, the
/// last), and the next and prior units are the stops after and before that one.
std::string LandingFaults(Text& text, TextUnit unit) {
    std::vector<TextRange> stops;
    for (auto range = text.Move(unit, TextDirection::First, 0); range && stops.size() <= text.text.size();
         range = text.Move(unit, TextDirection::Next, range->start)) {
        stops.push_back(*range);
    }
    std::ostringstream faults;
    const auto stopOr = [&](size_t index) { return index < stops.size() ? std::optional(stops[index]) : std::nullopt; };
    for (int32_t pos = 0; pos < static_cast<int32_t>(text.text.size()) && faults.tellp() < 600; ++pos) {
        const auto after = std::ranges::find_if(stops, [&](TextRange stop) { return pos < stop.end; });
        const size_t owner = after == stops.end() ? stops.size() - 1 : after - stops.begin();
        const auto expect = [&](TextDirection direction, std::optional<TextRange> expected, const char* name) {
            if (const auto moved = text.engine->MoveAsReader(unit, direction, TextUnitMode::Whole, pos);
                moved != expected) {
                faults << NameOf(unit) << ": " << name << " from " << pos << " in "
                       << Show(text, {pos, std::min(pos + 8, static_cast<int32_t>(text.text.size()))}) << " gives "
                       << (moved ? Show(text, *moved) : "nothing") << ", not "
                       << (expected ? Show(text, *expected) : "nothing") << "\n";
            }
        };
        if (stops.empty()) {
            expect(TextDirection::Current, std::nullopt, "current");
            continue;
        }
        expect(TextDirection::Current, stops[owner], "current");
        expect(TextDirection::Next, stopOr(owner + 1), "next");
        expect(TextDirection::Prior, owner > 0 ? stopOr(owner - 1) : std::nullopt, "prior");
    }
    return faults.str();
}

std::string LandingFaults(Text& text) {
    std::string faults;
    for (const TextUnit unit : kUnits) {
        faults += LandingFaults(text, unit);
    }
    return faults;
}

TEST(Walks, HearEveryWordOfAPageOnceInBothDirections) {
    const wchar_t* pages[] = {
        // A heading, paragraphs with inline markup, an image, a table and nested lists, as the text node reads them.
        L"\n Title`\u00B6She `stopped.` They left`\u00B6Next`\n`` ``\u00A6cell\u00A6\u00A6other\u00A6\u00A6``"
        L"\u00A6one\u00A6\u00A6two\u00A6\u00A6\u00A6`\u00B6Ask e.g. Mr. Doe. Ok. Go.`",
        L"\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F \u4ECA\u65E5\u306F\u6674\u308C\u3002\u660E\u65E5\u306F"
        L"\u96E8\u3002",
        L"x ----- y =-5 (a) [b]; c, d.\n\n  e",
        // Typographer's spaces around a dash and between ideographs.
        L"minus\u2009\u2014\u2009appears, \u4E2D\u3000\u6587 and\u202Fmore.",
    };
    for (const wchar_t* page : pages) {
        Text text(page);
        EXPECT_EQ(WalkFaults(text), "") << page;
        EXPECT_EQ(LandingFaults(text), "") << page;
    }
}

TEST(Walks, HearOperatorsAndHostSettingsAlike) {
    for (const bool joins : {false, true}) {
        Text text(L"a ----- b=-5 x+=y ---------- " + Repeat(L"-", 600) + L" z");
        text.engine->SetOperatorOptions(true, joins);
        EXPECT_EQ(WalkFaults(text, TextUnit::Word), "") << joins;
    }
    Text text(L"well-known__x a--b");
    text.engine->SetSplitAtDashes(true);
    text.engine->SetExtraBreaks(L"_");
    EXPECT_EQ(WalkFaults(text, TextUnit::Word), "");
}

TEST(Walks, MeetTheSameBlocksWherePassagesOutgrowTheScans) {
    const std::wstring pages[] = {
        L"Intro. " + Repeat(L"some `more` words\n", 700) + L"End. Last one.",
        Repeat(L"a", 1500) + L". b " + Repeat(L"c ", 600) + L". d",
        // Lines that line breaks end, and tags inside them.
        L"Start.\u00B6" + Repeat(L"a `few` words\u21B2", 800) + L"\u00B6Done.",
        // Code: a short sentence whose line feed is followed by a tag, then lines too many for a scan.
        L"Intro.\na = {`\n`    ``b`" + Repeat(L"\n`    ``cc dd`", 150) + L"\nEnd.",
        // Flowing text whose source breaks its lines, which the page shows as one.
        L"Intro.\u00B6" + Repeat(L"some\u21B5\u00B7\u00B7`more`\u21B5words ", 600) + L"End.\nLast one.",
        // One line without a sentence's end, with words and without.
        Repeat(L"some more words ", 400),
        Repeat(L"a", 3000) + L" b",
        L"Intro. " + Repeat(L"x ", 1500) + L"end. Last.",
    };
    for (const std::wstring& page : pages) {
        Text text(page);
        EXPECT_EQ(WalkFaults(text), "") << page.substr(0, 20);
    }
}

// Each mark of a short sentence asks whether the sentence before ended just before it, and so back along the run.
TEST(Walks, MeetTheSameSentencesInLongRunsOfShortOnes) {
    std::mt19937 random(7);
    const wchar_t* words[] = {L"Ab. ", L"No. ", L"Ok. ", L"Yes. "};
    for (int round = 0; round < 20; ++round) {
        std::wstring page = round % 2 == 0 ? L"" : L"A longer one first. ";
        for (const size_t size = 100 + random() % 2400; page.size() < size;) {
            page += words[random() % std::size(words)];
        }
        Text text(page);
        EXPECT_EQ(WalkFaults(text, TextUnit::Sentence), "") << round;
    }
}

TEST(Walks, HearRandomTextsWhole) {
    std::mt19937 random(14);
    const std::wstring alphabet = L"aaaaabbbcc   \n\n..,;:!?()[]\"'-=+1`\u00A6\u00B6\u3002\u4E2D\u21B5\u00B7";
    for (int round = 0; round < 500; ++round) {
        std::wstring page;
        const size_t length = std::uniform_int_distribution<size_t>(1, 80)(random);
        for (size_t i = 0; i < length; ++i) {
            page += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        }
        Text text(page);
        text.engine->SetOperatorOptions(round % 3 == 0, round % 2 == 0);
        const std::string faults = WalkFaults(text) + LandingFaults(text);
        EXPECT_EQ(faults, "") << Show(text, {0, int32_t(page.size())});
        if (!faults.empty()) {
            break;
        }
    }
}

}  // namespace
}  // namespace qzdom::test
