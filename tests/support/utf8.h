#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qzdom::test {

/// For expectations on longer texts: GoogleTest shows the differing lines of narrow strings only.
inline std::string Utf8(std::wstring_view text) {
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

}  // namespace qzdom::test
