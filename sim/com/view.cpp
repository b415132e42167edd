/*
 * Works out where a document's content lies: its size, its scroll offset, its layouts and the way
 * from page to client to screen positions. Taking the scroll offset from a page position gives the
 * client position, and a document in a frame goes on through its parent's view. Lengths are CSS
 * pixels until the screen functions turn them into device pixels.
 */
#include "sim/com/view.h"

#include "platform/numbers.h"
#include "sim/com/document.h"

namespace qzdom::sim::com {

using model::Box;
using model::Point;

const model::Layout& View::LayoutOf(model::Markup& markup) {
    const int width = Size().x;
    if (layoutVersion_ != document_.tree.Version() || layoutWidth_ != width) {
        // One change of tree or width makes every cached layout stale. References returned earlier
        // end here, so they must not be kept across such a change.
        layouts_.clear();
        layoutVersion_ = document_.tree.Version();
        layoutWidth_ = width;
    }
    const Box field = markup.Field() ? BoxOf(*markup.Field()) : Box{};
    // A field's markup is laid out from the field's top left corner, other markup from 0, 0. The
    // layout is built only if this markup has none yet.
    return layouts_.try_emplace(&markup, markup, Point{field.left, field.top}, width).first->second;
}

const model::Layout& View::PageLayout() {
    return LayoutOf(document_.tree.Content());
}

Point View::Size() {
    if (const auto parent = document_.Parent()) {
        const Box box = parent->view.BoxOf(*document_.Host());
        return {box.Width(), box.Height()};
    }
    const RECT& window = document_.site->options.windowRect;
    // The window is measured in device pixels: at 200 percent, a width of 1000 is 500 here.
    return {ToCssPixels(window.right - window.left), ToCssPixels(window.bottom - window.top)};
}

Point View::Origin() {
    const auto parent = document_.Parent();
    // Positions are relative to the nearest document with its own window, so the walk up through
    // the frames stops there.
    if (!parent || document_.HasOwnWindow()) {
        return {};
    }
    const Box box = parent->view.ToClient(parent->view.BoxOf(*document_.Host()));
    const Point outer = parent->view.Origin();
    return {ClampedAdd(outer.x, box.left), ClampedAdd(outer.y, box.top)};
}

POINT View::ScreenOrigin() {
    const auto parent = document_.Parent();
    if (!parent || document_.HasOwnWindow()) {
        return document_.Window().Origin();
    }
    // Each frame's window is placed on whole device pixels within the one around it.
    const Box box = parent->view.ToClient(parent->view.BoxOf(*document_.Host()));
    // Rounding at each level shows in the sum: at 150 percent, two nested frames each at 11 give
    // 16 + 16 = 32, not 33.
    const POINT outer = parent->view.ScreenOrigin();
    return {ClampedAdd(outer.x, ToDevicePixels(box.left)), ClampedAdd(outer.y, ToDevicePixels(box.top))};
}

Point View::Scroll() {
    // The page may have shrunk since it was scrolled.
    if (scroll_.x != 0 || scroll_.y != 0) {
        // Clamps the old offset to the present page. At 0, 0 this is skipped, and no layout is
        // needed.
        ScrollTo(scroll_.x, scroll_.y);
    }
    return scroll_;
}

void View::ScrollTo(int64_t x, int64_t y) {
    const Point page = PageLayout().Size();
    const Point size = Size();
    // A page 1000 high in a view of 300 scrolls to 700 at most; a page smaller than the view stays
    // at 0.
    scroll_ = {std::clamp(ClampTo<int>(x), 0, std::max(page.x - size.x, 0)),
               std::clamp(ClampTo<int>(y), 0, std::max(page.y - size.y, 0))};
}

void View::ScrollIntoView(const Box& box, bool alignTop) {
    const Point size = Size();
    // Scrolls sideways no further than needed, and the left edge wins. In a view 100 wide at 0, a
    // box from 150 to 180 gives 80, but one from 150 to 300 gives 150.
    const int x = std::min(std::max(Scroll().x, box.right - size.x), box.left);
    ScrollTo(x, alignTop ? box.top : box.bottom - size.y);
    if (const auto parent = document_.Parent()) {
        const Box frame = parent->view.BoxOf(*document_.Host());
        // ToClient must come after ScrollTo, as it uses the new offset. Adding the frame's corner
        // gives a position on the parent's page.
        parent->view.ScrollIntoView(ToClient(box).Moved(frame.left, frame.top), alignTop);
    }
}

Box View::VisibleBox() {
    const Point size = Size();
    Box visible{0, 0, size.x, size.y};
    if (const auto parent = document_.Parent()) {
        const Box frame = parent->view.BoxOf(*document_.Host());
        // Brings the parent's visible part into this frame's client positions, so whatever hides
        // the frame further out also cuts the box here.
        visible = Intersection(visible, parent->view.VisibleBox().Moved(-frame.left, -frame.top));
    }
    const Point scroll = Scroll();
    return visible.Moved(scroll.x, scroll.y);
}

Box View::ToClient(const Box& page) {
    const Point scroll = Scroll();
    return page.Moved(-scroll.x, -scroll.y);
}

RECT View::ToScreen(const Box& page) {
    const Box client = ToClient(page);
    const POINT origin = ScreenOrigin();
    // Each edge is converted by itself, so boxes that share an edge on the page still share it on
    // the screen.
    return {ClampedAdd(origin.x, ToDevicePixels(client.left)), ClampedAdd(origin.y, ToDevicePixels(client.top)),
            ClampedAdd(origin.x, ToDevicePixels(client.right)), ClampedAdd(origin.y, ToDevicePixels(client.bottom))};
}

int View::ToDevicePixels(int length) const {
    // The 64-bit product cannot overflow. Division drops the fraction, so at 150 percent 11
    // becomes 16 and ToCssPixels gives back 10.
    return ClampTo<int>(int64_t{length} * document_.site->zoomPercent / 100);
}

int View::ToCssPixels(int length) const {
    return ClampTo<int>(int64_t{length} * 100 / document_.site->zoomPercent);
}

model::Element* View::ElementAt(Point point) {
    const Point size = Size();
    if (!Box{0, 0, size.x, size.y}.Contains(point)) {
        return nullptr;
    }
    const Point scroll = Scroll();
    model::Element* const element = PageLayout().ElementAt({point.x + scroll.x, point.y + scroll.y});
    // A point in the view that hits no element falls to the body, while one outside the view gives
    // null.
    return element ? element : document_.tree.Body();
}

}  // namespace qzdom::sim::com
