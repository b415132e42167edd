/*
 * Matches marks with one stack of indexes for each row of `kPairSets`. CheckPair reports a closer
 * at once when its stack is empty, and ReportUnclosed reports what is left on the stacks. The rows
 * know nothing of each other, so crossed pairs such as ([)] raise no issue.
 */
#include "text_services/proofing/pair_check.h"

#include <string_view>

#include "text_services/proofing/languages.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

struct PairSet {
    ProofPairFlags flag;
    std::wstring_view openers;
    std::wstring_view closers;
};

/// A mark that is in both lists closes what is open, and opens otherwise.
constexpr PairSet kPairSets[PairCheck::kSetCount] = {
    {ProofPairFlags::Parentheses, L"(", L")"},
    {ProofPairFlags::Brackets, L"[", L"]"},
    {ProofPairFlags::Braces, L"{", L"}"},
    {ProofPairFlags::AngleBrackets, L"<", L">"},
    {ProofPairFlags::Quotes, L"\"\u2018\u201C\u201E", L"\"\u2019\u201C\u201D\u201E"},
    {ProofPairFlags::InvertedMarks, L"\u00BF", L"?"},
    {ProofPairFlags::InvertedMarks, L"\u00A1", L"!"},
    {ProofPairFlags::CjkBrackets, L"\u300C", L"\u300D"},
    {ProofPairFlags::CjkBrackets, L"\u300E", L"\u300F"},
    {ProofPairFlags::CjkBrackets, L"\uFF08", L"\uFF09"},
};

}  // namespace

void PairCheck::CheckPair(int32_t index) {
    const wchar_t c = text_[index];
    if (text_.IsLetter(index) || text_.IsApostropheInsideWord(index)) {
        return;
    }
    for (size_t i = 0; i < kSetCount; ++i) {
        const PairSet& set = kPairSets[i];
        const bool opens = IsInSet(set.openers, c);
        const bool closes = IsInSet(set.closers, c);
        // The language is asked for last because that can take a call to the browser. Outside
        // Spanish, a question mark needs no opener.
        if (!(opens || closes) || !HasAny(pairs_, set.flag) ||
            (set.flag == ProofPairFlags::InvertedMarks && !IsSpanish(text_.LanguageOf(index)))) {
            continue;
        }
        // The latest opener is matched first, so in (() the one at index 0 stays open.
        if (closes && !open_[i].empty()) {
            open_[i].pop_back();
        } else if (opens) {
            open_[i].push_back(index);
        } else {
            text_.Report(TextIssueKind::UnmatchedCloser, index);
        }
    }
}

// This goes set by set, not in text order; TakeIssues sorts the issues later.
void PairCheck::ReportUnclosed() {
    for (const auto& openers : open_) {
        for (const int32_t index : openers) {
            text_.Report(TextIssueKind::UnclosedOpener, index);
        }
    }
}

}  // namespace qzdom
