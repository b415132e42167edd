#include "text_services/units/text_unit_engine.h"

#include <algorithm>

#include "platform/strings.h"
#include "text_services/units/line_rules.h"
#include "text_services/units/paragraph_scanner.h"
#include "text_services/units/sentence_rules.h"
#include "text_services/units/text_reader.h"
#include "text_services/units/word_rules.h"

namespace qzdom {
namespace {

constexpr size_t kLongestSet = 1023;

/// A set ends at its first NUL, which an escape can produce.
std::wstring CutToSet(const wchar_t* characters) {
    return std::wstring(std::wstring_view(characters).substr(0, kLongestSet));
}

std::optional<TextRange> IfValid(TextRange range, const TextReader& text) noexcept {
    const bool valid = range.start >= 0 && range.start < range.end && range.end <= text.Length();
    return valid ? std::optional(range) : std::nullopt;
}

/// Whether a move to the next or prior unit passes over the white space in between.
constexpr bool SkipsWhitespace(TextUnit unit) noexcept {
    return !IsOneOf(unit, TextUnit::Character, TextUnit::Line, TextUnit::FontRunAll, TextUnit::Page);
}

/// Has the source load chunks until one is not empty, and points the reader at that one.
bool LoadChunk(TextReader& text, bool (IQZTextSource::*load)()) {
    IQZTextSource& source = text.Source();
    while ((source.*load)()) {
        text = TextReader(source);
        if (text.Length() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

HRESULT CQZTextUnitEngine::QueryInterface(REFIID, void** object) noexcept {
    if (object) {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

ULONG CQZTextUnitEngine::Release() noexcept {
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
    if (characters) {
        const auto decoded = DecodeUnicodeEscapes(characters, kLongestSet + 1);
        set = CutToSet(decoded ? decoded->c_str() : characters);
    }
}

void CQZTextUnitEngine::SetLinesPerPage(uint32_t lines) noexcept {
    linesPerPage_ = std::max(lines, 1u);
}

void CQZTextUnitEngine::SetCustomCharacters(const wchar_t* characters) {
    if (characters) {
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
    classes_ = {};
    linesPerPage_ = kDefaultLinesPerPage;
    customCharacters_.clear();
}

bool CQZTextUnitEngine::IsWordStart(wchar_t c, wchar_t previous, wchar_t next) const noexcept {
    return StartsWord(classes_, c, previous, next);
}

bool CQZTextUnitEngine::IsWordStartAt(int32_t pos) const {
    const auto text = ReaderAt(pos);
    return text && IsWordStart(text->CharAt(pos), text->CharAt(pos - 1), text->CharAt(pos + 1));
}

std::optional<LineColumnPage> CQZTextUnitEngine::GetLineColumnPage(int32_t pos) const {
    const auto text = ReaderAt(pos);
    if (!text) {
        return std::nullopt;
    }
    LineColumnPage place;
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
    const auto text = ReaderAt(pos);
    if (!text) {
        return std::nullopt;
    }
    wordBounds_ = {low, high};
    const bool toEitherEnd = IsOneOf(direction, TextDirection::First, TextDirection::Last);
    const bool leavesPage =
        unit == TextUnit::Line ? toEitherEnd : unit > TextUnit::Line && direction != TextDirection::Current;
    if (leavesPage && source_->IsPagedSource()) {
        return TurnPage(unit, direction);
    }
    switch (direction) {
        case TextDirection::Next:
            return NextUnit(unit, pos);
        case TextDirection::Prior:
            return PriorUnit(unit, pos);
        case TextDirection::First:
            return AudibleOrNext(unit, GetUnitRange(unit, 0), *text);
        case TextDirection::Last:
            return AudibleOrPrior(unit, GetUnitRange(unit, text->Length() - 1), *text);
        default:
            return CurrentUnit(unit, mode, pos);
    }
}

std::optional<TextRange> CQZTextUnitEngine::AudibleOrNext(TextUnit unit, std::optional<TextRange> range,
                                                          const TextReader& text) {
    return range && SkipsWhitespace(unit) && text.IsSilent(*range) ? NextUnit(unit, range->start) : range;
}

std::optional<TextRange> CQZTextUnitEngine::AudibleOrPrior(TextUnit unit, std::optional<TextRange> range,
                                                           const TextReader& text) {
    return range && SkipsWhitespace(unit) && text.IsSilent(*range) ? PriorUnit(unit, range->start) : range;
}

std::optional<TextRange> CQZTextUnitEngine::GetUnitRange(TextUnit unit, int32_t pos, int32_t low, int32_t high) const {
    const auto text = ReaderAt(pos);
    return text ? IfValid(FindUnit(*text, unit, pos, {low, high}), *text) : std::nullopt;
}

std::optional<TextRange> CQZTextUnitEngine::NextUnit(TextUnit unit, int32_t pos) {
    const auto current = MoveByUnit(unit, TextDirection::Current, TextUnitMode::Whole, pos);
    if (!current) {
        return std::nullopt;
    }
    TextReader text(*source_);
    if (unit == TextUnit::Page && current->end == text.Length()) {
        if (const int32_t lastLine = text.LineStart(text.Length()); pos < lastLine) {
            return IfValid({lastLine, current->end}, text);
        }
    }
    // Tags say nothing either.
    const auto skip = [&](int32_t p) {
        while (SkipsWhitespace(unit) && p < text.Length() && (IsUnitWhitespace(text.CharAt(p)) || text.IsTagAt(p))) {
            ++p;
        }
        return p;
    };
    for (int32_t from = current->end;;) {
        int32_t next = skip(from);
        while (next >= text.Length()) {
            if (!LoadChunk(text, &IQZTextSource::LoadNextChunk)) {
                return std::nullopt;
            }
            pos = -1;
            next = skip(0);
        }
        // The unit is the one that a reader finds at its start, whatever the unit before it was.
        TextRange range = FindUnit(text, unit, next, {kNoBound, kNoBound});
        // Should units overlap after all, a reader must still get through them.
        if (range.start <= pos) {
            range.start = next;
        }
        if (!IfValid(range, text) || !SkipsWhitespace(unit) || !text.IsSilent(range)) {
            return IfValid(range, text);
        }
        from = range.end;
    }
}

std::optional<TextRange> CQZTextUnitEngine::PriorUnit(TextUnit unit, int32_t pos) {
    auto text = ReaderAt(pos);
    if (text && unit == TextUnit::Page) {
        return IfValid(FindPageAbove(*text, pos, linesPerPage_), *text);
    }
    const auto current = MoveByUnit(unit, TextDirection::Current, TextUnitMode::Whole, pos);
    if (!text || !current) {
        return std::nullopt;
    }
    const auto skip = [&](int32_t p) {
        while (SkipsWhitespace(unit) && p >= 0 && (IsBlankCharacter(text->CharAt(p)) || text->IsTagAt(p))) {
            --p;
        }
        return p;
    };
    for (int32_t before = current->start;;) {
        int32_t prior = skip(before - 1);
        while (prior < 0) {
            if (!LoadChunk(*text, &IQZTextSource::LoadPreviousChunk)) {
                return std::nullopt;
            }
            prior = skip(text->Length() - 1);
        }
        const auto range = GetUnitRange(unit, prior);
        if (!range || !SkipsWhitespace(unit) || !text->IsSilent(*range)) {
            return range;
        }
        before = range->start;
    }
}

std::optional<TextReader> CQZTextUnitEngine::ReaderAt(int32_t pos) const {
    if (!source_) {
        return std::nullopt;
    }
    const TextReader text(*source_);
    return text.Contains(pos) ? std::optional(text) : std::nullopt;
}

TextRange CQZTextUnitEngine::FindUnit(const TextReader& text, TextUnit unit, int32_t pos,
                                      TextRange sentenceBounds) const {
    switch (unit) {
        case TextUnit::Character:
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
            return FindSentence(text, classes_, pos, sentenceBounds);
        case TextUnit::Paragraph:
            return ParagraphScanner(text).Find(pos);
        case TextUnit::Page:
            return FindPageFrom(text, pos, linesPerPage_);
        case TextUnit::Document:
            return {0, text.Length()};
        case TextUnit::AttributeRun:
            return FindAttributeRun(text, pos);
        case TextUnit::StyleRunOrPrevious:
            return FindStyleRunOrPrevious(text, pos);
        default:
            return {};
    }
}

std::optional<TextRange> CQZTextUnitEngine::CurrentUnit(TextUnit unit, TextUnitMode mode, int32_t pos) const {
    auto range = GetUnitRange(unit, pos);
    if (!range || unit == TextUnit::Character) {
        return range;
    }
    if (mode == TextUnitMode::UpToOffset) {
        range->end = pos;
    } else if (mode == TextUnitMode::FromOffset) {
        range->start = pos;
    }
    return range->start < range->end ? range : std::nullopt;
}

std::optional<TextRange> CQZTextUnitEngine::TurnPage(TextUnit unit, TextDirection direction) {
    const auto turn = [&](TextDirection forward) {
        return direction == forward ? source_->PageForward() : source_->PageBackward();
    };
    if (unit == TextUnit::Line) {
        // On the first or last page there is nothing to turn, and the move still stands.
        turn(TextDirection::Last);
    } else if (unit != TextUnit::Page || !IsOneOf(direction, TextDirection::Next, TextDirection::Prior) ||
               !turn(TextDirection::Next)) {
        return std::nullopt;
    }
    return GetUnitRange(TextUnit::Line, 0);
}

}  // namespace qzdom
