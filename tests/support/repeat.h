#pragma once

#include <string>
#include <string_view>

namespace qzdom::test {

template <typename Char>
std::basic_string<Char> Repeat(std::basic_string_view<Char> piece, size_t times) {
    std::basic_string<Char> text;
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

inline std::string Repeat(std::string_view piece, size_t times) {
    return Repeat<char>(piece, times);
}

inline std::wstring Repeat(std::wstring_view piece, size_t times) {
    return Repeat<wchar_t>(piece, times);
}

}  // namespace qzdom::test
