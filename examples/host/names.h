#pragma once

// The DLL deals in codes. What to call them is the host's business.

#include <string>
#include <vector>

#include "qzdom/qzdom.h"

namespace qzdom::example {

std::wstring RoleName(RoleCode role);
std::vector<std::wstring> StateNames(ControlState state);

}  // namespace qzdom::example
