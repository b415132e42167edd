/*
 * Walks the source a paragraph at a time from a start position, analyzes each paragraph afresh and
 * returns the first issue that suits the direction, or nothing when the text runs out. Each
 * analyzer gets the address of the caller's attributes, and `leaveParagraph` runs before the next
 * one is made, so what the callback changes there is what the next paragraph starts from.
 */
#include "text_services/proofing/issue_search.h"

#include <algorithm>
#include <span>

#include "text_services/proofing/text_analyzer.h"
#include "text_services/units/character_classes.h"
#include "text_services/units/paragraph_scanner.h"

namespace qzdom {
namespace {

using Direction = ProofDirectionFlags;

// A direction with neither First nor Next walks backward, None included.
constexpr bool IsForward(Direction direction) noexcept {
    return HasAny(direction, Direction::First | Direction::Next);
}

int32_t StartPosition(const TextReader& text, const IssueSearch& search) noexcept {
    if (HasAny(search.direction, Direction::First)) {
        return 0;
    }
    return !IsForward(search.direction) && HasAny(search.direction, Direction::Last) ? text.Length() - 1 : search.caret;
}

/// The offset that the issue must lie beyond. A caret before tags stands at the character after them.
int32_t ComparisonOffset(const TextReader& text, const IssueSearch& search) {
    uint32_t offset = search.caret;
    // With the caret at 5 and tags at 5 to 8, the offset becomes 9, so Next passes over an issue
    // at 9, where the caret already stands.
    if (HasAny(search.direction, Direction::Next) && text.Contains(search.caret)) {
        text.Source().GetMappedCharAt(search.caret, &offset);
    }
    return static_cast<int32_t>(offset);
}

// The issues must be in order of offset for the binary searches. The result points into them and
// lives no longer than they do. With issues at 4, 9 and 12 and a comparison of 9, Next gives 12
// and Previous gives 4.
const TextIssue* ChooseIssue(std::span<const TextIssue> issues, Direction direction, int32_t comparison) {
    if (issues.empty()) {
        return nullptr;
    }
    if (HasAny(direction, Direction::First | Direction::Last)) {
        return HasAny(direction, Direction::First) ? &issues.front() : &issues.back();
    }
    const auto offsetOf = [](const TextIssue& issue) { return issue.position.Offset(); };
    if (HasAny(direction, Direction::Next)) {
        const auto after = std::ranges::upper_bound(issues, comparison, {}, offsetOf);
        return after == issues.end() ? nullptr : &*after;
    }
    const auto notBefore = std::ranges::lower_bound(issues, comparison, {}, offsetOf);
    return HasAny(direction, Direction::Previous) && notBefore != issues.begin() ? &notBefore[-1] : nullptr;
}

}  // namespace

std::optional<TextIssue> SearchForIssue(IQZTextSource& source, const IssueSearch& search,
                                        const TextRunAttributes& attributes) {
    const TextReader text(source);
    ParagraphScanner paragraphs(text);
    const bool forward = IsForward(search.direction);
    const int32_t comparison = ComparisonOffset(text, search);

    for (int32_t pos = StartPosition(text, search); text.Contains(pos);) {
        search.showProgress();
        const TextRange paragraph = paragraphs.Find(pos);
        if (pos < paragraph.start) {
            // Between two paragraphs there is only blank text.
            pos = forward ? paragraph.start : text.SkipBackWhile(pos - 1, IsBlankCharacter);
            continue;
        }
        // The stand-in for an endless paragraph leaves out the text's last position.
        if (forward && paragraph.end <= pos) {
            break;
        }
        const CQZTextAnalyzer analyzer(&source, paragraph, search.checks, search.pairs, &attributes);
        // This comes before the choice, so it also runs for the paragraph in which the search
        // ends.
        search.leaveParagraph(forward ? paragraph.end : paragraph.start);
        if (const TextIssue* issue = ChooseIssue(analyzer.Issues(), search.direction, comparison)) {
            return *issue;
        }
        // The end is exclusive: after a paragraph from 20 to 30, the search goes on at 30 forward
        // and at 19 backward.
        pos = forward ? paragraph.end : paragraph.start - 1;
    }
    return std::nullopt;
}

}  // namespace qzdom
