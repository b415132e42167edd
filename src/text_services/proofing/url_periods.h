#pragma once

#include <cstdint>

#include "text_services/proofing/proof_text.h"
#include "text_services/units/known_run.h"

namespace qzdom {

/// Tells the periods of web addresses from others. Asked in the order of the text, it reads that only once.
class UrlPeriods {
public:
    explicit UrlPeriods(const ProofText& text) : text_(text) {}

    bool IsUrlPeriod(int32_t index);

private:
    int32_t FindHostStart(int32_t spanStart);
    bool IsWebHost(int32_t hostStart);
    bool StartsCommonDomain(int32_t index) const;

    const ProofText& text_;
    KnownRun addressCharacters_;
    KnownRun withoutScheme_;
    KnownRun hostLabel_;
};

}  // namespace qzdom
