// The text of a unit or a range, plain or with its markup.

#include "diagnostics/trace.h"
#include "platform/numbers.h"
#include "text_services/markup_writer.h"
#include "text_services/text_node.h"
#include "text_services/unit_ancestors.h"
#include "text_services/unit_locator.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

/// The selection may lie in a field that is not the node's own element.
bool LiesInPassword(const NodeContent& content, const LocatedUnit& unit) {
    // One match is enough: the element of the node, the element around the start of the unit, or
    // the parent of its range. BuildMarkedUpText then puts asterisks in place of the plain text
    // and of the markup's content alike.
    return IsPasswordField(content.Page().element) ||
           IsPasswordField(ReadObject(unit.ends.start, &IMarkupPointer::CurrentScope)) ||
           IsPasswordField(ReadObject(unit.range, &IHTMLTxtRange::parentElement));
}

/// What the page shows of a unit, and its markup when that is asked for and can be read.
struct ShownText {
    std::wstring plain;
    std::optional<std::wstring> html;
};

HRESULT ReadRangeText(IHTMLTxtRange& range, bool withMarkup, ShownText& shown) {
    Bstr text;
    QZ_RETURN_IF_FAILED(range.get_text(text.Put()));
    shown.plain = text.View();
    if (withMarkup) {
        // Markup that cannot be read is no failure: the string stays unset, and HandOutText then
        // reports plain text.
        shown.html = TryReadString(&range, &IHTMLTxtRange::get_htmlText);
    }
    return S_OK;
}

/// The engine's range gives the text that the page hides too, so a unit that holds some is read a shown part at a
/// time. Each part's markup stands whole, with the tags that are open around it. Where the page leaves blank room for
/// what it hides, the words on either side stay apart.
HRESULT ReadShownParts(const NodeContent& content, CQZNodeTextCache& cache, const std::vector<TextRange>& parts,
                       bool withMarkup, ShownText& shown) {
    if (withMarkup) {
        // A string that is set but empty means that markup is still wanted. The loop passes that
        // on for each part, and once the string is reset the remaining parts are read as plain
        // text only.
        shown.html.emplace();
    }
    for (const TextRange& part : parts) {
        PointerPair ends;
        ComPtr<IHTMLTxtRange> range;
        QZ_RETURN_IF_FAILED(content.CreatePointerAtOffset(part.start, ends.start));
        QZ_RETURN_IF_FAILED(content.CreatePointerAtOffset(part.end, ends.end));
        QZ_RETURN_IF_FAILED(content.CreateRangeBetween(ends, range));
        ShownText piece;
        QZ_RETURN_IF_FAILED(ReadRangeText(*range, shown.html.has_value(), piece));
        // The position just before a part is the last one of the hidden run in front of it. With
        // parts 0 to 5 and 9 to 12, position 8 is asked; if that is hidden in place, "one" and
        // "two" become "one two". The first part gets no space, since nothing has been gathered
        // yet.
        if (!shown.plain.empty() && !piece.plain.empty() && !IsUnitWhitespace(shown.plain.back()) &&
            !IsUnitWhitespace(piece.plain.front()) && cache.IsHiddenInPlaceAt(part.start - 1)) {
            shown.plain += L' ';
            if (shown.html) {
                *shown.html += L' ';
            }
        }
        shown.plain += piece.plain;
        // One part without markup drops the markup of the whole unit, so that it cannot come out
        // shorter than the plain text. The plain text goes on growing.
        if (shown.html && piece.html) {
            *shown.html += *piece.html;
        } else {
            shown.html.reset();
        }
    }
    return S_OK;
}

}  // namespace

HRESULT CQZDomNodeIEText::BuildMarkedUpText(UnitRequest request, bool withMarkup, UnitText& result) {
    QZ_TRACE_ENTRY(request.offset, request.rangeEnd);
    // Callers cast unsigned offsets to signed ones, so a huge offset arrives here as a negative
    // number and is read as 0.
    request.offset = std::max(request.offset, 0);
    const NodeContent content = Content();
    LocatedUnit unit;
    QZ_TRACE_RETURN_IF_FAILED(UnitLocator(content, cache_, engine_).LocateToRead(request, unit));
    // Locating can succeed without giving a range, and the range is dereferenced below.
    if (!unit.range) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    if (FAILED(content.GetOffsets(unit.ends, result.offsets))) {
        QZ_TRACE_RETURN(E_FAIL);
    }
    // The span must run forwards before it is searched for hidden text and handed out. A start of
    // 7 with an end of 5 becomes 4 to 5.
    if (result.offsets.end < result.offsets.start) {
        result.offsets.start = ClampedSubtract(result.offsets.end, 1);
    }
    ShownText shown;
    // No list means that nothing in the span is hidden, so the engine's range can be read in one
    // go. An empty list means that all of it is hidden: the text stays empty.
    const auto parts = cache_.FindShownParts(result.offsets);
    QZ_TRACE_RETURN_IF_FAILED(parts ? ReadShownParts(content, cache_, *parts, withMarkup, shown)
                                    : ReadRangeText(*unit.range, withMarkup, shown));
    const bool isPassword = LiesInPassword(content, unit);
    result.plain = isPassword ? std::wstring(shown.plain.size(), L'*') : std::move(shown.plain);

    if (const auto& html = shown.html) {
        TextRange noKnownTags;
        // Only a single character is asked for its look. A longer unit may change its look midway
        // and gets the default one.
        const TextLook look =
            request.unit == TextUnitCode::Character ? ReadLookAt(result.offsets.start, noKnownTags) : TextLook{};
        // For a password the asterisks stand in for the HTML too, so both outputs agree and
        // neither holds the value.
        result.markup = ComposeMarkup(LanguageText(), look, CollectAncestors(content, unit),
                                      isPassword ? result.plain : MaskPasswordValues(*html));
    }
    return S_OK;
}

HRESULT CQZDomNodeIEText::HandOutText(const UnitRequest& request, bool withMarkup, BSTR* markup, BSTR* plainText,
                                      TextOutputType* outType, uint32_t* start, uint32_t* end) noexcept try {
    // The plain text is the one optional output: GetMarkedUpTextRange passes null for it.
    if (!markup || !outType || !start || !end) {
        QZ_TRACE_RETURN(E_INVALIDARG);
    }
    UnitText text;
    QZ_RETURN_IF_FAILED(BuildMarkedUpText(request, withMarkup, text));
    // Copied before any output is written, so an exception during the copying leaves the caller's
    // variables as they were.
    Bstr whole(text.markup ? *text.markup : text.plain);
    // Without markup the plain text goes out through the markup parameter, and plainText is not
    // written.
    if (text.markup && plainText) {
        *plainText = Bstr(text.plain).Detach();
    }
    *markup = whole.Detach();
    *outType = text.markup ? TextOutputType::MarkedUp : TextOutputType::Plain;
    *start = text.offsets.start;
    *end = text.offsets.end;
    return S_OK;
}
// The try block spans the whole body, because an exception that left a noexcept method would end
// the process.
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::GetMarkedUpTextAt(uint32_t offset, TextUnitCode unit, TextUnitMode mode, BOOL withMarkup,
                                            BSTR* markup, BSTR* plainText, TextOutputType* outType, uint32_t* start,
                                            uint32_t* end, void*) noexcept {
    const auto at = static_cast<int32_t>(offset);
    // The offset also fills the end of the request, which makes the span empty at that place.
    return HandOutText({unit, at, mode, at}, withMarkup, markup, plainText, outType, start, end);
}

HRESULT CQZDomNodeIEText::GetMarkedUpTextRange(uint32_t start, uint32_t end, BOOL withMarkup, BSTR* markup,
                                               TextOutputType* outType) noexcept {
    const UnitRequest request{TextUnitCode::Range, static_cast<int32_t>(start), TextUnitMode::Whole,
                              static_cast<int32_t>(end)};
    // The offsets found are written to this method's own copies of start and end, so the caller
    // does not learn of them.
    return HandOutText(request, withMarkup, markup, nullptr, outType, &start, &end);
}

}  // namespace qzdom
