#pragma once

#include <windows.h>

#include <oleauto.h>

#include <span>
#include <utility>

namespace qzdom {

/// Owns a SAFEARRAY with its elements.
class SafeArray {
public:
    SafeArray() noexcept = default;
    /// Takes over the array.
    explicit SafeArray(SAFEARRAY* array) noexcept : array_(array) {}
    SafeArray(SafeArray&& other) noexcept : array_(other.Detach()) {}
    ~SafeArray() { Reset(); }

    SafeArray& operator=(SafeArray other) noexcept {
        std::swap(array_, other.array_);
        return *this;
    }

    SAFEARRAY* Get() const noexcept { return array_; }

    /// The elements, lent. Empty unless this is a vector of the given type, since whoever made it may have erred.
    template <typename T>
    std::span<T> Elements(VARTYPE type) const noexcept {
        VARTYPE actual = VT_EMPTY;
        if (!array_ || array_->cDims != 1 || array_->cbElements != sizeof(T) || !array_->pvData ||
            FAILED(SafeArrayGetVartype(array_, &actual)) || actual != type) {
            return {};
        }
        return {static_cast<T*>(array_->pvData), array_->rgsabound[0].cElements};
    }

    /// Empties the owner and gives the address for an out-parameter to fill.
    SAFEARRAY** Put() noexcept {
        Reset();
        return &array_;
    }

    /// Hands the array to the caller.
    [[nodiscard]] SAFEARRAY* Detach() noexcept { return std::exchange(array_, nullptr); }

    void Reset() noexcept {
        if (SAFEARRAY* array = Detach()) {
            SafeArrayDestroy(array);
        }
    }

private:
    SAFEARRAY* array_ = nullptr;
};

}  // namespace qzdom
