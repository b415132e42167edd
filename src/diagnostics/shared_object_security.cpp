#include "diagnostics/shared_object_security.h"

#include <sddl.h>

#include "platform/windows_version.h"

namespace qzdom {
namespace {

/// Older systems reject the whole text when it names application packages (AC) or an integrity label (ML).
const wchar_t* DescriptorText() noexcept {
    if (IsWindows8OrLater()) {
        return L"D:(A;;GA;;;WD)(A;;GA;;;AC)S:(ML;;NW;;;LW)";
    }
    return IsVistaOrLater() ? L"D:(A;;GA;;;WD)S:(ML;;NW;;;LW)" : L"D:(A;;GA;;;WD)";
}

PSECURITY_DESCRIPTOR MakeDescriptor() noexcept {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    return ConvertStringSecurityDescriptorToSecurityDescriptorW(DescriptorText(), SDDL_REVISION_1, &descriptor, nullptr)
               ? descriptor
               : nullptr;
}

}  // namespace

SharedObjectSecurity::SharedObjectSecurity() noexcept
    : descriptor_(MakeDescriptor()), attributes_{sizeof(attributes_), descriptor_.get(), TRUE} {}

}  // namespace qzdom
