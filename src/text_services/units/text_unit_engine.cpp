/*
 * Finds the text unit at a position and moves to the next, prior, first or last one, loading
 * neighbouring chunks or turning pages where the source has them. The moves build a UnitScans over
 * the source and find the current unit, and HeardAfter or HeardBefore then walks on from its edge,
 * past units that hold only white space and tags. FindUnit picks the rule for each unit, and
 * RangeAt checks its result. Words obey wordBounds_, a member that moves set before they search.
 * After a chunk or page has changed, the positions returned belong to the new text.
 */
#include "text_services/units/text_unit_engine.h"

#include <algorithm>

#include "platform/strings.h"
#include "text_services/units/line_rules.h"
#include "text_services/units/text_reader.h"
#include "text_services/units/unit_scans.h"
#include "text_services/units/word_rules.h"

namespace qzdom {
namespace {

constexpr size_t kLongestSet = 1023;
/// How often a unit going back is read again from its start: each read reaches one scan limit further.
constexpr int kMostRereads = 4;

/// A set ends at its first NUL, which an escape can produce.
std::wstring CutToSet(const wchar_t* characters) {
    // The view measures up to the first NUL, so the pointer must not be null; both callers check
    // that.
    return std::wstring(std::wstring_view(characters).substr(0, kLongestSet));
}

// Turns away empty, reversed and outlying ranges: in a text of 5 positions {4, 5} stands and {5,
// 5} does not.
std::optional<TextRange> IfValid(TextRange range, const TextReader& text) noexcept {
    const bool valid = range.start >= 0 && range.start < range.end && range.end <= text.Length();
    return valid ? std::optional(range) : std::nullopt;
}

/// Whether a move to the next or prior unit passes over the white space in between.
constexpr bool SkipsWhitespace(TextUnit unit) noexcept {
    return !IsOneOf(unit, TextUnit::Character, TextUnit::Line, TextUnit::FontRunAll, TextUnit::Page);
}

/// Whether a reader hears something in a unit. Units that keep white space are heard even where they hold nothing
/// else.
bool IsHeard(const TextReader& text, TextUnit unit, TextRange range) {
    return !SkipsWhitespace(unit) || !text.IsSilent(range);
}

/// Whether a move passes over a position between two units: white space of a kind, or a tag.
template <typename Blank>
bool IsPassedOver(const TextReader& text, int32_t pos, Blank blank) {
    const wchar_t c = text.CharAt(pos);
    return blank(c) || text.IsTagAt(pos, c);
}

}  // namespace

HRESULT CQZTextUnitEngine::QueryInterface(REFIID, void** object) noexcept {
    // Every request fails, even one for IUnknown, and the output is cleared so that the caller
    // holds no stale pointer.
    if (object) {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

ULONG CQZTextUnitEngine::Release() noexcept {
    // The count is kept in a local because references_ is gone once the object is deleted.
    const ULONG count = references_.Decrement();
    if (count == 0) {
        delete this;
    }
    return count;
}

void CQZTextUnitEngine::SetOperatorOptions(bool operatorsAreWords, bool operatorJoinsOperand) noexcept {
    classes_.operatorsAreWords = operatorsAreWords;
    classes_.operatorJoinsOperand = operatorJoinsOperand;
}

void CQZTextUnitEngine::DecodeInto(std::wstring& set, const wchar_t* characters) {
    // Null keeps the set as it was. Where decoding gives no result, the characters are taken as
    // written.
    if (characters) {
        const auto decoded = DecodeUnicodeEscapes(characters, kLongestSet + 1);
        set = CutToSet(decoded ? decoded->c_str() : characters);
    }
}

void CQZTextUnitEngine::SetLinesPerPage(uint32_t lines) noexcept {
    // GetLineColumnPage divides by this number, so it must not be 0.
    linesPerPage_ = std::max(lines, 1u);
}

void CQZTextUnitEngine::SetCustomCharacters(const wchar_t* characters) {
    if (characters) {
        // Escapes are kept as they stand here, unlike in DecodeInto.
        customCharacters_ = CutToSet(characters);
    }
}

void CQZTextUnitEngine::CopySettings(const CQZTextUnitEngine& other) {
    source_ = other.source_;
    classes_ = other.classes_;
    linesPerPage_ = other.linesPerPage_;
    customCharacters_ = other.customCharacters_;
}

void CQZTextUnitEngine::InitCharacterClasses() {
    // The page size and the custom characters are reset as well, while the source stays.
    classes_ = {};
    linesPerPage_ = kDefaultLinesPerPage;
    customCharacters_.clear();
}

bool CQZTextUnitEngine::IsWordStart(wchar_t c, wchar_t previous, wchar_t next) const noexcept {
    return StartsWord(classes_, c, previous, next);
}

bool CQZTextUnitEngine::IsWordStartAt(int32_t pos) const {
    const auto text = ReaderAt(pos);
    // At either edge of the text CharAt gives 0 for the missing neighbour.
    return text && IsWordStart(text->CharAt(pos), text->CharAt(pos - 1), text->CharAt(pos + 1));
}

std::optional<LineColumnPage> CQZTextUnitEngine::GetLineColumnPage(int32_t pos) const {
    const auto text = ReaderAt(pos);
    if (!text) {
        return std::nullopt;
    }
    LineColumnPage place;
    // Counts from the start of the text, so the time grows with the position. In "ab\ncd" at 4,
    // the line feed adds a line and sets the column to 0, and "c" makes it 1. At 2 the line feed
    // itself is not yet counted.
    for (int32_t p = 0; p < pos; ++p) {
        if (text->CharAt(p) == L'\n') {
            ++place.line;
            place.column = 0;
        } else {
            ++place.column;
        }
    }
    place.page = place.line / linesPerPage_;
    return place;
}

std::optional<TextRange> CQZTextUnitEngine::MoveByUnitBounded(TextUnit unit, TextDirection direction, TextUnitMode mode,
                                                              int32_t pos, int32_t low, int32_t high) {
    if (!source_) {
        return std::nullopt;
    }
    UnitScans scans(*source_, classes_);
    if (!scans.Text().Contains(pos)) {
        return std::nullopt;
    }
    // These bounds hold for finding words at the current position or at either end of the text;
    // FindNext and FindPrior drop them before they look for a word.
    wordBounds_ = {low, high};
    const bool toEitherEnd = IsOneOf(direction, TextDirection::First, TextDirection::Last);
    // The comparison relies on the numeric order of TextUnit: sentences and larger units count as
    // leaving the page in any direction but Current, a line just for First and Last.
    const bool leavesPage =
        unit == TextUnit::Line ? toEitherEnd : unit > TextUnit::Line && direction != TextDirection::Current;
    if (leavesPage && source_->IsPagedSource()) {
        return TurnPage(unit, direction);
    }
    switch (direction) {
        case TextDirection::Next:
            return FindNext(scans, unit, pos);
        case TextDirection::Prior:
            return FindPrior(scans, unit, pos);
        case TextDirection::First:
        case TextDirection::Last:
            return FindAtEnd(scans, unit, direction);
        default:
            return FindCurrent(scans, unit, mode, pos);
    }
}

std::optional<TextRange> CQZTextUnitEngine::MoveAsReader(TextUnit unit, TextDirection direction, TextUnitMode mode,
                                                         int32_t pos) {
    const bool fromHeard = SkipsWhitespace(unit) && mode == TextUnitMode::Whole &&
                           IsOneOf(direction, TextDirection::Current, TextDirection::Next, TextDirection::Prior);
    // Units that keep white space, partial modes, moves to either end and paged sources have no
    // silent start to mend, or turn pages, so the plain move serves them.
    if (!fromHeard || !source_ || source_->IsPagedSource()) {
        return MoveByUnit(unit, direction, mode, pos);
    }
    UnitScans scans(*source_, classes_);
    if (!scans.Text().Contains(pos)) {
        return std::nullopt;
    }
    wordBounds_ = {kNoBound, kNoBound};
    const auto current = FindCurrent(scans, unit, TextUnitMode::Whole, pos);
    // A paragraph found at a line feed may begin after it, and earlier than a reader who comes to it finds it.
    const TextRange silent =
        current && current->start > pos ? TextRange{pos, current->start} : current.value_or(TextRange{});
    auto from = current;
    // If a reader at 5 finds a paragraph at 8 to 20, the gap from 5 to 8 is tested, not the
    // paragraph. When it is silent, the search goes on from 8 and finds that paragraph.
    if (current && scans.Text().IsSilent(silent)) {
        from = HeardAround(scans, unit, silent, pos);
        // HeardAfter compares the units it finds with this position, so it must follow the unit
        // that the move now starts from.
        pos = from ? from->start : pos;
    }
    // From silence, Current answers with the heard unit nearby, and Next and Prior count from that
    // same unit.
    if (!from || direction == TextDirection::Current) {
        return from;
    }
    return direction == TextDirection::Next ? HeardAfter(scans, unit, *from, pos) : HeardBefore(scans, unit, *from);
}

std::optional<TextRange> CQZTextUnitEngine::HeardAround(UnitScans& scans, TextUnit unit, TextRange silent,
                                                        int32_t pos) {
    // What follows wins over what comes before. Where nothing but silence is left, this first
    // tries the source's next chunk.
    auto after = HeardAfter(scans, unit, silent, pos);
    return after ? after : HeardBefore(scans, unit, silent);
}

std::optional<TextRange> CQZTextUnitEngine::GetUnitRange(TextUnit unit, int32_t pos, int32_t low, int32_t high) const {
    if (!source_) {
        return std::nullopt;
    }
    UnitScans scans(*source_, classes_);
    // The bounds limit the sentence scan; words are found within wordBounds_ instead.
    return RangeAt(scans, unit, pos, {low, high});
}

std::optional<TextRange> CQZTextUnitEngine::NextUnit(TextUnit unit, int32_t pos) {
    if (!source_) {
        return std::nullopt;
    }
    UnitScans scans(*source_, classes_);
    return FindNext(scans, unit, pos);
}

std::optional<TextRange> CQZTextUnitEngine::PriorUnit(TextUnit unit, int32_t pos) {
    if (!source_) {
        return std::nullopt;
    }
    UnitScans scans(*source_, classes_);
    return FindPrior(scans, unit, pos);
}

std::optional<TextRange> CQZTextUnitEngine::RangeAt(UnitScans& scans, TextUnit unit, int32_t pos,
                                                    TextRange sentenceBounds) const {
    const TextReader& text = scans.Text();
    // The position is checked first because FindUnit does not check it.
    return text.Contains(pos) ? IfValid(FindUnit(scans, unit, pos, sentenceBounds), text) : std::nullopt;
}

std::optional<TextRange> CQZTextUnitEngine::FindNext(UnitScans& scans, TextUnit unit, int32_t pos) {
    // A move to the next unit starts from the whole current one, as a move within it would find it.
    wordBounds_ = {kNoBound, kNoBound};
    const auto current = FindCurrent(scans, unit, TextUnitMode::Whole, pos);
    if (!current) {
        return std::nullopt;
    }
    const TextReader& text = scans.Text();
    // On the last page a move down goes to the last line: if that line starts at 40 in a text of
    // 50, a move from 10 gives 40 to 50. From inside that line the move goes on to the next chunk,
    // if there is one.
    if (unit == TextUnit::Page && current->end == text.Length()) {
        if (const int32_t lastLine = text.LineStart(text.Length()); pos < lastLine) {
            return IfValid({lastLine, current->end}, text);
        }
    }
    return HeardAfter(scans, unit, *current, pos);
}

std::optional<TextRange> CQZTextUnitEngine::FindPrior(UnitScans& scans, TextUnit unit, int32_t pos) {
    const TextReader& text = scans.Text();
    // The page above is counted in lines from the position itself, so no current page is needed.
    if (unit == TextUnit::Page) {
        return text.Contains(pos) ? IfValid(FindPageAbove(text, pos, linesPerPage_), text) : std::nullopt;
    }
    wordBounds_ = {kNoBound, kNoBound};
    const auto current = FindCurrent(scans, unit, TextUnitMode::Whole, pos);
    return current ? HeardBefore(scans, unit, *current) : std::nullopt;
}

std::optional<TextRange> CQZTextUnitEngine::FindAtEnd(UnitScans& scans, TextUnit unit, TextDirection direction) {
    const bool first = direction == TextDirection::First;
    // In an empty text neither 0 nor -1 is a position, so the answer is nothing.
    const auto range = RangeAt(scans, unit, first ? 0 : scans.Text().Length() - 1);
    if (!range || IsHeard(scans.Text(), unit, *range)) {
        return range;
    }
    return first ? HeardAfter(scans, unit, *range, range->start) : HeardBefore(scans, unit, *range);
}

// Skips the gap after the current unit, finds the unit there, and repeats from its end while the
// unit is silent. `pos` is where the reader stands, and a result must begin after it.
std::optional<TextRange> CQZTextUnitEngine::HeardAfter(UnitScans& scans, TextUnit unit, TextRange current,
                                                       int32_t pos) {
    // Tags say nothing either.
    const auto skip = [&](int32_t p) {
        // The reader is fetched anew on each call, since loading a chunk replaces the text.
        const TextReader& text = scans.Text();
        while (SkipsWhitespace(unit) && p < text.Length() && IsPassedOver(text, p, IsUnitWhitespace)) {
            ++p;
        }
        return p;
    };
    for (int32_t from = current.end;;) {
        int32_t next = skip(from);
        // A chunk that holds nothing but skipped characters leads straight to the one after it.
        while (next >= scans.Text().Length()) {
            if (!scans.LoadChunk(&IQZTextSource::LoadNextChunk)) {
                return std::nullopt;
            }
            // Positions start again at 0 in the new chunk, so the old one no longer compares; -1
            // lets a unit that begins at 0 pass the check below.
            pos = -1;
            next = skip(0);
        }
        // The unit is the one that a reader finds at its start, whatever the unit before it was.
        TextRange range = FindUnit(scans, unit, next, {kNoBound, kNoBound});
        // Should units overlap after all, a reader must still get through them.
        if (range.start <= pos) {
            // For a reader at 12 with the next character at 15, a unit found at 10 to 20 becomes
            // 15 to 20.
            range.start = next;
        }
        const auto valid = IfValid(range, scans.Text());
        // An invalid range ends the walk with no result, so the loop does not go on from a bad
        // end.
        if (!valid || IsHeard(scans.Text(), unit, range)) {
            return valid;
        }
        from = range.end;
    }
}

// The mirror of HeardAfter. It asks about the last position of the prior unit, so the unit is
// found from its end and UnitFoundFromItsStart has to settle its range.
std::optional<TextRange> CQZTextUnitEngine::HeardBefore(UnitScans& scans, TextUnit unit, TextRange current) {
    const auto skip = [&](int32_t p) {
        const TextReader& text = scans.Text();
        while (SkipsWhitespace(unit) && p >= 0 && IsPassedOver(text, p, IsBlankCharacter)) {
            --p;
        }
        return p;
    };
    for (int32_t before = current.start;;) {
        int32_t prior = skip(before - 1);
        while (prior < 0) {
            if (!scans.LoadChunk(&IQZTextSource::LoadPreviousChunk)) {
                return std::nullopt;
            }
            // The walk resumes at the end of the loaded chunk; an empty chunk gives -1 and so
            // leads to the one before it.
            prior = skip(scans.Text().Length() - 1);
        }
        const auto range = UnitFoundFromItsStart(scans, unit, prior);
        if (!range || IsHeard(scans.Text(), unit, *range)) {
            return range;
        }
        before = range->start;
    }
}

std::optional<TextRange> CQZTextUnitEngine::UnitFoundFromItsStart(UnitScans& scans, TextUnit unit, int32_t pos) const {
    // A scan limit counts from the position asked about, so near the limit a sentence or paragraph found from its
    // end can be shorter than the one found from inside it, which a walk forward meets at its start. Going back, the
    // reader must come to that same unit.
    auto range = RangeAt(scans, unit, pos);
    if (!IsOneOf(unit, TextUnit::Sentence, TextUnit::Paragraph)) {
        return range;
    }
    // A unit that begins at the position was already read from its start.
    for (int round = 0; round < kMostRereads && range && range->start < pos; ++round) {
        const auto fromStart = RangeAt(scans, unit, range->start);
        // Stops once a reading repeats itself, and drops one that no longer holds the position. If
        // 2000 gives 980 to 2001 and 980 gives 100 to 2001, the wider range is taken and read
        // again from 100.
        if (!fromStart || *fromStart == *range || fromStart->start > pos || fromStart->end <= pos) {
            break;
        }
        range = fromStart;
    }
    return range;
}

std::optional<TextReader> CQZTextUnitEngine::ReaderAt(int32_t pos) const {
    if (!source_) {
        return std::nullopt;
    }
    const TextReader text(*source_);
    return text.Contains(pos) ? std::optional(text) : std::nullopt;
}

// Needs a source and a position inside the text. The result is unchecked, so callers pass it
// through IfValid.
TextRange CQZTextUnitEngine::FindUnit(UnitScans& scans, TextUnit unit, int32_t pos, TextRange sentenceBounds) const {
    const TextReader& text = scans.Text();
    switch (unit) {
        case TextUnit::Character:
            // Where the source delimits words itself, a single character widens to the whole word.
            return source_->HandlesWordsAt(pos) ? FindWord(text, classes_, pos, wordBounds_) : TextRange{pos, pos + 1};
        case TextUnit::Word:
            return FindWord(text, classes_, pos, wordBounds_);
        case TextUnit::Phrase:
            return FindPhrase(text, pos);
        case TextUnit::FontRun:
            return FindFontRun(text, pos);
        case TextUnit::StyleRun:
            return FindStyleRun(text, pos);
        case TextUnit::FontRunAll:
            return FindFontRunAll(text, pos);
        case TextUnit::Line:
            return {text.LineStart(pos), text.LineEnd(pos)};
        case TextUnit::Sentence:
            return scans.FindSentence(pos, sentenceBounds);
        case TextUnit::Paragraph:
            return scans.FindParagraph(pos);
        case TextUnit::Page:
            return FindPageFrom(text, pos, linesPerPage_);
        case TextUnit::Document:
            return {0, text.Length()};
        case TextUnit::AttributeRun:
            return FindAttributeRun(text, pos);
        case TextUnit::StyleRunOrPrevious:
            return FindStyleRunOrPrevious(text, pos);
        default:
            // None and Unranged get an empty range, which IfValid turns into no result.
            return {};
    }
}

std::optional<TextRange> CQZTextUnitEngine::FindCurrent(UnitScans& scans, TextUnit unit, TextUnitMode mode,
                                                        int32_t pos) const {
    auto range = RangeAt(scans, unit, pos);
    // A character is not cut by the mode.
    if (!range || unit == TextUnit::Character) {
        return range;
    }
    // For a word at 10 to 16 and a position of 13, UpToOffset gives 10 to 13 and FromOffset gives
    // 13 to 16.
    if (mode == TextUnitMode::UpToOffset) {
        range->end = pos;
    } else if (mode == TextUnitMode::FromOffset) {
        range->start = pos;
    }
    // At the unit's first position UpToOffset leaves nothing, and so does a unit that begins after
    // the position.
    return range->start < range->end ? range : std::nullopt;
}

std::optional<TextRange> CQZTextUnitEngine::TurnPage(TextUnit unit, TextDirection direction) {
    // The argument names the direction that turns forward; any other turns back. Lines pass Last
    // and pages pass Next.
    const auto turn = [&](TextDirection forward) {
        return direction == forward ? source_->PageForward() : source_->PageBackward();
    };
    if (unit == TextUnit::Line) {
        // On the first or last page there is nothing to turn, and the move still stands.
        turn(TextDirection::Last);
    } else if (unit != TextUnit::Page || !IsOneOf(direction, TextDirection::Next, TextDirection::Prior) ||
               !turn(TextDirection::Next)) {
        // Other units, and a page asked for First or Last, get here without turning, because the
        // turn is the last condition tested.
        return std::nullopt;
    }
    // GetUnitRange builds new scans, since those of the calling move were made for the text before
    // the turn. The answer is the first line of the page now shown.
    return GetUnitRange(TextUnit::Line, 0);
}

}  // namespace qzdom
