#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ref_count.h"
#include "text_services/units/character_classes.h"
#include "text_services/units/text_reader.h"
#include "text_services/units/text_source.h"
#include "text_services/units/text_unit.h"

namespace qzdom {

class UnitScans;

/// All three count from 0.
struct LineColumnPage {
    uint32_t column = 0;
    uint32_t line = 0;
    uint32_t page = 0;

    bool operator==(const LineColumnPage&) const = default;
};

/// Finds the characters, words, runs, lines, sentences, paragraphs and pages of a text source.
///
/// Every range that it gives is valid: not empty, and inside the text. It remembers nothing of the text from one
/// call to the next, so the text may change between them.
class CQZTextUnitEngine final {
public:
    static constexpr uint32_t kDefaultLinesPerPage = 24;

    /// Holds no reference to the source, which is the engine's owner. The reference count starts at 0.
    explicit CQZTextUnitEngine(IQZTextSource* source) : source_(source) {}

    HRESULT QueryInterface(REFIID iid, void** object) noexcept;
    ULONG AddRef() noexcept { return references_.Increment(); }
    ULONG Release() noexcept;

    /// The unit in a direction from a position, which must lie in the text. The mode counts only for the current
    /// unit. Words reach no further than the bounds; kNoBound stands for the start or end of the line.
    std::optional<TextRange> MoveByUnitBounded(TextUnit unit, TextDirection direction, TextUnitMode mode, int32_t pos,
                                               int32_t low, int32_t high);
    std::optional<TextRange> MoveByUnit(TextUnit unit, TextDirection direction, TextUnitMode mode, int32_t pos) {
        return MoveByUnitBounded(unit, direction, mode, pos, kNoBound, kNoBound);
    }
    /// MoveByUnit as a reader who lands on a position hears it: where the whole unit at the position says nothing (a
    /// block's start tag, white space), the position belongs to the first unit after it that says something, or at
    /// the end of the text to the last one before it, and the current, next and prior units count from that one.
    /// Units that keep white space, and the other modes, are MoveByUnit's.
    std::optional<TextRange> MoveAsReader(TextUnit unit, TextDirection direction, TextUnitMode mode, int32_t pos);

    bool GetOperatorsAreWords() const noexcept { return classes_.operatorsAreWords; }
    void SetOperatorOptions(bool operatorsAreWords, bool operatorJoinsOperand) noexcept;
    bool GetOperatorJoinsOperand() const noexcept { return classes_.operatorJoinsOperand; }
    bool GetSplitAtDashes() const noexcept { return classes_.splitAtDashes; }
    void SetSplitAtDashes(bool split) noexcept { classes_.splitAtDashes = split; }

    /// In these seven sets "u+" and four hexadecimal digits stand for one character. Null changes nothing, and a set
    /// keeps at most 1,023 characters.
    void SetOpeners(const wchar_t* characters) { DecodeInto(classes_.openers, characters); }
    void SetClosers(const wchar_t* characters) { DecodeInto(classes_.closers, characters); }
    void SetOperators(const wchar_t* characters) { DecodeInto(classes_.operators, characters); }
    void SetDashes(const wchar_t* characters) { DecodeInto(classes_.dashes, characters); }
    void SetExtraBreaks(const wchar_t* characters) { DecodeInto(classes_.extraBreaks, characters); }
    void SetNumberSeparators(const wchar_t* characters) { DecodeInto(classes_.numberSeparators, characters); }
    void SetSentenceEnds(const wchar_t* characters) { DecodeInto(classes_.sentenceEnds, characters); }

    const std::wstring& GetOpeners() const noexcept { return classes_.openers; }
    const std::wstring& GetClosers() const noexcept { return classes_.closers; }
    const std::wstring& GetOperators() const noexcept { return classes_.operators; }
    const std::wstring& GetDashes() const noexcept { return classes_.dashes; }
    const std::wstring& GetExtraBreaks() const noexcept { return classes_.extraBreaks; }
    const std::wstring& GetNumberSeparators() const noexcept { return classes_.numberSeparators; }
    const std::wstring& GetSentenceEnds() const noexcept { return classes_.sentenceEnds; }

    /// A page has at least one line.
    void SetLinesPerPage(uint32_t lines) noexcept;
    uint32_t GetLinesPerPage() const noexcept { return linesPerPage_; }
    /// Nothing for a position outside the text.
    std::optional<LineColumnPage> GetLineColumnPage(int32_t pos) const;

    /// Kept as given, for the engine's owner; no rule reads them.
    void SetCustomCharacters(const wchar_t* characters);
    const std::wstring& GetCustomCharacters() const noexcept { return customCharacters_; }

    /// Takes the other engine's source too.
    void CopySettings(const CQZTextUnitEngine& other);
    /// Goes back to the settings of a new engine.
    void InitCharacterClasses();
    /// Lent; may be null.
    IQZTextSource* GetTextSource() const noexcept { return source_; }

    bool IsSentenceEndCharacter(wchar_t c) const noexcept { return classes_.IsSentenceEndCharacter(c); }
    /// Whether a word starts at a character with these neighbours, 0 standing for none.
    bool IsWordStart(wchar_t c, wchar_t previous, wchar_t next) const noexcept;
    bool IsWordStartAt(int32_t pos) const;
    static bool IsWhitespace(wchar_t c) noexcept { return IsUnitWhitespace(c); }

    /// The unit at a position. The bounds limit the scans for a sentence.
    std::optional<TextRange> GetUnitRange(TextUnit unit, int32_t pos, int32_t low = kNoBound,
                                          int32_t high = kNoBound) const;
    std::optional<TextRange> NextUnit(TextUnit unit, int32_t pos);
    std::optional<TextRange> PriorUnit(TextUnit unit, int32_t pos);

private:
    ~CQZTextUnitEngine() = default;

    static void DecodeInto(std::wstring& set, const wchar_t* characters);

    /// Nothing without a source, and for a position outside its text.
    std::optional<TextReader> ReaderAt(int32_t pos) const;
    /// The range may be invalid.
    TextRange FindUnit(UnitScans& scans, TextUnit unit, int32_t pos, TextRange sentenceBounds) const;
    /// Nothing for a position outside the text, and where the unit has no valid range.
    std::optional<TextRange> RangeAt(UnitScans& scans, TextUnit unit, int32_t pos,
                                     TextRange sentenceBounds = {kNoBound, kNoBound}) const;
    std::optional<TextRange> FindCurrent(UnitScans& scans, TextUnit unit, TextUnitMode mode, int32_t pos) const;
    std::optional<TextRange> FindNext(UnitScans& scans, TextUnit unit, int32_t pos);
    std::optional<TextRange> FindPrior(UnitScans& scans, TextUnit unit, int32_t pos);
    /// The unit that a reader hears at a position whose own unit is silent; nothing when the text says nothing.
    std::optional<TextRange> HeardAround(UnitScans& scans, TextUnit unit, TextRange silent, int32_t pos);
    /// The unit at the first or last position, unless a reader would hear nothing in it; then the nearest one after
    /// or before it that says something.
    std::optional<TextRange> FindAtEnd(UnitScans& scans, TextUnit unit, TextDirection direction);
    /// The first unit after a range in which a reader hears something. A unit found there that reaches back to the
    /// position where the move began starts after it instead.
    std::optional<TextRange> HeardAfter(UnitScans& scans, TextUnit unit, TextRange current, int32_t pos);
    /// The same before a range.
    std::optional<TextRange> HeardBefore(UnitScans& scans, TextUnit unit, TextRange current);
    /// The unit around a position as a reader finds it from the unit's start.
    std::optional<TextRange> UnitFoundFromItsStart(UnitScans& scans, TextUnit unit, int32_t pos) const;
    /// The moves that a paged source makes itself. They end on the first line of its page.
    std::optional<TextRange> TurnPage(TextUnit unit, TextDirection direction);

    IQZTextSource* source_;
    CharacterClasses classes_;
    uint32_t linesPerPage_ = kDefaultLinesPerPage;
    RefCount references_;
    std::wstring customCharacters_;
    /// The bounds of the last move.
    TextRange wordBounds_{kNoBound, kNoBound};
};

}  // namespace qzdom
