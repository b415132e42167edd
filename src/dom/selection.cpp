#include "dom/selection.h"

#include "dom/elements.h"

namespace qzdom {

ComPtr<IHTMLSelectionObject> SelectionOf(IHTMLDocument2* document) noexcept {
    return ReadObject(document, &IHTMLDocument2::get_selection);
}

ComPtr<IHTMLTxtRange> TextRangeOf(IHTMLSelectionObject* selection) noexcept {
    return ReadObjectAs<IHTMLTxtRange>(selection, &IHTMLSelectionObject::createRange);
}

std::optional<MarkupRange> GetSelectionMarkupRange(IHTMLElement* element, Bstr* text) noexcept {
    // An S_FALSE from any of these gives no object.
    const auto document = QueryAs<IHTMLDocument2>(ReadExactObject(element, &IHTMLElement::get_document));
    const auto selection = ReadExactObject(document, &IHTMLDocument2::get_selection);
    const auto range = QueryAs<IHTMLTxtRange>(ReadExactObject(selection, &IHTMLSelectionObject::createRange));
    const auto services = QueryAs<IMarkupServices2>(document);
    const PointerPair ends{CreateExactMarkupPointer(services), CreateExactMarkupPointer(services)};
    if (!range || !ends || services->MovePointersToRange(range, ends.start, ends.end) != S_OK) {
        return std::nullopt;
    }
    const auto start = ExactMarkupPositionOf(ends.start);
    const auto end = ExactMarkupPositionOf(ends.end);
    if (!start || !end || (text && FAILED(range->get_text(text->Put())))) {
        return std::nullopt;
    }
    return MarkupRange{*start, *end};
}

}  // namespace qzdom
