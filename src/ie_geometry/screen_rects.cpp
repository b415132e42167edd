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

/// Takes a rectangle in the device's pixels from the corner of the window.
std::optional<RECT> MoveToScreen(IHTMLWindow2* window, const RECT& rect) noexcept {
    const auto placed = QueryAs<IHTMLWindow3>(window);
    const auto left = ReadValue(placed, &IHTMLWindow3::get_screenLeft);
    const auto top = ReadValue(placed, &IHTMLWindow3::get_screenTop);
    if (!left || !top) {
        return std::nullopt;
    }
    const POINT origin = ScalePointForZoom(window, {*left, *top}, ZoomDirection::PageToDevice);
    return RECT{ClampedAdd(rect.left, origin.x), ClampedAdd(rect.top, origin.y), ClampedAdd(rect.right, origin.x),
                ClampedAdd(rect.bottom, origin.y)};
}

}  // namespace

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
    const auto window = WindowOf(document);
    const auto onScreen = MoveToScreen(window, ScaleRectForZoom(window, onPage));
    return onScreen ? Answer(&rect, *onScreen) : E_FAIL;
}

std::optional<RECT> GetTextRangeScreenRect(IHTMLDocument2* document, IHTMLTxtRange* range) noexcept {
    // Only the corner of the window is zoomed here; the range keeps the size that the engine gives it.
    RECT rect{};
    return SUCCEEDED(GetTextRangeClientRect(range, rect)) ? MoveToScreen(WindowOf(document), rect) : std::nullopt;
}

HRESULT GetTextRangeClientRect(IHTMLTxtRange* range, RECT& rect) noexcept {
    ComPtr<IHTMLRect> box;
    QZ_RETURN_IF_FAILED(ReadBox<IHTMLTextRangeMetrics2>(range, box));
    return ReadEdges(*box, rect);
}

std::optional<RECT> GetMsaaLocation(IHTMLElement* element) noexcept {
    const RECT location = CQZAccObject(AccessibleOf(element), CHILDID_SELF).GetLocation();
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
