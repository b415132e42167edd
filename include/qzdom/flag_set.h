// The operators of qzdom's typed flag sets.
#pragma once

#include <type_traits>

namespace qzdom {

template <typename Flags>
constexpr bool HasAny(Flags flags, Flags mask) noexcept {
    return (flags & mask) != Flags{};
}

template <typename Flags>
constexpr bool HasAll(Flags flags, Flags mask) noexcept {
    return (flags & mask) == mask;
}

template <typename Flags>
constexpr Flags Without(Flags flags, Flags mask) noexcept {
    return flags & ~mask;
}

/// The number behind a flag set or another enumeration.
template <typename Enum>
constexpr std::underlying_type_t<Enum> ToNumber(Enum value) noexcept {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

}  // namespace qzdom

/// Makes a scoped enumeration a set of flags. Goes after the enumeration, in its namespace.
#define QZDOM_FLAG_SET(Flags)                                                  \
    [[maybe_unused]] constexpr Flags operator|(Flags a, Flags b) noexcept {    \
        return Flags(::qzdom::ToNumber(a) | ::qzdom::ToNumber(b));             \
    }                                                                          \
    [[maybe_unused]] constexpr Flags operator&(Flags a, Flags b) noexcept {    \
        return Flags(::qzdom::ToNumber(a) & ::qzdom::ToNumber(b));             \
    }                                                                          \
    [[maybe_unused]] constexpr Flags operator~(Flags a) noexcept {             \
        return Flags(~::qzdom::ToNumber(a));                                   \
    }                                                                          \
    [[maybe_unused]] constexpr Flags& operator|=(Flags& a, Flags b) noexcept { \
        return a = a | b;                                                      \
    }                                                                          \
    [[maybe_unused]] constexpr Flags& operator&=(Flags& a, Flags b) noexcept { \
        return a = a & b;                                                      \
    }                                                                          \
    static_assert(std::is_enum_v<Flags>)
