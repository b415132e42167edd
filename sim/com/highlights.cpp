/*
 * Lets a caller colour stretches of the document without changing its markup. A render style holds
 * the colours and a highlight segment holds two markers; OnAddSegment joins them and puts the
 * segment into document_.segments, from which OnRemoveSegment takes it out. The COM objects and
 * the document share the colours and segments through shared pointers, so neither side depends on
 * how long the other keeps them.
 */
#include "sim/com/display.h"
#include "sim/com/markup_pointer.h"
#include "sim/com/styles.h"

namespace qzdom::sim::com {
namespace {

class RenderStyle : public Implements<DocumentObject, IHTMLRenderStyle> {
public:
    using Implements::Implements;

    const std::shared_ptr<RenderColors> colors = std::make_shared<RenderColors>();

    // Only checks the value; nothing is stored.
    HRESULT OnPutDefaultTextSelection(BSTR value) override {
        return IsOneOfIgnoreCase(ViewOf(value), L"true", L"false") ? S_OK : E_INVALIDARG;
    }

    HRESULT OnPutTextColor(VARIANT color) override { return Put(colors->text, color); }
    HRESULT OnPutTextBackgroundColor(VARIANT color) override { return Put(colors->background, color); }
    HRESULT OnGetTextColor(VARIANT* result) override { return Get(colors->text, result); }
    HRESULT OnGetTextBackgroundColor(VARIANT* result) override { return Get(colors->background, result); }

private:
    // A value that cannot be read as a colour leaves the field as it was and gives E_INVALIDARG.
    static HRESULT Put(std::wstring& field, const VARIANT& color) {
        const auto text = StyleColorOf(color);
        field = text.value_or(field);
        return text ? S_OK : E_INVALIDARG;
    }

    /// The engine keeps the colour, not its spelling.
    static HRESULT Get(const std::wstring& field, VARIANT* result) {
        return Give(StringVariant(ToLowerCopy(field)), result);
    }
};

class HighlightSegment : public Implements<DocumentObject, IHighlightSegment> {
public:
    using Implements::Implements;

    const std::shared_ptr<Segment> segment = std::make_shared<Segment>();

    HRESULT OnGetPointers(IMarkupPointer* start, IMarkupPointer* end) override {
        QZ_RETURN_IF_FAILED(PositionPointer(document_, start, segment->start));
        return PositionPointer(document_, end, segment->end);
    }
};

}  // namespace

ComPtr<IHTMLRenderStyle> MakeRenderStyle(Document& document) {
    return MakeRef<RenderStyle>(document);
}

HRESULT DisplayServices::OnAddSegment(IDisplayPointer* start, IDisplayPointer* end, IHTMLRenderStyle* style,
                                      IHighlightSegment** result) {
    const model::Marker* const first = MarkerOf(document_, start);
    const model::Marker* const last = MarkerOf(document_, end);
    const RenderStyle* const renderStyle = Downcast<RenderStyle>(document_, style);
    // Everything is checked before the segment is made, so a refused call leaves the document's
    // list unchanged. The markers are dereferenced only once CheckComparable has passed them.
    QZ_RETURN_IF_FAILED(renderStyle ? CheckComparable(first, last) : E_INVALIDARG);

    auto object = MakeRef<HighlightSegment>(document_);
    object->segment->start.MoveTo(*first);
    object->segment->end.MoveTo(*last);
    // The colours are shared and not copied, so a later change of the style also reaches segments
    // that were added with it.
    object->segment->colors = renderStyle->colors;
    document_.segments.push_back(object->segment);
    return Give(std::move(object), result);
}

HRESULT DisplayServices::OnRemoveSegment(IHighlightSegment* segment) {
    const HighlightSegment* const object = Downcast<HighlightSegment>(document_, segment);
    // Compares pointers, so two segments over the same text stay distinct. Removing one a second
    // time erases nothing and gives E_INVALIDARG.
    return object && std::erase(document_.segments, object->segment) > 0 ? S_OK : E_INVALIDARG;
}

}  // namespace qzdom::sim::com
