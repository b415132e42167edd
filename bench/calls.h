#pragma once

// How many calls a piece of work makes of the browser. In the real engine each call costs far more than in the
// simulated one, so the count says more of what a user waits for than the time does.

#include <functional>
#include <string>
#include <vector>

namespace qzdom::bench {

struct MethodCalls {
    std::string method;
    size_t calls = 0;
};

struct CallTally {
    size_t calls = 0;
    /// The most called first.
    std::vector<MethodCalls> methods;
};

CallTally CountCalls(const std::function<void()>& work);

}  // namespace qzdom::bench
