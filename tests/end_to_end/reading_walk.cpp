/*
 * Checks that a text document gives the same units whichever way it is read. WalkByUnit goes
 * through it forward and backward and compares both walks with each other and with the whole text.
 * The stops of the forward walk then serve as the reference: the point checks compare moves and
 * reads from single offsets with them, and FindFaults compares the matches of a search with the
 * word stops. Faults come back as lines of text, and an empty string means none. The caret checks
 * and the searches change the document's selection and put it back near the start afterwards.
 */
#include "tests/end_to_end/reading_walk.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <map>
#include <optional>
#include <ranges>

#include "platform/bstr.h"
#include "platform/com_ptr.h"
#include "tests/support/utf8.h"

namespace qzdom::test {

bool IsSpace(wchar_t c) {
    // The characters listed by code are the no-break space, the zero-width ones and the byte order
    // mark, which iswspace need not count as space.
    return std::iswspace(c) || c == L'\u00A0' || (c >= L'\u200B' && c <= L'\u200D') || c == L'\u2060' || c == L'\uFEFF';
}

namespace {

const char* NameOf(TextUnitCode unit) {
    switch (unit) {
        case TextUnitCode::Word:
            return "word";
        case TextUnitCode::Sentence:
            return "sentence";
        case TextUnitCode::Paragraph:
            return "paragraph";
        default:
            return "line";
    }
}

std::optional<uint32_t> Move(IQZTextDocument& document, TextUnitCode unit, uint32_t offset, TextDirection direction) {
    uint32_t moved = 0;
    POINT point{};
    // Only S_OK counts as a move. Any other result, even a success code such as S_FALSE, becomes
    // nullopt, which the walks take as the end of the text.
    return document.MoveByUnit(static_cast<int32_t>(offset), unit, direction, &moved, &point) == S_OK
               ? std::optional(moved)
               : std::nullopt;
}

Stop Read(IQZTextDocument& document, TextUnitCode unit, uint32_t offset) {
    // The offset is where a move landed; start and end are the range the document reports for the
    // unit there, and need not begin at that offset.
    Stop stop{offset};
    Bstr markup;
    Bstr plain;
    TextOutputType type{};
    if (SUCCEEDED(document.GetMarkedUpTextAt(offset, unit, TextUnitMode::Whole, TRUE, markup.Put(), plain.Put(), &type,
                                             &stop.start, &stop.end, nullptr))) {
        // The plain buffer is used only when the document says that it gave markup; otherwise the
        // first buffer holds the text itself.
        stop.text = type == TextOutputType::MarkedUp ? plain.View() : markup.View();
    }
    return stop;
}

// Texts are compared without white space, so it does not matter to which stop a space between two
// units belongs.
std::wstring WithoutSpace(std::wstring_view text) {
    std::wstring kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](wchar_t c) { return !IsSpace(c); });
    return kept;
}

std::string Quoted(std::wstring_view text) {
    // A text of 60 characters is shown whole; one of 61 is cut to 60 and gets the dots.
    std::wstring shown(text.substr(0, 60));
    std::ranges::replace_if(shown, IsSpace, L' ');
    return "\"" + Utf8(shown) + (text.size() > 60 ? "...\"" : "\"");
}

std::string Describe(const Stop& stop) {
    return "the stop at " + std::to_string(stop.offset) + " [" + std::to_string(stop.start) + ", " +
           std::to_string(stop.end) + ") " + Quoted(stop.text);
}

// Collects the faults of one unit, each on a line that begins with the unit's name. The first
// eight are kept, the ninth adds "and more", and later ones are only counted, so one broken page
// does not flood the report.
class Findings {
public:
    explicit Findings(TextUnitCode unit) : unit_(NameOf(unit)) {}

    void Add(const std::string& finding) {
        if (++count_ <= kShown) {
            text_ += unit_ + ": " + finding + "\n";
        } else if (count_ == kShown + 1) {
            text_ += unit_ + ": and more\n";
        }
    }

    // Moves the text out, so it is called once, after the last Add.
    std::string Take() { return std::move(text_); }

private:
    static constexpr int kShown = 8;

    std::string unit_;
    std::string text_;
    int count_ = 0;
};

/// Every move goes on by at least one position, so a walk that makes more stops than the text has positions goes
/// round in circles.
std::vector<Stop> WalkOneWay(IQZTextDocument& document, TextUnitCode unit, std::optional<uint32_t> offset,
                             TextDirection step, uint32_t length, Findings& findings) {
    std::vector<Stop> stops;
    while (offset) {
        // With a length of 10 the walk is given up once 11 stops are kept. The check comes before
        // the read, so stops.back() exists here even for a length of 0.
        if (stops.size() > length) {
            findings.Add("the walk makes more stops than the text has positions, up to " + Describe(stops.back()));
            break;
        }
        stops.push_back(Read(document, unit, *offset));
        const auto moved = Move(document, unit, *offset, step);
        // Staying in place is a fault as well as going the wrong way, since the loop would then
        // read the same unit again. A move that fails is no fault: it leaves offset empty and ends
        // the loop.
        if (moved && (step == TextDirection::Next ? *moved <= *offset : *moved >= *offset)) {
            findings.Add("a move " + std::string(step == TextDirection::Next ? "on" : "back") + " from " +
                         Describe(stops.back()) + " goes to " + std::to_string(*moved));
            break;
        }
        offset = moved;
    }
    return stops;
}

/// Tells where the text read at the stops first parts from the document's text.
void CompareWithDocument(const std::vector<Stop>& stops, std::wstring_view whole, const char* direction,
                         Findings& findings) {
    std::wstring heard;
    // Holds one entry for each character of heard, the index of the stop it came from. Stops "ab"
    // and "c" give 0, 0, 1, so a position in heard leads straight back to its stop.
    std::vector<size_t> stopOf;
    for (size_t index = 0; index < stops.size(); ++index) {
        const std::wstring text = WithoutSpace(stops[index].text);
        heard += text;
        stopOf.insert(stopOf.end(), text.size(), index);
    }
    const std::wstring expected = WithoutSpace(whole);
    // When one text is the beginning of the other, mismatch stops at the end of the shorter one,
    // so index can equal either size.
    const auto [at, _] = std::ranges::mismatch(heard, expected);
    const size_t index = at - heard.begin();
    if (index == heard.size() && index == expected.size()) {
        return;
    }
    const std::string where = index < stopOf.size() ? " at " + Describe(stops[stopOf[index]]) : " at the end";
    // Text counts as read twice when the character heard repeats the one just before it and more
    // was heard than expected. For "abbc" against "abc" the texts part at 2, the expected text up
    // to there ends with "b", and "b" is heard again. For "ac" against "abc" they part at 1 and
    // "bc" is reported as lost.
    const bool twice = index < heard.size() &&
                       std::wstring_view(expected).substr(0, index).ends_with(heard.substr(index, 1)) &&
                       heard.size() > expected.size();
    findings.Add(std::string(direction) + (twice ? ": read twice " : ": lost ") +
                 Quoted(std::wstring_view(twice ? heard : expected).substr(index)) + where);
}

/// The stop that holds an offset or, failing that, the last stop before it; the number of stops when the offset lies
/// before them all.
size_t StopAtOrBefore(const std::vector<Stop>& stops, uint32_t offset) {
    // The stops must be in rising order of start. With starts 0, 5 and 9, offset 7 finds the stop
    // at 9 as the first one after it, and the result is index 1.
    const auto after = std::ranges::upper_bound(stops, offset, {}, &Stop::start);
    return after == stops.begin() ? stops.size() : static_cast<size_t>(after - stops.begin()) - 1;
}

std::string Landing(std::optional<uint32_t> offset) {
    return offset ? std::to_string(*offset) : std::string("nowhere");
}

std::vector<uint32_t> OffsetsToTry(const std::vector<Stop>& stops, uint32_t stride, uint32_t length) {
    std::vector<uint32_t> offsets;
    // A stride of 0 ends here too; in the loop below it would never advance.
    if (stride <= 1) {
        for (uint32_t offset = 0; offset < length; ++offset) {
            offsets.push_back(offset);
        }
        return offsets;
    }
    for (size_t index = 0; index < stops.size(); index += stride) {
        const Stop& stop = stops[index];
        // A stop [10, 16) gives 10, 13, 15 and 16: its start, its middle, its last position and
        // the first one past it, where the neighbour or a gap begins.
        for (const uint32_t offset : {stop.start, stop.start + (stop.end - stop.start) / 2, stop.end - 1, stop.end}) {
            // Keeps the offsets inside the text and strictly rising. A stop [4, 5) gives 4 only
            // once, and a start equal to the end tried before it is not tried again.
            if (offset < length && (offsets.empty() || offset > offsets.back())) {
                offsets.push_back(offset);
            }
        }
    }
    return offsets;
}

/// Places the caret at an offset, as a click or a jump to a node does, and moves from the caret: the moves must go
/// where those from the caret's own offset go. The caret then goes back to where it rests, since a caret at the end of
/// a display line changes what a word next to it reads.
void CompareWithCaret(IQZTextDocument& document, TextUnitCode unit, uint32_t offset, uint32_t rest,
                      Findings& findings) {
    uint32_t caret = 0;
    // The caret is read back because the document may put it elsewhere than asked. The moves below
    // are compared with those from where it really is.
    if (document.SetSelection(offset, offset) != S_OK || document.GetSelectionStart(&caret, nullptr) != S_OK) {
        findings.Add("the caret cannot be placed at " + std::to_string(offset));
        return;
    }
    for (const auto& [direction, name] :
         {std::pair(TextDirection::Current, "current"), std::pair(TextDirection::Next, "next"),
          std::pair(TextDirection::Prior, "prior")}) {
        // kSelectionOffset takes the place of an offset and makes the document move from the
        // caret.
        const auto fromCaret = Move(document, unit, static_cast<uint32_t>(kSelectionOffset), direction);
        if (const auto fromOffset = Move(document, unit, caret, direction); fromCaret != fromOffset) {
            findings.Add(std::string(name) + " from the caret at " + std::to_string(caret) + " (placed at " +
                         std::to_string(offset) + ") goes to " + Landing(fromCaret) + ", not " + Landing(fromOffset));
        }
    }
    document.SetSelection(rest, rest);
}

/// A word without the punctuation around it.
std::wstring_view Bare(std::wstring_view text) {
    const auto isLetter = [](wchar_t c) { return std::iswalnum(c) != 0; };
    const auto first = std::ranges::find_if(text, isLetter);
    // The search runs from the back, and base() turns its result into the position just past the
    // last letter or digit. Punctuation inside a word stays: "(don't)," gives "don't".
    const auto last = std::ranges::find_if(text.rbegin(), text.rend(), isLetter).base();
    // Without a letter or digit, first is the end and last is the beginning, so the result is
    // empty.
    return first < last ? std::wstring_view(first, last) : std::wstring_view();
}

/// How many matches of a word are looked at: each search reads the page from the selection on.
constexpr size_t kMostMatches = 25;

/// What a find next of a word met.
struct Matches {
    /// For each stop, whether a match lies in it.
    std::vector<bool> found;
    /// The offset up to which every match was looked at.
    uint32_t reach = 0;
};

/// Selects each match in turn, and tells the stops that hold one; a match outside them is a finding.
Matches FindEachMatch(IQZTextDocument& document, IQZTextSearch& search, const std::vector<Stop>& stops,
                      const std::wstring& word, Findings& findings) {
    // The reach starts at the highest offset, so a search that runs out of matches by itself
    // covers all the stops. Only stopping at kMostMatches lowers it.
    Matches matches{std::vector<bool>(stops.size(), false), std::numeric_limits<uint32_t>::max()};
    std::vector<bool>& found = matches.found;
    std::optional<uint32_t> last;
    for (size_t count = 0; count <= stops.size(); ++count) {
        uint32_t match = 0;
        const auto flags = last ? FindTextFlags::Forward : FindTextFlags::FromStart;
        if (count == kMostMatches) {
            // Getting here takes 25 earlier rounds that each set last, so it holds a value.
            matches.reach = *last;
            break;
        }
        if (search.FindTextOffset(Bstr(word), 0, flags, &match) != S_OK) {
            break;
        }
        // Each match must lie past the one before. Without this check a search that stays in place
        // would repeat the same match until the loop runs out.
        if (last && match <= *last) {
            findings.Add("find next of " + Quoted(word) + " goes back from " + std::to_string(*last) + " to " +
                         std::to_string(match));
            break;
        }
        const size_t index = StopAtOrBefore(stops, match);
        // The stop found may end before the match, so the end is checked as well. The word may be
        // just a part of the stop's text, since a search also finds it inside longer words.
        if (index < stops.size() && match < stops[index].end && stops[index].text.find(word) != std::wstring::npos) {
            found[index] = true;
        } else {
            findings.Add("find lands on " + Quoted(word) + " at " + std::to_string(match) + ", where no word reads it");
        }
        last = match;
        // The next forward search goes on from the selection, so the match has to be selected
        // first.
        document.SetSelection(match, match + static_cast<uint32_t>(word.size()));
    }
    return matches;
}

}  // namespace

// Picks the words for FindFaults to search for, the most frequent first. Upper and lower case
// count as different words.
std::vector<std::wstring> FrequentWords(const std::vector<Stop>& wordStops, size_t most) {
    std::map<std::wstring, size_t> counts;
    for (const Stop& stop : wordStops) {
        const std::wstring_view word = Bare(stop.text);
        // Words shorter than three characters, or with anything but letters in them, are left out:
        // "of", "x86" and "don't" are not counted.
        if (word.size() >= 3 && std::ranges::all_of(word, [](wchar_t c) { return std::iswalpha(c) != 0; })) {
            ++counts[std::wstring(word)];
        }
    }
    std::vector<std::pair<std::wstring, size_t>> ranked(counts.begin(), counts.end());
    // The map hands the words over in sorted order and the stable sort keeps that order among
    // equal counts, so the choice is repeatable. With "the" 3 times and "cat" and "and" twice
    // each, the first two are "the" and "and".
    std::ranges::stable_sort(ranked, std::ranges::greater{}, &std::pair<std::wstring, size_t>::second);
    std::vector<std::wstring> words;
    for (size_t index = 0; index < std::min(most, ranked.size()); ++index) {
        words.push_back(ranked[index].first);
    }
    return words;
}

// Checks the search both ways: FindEachMatch reports matches that no word stop reads, and the loop
// here reports word stops that no match reached.
std::string FindFaults(IQZTextDocument& document, const std::vector<Stop>& wordStops,
                       const std::vector<std::wstring>& words) {
    ComPtr<IQZTextSearch> search;
    if (FAILED(document.QueryInterface(__uuidof(IQZTextSearch), search.PutVoid()))) {
        return "find: the document cannot be searched\n";
    }
    Findings findings(TextUnitCode::Word);
    for (const std::wstring& word : words) {
        const Matches matches = FindEachMatch(document, *search, wordStops, word, findings);
        // Stops past the reach are skipped because their matches were not looked at. If the 25th
        // match is at 500, a stop that starts at 600 says nothing about the search.
        for (size_t index = 0; index < wordStops.size() && wordStops[index].start <= matches.reach; ++index) {
            // Only a stop whose whole bare word is the one searched for must have a match.
            if (!matches.found[index] && Bare(wordStops[index].text) == word) {
                findings.Add("find never lands on " + Quoted(word) + " in " + Describe(wordStops[index]));
            }
        }
    }
    // The searches leave the selection on the last match, and the caret can change what a later
    // read gives.
    document.SetSelection(0, 0);
    return findings.Take();
}

// Walks the text both ways by one unit and returns the stops together with the faults found. The
// forward stops are what PointFaults and FindFaults expect as their reference.
Walk WalkByUnit(IQZTextDocument& document, TextUnitCode unit) {
    Findings findings(unit);
    uint32_t length = 0;
    document.GetContentLength(&length);
    const bool isLine = unit == TextUnitCode::Line;
    // An empty text keeps 0 here, since 0 - 1 would wrap round to the highest offset.
    const uint32_t last = length > 0 ? length - 1 : 0;

    Walk walk;
    walk.forward = WalkOneWay(document, unit, Move(document, unit, 0, TextDirection::First), TextDirection::Next,
                              length, findings);
    auto lastStop = Move(document, unit, 0, TextDirection::Last);
    if (isLine) {
        // For lines, the walk back starts from the line that holds the last position. That can be
        // a blank line, which a walk passes over, so one step back leads to the line before it.
        // Empty text also counts as blank here, as all_of is true for it.
        lastStop = Move(document, unit, last, TextDirection::Current);
        if (lastStop && std::ranges::all_of(Read(document, unit, *lastStop).text, IsSpace)) {
            lastStop = Move(document, unit, *lastStop, TextDirection::Prior);
        }
    }
    walk.backward = WalkOneWay(document, unit, lastStop, TextDirection::Prior, length, findings);
    // Puts the stops in text order, which both the comparison with the document and the one with
    // the forward walk need.
    std::ranges::reverse(walk.backward);

    const Stop whole = Read(document, TextUnitCode::Document, 0);
    CompareWithDocument(walk.forward, whole.text, "forward", findings);
    CompareWithDocument(walk.backward, whole.text, "backward", findings);
    for (size_t index = 0; index < walk.forward.size(); ++index) {
        const Stop& stop = walk.forward[index];
        if (std::ranges::all_of(stop.text, IsSpace)) {
            findings.Add("silent: " + Describe(stop));
        }
        // The end is exclusive, so a stop may start exactly where the one before ends. A gap
        // between them is allowed here; lost text is found by the comparison with the document.
        if (index > 0 && stop.start < walk.forward[index - 1].end) {
            findings.Add("overlaps the stop before: " + Describe(stop));
        }
    }
    if (walk.forward != walk.backward) {
        // One walk may simply be longer, so either iterator can be at its end and must be checked
        // before it is read.
        const auto [ahead, behind] = std::ranges::mismatch(walk.forward, walk.backward);
        findings.Add("the walk back parts from the walk on: " +
                     (ahead != walk.forward.end() ? Describe(*ahead) : std::string("the end")) + " against " +
                     (behind != walk.backward.end() ? Describe(*behind) : std::string("the end")));
    }
    walk.faults = findings.Take();
    return walk;
}

std::string WalkFaults(IQZTextDocument& document) {
    std::string faults;
    for (const TextUnitCode unit :
         {TextUnitCode::Word, TextUnitCode::Sentence, TextUnitCode::Paragraph, TextUnitCode::Line}) {
        faults += WalkByUnit(document, unit).faults;
    }
    return faults;
}

// Chooses the offsets from the stops and the stride, and leaves the checks to PointFaultsAt.
std::string PointFaults(IQZTextDocument& document, TextUnitCode unit, const std::vector<Stop>& stops, uint32_t stride) {
    uint32_t length = 0;
    document.GetContentLength(&length);
    return PointFaultsAt(document, unit, stops, OffsetsToTry(stops, stride, length));
}

// For each offset, finds the stop that owns it, then requires that the current, next and prior
// moves lead to that stop and its neighbours, and that a read gives its text. The stops must come
// from a walk by the same unit, in text order.
std::string PointFaultsAt(IQZTextDocument& document, TextUnitCode unit, const std::vector<Stop>& stops,
                          const std::vector<uint32_t>& offsets) {
    Findings findings(unit);
    // An index past the last stop gives nullopt, the same value as a failed move, so "no stop
    // there" and "the move goes nowhere" compare as equal.
    const auto offsetOf = [&](size_t index) {
        return index < stops.size() ? std::optional(stops[index].offset) : std::nullopt;
    };
    for (const uint32_t offset : offsets) {
        const size_t at = StopAtOrBefore(stops, offset);
        const bool before = at == stops.size();
        // Before the first stop, at is the number of stops, so the stop that follows is 0 and not
        // at + 1.
        const size_t after = before ? 0 : at + 1;
        const auto current = Move(document, unit, offset, TextDirection::Current);
        // Tags and white space between two stops belong to the unit after them, or at the end of the text to the one
        // before. A display line of nothing but tags and white space, which a walk passes over, is still a line.
        size_t owner = stops.size();
        // With stops [0, 3) and [5, 8), offset 1 lies in stop 0. Offset 4 lies in the gap: if the
        // current move leads to the second stop, that stop owns it, and the prior move must then
        // lead to stop 0.
        if (!before && offset < stops[at].end) {
            owner = at;
        } else if (current && current == offsetOf(after)) {
            owner = after;
        } else if (!before && current == offsetOf(at)) {
            owner = at;
        }
        const std::string from = "from " + std::to_string(offset) +
                                 (before                   ? " before the first stop"
                                  : offset < stops[at].end ? " in " + Describe(stops[at])
                                                           : " after " + Describe(stops[at]));
        const auto expect = [&](std::optional<uint32_t> moved, std::optional<uint32_t> expected, const char* name) {
            if (moved != expected) {
                findings.Add(std::string(name) + " " + from + " goes to " + Landing(moved) + ", not " +
                             Landing(expected));
            }
        };
        const auto move = [&](TextDirection direction) { return Move(document, unit, offset, direction); };
        // The caret is left at the first stop after each comparison, so the moves and reads that
        // follow all work with the caret in the same place.
        CompareWithCaret(document, unit, offset, stops.empty() ? 0 : stops.front().offset, findings);
        // No stop owns the offset. For lines that is a blank line, and the moves from it must lead
        // to the stops on either side. For the other units it is a finding, and there are no
        // neighbours to compare with.
        if (owner == stops.size()) {
            if (unit != TextUnitCode::Line) {
                findings.Add("current " + from + " goes to " + Landing(current) +
                             ", where a reader hears nothing: " + Describe(Read(document, unit, offset)));
                continue;
            }
            expect(move(TextDirection::Next), offsetOf(after), "next");
            expect(move(TextDirection::Prior), before ? std::nullopt : offsetOf(at), "prior");
            continue;
        }
        // From the last stop the next move must fail, and from the first stop the prior one must.
        expect(move(TextDirection::Next), offsetOf(owner + 1), "next");
        expect(move(TextDirection::Prior), owner > 0 ? offsetOf(owner - 1) : std::nullopt, "prior");
        expect(current, stops[owner].offset, "current");
        if (const Stop read = Read(document, unit, offset);
            WithoutSpace(read.text) != WithoutSpace(stops[owner].text)) {
            findings.Add("reading " + from + " reads " + Describe(read) + ", not " + Describe(stops[owner]));
        }
    }
    return findings.Take();
}

// Runs the walks and the point checks for the four units. A stride of 1 tries every position of
// the text, while one of 10 tries up to four offsets at every tenth stop, which suits long pages.
std::string ReadingFaults(IQZTextDocument& document, uint32_t stride) {
    std::string faults;
    for (const TextUnitCode unit :
         {TextUnitCode::Word, TextUnitCode::Sentence, TextUnitCode::Paragraph, TextUnitCode::Line}) {
        const Walk walk = WalkByUnit(document, unit);
        faults += walk.faults + PointFaults(document, unit, walk.forward, stride);
    }
    return faults;
}

}  // namespace qzdom::test
