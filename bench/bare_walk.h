#pragma once

#include "calls.h"
#include "sim/browser.h"

namespace qzdom::bench {

/// The least that any reader of a page must ask of the browser, without the DLL: visits each token of the BODY, and for
/// each element reads its tag, its attributes and the display and visibility of its current style, and connects one
/// sink. It keeps nothing that it reads, and disconnects the sinks after the time is taken.
double TimeBareWalk(const sim::Browser& browser);

/// The calls of the walk alone, without disconnecting the sinks.
CallTally CountBareWalkCalls(const sim::Browser& browser);

}  // namespace qzdom::bench
