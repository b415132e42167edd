#pragma once

namespace qzdom {

/// Both ask the system once per process.
bool IsVistaOrLater() noexcept;
bool IsWindows8OrLater() noexcept;

}  // namespace qzdom
