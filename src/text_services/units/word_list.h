#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/com_ptr.h"
#include "text_services/units/text_unit_engine.h"

namespace qzdom {

/// How often each word occurs.
using WordTable = std::unordered_map<std::wstring, uint32_t>;

/// Counts the words of a text unit and writes them as markup, the most frequent first:
///
///     <QZ:WORDS><QZ:WORD count=2>the</QZ:WORD><QZ:WORD>cat</QZ:WORD></QZ:WORDS>
///
/// A word is listed without the punctuation and digits around it, and is not escaped.
class CQZWordList {
public:
    enum class LetterCase { Kept, Lowered };

    explicit CQZWordList(CQZTextUnitEngine& engine, LetterCase letterCase = LetterCase::Kept)
        : engine_(&engine), letterCase_(letterCase) {}

    /// Nothing when there is no such unit at the position, or no word in it.
    std::optional<std::wstring> FormatUnitWords(TextUnit unit, int32_t pos) const;

    /// The words that lie in a range, wholly or in part. The source is the engine's.
    WordTable CountWordsInRange(IQZTextSource& source, TextRange range) const;

    /// Nothing for an empty table.
    static std::optional<std::wstring> FormatWordList(const WordTable& table);

private:
    void CountUnit(const TextReader& text, TextRange unit, TextRange range, WordTable& table) const;
    void CountWord(std::wstring& word, WordTable& table) const;

    ComPtr<CQZTextUnitEngine> engine_;
    LetterCase letterCase_;
};

}  // namespace qzdom
