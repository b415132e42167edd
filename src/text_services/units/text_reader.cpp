#include "text_services/units/text_reader.h"

#include "qzdom/flag_set.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

int32_t BoundFromLineAnswer(uint32_t answer) noexcept {
    return answer == kNoLineAnswer ? kNoBound : ClampTo<int32_t>(answer);
}

}  // namespace

std::optional<uint64_t> TextReader::Attribute(int32_t pos, TextAttributeKind kind) const {
    uint64_t value = 0;
    return source_->GetCharAttribute(pos, kind, &value) ? std::optional(value) : std::nullopt;
}

PositionMarkup TextReader::MarkupAt(int32_t pos) const {
    const auto markup = Attribute(pos, TextAttributeKind::Markup).value_or(0);
    return markup <= ToNumber(PositionMarkup::BoundaryTag) ? static_cast<PositionMarkup>(markup) : PositionMarkup::Text;
}

bool TextReader::IsTagAt(int32_t pos) const {
    return CanStandForTag(CharAt(pos)) && MarkupAt(pos) != PositionMarkup::Text;
}

bool TextReader::IsInlineTagAt(int32_t pos) const {
    return CharAt(pos) == kTagFiller && MarkupAt(pos) == PositionMarkup::InlineTag;
}

bool TextReader::IsSilent(TextRange range) const {
    for (int32_t pos = std::max(range.start, 0); pos < std::min(range.end, length_); ++pos) {
        if (!IsBlankCharacter(CharAt(pos)) && !IsTagAt(pos)) {
            return false;
        }
    }
    return true;
}

int32_t TextReader::LineStart(int32_t pos) const {
    return pos < 0 ? 0 : LowBound(*this, pos).Position();
}

int32_t TextReader::LineEnd(int32_t pos) const {
    return HighBound(*this, pos).Position();
}

LowBound::LowBound(const TextReader& text, int32_t pos, int32_t bound)
    : text_(text),
      lowest_(bound >= 0 ? bound : BoundFromLineAnswer(text.Source().GetLineStart(pos))),
      settled_(lowest_ >= 0) {
    if (!settled_) {
        lowest_ = std::clamp(pos, 0, text.Length());
    }
}

bool LowBound::Admits(int32_t pos) {
    while (!settled_ && pos < lowest_) {
        settled_ = lowest_ == 0 || text_.CharAt(lowest_ - 1) == L'\n';
        if (!settled_) {
            --lowest_;
        }
    }
    return pos >= lowest_;
}

int32_t LowBound::Position() {
    Admits(-1);
    return lowest_;
}

HighBound::HighBound(const TextReader& text, int32_t pos, int32_t bound)
    : text_(text), end_(bound >= 0 ? bound : BoundFromLineAnswer(text.Source().GetLineEnd(pos))), settled_(end_ >= 0) {
    end_ = std::clamp(settled_ ? end_ : pos, 0, text.Length());
}

bool HighBound::Admits(int32_t pos) {
    while (!settled_ && pos >= end_) {
        settled_ = end_ == text_.Length() || text_.CharAt(end_++) == L'\n';
    }
    return pos < end_;
}

int32_t HighBound::Position() {
    Admits(text_.Length());
    return end_;
}

}  // namespace qzdom
