/*
 * Searches an element's markup for an edit field and remembers how far it read, so that a later
 * question about a nested element can be answered without reading again. The shortcut relies on
 * questions coming in document order.
 */
#include "ie_node/edit_field_lookahead.h"

#include "platform/strings.h"

namespace qzdom {

bool EditFieldLookahead::HasEditFieldInside(IMarkupServices* services, IHTMLElement* element,
                                            const EditFieldTest& isEditField) {
    const auto pointer = CreateMarkupPointer(services);
    const auto moveTo = [&](ELEMENT_ADJACENCY place) {
        return pointer && SUCCEEDED(pointer->MoveAdjacentToElement(element, place)) ? MarkupPositionOf(pointer)
                                                                                    : std::nullopt;
    };
    // The end is measured first, because the same pointer must be left at the start for the loop.
    const auto end = moveTo(ELEM_ADJ_BeforeEnd);
    const auto start = moveTo(ELEM_ADJ_AfterBegin);
    if (!start || !end) {
        return false;
    }
    // After a search that found a field at 40, an element from 10 to 60 gets true and one from 10
    // to 30 gets false.
    if (*start <= searchedTo_ && (foundField_ || *end <= searchedTo_)) {
        return foundField_ && searchedTo_ < *end;
    }

    foundField_ = false;
    // The position is noted before each step, so on success it marks where the field begins, not
    // where the pointer went.
    for (searchedTo_ = *start; searchedTo_ < *end; searchedTo_ = MarkupPositionOf(pointer).value_or(*end)) {
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        ComPtr<IHTMLElement> inner;
        if (FAILED(pointer->Right(TRUE, &context, inner.Put(), nullptr, nullptr)) || context == CONTEXT_TYPE_None) {
            break;
        }
        if (IsOneOf(context, CONTEXT_TYPE_EnterScope, CONTEXT_TYPE_NoScope) && isEditField(inner)) {
            foundField_ = true;
            break;
        }
    }
    return foundField_;
}

}  // namespace qzdom
