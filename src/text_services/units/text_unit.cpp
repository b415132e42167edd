/*
 * Translates a host's unit code into the engine's unit by a linear search of one constant table.
 */
#include "text_services/units/text_unit.h"

#include <algorithm>

namespace qzdom {
namespace {

struct UnitMapping {
    TextUnitCode code;
    TextUnit unit;
};

// The alternate codes share the unit of their plain ones, so the way back from a unit to its code
// is not unique.
constexpr UnitMapping kUnitMappings[] = {
    {TextUnitCode::Character, TextUnit::Character}, {TextUnitCode::Word, TextUnit::Word},
    {TextUnitCode::FontRun, TextUnit::FontRun},     {TextUnitCode::AlternateFontRun, TextUnit::FontRun},
    {TextUnitCode::StyleRun, TextUnit::StyleRun},   {TextUnitCode::AlternateStyleRun, TextUnit::StyleRun},
    {TextUnitCode::Line, TextUnit::Line},           {TextUnitCode::Unranged, TextUnit::Unranged},
    {TextUnitCode::Sentence, TextUnit::Sentence},   {TextUnitCode::Paragraph, TextUnit::Paragraph},
    {TextUnitCode::Page, TextUnit::Page},           {TextUnitCode::AlternatePage, TextUnit::Page},
    {TextUnitCode::Document, TextUnit::Document},
};

}  // namespace

TextUnit MapTextUnit(TextUnitCode code) noexcept {
    const auto mapping = std::ranges::find(kUnitMappings, code, &UnitMapping::code);
    // For None the engine finds an empty range, which it rejects, so an unlisted code leads to no
    // unit.
    return mapping == std::end(kUnitMappings) ? TextUnit::None : mapping->unit;
}

}  // namespace qzdom
