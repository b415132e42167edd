/*
 * Copies the mapped characters of a range and keeps the source offset of each beside it. The
 * checks work with indexes into this copy, and Report turns an index back into an offset.
 * Neighbouring indexes can have offsets far apart, since tags between them leave no character.
 */
#include "text_services/proofing/proof_text.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "platform/strings.h"
#include "text_services/units/character_classes.h"

namespace qzdom {

ProofText::ProofText(IQZTextSource& source, TextRange range) : reader_(source), range_(range) {
    reader_.ForEachMappedChar(range, [&](wchar_t c, int32_t offset) {
        characters_ += c;
        offsets_.push_back(offset);
    });
}

// Outside the text the character is 0, which is no letter, so an apostrophe at either end of the
// text is not inside a word.
bool ProofText::IsLetter(int32_t index) const noexcept {
    return std::iswalpha((*this)[index]);
}

bool ProofText::IsSpace(int32_t index) const noexcept {
    return IsWhitespace((*this)[index]);
}

bool ProofText::IsApostropheInsideWord(int32_t index) const noexcept {
    // 0x92 is the curly apostrophe of a Western code page that was read as Latin-1.
    return IsOneOf((*this)[index], L'\'', L'\u2019', L'\x92') && IsLetter(index - 1) && IsLetter(index + 1);
}

bool ProofText::IsLonePunctuation() const noexcept {
    int32_t index = 0;
    while (IsSpace(index)) {
        ++index;
    }
    if (!std::iswpunct((*this)[index]) || (*this)[index] == kParagraphMark) {
        return false;
    }
    while (!IsOneOf((*this)[++index], L'\0', L'\r', L'\n')) {
        if (!IsSpace(index)) {
            return false;
        }
    }
    return true;
}

bool ProofText::FollowsBlockEdge(int32_t index) const {
    if (index < 0 || index > Length()) {
        return false;
    }
    // For characters at offsets 4 and 9, asking about the second looks at 5 to 9. An index equal
    // to the length looks at the rest of the range.
    const int32_t after = index == Length() ? range_.end - 1 : OffsetOf(index);
    for (int32_t pos = index == 0 ? range_.start : OffsetOf(index - 1) + 1; pos <= after; ++pos) {
        if (BreaksLine(reader_.MarkupAt(pos))) {
            return true;
        }
    }
    return false;
}

LANGID ProofText::LanguageOf(int32_t index) const {
    return static_cast<LANGID>(reader_.Attribute(OffsetOf(index), TextAttributeKind::Language).value_or(0));
}

// The index must lie inside the text, as OffsetOf does not check it.
void ProofText::Report(TextIssueKind kind, int32_t index) {
    TextIssue& issue = issues_.emplace_back();
    issue.kind = kind;
    issue.position.SetOffset(OffsetOf(index));
    issue.character = (*this)[index];
}

std::vector<TextIssue> ProofText::TakeIssues() {
    std::ranges::stable_sort(issues_, TextPosition::Less, &TextIssue::position);
    // The list is left empty, so a second call returns only what was reported since.
    return std::exchange(issues_, {});
}

}  // namespace qzdom
