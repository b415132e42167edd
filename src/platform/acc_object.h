#pragma once

#include <span>

#include "platform/accessible2.h"
#include "platform/com.h"

namespace qzdom {

/// One Active Accessibility object, which is an IAccessible and a child id, with its IAccessible2 side if it has one.
/// The IAccessible may be null; every query then gives its empty answer.
class CQZAccObject {
public:
    CQZAccObject(IAccessible* accessible, LONG childId) noexcept;
    CQZAccObject(IAccessible* accessible, const VARIANT& child) noexcept;

    void Clear() noexcept;

    /// Lent.
    IAccessible* GetAccessible() const noexcept { return accessible_; }

    /// Null when the object has no name, or an empty one.
    Bstr GetName() const noexcept;

    /// Whether the object reports all the STATE_SYSTEM_ bits given; false when it reports no state.
    bool HasState(LONG state) const noexcept;

    /// In screen pixels; all zero when the object has no location.
    RECT GetLocation() const noexcept;

    /// Takes SELFLAG_ values; true when the object did it.
    bool Select(LONG flags) const noexcept;

    /// The role number. A role that is a string gives 0 and goes into roleText, cut to fit and NUL-terminated.
    LONG GetRole(std::span<wchar_t> roleText, bool useIA2Role) const noexcept;

private:
    ComPtr<IAccessible> accessible_;
    ComPtr<IAccessible2> accessible2_;
    Variant child_;
};

}  // namespace qzdom
