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
    const auto document = DocumentOf(element);
    const auto range = TextRangeOf(SelectionOf(document));
    const auto services = QueryAs<IMarkupServices2>(document);
    const PointerPair ends = CreatePointerPair(services);
    if (!range || !ends || services->MovePointersToRange(range, ends.start, ends.end) != S_OK) {
        return std::nullopt;
    }
    const auto start = MarkupPositionOf(ends.start);
    const auto end = MarkupPositionOf(ends.end);
    if (!start || !end || (text && FAILED(range->get_text(text->Put())))) {
        return std::nullopt;
    }
    return MarkupRange{*start, *end};
}

}  // namespace qzdom
