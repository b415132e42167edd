#pragma once

#include <algorithm>
#include <cstdint>

#include "text_services/units/text_unit.h"

namespace qzdom {

/// Skips positions that pass a test and remembers the run it skipped, so that many scans through one long run cost
/// one pass. An object serves one test over one unchanging text.
class KnownRun {
public:
    /// The first position from `start` on that fails the test, or the limit.
    template <typename Test>
    int32_t FindEnd(int32_t start, int32_t limit, Test test) {
        int32_t end = start;
        while (end < limit && (known_.Contains(end) || test(end))) {
            end = known_.Contains(end) ? std::min(known_.end, limit) : end + 1;
        }
        Remember({start, end});
        return end;
    }

    /// The position after the last one before `end` that fails the test, or the limit.
    template <typename Test>
    int32_t FindStart(int32_t end, int32_t limit, Test test) {
        int32_t start = end;
        while (start > limit && (known_.Contains(start - 1) || test(start - 1))) {
            start = known_.Contains(start - 1) ? std::max(known_.start, limit) : start - 1;
        }
        Remember({start, end});
        return start;
    }

private:
    void Remember(TextRange run) noexcept {
        if (run.start <= known_.end && known_.start <= run.end) {
            known_ = {std::min(known_.start, run.start), std::max(known_.end, run.end)};
        } else if (run.start < run.end) {
            known_ = run;
        }
    }

    TextRange known_;
};

}  // namespace qzdom
