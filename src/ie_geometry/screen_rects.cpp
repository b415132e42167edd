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

/// Where the document's viewport begins on the screen, in the device's pixels. In a frame that is the frame's place.
std::optional<POINT> ScreenOriginOf(IHTMLWindow2* window) noexcept {
    const auto placed = QueryAs<IHTMLWindow3>(window);
    const auto left = ReadValue(placed, &IHTMLWindow3::get_screenLeft);
    const auto top = ReadValue(placed, &IHTMLWindow3::get_screenTop);
    if (!left || !top) {
        return std::nullopt;
    }
    return ScalePointForZoom(window, {*left, *top}, ZoomDirection::PageToDevice);
}

}  // namespace

std::optional<POINT> PagePointToScreen(IHTMLDocument2* document, POINT point, PixelUnit unit) noexcept {
    const auto window = WindowOf(document);
    const auto origin = ScreenOriginOf(window);
    if (!origin) {
        return std::nullopt;
    }
    const POINT onDevice =
        unit == PixelUnit::Css ? ScalePointForZoom(window, point, ZoomDirection::PageToDevice) : point;
    return POINT{ClampedAdd(onDevice.x, origin->x), ClampedAdd(onDevice.y, origin->y)};
}

std::optional<RECT> PageRectToScreen(IHTMLDocument2* document, const RECT& rect, PixelUnit unit) noexcept {
    const auto window = WindowOf(document);
    const auto origin = ScreenOriginOf(window);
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
