#pragma once

#include <cstdint>
#include <string_view>

namespace qzdom {

/// The standard CRC-32 of the text's UTF-16LE bytes; 0 for the empty text.
uint32_t Crc32(std::wstring_view text) noexcept;

}  // namespace qzdom
