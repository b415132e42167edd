#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qzdom/proofing.h"
#include "text_services/proofing/proof_text.h"
#include "text_services/proofing/text_run_attributes.h"

namespace qzdom {

/// Proofreads a range of a text source, in time proportional to its length, and keeps the issues by position.
class CQZTextAnalyzer {
public:
    /// The source may be null. The start attributes are those of the text before the range, or null when unknown.
    CQZTextAnalyzer(IQZTextSource* source, TextRange range, ProofCheckFlags checks, ProofPairFlags pairs,
                    const TextRunAttributes* start);

    uint32_t GetIssueCount() const noexcept { return static_cast<uint32_t>(issues_.size()); }
    /// Null for an index that has no issue.
    const TextIssue* GetIssue(int32_t index) const noexcept;
    std::span<const TextIssue> Issues() const noexcept { return issues_; }

private:
    std::vector<TextIssue> issues_;
};

}  // namespace qzdom
