#pragma once

#include <optional>

#include "owners.h"

namespace qzdom::example {

/// The text of a page in design mode, ready to be read by units with the default punctuation.
inline Owned<IQZTextDocument> OpenTextDocument(IQZDomNode& root) {
    auto document = Query<IQZTextDocument>(root);
    Check(document->ConfigureTextUnitEngine(VARIANT_FALSE, VARIANT_FALSE, {}, {}, {}, {}, {}, {}, {}),
          L"ConfigureTextUnitEngine");
    return document;
}

using Checks = ProofCheckFlags;
using Pairs = ProofPairFlags;

inline constexpr Checks kAllChecks = Checks::Pairs | Checks::SpaceBeforePunctuation | Checks::PunctuationInsideWord |
                                     Checks::DoubleSpace | Checks::AllAttributes | Checks::LowercaseSentenceStart |
                                     Checks::LowerThenUpper | Checks::WidthMix;
inline constexpr Pairs kAllPairs = Pairs::Parentheses | Pairs::Brackets | Pairs::Braces | Pairs::AngleBrackets |
                                   Pairs::Quotes | Pairs::InvertedMarks | Pairs::CjkBrackets;

struct Issue {
    VARIANT position{};
    TextIssueKind kind{};
    wchar_t character = 0;
};

/// Moves the caret to an issue and answers its offset.
inline std::optional<LONG> GoToIssue(IQZTextProofing& proofing, ProofDirectionFlags direction) {
    Issue issue;
    VARIANT_BOOL found = VARIANT_FALSE;
    Check(proofing.FindNextIssue(direction, kAllChecks, kAllPairs, nullptr, &issue.position, &issue.kind,
                                 &issue.character, &found),
          L"FindNextIssue");
    return found ? std::optional(issue.position.lVal) : std::nullopt;
}

}  // namespace qzdom::example
