/*
 * Implements the markup pointer, a COM object around one model::Marker that walks over the tokens
 * of a markup. The move methods turn an element, another pointer or a number into a place and hand
 * it to the marker; looking left and right both end in Look, and the comparisons in Compare. The
 * free functions reach the marker behind a caller's interface pointer and test it before use. An
 * unpositioned marker has no container, which is tested before its place is read. A refused move
 * leaves the marker where it was.
 */
#include "sim/com/markup_pointer.h"

#include "sim/com/html_element.h"
#include "sim/model/forms.h"

namespace qzdom::sim::com {
namespace {

/// Seen from the right, a start tag leaves its element and an end tag enters it.
MARKUP_CONTEXT_TYPE ContextOf(TokenKind kind, bool leftward) {
    if (kind == TokenKind::Text || kind == TokenKind::NoScope) {
        return kind == TokenKind::Text ? CONTEXT_TYPE_Text : CONTEXT_TYPE_NoScope;
    }
    // Two unequal flags mean entering: an Enter token met rightward gives true != false and so
    // EnterScope, met leftward true != true and so ExitScope.
    return (kind == TokenKind::Enter) != leftward ? CONTEXT_TYPE_EnterScope : CONTEXT_TYPE_ExitScope;
}

class MarkupPointer : public Implements<DocumentObject, IMarkupPointer2> {
public:
    using Implements::Implements;

    // MarkerOf hands out the address of this field, so that address is good only while the object
    // lives.
    model::Marker marker;

    HRESULT OnOwningDoc(IHTMLDocument2** result) override { return Give(HtmlDocumentOf(document_), result); }
    HRESULT OnIsPositioned(BOOL* result) override { return Answer(result, marker.Container() != nullptr); }

    HRESULT OnUnposition() override {
        marker.Unposition();
        return S_OK;
    }

    HRESULT OnGravity(POINTER_GRAVITY* result) override {
        return Answer(result,
                      marker.GetGravity() == model::Gravity::Left ? POINTER_GRAVITY_Left : POINTER_GRAVITY_Right);
    }

    HRESULT OnSetGravity(POINTER_GRAVITY gravity) override {
        marker.SetGravity(gravity == POINTER_GRAVITY_Left ? model::Gravity::Left : model::Gravity::Right);
        return S_OK;
    }

    HRESULT OnMoveAdjacentToElement(IHTMLElement* object, ELEMENT_ADJACENCY side) override {
        const model::Element* const element = ModelOf(document_, object);
        const bool inside = side == ELEM_ADJ_AfterBegin || side == ELEM_ADJ_BeforeEnd;
        // An element without scope has no inside, so AfterBegin and BeforeEnd are refused for it,
        // while the two outer sides still work.
        if (!element || !element->IsAttached() || (inside && !element->HasScope())) {
            return E_INVALIDARG;
        }
        const bool atBegin = side == ELEM_ADJ_BeforeBegin || side == ELEM_ADJ_AfterBegin;
        const bool after = side == ELEM_ADJ_AfterBegin || side == ELEM_ADJ_AfterEnd;
        model::Token& tag = atBegin ? element->FirstToken() : element->LastToken();
        // A Place names the token that follows it, so the spot after a tag is the place of the
        // next token.
        marker.MoveTo(document_.tree.Content(), model::Place{after ? tag.Next() : &tag});
        return S_OK;
    }

    HRESULT OnMoveToContent(IHTMLElement* object, BOOL atStart) override {
        model::Element* const element = ModelOf(document_, object);
        // A null model element also takes this way and gets its E_INVALIDARG there. For field
        // markup, the marker goes to the markup that ContentOf names, which need not be the
        // document's content.
        if (!element || !model::HasFieldMarkup(*element)) {
            return OnMoveAdjacentToElement(object, atStart ? ELEM_ADJ_AfterBegin : ELEM_ADJ_BeforeEnd);
        }
        const model::Extent content = model::ContentOf(*element);
        marker.MoveTo(*content.markup, atStart ? content.start : content.end);
        return S_OK;
    }

    HRESULT OnMoveToPointer(IMarkupPointer* pointer) override {
        const model::Marker* const other = MarkerOf(document_, pointer);
        if (!other) {
            return E_INVALIDARG;
        }
        marker.MoveTo(*other);
        return S_OK;
    }

    HRESULT OnMoveToMarkupPosition(IMarkupContainer* container, LONG position) override {
        // A null container means the markup the pointer is already in; if it is in none, the
        // position counts in the document's content.
        model::Markup& markup = container || !marker.Container() ? document_.tree.Content() : *marker.Container();
        if (!markup.HasPosition(position)) {
            return E_INVALIDARG;
        }
        marker.MoveTo(markup, position);
        return S_OK;
    }

    HRESULT OnGetMarkupPosition(LONG* result) override {
        return Answer(result, marker.Container() ? marker.Position() : -1);
    }

    HRESULT OnCurrentScope(IHTMLElement** result) override {
        return marker.Container() ? Give(HtmlElementOf(document_, marker.Scope()), result) : S_OK;
    }

    HRESULT OnLeft(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* count,
                   OLECHAR* text) override {
        return Look(true, move, context, element, count, text);
    }

    HRESULT OnRight(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* count,
                    OLECHAR* text) override {
        return Look(false, move, context, element, count, text);
    }

    HRESULT OnIsLeftOf(IMarkupPointer* other, BOOL* result) override { return Compare(other, std::less(), result); }
    HRESULT OnIsRightOf(IMarkupPointer* other, BOOL* result) override { return Compare(other, std::greater(), result); }

    HRESULT OnIsLeftOfOrEqualTo(IMarkupPointer* other, BOOL* result) override {
        return Compare(other, std::less_equal(), result);
    }

    HRESULT OnIsRightOfOrEqualTo(IMarkupPointer* other, BOOL* result) override {
        return Compare(other, std::greater_equal(), result);
    }

    HRESULT OnIsEqualTo(IMarkupPointer* other, BOOL* result) override {
        // Pointers in different markups have no order, but asking whether they are equal is no
        // error. A null or unpositioned pointer still fails.
        const HRESULT compared = Compare(other, std::equal_to(), result);
        return compared == kIncompatiblePointers ? S_OK : compared;
    }

private:
    template <typename Relation>
    HRESULT Compare(IMarkupPointer* pointer, Relation relation, BOOL* result) const {
        const model::Marker* const other = MarkerOf(document_, pointer);
        // Must come first: it turns down a null other, and positions can be compared only within
        // one markup.
        QZ_RETURN_IF_FAILED(CheckComparable(&marker, other));
        return Answer(result, relation(marker.Position(), other->Position()));
    }

    /// The count goes in as the most characters to pass, negative for all, and the text is not terminated.
    HRESULT Look(bool leftward, bool move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* count,
                 OLECHAR* text) {
        // Zeroed at once, so that the early returns and a step over a tag report no characters. A
        // null count works like -1, without limit.
        const LONG limit = count ? std::exchange(*count, 0) : -1;
        Answer(context, CONTEXT_TYPE_None);
        Answer(element, nullptr);
        if (!marker.Container()) {
            return kUnpositionedPointer;
        }
        if (leftward ? marker.Where().AtStart() : marker.Where().AtEnd()) {
            return S_OK;
        }

        model::Place first = leftward ? marker.Where().Backward() : marker.Where();
        const model::Token& token = *first.token;
        int length = 1;
        if (token.IsText()) {
            // With the marker at offset 3 in the text hello and a limit of 2, leftward starts from
            // offset 2, has 3 available, takes 2 and sets the offset back to 1, which gives el.
            // Rightward has 5 - 3 = 2 available and gives lo.
            const int available = leftward ? first.offset + 1 : token.Length() - first.offset;
            length = limit < 0 ? available : std::min<int>(limit, available);
            first.offset -= leftward ? length - 1 : 0;
            Answer(count, length);
            // The limit is the sole word on how large the buffer is, so without a positive one no
            // text is copied.
            if (text && limit > 0) {
                token.text.copy(text, length, first.offset);
            }
        } else if (element) {
            Give(HtmlElementOf(document_, token.element), element);
        }
        // A limit of 0 makes the length 0: the context is still reported, but the marker stays.
        // Leftward, first is already the far end of the step; rightward the length is still to be
        // added.
        if (move && length > 0) {
            marker.MoveTo(*marker.Container(), leftward ? first : first.Forward(length));
        }
        Answer(context, ContextOf(token.kind, leftward));
        return S_OK;
    }
};

}  // namespace

ComPtr<IMarkupPointer> MakeMarkupPointer(Document& document) {
    return MakeRef<MarkupPointer>(document);
}

model::Marker* MarkerOf(Document& document, IMarkupPointer* pointer) {
    MarkupPointer* const object = Downcast<MarkupPointer>(document, pointer);
    return object ? &object->marker : nullptr;
}

HRESULT PositionPointer(Document& document, IMarkupPointer* pointer, const model::Marker& marker) {
    model::Marker* const target = MarkerOf(document, pointer);
    QZ_RETURN_IF_FAILED(target ? CheckPositioned(&marker) : E_INVALIDARG);
    target->MoveTo(marker);
    return S_OK;
}

HRESULT CheckPositioned(const model::Marker* marker) {
    if (!marker) {
        return E_INVALIDARG;
    }
    return marker->Container() ? S_OK : kUnpositionedPointer;
}

HRESULT CheckComparable(const model::Marker* first, const model::Marker* second) {
    if (!first || !second) {
        return E_INVALIDARG;
    }
    // Comes before the containers are compared, because two unpositioned markers share a null
    // container and would pass as being in one markup.
    if (!first->Container() || !second->Container()) {
        return kUnpositionedPointer;
    }
    return first->Container() == second->Container() ? S_OK : kIncompatiblePointers;
}

}  // namespace qzdom::sim::com
