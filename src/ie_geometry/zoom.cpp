#include "ie_geometry/zoom.h"

#include "platform/numbers.h"

namespace qzdom {
namespace {

LONG Scale(LONG coordinate, float factor, ZoomDirection direction) noexcept {
    const auto value = static_cast<float>(coordinate);
    const float scaled = direction == ZoomDirection::PageToDevice ? value * factor : value / factor;
    return ClampTo<LONG>(static_cast<double>(scaled));
}

POINT Scale(POINT point, ZoomFactors zoom, ZoomDirection direction) noexcept {
    return {Scale(point.x, zoom.horizontal, direction), Scale(point.y, zoom.vertical, direction)};
}

}  // namespace

std::optional<ZoomFactors> GetZoomFactors(IHTMLWindow2* window) noexcept {
    const auto screen = ReadObject(window, &IHTMLWindow2::get_screen);
    const auto device = QueryAs<IHTMLScreen2>(screen);
    const auto system = QueryAs<IHTMLScreen3>(screen);
    const LONG deviceX = ReadValue(device, &IHTMLScreen2::get_deviceXDPI).value_or(0);
    const LONG deviceY = ReadValue(device, &IHTMLScreen2::get_deviceYDPI).value_or(0);
    const LONG systemX = ReadValue(system, &IHTMLScreen3::get_systemXDPI).value_or(0);
    const LONG systemY = ReadValue(system, &IHTMLScreen3::get_systemYDPI).value_or(0);
    if (deviceX <= 0 || deviceY <= 0 || systemX <= 0 || systemY <= 0) {
        return std::nullopt;
    }
    return ZoomFactors{static_cast<float>(deviceX) / static_cast<float>(systemX),
                       static_cast<float>(deviceY) / static_cast<float>(systemY)};
}

POINT ScalePointForZoom(IHTMLWindow2* window, POINT point, ZoomDirection direction) noexcept {
    const auto zoom = GetZoomFactors(window);
    return zoom ? Scale(point, *zoom, direction) : point;
}

RECT ScaleRectForZoom(IHTMLWindow2* window, const RECT& rect) noexcept {
    const auto zoom = GetZoomFactors(window);
    if (!zoom) {
        return rect;
    }
    const POINT topLeft = Scale({rect.left, rect.top}, *zoom, ZoomDirection::PageToDevice);
    const POINT bottomRight = Scale({rect.right, rect.bottom}, *zoom, ZoomDirection::PageToDevice);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace qzdom
