#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "platform/bstr.h"

namespace qzdom {

/// Owns a VARIANT's content, and is passed wherever a VARIANT goes in by value.
class Variant : public VARIANT {
public:
    Variant() noexcept : VARIANT{} {}
    Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
    ~Variant() { VariantClear(this); }

    Variant& operator=(Variant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }

    static Variant FromI2(SHORT value) noexcept;
    static Variant FromI4(LONG value) noexcept;
    static Variant FromBool(bool value) noexcept;
    /// Takes a reference of its own to the object, which may be null.
    static Variant FromDispatch(IDispatch* object) noexcept;
    /// Throws std::bad_alloc.
    static Variant FromString(std::wstring_view text);
    /// A deep copy; empty when the source cannot be copied.
    static Variant CopyOf(const VARIANT& source) noexcept;

    /// The value of a VT_I4.
    std::optional<LONG> AsI4() const noexcept { return vt == VT_I4 ? std::optional(lVal) : std::nullopt; }
    /// The text of a VT_BSTR that is not null. It may be empty, and lives as long as the variant's content.
    std::optional<std::wstring_view> AsString() const noexcept {
        return vt == VT_BSTR && bstrVal ? std::optional(ViewOf(bstrVal)) : std::nullopt;
    }
    /// Like AsString, but empty for every other content.
    std::wstring_view StringOrEmpty() const noexcept { return AsString().value_or(L""); }
    /// The object of a VT_DISPATCH, lent; else null.
    IDispatch* AsDispatch() const noexcept { return vt == VT_DISPATCH ? pdispVal : nullptr; }
    /// Whether this is a VT_BOOL holding VARIANT_TRUE.
    bool IsTrue() const noexcept { return vt == VT_BOOL && boolVal == VARIANT_TRUE; }

    /// Empties the owner and gives the address for an out-parameter to fill.
    VARIANT* Put() noexcept {
        VariantClear(this);
        return this;
    }

    /// Hands the content to the caller.
    [[nodiscard]] VARIANT Detach() noexcept { return std::exchange<VARIANT>(*this, {}); }
};

static_assert(sizeof(Variant) == sizeof(VARIANT), "an array of Variant is filled as an array of VARIANT");

constexpr VARIANT_BOOL ToVariantBool(bool value) noexcept {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace qzdom
