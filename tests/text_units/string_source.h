#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/com_ptr.h"
#include "platform/strings.h"
#include "qzdom/flag_set.h"
#include "tests/support/repeat.h"
#include "text_services/units/text_unit_engine.h"

namespace qzdom {

inline void PrintTo(const TextRange& range, std::ostream* out) {
    *out << '[' << range.start << ", " << range.end << ')';
}

namespace test {

/// A text source over a string, in which a backquote stands for a tag inside a run of text and a broken bar for one
/// at the edge of a block, a table cell or a list item. Both read as the letter x. A pilcrow stands for the tag of a
/// paragraph, and reads as itself; a newline symbol for the tag of another block that reads as a line feed, such as a
/// heading's or a table row's; and a down arrow with a tip leftwards for a line break, which reads as a line feed
/// too. A return symbol and a middle dot are a line feed and a space of white space that the page collapses, as in
/// flowing text. Tests override what else they need.
class StringSource : public IQZTextSource {
public:
    static constexpr wchar_t kTag = L'`';
    static constexpr wchar_t kBoundaryTag = L'\u00A6';
    static constexpr wchar_t kBlockLineFeed = L'\u2424';
    static constexpr wchar_t kLineBreakTag = L'\u21B2';
    static constexpr wchar_t kCollapsedLineFeed = L'\u21B5';
    static constexpr wchar_t kCollapsedSpace = L'\u00B7';

    explicit StringSource(std::wstring initial) : text(std::move(initial)) {}
    ~StringSource() { EXPECT_EQ(references_, 0u); }

    std::wstring text;
    /// The value of an attribute at each position, as a digit; a space for none.
    std::map<TextAttributeKind, std::string> digits;
    /// Attributes whose values need more than a digit.
    std::map<TextAttributeKind, std::function<uint64_t(int32_t)>> attributes;
    size_t reads = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    int32_t GetLength() override { return static_cast<int32_t>(text.size()); }

    wchar_t GetCharAt(int32_t pos) override {
        ++reads;
        return Read(text.at(pos));
    }

    wchar_t GetMappedCharAt(int32_t pos, uint32_t* offset) override {
        *offset = std::min(text.find_first_not_of(L"`\u00A6", pos), text.size());
        reads += 1 + *offset - pos;
        return *offset < text.size() ? Read(text[*offset]) : 0;
    }

    bool GetCharAttribute(int32_t pos, TextAttributeKind kind, uint64_t* value) override {
        if (const auto found = attributes.find(kind); found != attributes.end()) {
            *value = found->second(pos);
            return true;
        }
        if (kind == TextAttributeKind::Markup) {
            const wchar_t c = text.at(pos);
            *value = ToNumber(c == kTag                                             ? PositionMarkup::InlineTag
                              : IsOneOf(c, kBoundaryTag, kBlockLineFeed, L'\u00B6') ? PositionMarkup::BoundaryTag
                              : c == kLineBreakTag                                  ? PositionMarkup::LineBreakTag
                              : c == kCollapsedLineFeed || c == kCollapsedSpace     ? PositionMarkup::CollapsedSpace
                                                                                    : PositionMarkup::Text);
            return true;
        }
        const auto found = digits.find(kind);
        if (found == digits.end() || found->second.at(pos) == ' ') {
            return false;
        }
        *value = found->second[pos] - '0';
        return true;
    }

    bool GetTextFormat(int32_t, uint16_t*, BSTR*, uint16_t*, uint32_t*, uint32_t*) override { return false; }
    bool IsPagedSource() override { return false; }
    bool PageBackward() override { return false; }
    bool LoadNextChunk() override { return false; }
    bool LoadPreviousChunk() override { return false; }
    bool PageForward() override { return false; }
    bool IsSameWordCluster(int32_t, int32_t) override { return false; }
    bool HandlesWordsAt(int32_t) override { return false; }
    uint32_t GetLineStart(int32_t) override { return kNoLineAnswer; }
    uint32_t GetLineEnd(int32_t) override { return kNoLineAnswer; }
    bool IsParagraphEnd(int32_t, int32_t) override { return false; }
    bool IsSentenceStart(int32_t) override { return false; }
    bool IsNotSentenceEnd(int32_t) override { return false; }

private:
    static wchar_t Read(wchar_t c) noexcept {
        return c == kTag || c == kBoundaryTag                                  ? L'x'
               : IsOneOf(c, kBlockLineFeed, kLineBreakTag, kCollapsedLineFeed) ? L'\n'
               : c == kCollapsedSpace                                          ? L' '
                                                                               : c;
    }

    ULONG references_ = 0;
};

/// A source with an engine over it.
template <typename Source>
struct TextOver : Source {
    using Source::Source;

    const ComPtr<CQZTextUnitEngine> engine = MakeRef<CQZTextUnitEngine>(this);

    std::optional<TextRange> Move(TextUnit unit, TextDirection direction, int32_t pos,
                                  TextUnitMode mode = TextUnitMode::Whole) {
        return engine->MoveByUnit(unit, direction, mode, pos);
    }
    std::optional<TextRange> At(TextUnit unit, int32_t pos) { return Move(unit, TextDirection::Current, pos); }

    std::wstring TextOf(std::optional<TextRange> range) const {
        return range ? this->text.substr(range->start, range->end - range->start) : L"(none)";
    }

    /// The units from the first on, with bars between them.
    std::wstring Forward(TextUnit unit) { return Walk(unit, TextDirection::First, TextDirection::Next); }
    /// The units from the last back.
    std::wstring Backward(TextUnit unit) { return Walk(unit, TextDirection::Last, TextDirection::Prior); }

private:
    std::wstring Walk(TextUnit unit, TextDirection first, TextDirection step) {
        constexpr size_t kEndless = 2000;
        std::wstring units;
        for (auto range = Move(unit, first, 0); range && units.size() < kEndless;
             range = Move(unit, step, range->start)) {
            units += (units.empty() ? L"" : L"|") + TextOf(range);
        }
        return units;
    }
};

using Text = TextOver<StringSource>;

/// A text and what is expected of it.
using Case = std::pair<const wchar_t*, const wchar_t*>;

}  // namespace test
}  // namespace qzdom
