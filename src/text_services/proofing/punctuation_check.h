#pragma once

#include <cstdint>

#include "text_services/proofing/proof_text.h"
#include "text_services/proofing/url_periods.h"
#include "text_services/units/known_run.h"

namespace qzdom {

constexpr bool IsSentenceMark(wchar_t c) noexcept {
    return c == L'.' || c == L'!' || c == L'?';
}

/// Checks the spacing around punctuation marks and the letter after the end of a sentence.
class PunctuationCheck {
public:
    PunctuationCheck(ProofText& text, ProofCheckFlags checks) : text_(text), checks_(checks), urls_(text) {}

    void CheckPunctuation(int32_t index);

private:
    void CheckSpacing(int32_t index);
    void CheckSentenceStart(int32_t index);
    bool IsGlued(int32_t index) const;
    bool IsAbbreviationPeriod(int32_t index) const;

    ProofText& text_;
    ProofCheckFlags checks_;
    UrlPeriods urls_;
    KnownRun betweenSentences_;
};

}  // namespace qzdom
