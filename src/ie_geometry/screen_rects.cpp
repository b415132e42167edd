#include "ie_geometry/screen_rects.h"

#include <numeric>

#include "dom/elements.h"
#include "ie_geometry/zoom.h"
#include "platform/acc_object.h"
#include "platform/numbers.h"

namespace qzdom {
namespace {

/// Elements and ranges have the same operation, in interfaces that are not related.
template <typename Measurable>
HRESULT ReadBox(IUnknown* object, ComPtr<IHTMLRect>& box) noexcept {
    const auto measurable = QueryAs<Measurable>(object);
    if (!measurable) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(measurable->getBoundingClientRect(box.Put()));
    return box ? S_OK : E_FAIL;
}

HRESULT ReadEdges(IHTMLRect& box, RECT& rect) noexcept {
    QZ_RETURN_IF_FAILED(box.get_left(&rect.left));
    QZ_RETURN_IF_FAILED(box.get_top(&rect.top));
    QZ_RETURN_IF_FAILED(box.get_right(&rect.right));
    return box.get_bottom(&rect.bottom);
}

/// Where the engine says that the document's viewport begins, zoomed. It gives that place in whole CSS pixels counted
/// from the screen's corner, so that under zoom it may lie a pixel or two before the truth.
std::optional<POINT> ScreenPlaceOf(IHTMLWindow2* window) noexcept {
    const auto placed = QueryAs<IHTMLWindow3>(window);
    const auto left = ReadValue(placed, &IHTMLWindow3::get_screenLeft);
    const auto top = ReadValue(placed, &IHTMLWindow3::get_screenTop);
    if (!left || !top) {
        return std::nullopt;
    }
    return ScalePointForZoom(window, {*left, *top}, ZoomDirection::PageToDevice);
}

/// Frames nest only so deep on a page that can be shown; the bound guards against a page that names itself.
constexpr int kDeepestFrame = 32;

/// Where the document's viewport begins on the screen, in the device's pixels. A page that fills a window of the
/// system begins at that window's client corner. A frame's page begins at the client corner of its frame element,
/// which the page around it gives in its CSS pixels: zoomed, that is the device pixel where the engine draws it. Where
/// the frame cannot be measured, as from a page of another domain, the engine's own screen place is taken.
std::optional<POINT> ScreenOriginOf(IHTMLDocument2* document, IHTMLWindow2* window, int depth) noexcept {
    const auto frame = ReadObject(QueryAs<IHTMLWindow4>(window), &IHTMLWindow4::get_frameElement);
    const auto parent = ReadObject(window, &IHTMLWindow2::get_parent);
    const bool held = parent && !IsSameObject(parent, window);
    const auto outer = held ? ReadObject(parent.Get(), &IHTMLWindow2::get_document) : nullptr;
    const HWND handle = GetOleWindowHandle(document);
    if (!frame) {
        // Nothing holds the page, or what holds it has a window of its own; a frame that hides its element, as one
        // of another domain does, cannot be placed this way.
        POINT corner{};
        const bool fillsWindow = !held || (outer && GetOleWindowHandle(outer.Get()) != handle);
        return fillsWindow && handle && ClientToScreen(handle, &corner) ? std::optional(corner) : ScreenPlaceOf(window);
    }
    const auto box = QueryAs<IHTMLElement2>(frame);
    ComPtr<IHTMLRect> edges;
    RECT rect{};
    const auto borderLeft = ReadValue(box, &IHTMLElement2::get_clientLeft);
    const auto borderTop = ReadValue(box, &IHTMLElement2::get_clientTop);
    if (depth >= kDeepestFrame || !outer || FAILED(ReadBox<IHTMLElement2>(frame.Get(), edges)) ||
        FAILED(ReadEdges(*edges, rect)) || !borderLeft || !borderTop) {
        return ScreenPlaceOf(window);
    }
    const auto origin = ScreenOriginOf(outer.Get(), parent.Get(), depth + 1);
    if (!origin) {
        return ScreenPlaceOf(window);
    }
    const POINT corner =
        ScalePointForZoom(parent.Get(), {ClampedAdd(rect.left, *borderLeft), ClampedAdd(rect.top, *borderTop)},
                          ZoomDirection::PageToDevice);
    return POINT{ClampedAdd(origin->x, corner.x), ClampedAdd(origin->y, corner.y)};
}

}  // namespace

std::optional<POINT> PagePointToScreen(IHTMLDocument2* document, POINT point, PixelUnit unit) noexcept {
    const auto window = WindowOf(document);
    const auto origin = ScreenOriginOf(document, window.Get(), 0);
    if (!origin) {
        return std::nullopt;
    }
    const POINT onDevice =
        unit == PixelUnit::Css ? ScalePointForZoom(window, point, ZoomDirection::PageToDevice) : point;
    return POINT{ClampedAdd(onDevice.x, origin->x), ClampedAdd(onDevice.y, origin->y)};
}

std::optional<RECT> PageRectToScreen(IHTMLDocument2* document, const RECT& rect, PixelUnit unit) noexcept {
    const auto window = WindowOf(document);
    const auto origin = ScreenOriginOf(document, window.Get(), 0);
    if (!origin) {
        return std::nullopt;
    }
    const RECT onDevice = unit == PixelUnit::Css ? ScaleRectForZoom(window, rect) : rect;
    return RECT{ClampedAdd(onDevice.left, origin->x), ClampedAdd(onDevice.top, origin->y),
                ClampedAdd(onDevice.right, origin->x), ClampedAdd(onDevice.bottom, origin->y)};
}

HRESULT MeasureElement(IHTMLDocument2* document, IHTMLElement* element, RECT& rect) noexcept {
    ComPtr<IHTMLRect> box;
    if (FAILED(ReadBox<IHTMLElement2>(element, box))) {
        return E_FAIL;
    }
    RECT onPage{};
    QZ_RETURN_IF_FAILED(ReadEdges(*box, onPage));
    if (IsRectEmpty(&onPage)) {
        return E_FAIL;
    }
    const auto onScreen = PageRectToScreen(document, onPage, PixelUnit::Css);
    return onScreen ? Answer(&rect, *onScreen) : E_FAIL;
}

HRESULT GetTextRangeClientRect(IHTMLTxtRange* range, RECT& rect) noexcept {
    ComPtr<IHTMLRect> box;
    QZ_RETURN_IF_FAILED(ReadBox<IHTMLTextRangeMetrics2>(range, box));
    return ReadEdges(*box, rect);
}

std::optional<RECT> GetMsaaLocation(IHTMLElement* element) noexcept {
    const auto provider = QueryAs<IServiceProvider>(element);
    ComPtr<IAccessible> accessible;
    if (!provider ||
        provider->QueryService(__uuidof(IAccessible), __uuidof(IAccessible), accessible.PutVoid()) != S_OK) {
        return std::nullopt;
    }
    const RECT location = CQZAccObject(accessible, CHILDID_SELF).GetLocation();
    return IsRectEmpty(&location) ? std::nullopt : std::optional(location);
}

bool IsRectInsideWindow(HWND window, const RECT& rect) noexcept {
    RECT frame{};
    return !IsRectEmpty(&rect) && GetWindowRect(window, &frame) && rect.left >= frame.left && rect.top >= frame.top &&
           rect.right <= frame.right && rect.bottom <= frame.bottom;
}

POINT CenterOf(const RECT& rect) noexcept {
    return {std::midpoint(rect.left, rect.right), std::midpoint(rect.top, rect.bottom)};
}

}  // namespace qzdom
