/*
 * Compares the format of each character with a running reference, `current_`, and reports an
 * AttributeChange where they differ. The reference comes from the caller or from a look ahead
 * through the text, and each report puts the new format in its place, so a differing run is
 * reported where it begins and not at every character of it.
 */
#include "text_services/proofing/attribute_check.h"

#include <utility>

#include "platform/bstr.h"
#include "platform/crc32.h"
#include "qzdom/node_flags.h"

namespace qzdom {
namespace {

constexpr ProofCheckFlags kEachAttribute =
    ProofCheckFlags::FontName | ProofCheckFlags::FontSize | ProofCheckFlags::FontStyle | ProofCheckFlags::TextColor;

// A current value of kNoColor matches every colour, but going from a known colour to kNoColor
// counts as a difference.
constexpr bool ColorDiffers(uint32_t current, uint32_t color) noexcept {
    return current != TextRunAttributes::kNoColor && current != color;
}

}  // namespace

AttributeCheck::AttributeCheck(ProofText& text, IQZTextSource& source, ProofCheckFlags checks,
                               const TextRunAttributes* start)
    : text_(text),
      source_(source),
      checks_(HasAny(checks, ProofCheckFlags::AllAttributes) ? kEachAttribute : checks & kEachAttribute) {
    if (checks_ != ProofCheckFlags::None) {
        current_ = start ? *start : FindStartFormat();
    }
}

void AttributeCheck::CheckAttributes(int32_t index) {
    if (checks_ == ProofCheckFlags::None) {
        return;
    }
    TextRunAttributes format = ReadFormat(index);
    const bool visible = !text_.IsSpace(index);
    // A character without any style bits is passed over and leaves the reference as it was.
    if (format.styleBits == 0 || !Differs(format, visible)) {
        return;
    }
    text_.Report(TextIssueKind::AttributeChange, index);
    // The font of white space is not compared, so it must not become the reference either, or the
    // next visible character in the old font would be reported as a change.
    if (!visible) {
        format.fontNameHash = current_.fontNameHash;
    }
    current_ = std::move(format);
}

TextRunAttributes AttributeCheck::ReadFormat(int32_t index) const {
    TextRunAttributes format;
    Bstr fontName;
    if (!source_.GetTextFormat(text_.OffsetOf(index), &format.styleBits, fontName.Put(), &format.points,
                               &format.textColor, &format.backgroundColor)) {
        // Whatever the failed call left in `format` is dropped.
        return {};
    }
    format.fontNameHash = Crc32(fontName.View());
    return format;
}

TextRunAttributes AttributeCheck::FindStartFormat() const {
    for (int32_t index = 0; index < text_.Length(); ++index) {
        if (TextRunAttributes format = ReadFormat(index); HasAny(FontStyle(format.styleBits), FontStyle::StyleRead)) {
            return format;
        }
    }
    // An empty text has no index 0 to read, as OffsetOf does not check its index.
    return text_.Length() > 0 ? ReadFormat(0) : TextRunAttributes{};
}

/// Nobody sees the font of white space. The background counts with every attribute check.
bool AttributeCheck::Differs(const TextRunAttributes& format, bool visible) const noexcept {
    return (HasAny(checks_, ProofCheckFlags::FontName) && visible && format.fontNameHash != current_.fontNameHash) ||
           (HasAny(checks_, ProofCheckFlags::FontSize) && current_.points != 0 && format.points != current_.points) ||
           (HasAny(checks_, ProofCheckFlags::FontStyle) && format.styleBits != current_.styleBits) ||
           (HasAny(checks_, ProofCheckFlags::TextColor) && ColorDiffers(current_.textColor, format.textColor)) ||
           ColorDiffers(current_.backgroundColor, format.backgroundColor);
}

}  // namespace qzdom
