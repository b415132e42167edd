#pragma once

namespace qzdom::sim {

/// The numbers that Windows assigns to these identifiers of UI Automation.
inline constexpr int kTextPatternId = 10014;
inline constexpr int kBackgroundColorAttributeId = 40001;
inline constexpr int kForegroundColorAttributeId = 40008;

/// Makes the system's UiaLookupId give these numbers throughout the process. Windows' own does and is left alone.
/// Wine's gives 0 for all three, so it is diverted to a stand-in, and the DLL still makes the real call.
void EnsureUiaLookup();

}  // namespace qzdom::sim
