#include "text_services/units/word_list.h"

#include <algorithm>
#include <vector>

#include "qzdom/flag_set.h"

namespace qzdom {
namespace {

constexpr size_t kLongestWord = 1023;
constexpr size_t kMostMarkupPerWord = std::wstring_view(L"<QZ:WORD count=4294967295></QZ:WORD>").size();
/// How often in a row the engine may fail to advance before the count ends.
constexpr int kMostRepeats = 25;
/// A slot of the table for every so many positions of the range, about as many as a long text has different words: a
/// table that grows as they come is rehashed again and again, and each time walks every entry, all over the heap.
constexpr int32_t kPositionsPerSlot = 32;
constexpr size_t kMostSlotsReserved = size_t{1} << 18;

/// A word is left out when its source flags hold the first of these and any of the second.
constexpr uint64_t kUnlistedFlag = 0x200;
constexpr uint64_t kUnlistedReasons = 0x410A;

bool IsUnlisted(const TextReader& text, int32_t pos) {
    const uint64_t flags = text.Attribute(pos, TextAttributeKind::SourceFlags).value_or(0);
    return HasAll(flags, kUnlistedFlag) && HasAny(flags, kUnlistedReasons);
}

/// A word of the table with what orders it, most of which the entry holds itself: the sort then seldom reaches into
/// the table, whose entries lie all over the heap.
struct ListedWord {
    uint32_t count = 0;
    /// The first four code units, the first one highest, so that prefixes compare as the words do.
    uint64_t prefix = 0;
    const std::wstring* word = nullptr;
};

ListedWord ListWord(const WordTable::value_type& entry) noexcept {
    constexpr size_t kPrefixLength = 4;
    ListedWord listed{entry.second, 0, &entry.first};
    for (size_t index = 0; index < kPrefixLength; ++index) {
        // A word holds no NUL, so a short word's prefix ends lower than any longer word's with the same start.
        listed.prefix = listed.prefix << 16 | (index < entry.first.size() ? entry.first[index] : 0);
    }
    return listed;
}

/// By count, the highest first, then by the words' code units.
bool WordCountOrder(const ListedWord& a, const ListedWord& b) noexcept {
    if (a.count != b.count) {
        return a.count > b.count;
    }
    return a.prefix != b.prefix ? a.prefix < b.prefix : *a.word < *b.word;
}

}  // namespace

std::optional<std::wstring> CQZWordList::FormatUnitWords(TextUnit unit, int32_t pos) const {
    const auto range = engine_->MoveByUnit(unit, TextDirection::Current, TextUnitMode::Whole, pos);
    if (!range) {
        return std::nullopt;
    }
    const ComPtr<IQZTextSource> source = engine_->GetTextSource();
    return FormatWordList(CountWordsInRange(*source, *range));
}

WordTable CQZWordList::CountWordsInRange(IQZTextSource& source, TextRange range) const {
    WordTable table;
    if (range.end <= range.start) {
        return table;
    }
    const int64_t length = int64_t{range.end} - range.start;
    table.reserve(std::min(static_cast<size_t>(length / kPositionsPerSlot), kMostSlotsReserved));
    const TextReader text(source);
    int32_t pos = range.start;
    int32_t lastEnd = -1;
    int repeats = 0;
    for (auto direction = TextDirection::Current; repeats <= kMostRepeats; direction = TextDirection::Next) {
        const auto word = engine_->MoveByUnit(TextUnit::Word, direction, TextUnitMode::Whole, pos);
        if (!word || word->start >= range.end) {
            break;
        }
        if (word->end <= lastEnd) {
            pos = ++repeats == 1 ? lastEnd : pos + 1;
            continue;
        }
        pos = word->start;
        lastEnd = word->end;
        repeats = 0;
        if (!IsUnlisted(text, word->start)) {
            CountUnit(text, *word, range, table);
        }
    }
    return table;
}

/// The mapped reading leaves out the fillers of tags. The engine's word runs on over a paragraph mark, so one unit can
/// hold the last word of a paragraph and the first of the next, and only one of them may be in the range.
void CQZWordList::CountUnit(const TextReader& text, TextRange unit, TextRange range, WordTable& table) const {
    std::wstring word;
    int32_t start = unit.start;
    const auto finishWord = [&](int32_t end) {
        if (start < range.end && end > range.start) {
            CountWord(word, table);
        }
        word.clear();
        start = end + 1;
    };
    text.ForEachMappedChar(unit, [&](wchar_t c, int32_t pos) {
        if (c == kParagraphMark) {
            finishWord(pos);
        } else if (c != 0 && word.size() < kLongestWord) {
            word += c;
        }
    });
    finishWord(unit.end);
}

void CQZWordList::CountWord(std::wstring& word, WordTable& table) const {
    if (letterCase_ == LetterCase::Lowered) {
        CharLowerBuffW(word.data(), static_cast<DWORD>(word.size()));
    }
    if (const auto trimmed = TrimPunctuationDigitsAndSpace(word); !trimmed.empty()) {
        ++table[std::wstring(trimmed)];
    }
}

std::optional<std::wstring> CQZWordList::FormatWordList(const WordTable& table) {
    if (table.empty()) {
        return std::nullopt;
    }
    std::vector<ListedWord> entries;
    entries.reserve(table.size());
    size_t room = kMostMarkupPerWord;
    for (const auto& entry : table) {
        entries.push_back(ListWord(entry));
        room += entry.first.size() + kMostMarkupPerWord;
    }
    std::ranges::sort(entries, WordCountOrder);

    // The list of a long document takes megabytes, which would be copied into fresh memory at every doubling.
    std::wstring markup = L"<QZ:WORDS>";
    markup.reserve(room);
    for (const ListedWord& listed : entries) {
        markup += L"<QZ:WORD";
        if (listed.count > 1) {
            markup.append(L" count=").append(std::to_wstring(listed.count));
        }
        markup.append(L">").append(*listed.word).append(L"</QZ:WORD>");
    }
    markup += L"</QZ:WORDS>";
    return markup;
}

}  // namespace qzdom
