#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qzdom/proofing.h"
#include "text_services/units/text_position.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

struct TextIssue {
    TextIssueKind kind = TextIssueKind::None;
    TextPosition position;
    /// The character at that position.
    wchar_t character = 0;
};

/// The characters of a range without the fillers of its tags, by index, and the issues that the checks find in them.
class ProofText {
public:
    ProofText(IQZTextSource& source, TextRange range);

    int32_t Length() const noexcept { return static_cast<int32_t>(characters_.size()); }
    /// 0 outside the text, so that a check may look ahead and behind freely.
    wchar_t operator[](int32_t index) const noexcept { return index >= 0 && index < Length() ? characters_[index] : 0; }
    /// The text from an index on, which may be the length.
    std::wstring_view From(int32_t index) const { return std::wstring_view(characters_).substr(index); }

    bool IsLetter(int32_t index) const noexcept;
    bool IsSpace(int32_t index) const noexcept;
    bool IsApostropheInsideWord(int32_t index) const noexcept;
    /// Whether the first line that is not blank holds one punctuation mark and nothing else.
    bool IsLonePunctuation() const noexcept;
    /// Whether a tag that no word crosses, such as that of a block, stands between the characters at the index and
    /// before it, or is the character at the index. This can take calls to the browser, so ask only where it matters.
    bool FollowsBlockEdge(int32_t index) const;

    /// The character's position in the source.
    int32_t OffsetOf(int32_t index) const noexcept { return offsets_[index]; }
    /// 0 when the source does not tell. This can take a call to the browser, so ask only where it matters.
    LANGID LanguageOf(int32_t index) const;

    void Report(TextIssueKind kind, int32_t index);
    /// The issues by position, and at one position in the order they were reported.
    std::vector<TextIssue> TakeIssues();

private:
    TextReader reader_;
    TextRange range_;
    std::wstring characters_;
    std::vector<int32_t> offsets_;
    std::vector<TextIssue> issues_;
};

}  // namespace qzdom
