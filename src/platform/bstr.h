#pragma once

#include <windows.h>

#include <oleauto.h>

#include <climits>
#include <new>
#include <string_view>
#include <utility>

namespace qzdom {

/// The characters of a BSTR that someone else owns, NULs inside included. Null is the empty string.
inline std::wstring_view ViewOf(BSTR text) noexcept {
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view(L"");
}

/// Owns a BSTR, and lends it wherever one is expected.
class Bstr {
public:
    Bstr() noexcept = default;

    /// Never null, even for an empty text. Throws std::bad_alloc.
    explicit Bstr(std::wstring_view text)
        : text_(text.size() <= INT_MAX ? SysAllocStringLen(text.data(), static_cast<UINT>(text.size())) : nullptr) {
        if (!text_) {
            throw std::bad_alloc();
        }
    }

    Bstr(Bstr&& other) noexcept : text_(other.Detach()) {}
    ~Bstr() { SysFreeString(text_); }

    Bstr& operator=(Bstr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }

    BSTR Get() const noexcept { return text_; }
    operator BSTR() const noexcept { return text_; }
    std::wstring_view View() const noexcept { return ViewOf(text_); }
    bool Empty() const noexcept { return View().empty(); }

    /// Empties the owner and gives the address for an out-parameter to fill.
    BSTR* Put() noexcept {
        SysFreeString(Detach());
        return &text_;
    }

    /// Hands the string to the caller.
    [[nodiscard]] BSTR Detach() noexcept { return std::exchange(text_, nullptr); }

private:
    BSTR text_ = nullptr;
};

}  // namespace qzdom
