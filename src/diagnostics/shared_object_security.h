#pragma once

#include <windows.h>

#include <memory>

#include "platform/owners.h"

namespace qzdom {

/// Security attributes that open a kernel object to everyone, application packages and processes of low integrity
/// included, and make its handle inheritable. Should the descriptor not be had, the object gets the default security.
class SharedObjectSecurity {
public:
    SharedObjectSecurity() noexcept;

    /// Lent.
    SECURITY_ATTRIBUTES* Attributes() noexcept { return &attributes_; }

private:
    std::unique_ptr<void, FreedBy<LocalFree>> descriptor_;
    SECURITY_ATTRIBUTES attributes_;
};

}  // namespace qzdom
