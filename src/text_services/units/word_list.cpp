#include "text_services/units/word_list.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <new>

#include "qzdom/flag_set.h"

namespace qzdom {
namespace {

constexpr size_t kLongestWord = 1023;
/// How often in a row the engine may fail to advance before the count ends.
constexpr int kMostRepeats = 25;
/// A word is left out when its source flags hold the first of these and any of the second.
constexpr uint64_t kUnlistedFlag = 0x200;
constexpr uint64_t kUnlistedReasons = 0x410A;

bool IsUnlisted(const TextReader& text, int32_t pos) {
    const uint64_t flags = text.Attribute(pos, TextAttributeKind::SourceFlags).value_or(0);
    return HasAll(flags, kUnlistedFlag) && HasAny(flags, kUnlistedReasons);
}

/// A word of the table with what orders it, most of which the entry holds itself: the sort then seldom reaches into
/// the letters.
struct ListedWord {
    /// The first four code units, the first one highest, so that prefixes compare as the words do.
    uint64_t prefix = 0;
    uint32_t count = 0;
    uint32_t start = 0;
};

constexpr size_t kPrefixLength = 4;

ListedWord ListWord(const WordTable::Entry& entry) noexcept {
    ListedWord listed{0, entry.count, entry.start};
    for (size_t index = 0; index < kPrefixLength; ++index) {
        // A word holds no NUL, so a short word's prefix ends lower than any longer word's with the same start.
        listed.prefix = listed.prefix << 16 | (index < entry.word.size() ? entry.word[index] : 0);
    }
    return listed;
}

/// By count, the highest first, then by the words' code units.
class WordCountOrder {
public:
    explicit WordCountOrder(const WordTable& table) noexcept : table_(&table) {}

    bool operator()(const ListedWord& a, const ListedWord& b) const noexcept {
        if (a.count != b.count) {
            return a.count > b.count;
        }
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        // Equal prefixes of words shorter than the prefix would be one word, which the table holds once.
        if ((a.prefix & 0xFFFF) == 0) {
            return false;
        }
        // Both words go on past their prefix, and each ends with a NUL, lower than any code unit.
        const wchar_t* x = table_->LettersAt(a.start) + kPrefixLength;
        const wchar_t* y = table_->LettersAt(b.start) + kPrefixLength;
        while (*x == *y && *x != 0) {
            ++x;
            ++y;
        }
        return static_cast<uint16_t>(*x) < static_cast<uint16_t>(*y);
    }

private:
    const WordTable* table_;
};

/// The markup of a list, measured before it is written: the list of a long document takes megabytes, and written
/// once at its final size it is neither copied at each doubling of a growing string nor again into the host's.
class ListMarkup {
public:
    explicit ListMarkup(const WordTable& table) : table_(&table) {
        entries_.reserve(table.size());
        length_ = kOpening.size() + kClosing.size();
        table.ForEach([&](const WordTable::Entry& entry) {
            entries_.push_back(ListWord(entry));
            length_ += kWordOpening.size() + entry.word.size() + 1 + kWordClosing.size();
            if (entry.count > 1) {
                length_ += kCount.size() + DigitsOf(entry.count).View().size();
            }
        });
        std::ranges::sort(entries_, WordCountOrder(table));
    }

    size_t Length() const noexcept { return length_; }

    /// Writes Length() characters.
    void WriteTo(wchar_t* out) const noexcept {
        out = Put(out, kOpening);
        for (const ListedWord& listed : entries_) {
            out = Put(out, kWordOpening);
            if (listed.count > 1) {
                out = Put(Put(out, kCount), DigitsOf(listed.count).View());
            }
            *out++ = L'>';
            for (const wchar_t* letter = table_->LettersAt(listed.start); *letter != 0; ++letter) {
                *out++ = *letter;
            }
            out = Put(out, kWordClosing);
        }
        Put(out, kClosing);
    }

private:
    static constexpr std::wstring_view kOpening = L"<QZ:WORDS>";
    static constexpr std::wstring_view kClosing = L"</QZ:WORDS>";
    static constexpr std::wstring_view kWordOpening = L"<QZ:WORD";
    static constexpr std::wstring_view kCount = L" count=";
    static constexpr std::wstring_view kWordClosing = L"</QZ:WORD>";

    /// The decimal digits of a count, which lie in the returned object.
    struct Digits {
        wchar_t digits[10];
        size_t first = std::size(digits);

        std::wstring_view View() const noexcept { return {digits + first, std::size(digits) - first}; }
    };

    static Digits DigitsOf(uint32_t count) noexcept {
        Digits digits;
        do {
            digits.digits[--digits.first] = static_cast<wchar_t>(L'0' + count % 10);
            count /= 10;
        } while (count != 0);
        return digits;
    }

    static wchar_t* Put(wchar_t* out, std::wstring_view text) noexcept { return std::ranges::copy(text, out).out; }

    const WordTable* table_;
    std::vector<ListedWord> entries_;
    size_t length_ = 0;
};

}  // namespace

std::optional<WordTable> CQZWordList::UnitWords(TextUnit unit, int32_t pos) const {
    const auto range = engine_->MoveByUnit(unit, TextDirection::Current, TextUnitMode::Whole, pos);
    if (!range) {
        return std::nullopt;
    }
    const ComPtr<IQZTextSource> source = engine_->GetTextSource();
    return CountWordsInRange(*source, *range);
}

std::optional<std::wstring> CQZWordList::FormatUnitWords(TextUnit unit, int32_t pos) const {
    const auto table = UnitWords(unit, pos);
    return table ? FormatWordList(*table) : std::nullopt;
}

Bstr CQZWordList::FormatUnitWordsForHost(TextUnit unit, int32_t pos) const {
    Bstr markup;
    const auto table = UnitWords(unit, pos);
    if (!table || table->empty()) {
        return markup;
    }
    const ListMarkup list(*table);
    if (list.Length() > INT_MAX || !(*markup.Put() = SysAllocStringLen(nullptr, static_cast<UINT>(list.Length())))) {
        throw std::bad_alloc();
    }
    list.WriteTo(markup.Get());
    return markup;
}

WordTable CQZWordList::CountWordsInRange(IQZTextSource& source, TextRange range) const {
    WordTable table;
    if (range.end <= range.start) {
        return table;
    }
    const TextReader text(source);
    // One buffer for the letters of every unit, since a long word would take a block of the heap each time.
    std::wstring letters;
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
            CountUnit(text, *word, range, letters, table);
        }
    }
    return table;
}

/// The mapped reading leaves out the fillers of tags. The engine's word runs on over a paragraph mark, so one unit can
/// hold the last word of a paragraph and the first of the next, and only one of them may be in the range.
void CQZWordList::CountUnit(const TextReader& text, TextRange unit, TextRange range, std::wstring& word,
                            WordTable& table) const {
    word.clear();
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
        table.Add(trimmed);
    }
}

std::optional<std::wstring> CQZWordList::FormatWordList(const WordTable& table) {
    if (table.empty()) {
        return std::nullopt;
    }
    const ListMarkup list(table);
    std::wstring markup(list.Length(), L'\0');
    list.WriteTo(markup.data());
    return markup;
}

void WordTable::Add(std::wstring_view word) {
    // At most three slots in four taken, so that a search seldom goes far; a grown table takes the stored hashes.
    if ((size_ + 1) * 4 > slots_.size() * 3) {
        Grow();
    }
    const uint32_t hash = Hash(word);
    Slot& slot = Find(word, hash);
    if (slot.count != 0) {
        ++slot.count;
        return;
    }
    const size_t start = letters_.size();
    if (start + word.size() >= UINT32_MAX) {
        throw std::bad_alloc();
    }
    letters_.insert(letters_.end(), word.begin(), word.end());
    letters_.push_back(0);
    slot = {hash, 1, static_cast<uint32_t>(start), static_cast<uint32_t>(word.size())};
    ++size_;
}

/// FNV-1a over the code units.
uint32_t WordTable::Hash(std::wstring_view word) noexcept {
    uint32_t hash = 2166136261U;
    for (const wchar_t c : word) {
        hash = (hash ^ static_cast<uint16_t>(c)) * 16777619U;
    }
    return hash;
}

/// The high bits of the hash times a large odd number, since the low bits of FNV-1a alone follow the last code unit too
/// closely.
size_t WordTable::Home(uint32_t hash) const noexcept {
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(slots_.size())));
}

/// The slot of a word, or the free one where it would go.
WordTable::Slot& WordTable::Find(std::wstring_view word, uint32_t hash) noexcept {
    const size_t mask = slots_.size() - 1;
    for (size_t index = Home(hash);; index = (index + 1) & mask) {
        Slot& slot = slots_[index];
        if (slot.count == 0 || (slot.hash == hash && slot.length == word.size() &&
                                std::wstring_view(letters_.data() + slot.start, slot.length) == word)) {
            return slot;
        }
    }
}

void WordTable::Grow() {
    constexpr size_t kFewestSlots = 64;
    std::vector<Slot> old(std::max(kFewestSlots, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.count != 0) {
            size_t index = Home(slot.hash);
            while (slots_[index].count != 0) {
                index = (index + 1) & mask;
            }
            slots_[index] = slot;
        }
    }
}

}  // namespace qzdom
