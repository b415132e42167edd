#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bstr.h"
#include "platform/com_ptr.h"
#include "text_services/units/text_unit_engine.h"

namespace qzdom {

/// How often each word occurs. The words lie end to end in one block, each ended by a NUL, and the slots that count
/// them in one array: a long document has tens of thousands of different words, and a table whose entries each have
/// a block of their own reaches all over the heap at every word it counts.
class WordTable {
public:
    struct Entry {
        std::wstring_view word;
        uint32_t count;
        /// Where the word starts in the block of letters.
        uint32_t start;
    };

    /// Counts one more of a word, which holds no NUL and is not empty.
    void Add(std::wstring_view word);

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    /// Calls visit(Entry) for each word, in no particular order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.count != 0) {
                visit(Entry{std::wstring_view(letters_.data() + slot.start, slot.length), slot.count, slot.start});
            }
        }
    }

    /// A word's first code unit, followed by the rest of it and a NUL.
    const wchar_t* LettersAt(uint32_t start) const noexcept { return letters_.data() + start; }

private:
    struct Slot {
        uint32_t hash = 0;
        /// None for a free slot.
        uint32_t count = 0;
        uint32_t start = 0;
        uint32_t length = 0;
    };

    static uint32_t Hash(std::wstring_view word) noexcept;
    size_t Home(uint32_t hash) const noexcept;
    Slot& Find(std::wstring_view word, uint32_t hash) noexcept;
    void Grow();

    std::vector<Slot> slots_;
    std::vector<wchar_t> letters_;
    size_t size_ = 0;
};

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
    /// The same markup in a string for the host, or null where the other gives nothing.
    Bstr FormatUnitWordsForHost(TextUnit unit, int32_t pos) const;

    /// The words that lie in a range, wholly or in part. The source is the engine's.
    WordTable CountWordsInRange(IQZTextSource& source, TextRange range) const;

    /// Nothing for an empty table.
    static std::optional<std::wstring> FormatWordList(const WordTable& table);

private:
    std::optional<WordTable> UnitWords(TextUnit unit, int32_t pos) const;
    void CountUnit(const TextReader& text, TextRange unit, TextRange range, std::wstring& word, WordTable& table) const;
    void CountWord(std::wstring& word, WordTable& table) const;

    ComPtr<CQZTextUnitEngine> engine_;
    LetterCase letterCase_;
};

}  // namespace qzdom
