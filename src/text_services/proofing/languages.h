#pragma once

// The languages that have proofreading rules of their own.

#include <windows.h>

namespace qzdom {

/// Whether a LANGID is of a language, in one of its regions from the first to the last given.
constexpr bool IsLanguage(LANGID id, WORD language, WORD lastRegion) noexcept {
    return PRIMARYLANGID(id) == language && SUBLANGID(id) >= SUBLANG_DEFAULT && SUBLANGID(id) <= lastRegion;
}

constexpr bool IsFrench(LANGID id) noexcept {
    return IsLanguage(id, LANG_FRENCH, SUBLANG_FRENCH_MONACO);
}

constexpr bool IsSpanish(LANGID id) noexcept {
    return IsLanguage(id, LANG_SPANISH, SUBLANG_SPANISH_US);
}

constexpr bool IsJapanese(LANGID id) noexcept {
    return IsLanguage(id, LANG_JAPANESE, SUBLANG_DEFAULT);
}

}  // namespace qzdom
