#include "msaa_uia/msaa_strings.h"

#include <charconv>

#include "platform/crc32.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr std::wstring_view kDigits = L"0123456789";

void SkipWhitespace(std::wstring_view& rest) noexcept {
    while (!rest.empty() && IsWhitespace(rest.front())) {
        rest.remove_prefix(1);
    }
}

/// Takes the number at the start; -1 when there is none.
int32_t TakeNumber(std::wstring_view& rest) noexcept {
    const std::wstring_view digits = rest.substr(0, rest.find_first_not_of(kDigits));
    rest.remove_prefix(digits.size());
    return digits.empty() ? -1 : ParseLeadingInteger(digits);
}

/// Takes everything up to the end of the next number; -1 when there is none.
int32_t TakeNextNumber(std::wstring_view& rest) noexcept {
    rest.remove_prefix(std::min(rest.find_first_of(kDigits), rest.size()));
    return TakeNumber(rest);
}

std::wstring LowBitsInHex(uint64_t number) {
    char digits[2 * sizeof(uint32_t)];
    return {digits, std::to_chars(digits, std::end(digits), static_cast<uint32_t>(number), 16).ptr};
}

}  // namespace

std::wstring CleanAccessibleName(std::wstring_view name) {
    std::wstring clean;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool isMarker =
            name[i] == L'&' && i + 1 < name.size() && name[i + 1] != L'&' && !IsWhitespace(name[i + 1]);
        const bool isLeadingSpace = name[i] == L' ' && clean.empty();
        if (!isMarker && !isLeadingSpace) {
            clean += name[i];
        }
    }
    return clean;
}

std::optional<PositionDescription> ParsePositionDescription(std::wstring_view description) noexcept {
    constexpr std::wstring_view kOf = L"of";
    PositionDescription parsed;
    std::wstring_view rest = description;
    if (StartsWithIgnoreCase(rest, L"l") && rest.find_first_of(kDigits) == 1) {
        parsed.level = TakeNextNumber(rest);
    }
    SkipWhitespace(rest);
    parsed.position = TakeNumber(rest);
    SkipWhitespace(rest);
    if (!StartsWithIgnoreCase(rest, kOf)) {
        return std::nullopt;
    }
    // "Offer ends 3 May 2014" is a real description, which would be lost if it were taken for a position.
    const bool startsWithOtherWord =
        parsed.level < 0 && parsed.position < 0 && rest.size() > kOf.size() && iswalpha(rest[kOf.size()]);
    parsed.setSize = TakeNextNumber(rest);
    parsed.childItems = TakeNextNumber(rest);

    const bool isPosition =
        parsed.setSize == 0 || (parsed.position >= 1 && parsed.position <= parsed.setSize) || parsed.childItems >= 0;
    return isPosition && !startsWithOtherWord ? std::optional(parsed) : std::nullopt;
}

uint32_t IdentityHash(HWND window, const MsaaKind& kind, std::wstring_view name, const void* object) {
    constexpr size_t kMaxRoleLength = 79;
    constexpr size_t kMaxNameLength = 254;
    std::wstring identity = LowBitsInHex(reinterpret_cast<uintptr_t>(window));
    identity += kind.role != 0 ? LowBitsInHex(kind.role) : kind.roleString.substr(0, kMaxRoleLength);
    identity += name.empty() ? LowBitsInHex(reinterpret_cast<uintptr_t>(object)) : name.substr(0, kMaxNameLength);
    return Crc32(identity);
}

}  // namespace qzdom
