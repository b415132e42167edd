#pragma once

#include <cstdint>

#include "text_services/proofing/proof_text.h"
#include "text_services/proofing/text_run_attributes.h"

namespace qzdom {

/// Finds changes of font, size, style and colour. It is shown the characters in order.
class AttributeCheck {
public:
    /// Without start attributes, those of the first character whose style is known are taken.
    AttributeCheck(ProofText& text, IQZTextSource& source, ProofCheckFlags checks, const TextRunAttributes* start);

    void CheckAttributes(int32_t index);

private:
    TextRunAttributes ReadFormat(int32_t index) const;
    TextRunAttributes FindStartFormat() const;
    bool Differs(const TextRunAttributes& format, bool visible) const noexcept;

    ProofText& text_;
    IQZTextSource& source_;
    /// Only the attribute checks.
    ProofCheckFlags checks_;
    TextRunAttributes current_;
};

}  // namespace qzdom
