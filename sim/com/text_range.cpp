/*
 * Implements script text ranges and the selection object on top of the document's markup. A range
 * keeps two markers within the content of the element that owns it; its methods read them as an
 * extent, hand that to the model for text, searches or edits, and mostly store a new extent
 * through Set, which orders and clamps it. The selection object makes ranges from the document's
 * one selection, and a range's OnSelect writes back to it. The functions at the end carry
 * positions between ranges and markup pointers.
 */
#include "sim/com/text_range.h"

#include <mshtmcid.h>

#include "sim/com/edits.h"
#include "sim/com/events.h"
#include "sim/com/html_element.h"
#include "sim/com/markup_pointer.h"
#include "sim/model/forms.h"
#include "sim/model/text.h"

namespace qzdom::sim::com {
namespace {

using model::Extent;

// The group under which OnExec takes IDM_ commands. Without a group it takes only OLECMDID_COPY.
constexpr GUID kEngineCommands = {0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class TextRange : public Implements<ElementObject, IHTMLTxtRange, IHTMLTextRangeMetrics2, IOleCommandTarget> {
public:
    TextRange(Document& document, model::Element& owner, Extent extent) : Implements(document, owner) { Set(extent); }

    // Public because the markup pointer functions below use both markers. Moving one directly
    // skips the ordering and clamping in Set.
    model::Marker start;
    model::Marker end;

    // Asked for on each call, so it follows edits to the owner's content.
    Extent Bounds() const { return model::ContentOf(element_); }
    Extent Get() const { return {start.Container(), start.Position(), end.Position()}; }

    // Takes the ends in either order and ignores the extent's markup, using the owner's instead.
    // With content from 10 to 20, an extent of 25 to 15 becomes 15 to 20.
    void Set(Extent extent) {
        const Extent bounds = Bounds();
        start.MoveTo(*bounds.markup, std::clamp(std::min(extent.start, extent.end), bounds.start, bounds.end));
        end.MoveTo(*bounds.markup, std::clamp(std::max(extent.start, extent.end), bounds.start, bounds.end));
    }

    HRESULT OnGetText(BSTR* result) override { return Give(model::RangeText(Get()), result); }
    HRESULT OnGetHtmlText(BSTR* result) override { return Give(model::HtmlText(Get()), result); }

    HRESULT OnDuplicate(IHTMLTxtRange** result) override {
        return Give(MakeRef<TextRange>(document_, element_, Get()), result);
    }

    HRESULT OnParentElement(IHTMLElement** result) override {
        return Give(HtmlElementOf(document_, model::EnclosingElement(Get())), result);
    }

    HRESULT OnPutText(BSTR text) override {
        if (!element_.IsAttached()) {
            return E_FAIL;
        }
        // Looked up before Replace, while the start still stands where the old text was.
        model::Element* const field = model::TextEditOf(start.Scope());
        const int after = Replace(document_, Get(), {Text(ViewOf(text))});
        // The range ends up empty, just after the new text. The null markup does no harm because
        // Set reads only the two positions.
        Set({nullptr, after, after});
        if (field && model::IsTextField(*field)) {
            // Fired once the range is in place, so a handler that reads it finds its final
            // position.
            FirePropertyChange(document_, *field, L"value");
        }
        return S_OK;
    }

    // Collapsing 3 to 8 gives 3 to 3 when toStart is set, and 8 to 8 otherwise.
    HRESULT OnCollapse(VARIANT_BOOL toStart) override {
        (toStart ? end : start).MoveTo(toStart ? start : end);
        return S_OK;
    }

    HRESULT OnMove(BSTR unit, LONG count, LONG* moved) override {
        QZ_RETURN_IF_FAILED(MoveEndpoint(start, unit, count, moved));
        // The start may have passed the end, and collapsing onto it also puts that right: 3 to 8
        // with its start moved to 10 becomes 10 to 10.
        return OnCollapse(VARIANT_TRUE);
    }

    HRESULT OnMoveStart(BSTR unit, LONG count, LONG* moved) override {
        QZ_RETURN_IF_FAILED(MoveEndpoint(start, unit, count, moved));
        // Keeps start at or before end: a start that has passed the end pulls the end along, and
        // in OnMoveEnd it is the other way round.
        return start.Position() > end.Position() ? OnCollapse(VARIANT_TRUE) : S_OK;
    }

    HRESULT OnMoveEnd(BSTR unit, LONG count, LONG* moved) override {
        QZ_RETURN_IF_FAILED(MoveEndpoint(end, unit, count, moved));
        return start.Position() > end.Position() ? OnCollapse(VARIANT_FALSE) : S_OK;
    }

    HRESULT OnExpand(BSTR unit, VARIANT_BOOL* expanded) override {
        LONG moved = 0;
        // Only an empty range grows, by one character. For any other the count is 0, which still
        // has the unit checked, and the answer is false.
        QZ_RETURN_IF_FAILED(MoveEndpoint(end, unit, start.Where() == end.Where() ? 1 : 0, &moved));
        return GiveFlag(moved != 0, expanded);
    }

    HRESULT OnMoveToElementText(IHTMLElement* object) override {
        const model::Element* const element = ModelOf(document_, object);
        // A range inside a field's own markup is refused too, since Set would keep it in that
        // markup while the element's positions belong to another.
        if (!element || !element_.Contains(*element) || start.Container()->Field()) {
            return E_INVALIDARG;
        }
        Set(element->HasScope() ? element->Inner() : element->Outer());
        return S_OK;
    }

    /// A positive count searches on from the start, a negative one back from the end, and 0 inside the range.
    HRESULT OnFindText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* result) override {
        // Only the sign of the count matters. With content from 0 to 100 and a range of 40 to 50,
        // a count of 1 searches 40 to 100 and -1 searches 0 to 50.
        Extent within = Get();
        within.start = count < 0 ? Bounds().start : within.start;
        within.end = count > 0 ? Bounds().end : within.end;
        const auto found = model::Search(within, ViewOf(text),
                                         {.backward = count < 0 || (flags & FINDTEXT_BACKWARDS) != 0,
                                          .wholeWord = (flags & FINDTEXT_WHOLEWORD) != 0,
                                          .matchCase = (flags & FINDTEXT_MATCHCASE) != 0,
                                          .undisplayed = document_.site->options.findsUndisplayedText});
        // Without a match the range stays where it was, and the call succeeds with false.
        if (found) {
            Set(*found);
        }
        return GiveFlag(found.has_value(), result);
    }

    HRESULT OnSelect() override {
        document_.selection.Set(Get());
        return S_OK;
    }

    HRESULT OnScrollIntoView(VARIANT_BOOL alignTop) override {
        document_.view.ScrollIntoView(document_.view.BoxOf(Get()), alignTop);
        return S_OK;
    }

    HRESULT OnGetBoundingClientRect(IHTMLRect** result) override {
        View& view = document_.view;
        model::Box box = view.ToClient(view.BoxOf(Get()));
        if (document_.site->options.zoomsRangeRects) {
            // Scales each edge by itself, rounding towards zero: at 150 percent, 11 becomes 16.
            for (int* edge : {&box.left, &box.top, &box.right, &box.bottom}) {
                *edge = view.ToDevicePixels(*edge);
            }
        }
        return Give(MakeRect(document_, box), result);
    }

    HRESULT OnExecCommand(BSTR command, VARIANT_BOOL, VARIANT, VARIANT_BOOL* result) override {
        // A copy that is refused, as for an empty range, comes back as false and not as an error.
        return EqualsIgnoreCase(ViewOf(command), L"Copy") ? GiveFlag(Copy() == S_OK, result) : E_INVALIDARG;
    }

    HRESULT OnExec(const GUID* group, DWORD command, DWORD, VARIANT* argument, VARIANT*) override {
        if (group && *group != kEngineCommands) {
            return OLECMDERR_E_UNKNOWNGROUP;
        }
        // The group decides which number means copy, so the two constants are never compared
        // against the wrong set.
        if (command == (group ? IDM_COPY : OLECMDID_COPY)) {
            return Copy();
        }
        if (!group || (command != IDM_BACKCOLOR && command != IDM_FORECOLOR)) {
            return OLECMDERR_E_NOTSUPPORTED;
        }
        // The colour must already be a VT_I4; other types are not converted.
        if (!argument || argument->vt != VT_I4) {
            return E_INVALIDARG;
        }
        FormatText(document_, Get(), command == IDM_BACKCOLOR ? L"background-color" : L"color",
                   model::FormatColor(argument->lVal));
        return S_OK;
    }

private:
    HRESULT MoveEndpoint(model::Marker& endpoint, BSTR unit, LONG count, LONG* moved) {
        if (!EqualsIgnoreCase(ViewOf(unit), L"character")) {
            // Units that exist but are not handled are told apart from names that are no unit at
            // all. In both cases neither the endpoint nor the count is touched.
            return IsOneOfIgnoreCase(ViewOf(unit), L"word", L"sentence", L"textedit") ? E_NOTIMPL : E_INVALIDARG;
        }
        int position = endpoint.Position();
        *moved = model::MoveByCharacters(Bounds(), position, count);
        endpoint.MoveTo(*endpoint.Container(), position);
        return S_OK;
    }

    HRESULT Copy() {
        const std::wstring text = model::RangeText(Get());
        // Refusing an empty range also keeps the clipboard's earlier text.
        if (text.empty() || model::InputType(element_) == L"password") {
            return OLECMDERR_E_DISABLED;
        }
        document_.site->clipboard = text;
        return S_OK;
    }
};

class ControlRange : public Implements<DocumentObject, IDispatch> {
public:
    using Implements::Implements;
};

class SelectionObject : public Implements<DocumentObject, IHTMLSelectionObject> {
public:
    using Implements::Implements;

    HRESULT OnGetType(BSTR* result) override {
        const Extent extent = document_.selection.Get();
        // A selected control comes first, whatever the extent; an extent of no length counts as no
        // selection.
        return Give(document_.selection.control ? L"Control" : extent.start < extent.end ? L"Text" : L"None", result);
    }

    HRESULT OnCreateRange(IDispatch** result) override {
        const Selection& selection = document_.selection;
        if (selection.control) {
            return Give(MakeRef<ControlRange>(document_), result);
        }
        // The owner sets the limits of the new range: the text edit around the selection if there
        // is one, else the body. Without either the call fails.
        model::Element* owner = model::TextEditOf(model::EnclosingElement(selection.Get()));
        if (!owner) {
            owner = document_.tree.Body();
        }
        return owner ? Give(ComPtr<IHTMLTxtRange>(MakeRef<TextRange>(document_, *owner, selection.Get())), result)
                     : E_FAIL;
    }

    HRESULT OnEmpty() override {
        const Extent extent = document_.selection.Get();
        // The selection shrinks to its start instead of moving elsewhere.
        document_.selection.Set({extent.markup, extent.start, extent.start});
        return S_OK;
    }
};

}  // namespace

HRESULT GiveTextRange(Document& document, model::Element& owner, IHTMLTxtRange** result) {
    // An INPUT without markup of its own has no text for a range to cover.
    if (!owner.IsAttached() || (owner.Is(L"INPUT") && !model::HasFieldMarkup(owner))) {
        return E_FAIL;
    }
    return Give(MakeRef<TextRange>(document, owner, model::ContentOf(owner)), result);
}

ComPtr<IHTMLSelectionObject> MakeSelectionObject(Document& document) {
    return MakeRef<SelectionObject>(document);
}

HRESULT MovePointersToRange(Document& document, IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* end) {
    const TextRange* const source = Downcast<TextRange>(document, range);
    if (!source) {
        return E_INVALIDARG;
    }
    // Either pointer may be null, and that end is then left out.
    QZ_RETURN_IF_FAILED(start ? PositionPointer(document, start, source->start) : S_OK);
    return end ? PositionPointer(document, end, source->end) : S_OK;
}

HRESULT MoveRangeToPointers(Document& document, IMarkupPointer* start, IMarkupPointer* end, IHTMLTxtRange* range) {
    TextRange* const target = Downcast<TextRange>(document, range);
    const model::Marker* const first = MarkerOf(document, start);
    const model::Marker* const last = MarkerOf(document, end);
    QZ_RETURN_IF_FAILED(CheckComparable(first, last));
    // The range must be comparable with the pointers because Set drops their markup and keeps only
    // the numbers. Both checks must also fail on null, as the next line dereferences all three.
    QZ_RETURN_IF_FAILED(CheckComparable(first, target ? &target->start : nullptr));
    target->Set({first->Container(), first->Position(), last->Position()});
    return S_OK;
}

}  // namespace qzdom::sim::com
