#pragma once

#include <windows.h>

namespace qzdom::test {

/// Has three trace sites, the first two with the same code. The one that runs is that of the first step to fail.
HRESULT RunLookalikeSites(HRESULT (*step)());

}  // namespace qzdom::test
