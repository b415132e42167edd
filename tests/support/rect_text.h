#pragma once

#include <windows.h>

#include <string>

namespace qzdom::test {

/// "(left,top,right,bottom)", which compares and prints better than a RECT.
inline std::string ToText(const RECT& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

inline std::string ToText(POINT point) {
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

}  // namespace qzdom::test
