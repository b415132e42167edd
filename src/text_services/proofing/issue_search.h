#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "qzdom/proofing.h"
#include "text_services/proofing/proof_text.h"
#include "text_services/proofing/text_run_attributes.h"

namespace qzdom {

struct IssueSearch {
    ProofDirectionFlags direction = ProofDirectionFlags::None;
    ProofCheckFlags checks = ProofCheckFlags::None;
    ProofPairFlags pairs = ProofPairFlags::None;
    /// Where Next and Previous count from.
    int32_t caret = 0;
    /// Called after each paragraph with the position where the search leaves it, to bring the attributes up to date.
    std::function<void(int32_t pos)> leaveParagraph;
    /// Called before each paragraph.
    std::function<void()> showProgress;
};

/// Proofreads a paragraph at a time, each starting from the attributes as they are then, until it meets the issue
/// asked for. Every round moves on by at least one position, so it ends on every text.
std::optional<TextIssue> SearchForIssue(IQZTextSource& source, const IssueSearch& search,
                                        const TextRunAttributes& attributes);

}  // namespace qzdom
