#pragma once

// A windowless Flash control offers no accessible objects. Before Windows 8, every Flash control of the process can be
// made to load as if its page had asked for a window.

namespace qzdom {

/// Replaces Load in the function table that all Flash controls share, until the library unloads. It is attempted
/// once; without Flash, and from Windows 8 on, nothing happens.
void InstallFlashWindowedModeHook() noexcept;

/// While this is off, the replacement passes the page's "wmode" through. It is on at first.
void SetFlashForceWindowMode(bool on) noexcept;

}  // namespace qzdom
