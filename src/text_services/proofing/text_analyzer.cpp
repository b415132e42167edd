/*
 * Walks a range of text once and asks a set of checks about each index. The checks share one
 * ProofText, which gives them the characters and gathers the issues until TakeIssues hands them
 * over at the end. Some tests are small functions here; pairs, punctuation and attributes have
 * objects of their own, built before the walk. The constructor does all the work, so GetIssue just
 * looks up a stored result.
 */
#include "text_services/proofing/text_analyzer.h"

#include <cwctype>

#include "text_services/proofing/attribute_check.h"
#include "text_services/proofing/pair_check.h"
#include "text_services/proofing/punctuation_check.h"

namespace qzdom {
namespace {

/// The length without trailing white space. A text that has only white space after its first character stays whole.
int32_t GetTrimmedLength(const ProofText& text) noexcept {
    int32_t length = text.Length();
    while (length > 1 && text.IsSpace(length - 1)) {
        --length;
    }
    return length > 1 ? length : text.Length();
}

bool IsSentenceEndDoubleSpace(const ProofText& text, int32_t second) noexcept {
    constexpr int32_t kShortestText = 4;
    // In "End.  Next" the second space is at 5, the period at 3 and a letter at 6, so the two
    // spaces pass. A third space would make the run an ordinary double space.
    return text.Length() >= kShortestText && IsSentenceMark(text[second - 2]) && !text.IsSpace(second + 1);
}

/// The line break and the indentation of the source beside a block's tag are not typed spaces.
bool TouchesBlockEdge(const ProofText& text, int32_t first) {
    int32_t index = first;
    for (; text.IsSpace(index); ++index) {
        if (text.FollowsBlockEdge(index)) {
            return true;
        }
    }
    // The first character after the run is asked about too, as the edge may lie there.
    return text.FollowsBlockEdge(index);
}

/// A run of spaces is reported once, when its second space comes.
bool IsDoubleSpace(const ProofText& text, int32_t second) {
    // In "a   b" only index 2 qualifies: at 3, the character two back is already a space.
    return text.IsSpace(second) && text.IsSpace(second - 1) && !text.IsSpace(second - 2) &&
           !IsSentenceEndDoubleSpace(text, second) && !TouchesBlockEdge(text, second - 1);
}

bool IsLowerThenUpper(const ProofText& text, int32_t index) noexcept {
    return (index == 0 || text.IsSpace(index - 1)) && std::iswlower(text[index]) && std::iswupper(text[index + 1]);
}

constexpr bool IsFullwidthForm(wchar_t c) noexcept {
    return c >= L'\uFF01' && c <= L'\uFF60';
}

constexpr bool IsHalfwidthForm(wchar_t c) noexcept {
    return c >= L'\uFF61' && c <= L'\uFFEE';
}

constexpr bool IsWidthMix(wchar_t first, wchar_t second) noexcept {
    // U+FF21 beside U+FF71 is a mix; plain Latin letters lie in neither range.
    return (IsFullwidthForm(first) && IsHalfwidthForm(second)) || (IsHalfwidthForm(first) && IsFullwidthForm(second));
}

std::vector<TextIssue> Analyze(IQZTextSource& source, TextRange range, ProofCheckFlags checks, ProofPairFlags pairs,
                               const TextRunAttributes* start) {
    ProofText text(source, range);
    // This has to come before the checks are built: PunctuationCheck keeps its own copy of the
    // flags.
    if (HasAny(checks, ProofCheckFlags::IgnoreLonePunctuation) && text.IsLonePunctuation()) {
        checks = Without(checks, ProofCheckFlags::Pairs | ProofCheckFlags::SpaceBeforePunctuation);
    }
    PairCheck pairCheck(text, pairs);
    PunctuationCheck punctuationCheck(text, checks);
    AttributeCheck attributeCheck(text, source, checks, start);
    const int32_t trimmedLength = GetTrimmedLength(text);

    for (int32_t index = 0; index < text.Length(); ++index) {
        if (HasAny(checks, ProofCheckFlags::Pairs)) {
            pairCheck.CheckPair(index);
        }
        punctuationCheck.CheckPunctuation(index);
        // The trimmed length keeps spaces at the end of the text from being reported.
        if (HasAny(checks, ProofCheckFlags::DoubleSpace) && index < trimmedLength && IsDoubleSpace(text, index)) {
            text.Report(TextIssueKind::DoubleSpace, index - 1);
        }
        if (HasAny(checks, ProofCheckFlags::LowerThenUpper) && IsLowerThenUpper(text, index)) {
            text.Report(TextIssueKind::LowerThenUpper, index);
        }
        attributeCheck.CheckAttributes(index);
        if (HasAny(checks, ProofCheckFlags::WidthMix) && IsWidthMix(text[index], text[index + 1])) {
            text.Report(TextIssueKind::WidthMix, index + 1);
        }
    }
    pairCheck.ReportUnclosed();
    return text.TakeIssues();
}

}  // namespace

CQZTextAnalyzer::CQZTextAnalyzer(IQZTextSource* source, TextRange range, ProofCheckFlags checks, ProofPairFlags pairs,
                                 const TextRunAttributes* start) {
    if (source && checks != ProofCheckFlags::None) {
        issues_ = Analyze(*source, range, checks, pairs, start);
    }
}

const TextIssue* CQZTextAnalyzer::GetIssue(int32_t index) const noexcept {
    // The sign is tested before the cast, which would turn -1 into a huge number. The pointer is
    // good for as long as the analyzer lives.
    return index >= 0 && static_cast<size_t>(index) < issues_.size() ? &issues_[index] : nullptr;
}

}  // namespace qzdom
