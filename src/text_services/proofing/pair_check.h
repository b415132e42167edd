#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text_services/proofing/proof_text.h"

namespace qzdom {

/// Matches brackets and quotation marks, each kind by itself. It is shown the characters in order.
class PairCheck {
public:
    static constexpr size_t kSetCount = 10;

    PairCheck(ProofText& text, ProofPairFlags pairs) : text_(text), pairs_(pairs) {}

    void CheckPair(int32_t index);
    /// After the last character.
    void ReportUnclosed();

private:
    ProofText& text_;
    ProofPairFlags pairs_;
    /// For each set, the indexes of the openers that wait for their closer.
    std::array<std::vector<int32_t>, kSetCount> open_;
};

}  // namespace qzdom
