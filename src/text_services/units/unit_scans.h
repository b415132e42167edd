#pragma once

#include <cstdint>
#include <optional>

#include "text_services/units/character_classes.h"
#include "text_services/units/paragraph_scanner.h"
#include "text_services/units/sentence_rules.h"
#include "text_services/units/text_reader.h"

namespace qzdom {

/// The text of one move and what its scans have learnt of it, so that the steps of the move need not learn it again.
/// The text must not change while the object lives, except that its source may load another chunk through it.
class UnitScans {
public:
    UnitScans(IQZTextSource& source, const CharacterClasses& classes)
        : text_(source), classes_(classes), paragraphs_(text_) {}
    UnitScans(const UnitScans&) = delete;
    UnitScans& operator=(const UnitScans&) = delete;

    const TextReader& Text() const noexcept { return text_; }
    TextRange FindParagraph(int32_t pos) { return paragraphs_.Find(pos); }
    TextRange FindSentence(int32_t pos, TextRange bounds);

    /// Has the source load chunks until one is not empty, and forgets what was learnt of the chunk before. False when
    /// none came.
    bool LoadChunk(bool (IQZTextSource::*load)());

private:
    TextReader text_;
    const CharacterClasses& classes_;
    ParagraphScanner paragraphs_;
    /// Made for the first sentence, which a move by words never asks for.
    std::optional<SentenceScanner> sentences_;
};

}  // namespace qzdom
