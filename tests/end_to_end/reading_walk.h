#pragma once

#include <string>
#include <vector>

#include "qzdom/qzdom.h"

namespace qzdom::test {

/// A stop of a walk by one unit: where the move led, and what was read there.
struct Stop {
    uint32_t offset = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    std::wstring text;

    bool operator==(const Stop&) const = default;
};

/// A walk by one unit in both directions, as a screen reader makes it, and what went wrong in it.
struct Walk {
    std::vector<Stop> forward;
    /// In the order of the page, as the forward walk.
    std::vector<Stop> backward;
    /// What was lost, read twice or stopped on in silence, one finding a line; empty when the walk is sound.
    std::string faults;
};

/// White space, and the zero-width characters that a reader hears as little.
bool IsSpace(wchar_t c);

/// Moves from the first unit to the last by Next and from the last to the first by Prior, and reads the unit at each
/// stop with GetMarkedUpTextAt. Every character of the document that is not white space must be read at exactly one
/// stop of each walk, in order, each stop must read something, and the two walks must stop at the same units.
/// The page must be scrolled to its top. Last names the window's last display line, so a walk back by display lines
/// starts at the line of the document's last offset instead, or the one above it when that line says nothing.
Walk WalkByUnit(IQZTextDocument& document, TextUnitCode unit);

/// The same for words, sentences, paragraphs and display lines, with the findings of all four.
std::string WalkFaults(IQZTextDocument& document);

/// Starts from points inside and between the stops of a walk, as a host does after a click, a jump to a node or a
/// move of the caret. From an offset inside a stop, Current goes where the walk stopped, the unit read there is the
/// stop's, Next goes to the stop after it and Prior to the stop before it. An offset between two stops, where the unit
/// says nothing, belongs to the later (after the last stop, to the last), so that a reader who lands there hears it;
/// only a display line of nothing but tags may read nothing, and Next from it goes to the later stop and Prior to the
/// earlier. Each `stride`-th stop is tried at its first, middle and last offset and at
/// the offset after it; a stride of 1 tries every offset of the text.
std::string PointFaults(IQZTextDocument& document, TextUnitCode unit, const std::vector<Stop>& stops,
                        uint32_t stride = 1);

/// The words of a walk by word that read as a plain word of three letters or more, the most frequent first, at most
/// `most` of them.
std::vector<std::wstring> FrequentWords(const std::vector<Stop>& wordStops, size_t most);

/// Looks for each word from the start of the document on, as a host's "find next" does, selecting each match, up to
/// its 25th match: every match must lie in a stop of the walk by word whose text holds the word, and every stop up to
/// the last match that reads the word alone, less the punctuation around it, must be found.
std::string FindFaults(IQZTextDocument& document, const std::vector<Stop>& wordStops,
                       const std::vector<std::wstring>& words);

/// The same from the offsets given, in the order of the text.
std::string PointFaultsAt(IQZTextDocument& document, TextUnitCode unit, const std::vector<Stop>& stops,
                          const std::vector<uint32_t>& offsets);

/// WalkFaults, and PointFaults over each unit's walk.
std::string ReadingFaults(IQZTextDocument& document, uint32_t stride = 1);

}  // namespace qzdom::test
