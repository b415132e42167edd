#include "platform/crc32.h"

#include <array>
#include <span>

namespace qzdom {
namespace {

constexpr auto kRemainders = [] {
    constexpr uint32_t kReversedPolynomial = 0xEDB88320;
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        uint32_t remainder = byte;
        for (int bit = 0; bit < 8; ++bit) {
            remainder = (remainder >> 1) ^ (remainder & 1 ? kReversedPolynomial : 0);
        }
        table[byte] = remainder;
    }
    return table;
}();

}  // namespace

uint32_t Crc32(std::wstring_view text) noexcept {
    uint32_t crc = UINT32_MAX;
    for (const std::byte byte : std::as_bytes(std::span(text))) {
        crc = (crc >> 8) ^ kRemainders[static_cast<uint8_t>(crc) ^ std::to_integer<uint8_t>(byte)];
    }
    return ~crc;
}

}  // namespace qzdom
