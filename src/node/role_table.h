#pragma once

#include <optional>

#include "qzdom/node_flags.h"
#include "qzdom/role_code.h"

namespace qzdom {

struct RoleTableEntry {
    CategoryFlags categoryFlags;
    RoleFlags roleFlags;
};

/// The flags that a node has by its role alone; nothing for a code outside the table.
std::optional<RoleTableEntry> GetRoleTableEntry(RoleCode role, bool isContainer) noexcept;

/// The role that a code is a kind of, or the code itself. A menu button is a menu unless asked for as a button.
RoleCode GetBaseRoleCode(RoleCode role, bool menuButtonAsButton) noexcept;

// Where a role's name and value are presented.
bool RoleUsesNameAsText(RoleCode role) noexcept;
bool RoleUsesNameAsLabel(RoleCode role) noexcept;
bool RoleUsesValueAsText(RoleCode role) noexcept;

}  // namespace qzdom
