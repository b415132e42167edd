#pragma once

// The part of a document that its window or frame shows. Coordinates are CSS pixels unless they are called screen.
// Page coordinates count from the corner of the page, client coordinates from that of the viewport.

#include <windows.h>

#include <map>

#include "sim/model/layout.h"

namespace qzdom::sim::com {

class Document;

class View {
public:
    explicit View(Document& document) : document_(document) {}

    /// Good until the next edit. A field's markup is laid out where its INPUT stands.
    const model::Layout& LayoutOf(model::Markup& markup);
    const model::Layout& PageLayout();
    model::Box BoxOf(const model::Element& element) { return PageLayout().BoxOf(element); }
    model::Box BoxOf(model::Extent extent) { return LayoutOf(*extent.markup).BoxOf(extent.start, extent.end); }

    model::Point Size();
    /// The corner of the viewport in the client area of the window; not zero for a frame.
    model::Point Origin();
    POINT ScreenOrigin();

    model::Point Scroll();
    void ScrollTo(int64_t x, int64_t y);
    void ScrollIntoView(const model::Box& box, bool alignTop);

    /// The part of the page that shows through the viewport and through those of the frames around it.
    model::Box VisibleBox();

    model::Box ToClient(const model::Box& page);
    RECT ToScreen(const model::Box& page);
    int ToDevicePixels(int length) const;
    int ToCssPixels(int length) const;

    /// Takes client coordinates. Null outside the viewport.
    model::Element* ElementAt(model::Point point);

private:
    Document& document_;
    model::Point scroll_;
    std::map<const model::Markup*, model::Layout> layouts_;
    uint64_t layoutVersion_ = 0;
    int layoutWidth_ = 0;
};

}  // namespace qzdom::sim::com
