#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace qzdom::test {

/// Records are examined as a decoder sees them, by offset, and not through the structures that made them.
using Bytes = std::string;

template <typename... Values>
Bytes BytesOf(const Values&... values) {
    return (Bytes(reinterpret_cast<const char*>(&values), sizeof(values)) + ...);
}

template <typename T>
T ValueAt(std::string_view bytes, size_t offset) {
    T value{};
    bytes.substr(offset).copy(reinterpret_cast<char*>(&value), sizeof(value));
    return value;
}

}  // namespace qzdom::test
