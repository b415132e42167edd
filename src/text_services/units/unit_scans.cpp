/*
 * Creates the sentence scanner on first use, and discards it with the paragraph results whenever a
 * chunk loads.
 */
#include "text_services/units/unit_scans.h"

namespace qzdom {

TextRange UnitScans::FindSentence(int32_t pos, TextRange bounds) {
    if (!sentences_) {
        sentences_.emplace(text_, classes_, paragraphs_);
    }
    return sentences_->Find(pos, bounds);
}

bool UnitScans::LoadChunk(bool (IQZTextSource::*load)()) {
    IQZTextSource& source = text_.Source();
    while ((source.*load)()) {
        text_ = TextReader(source);
        paragraphs_.Forget();
        sentences_.reset();
        if (text_.Length() > 0) {
            return true;
        }
    }
    // Any empty chunks loaded on the way have already replaced the earlier text.
    return false;
}

}  // namespace qzdom
