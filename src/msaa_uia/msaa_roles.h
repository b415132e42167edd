#pragma once

// What the roles and states of Active Accessibility mean in the node model.

#include <cstdint>
#include <string_view>

#include "qzdom/node_flags.h"
#include "qzdom/role_code.h"

namespace qzdom {

/// An object's role, which is a number or a string, and its state. A string that is known decides.
struct MsaaKind {
    uint32_t role = 0;
    std::wstring_view roleString;
    uint32_t state = 0;

    /// Whether the role number is one of these.
    template <typename... Roles>
    constexpr bool Is(Roles... roles) const noexcept {
        return ((role == static_cast<uint32_t>(roles)) || ...);
    }

    /// Whether the state has any of these bits.
    constexpr bool Has(uint32_t bits) const noexcept { return (state & bits) != 0; }
};

bool IsFrameRoleString(std::wstring_view roleString) noexcept;

/// A slider is RoleCode::Slider here, since only its shape tells which way it runs.
RoleCode RoleCodeOf(const MsaaKind& kind) noexcept;

/// Without those that the node inherits.
CategoryFlags CategoriesOf(const MsaaKind& kind) noexcept;

/// For an object without children; the categories include the inherited ones.
RoleFlags BehaviourOf(const MsaaKind& kind, CategoryFlags categories, bool breakAroundText) noexcept;

/// Whether having children makes an object of this kind a container.
bool IsContainerWithChildren(const MsaaKind& kind) noexcept;

ControlState ControlStateOf(const MsaaKind& kind) noexcept;

}  // namespace qzdom
