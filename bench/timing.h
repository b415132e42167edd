#pragma once

#include <chrono>
#include <functional>

namespace qzdom::bench {

template <typename Work>
double SecondsFor(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Does a piece of work once, and answers the seconds that it took without its preparation and clearing up.
using Trial = std::function<double()>;

/// Medians over the rounds. The ratio is taken within each round, so it need not be the quotient of the two times.
struct Comparison {
    double seconds;
    double baseSeconds;
    double ratio;
};

/// Runs the two in turn, so that whatever else the machine does falls on both alike.
Comparison Compare(const Trial& measured, const Trial& base);

/// Makes the heap keep, for the rest of the run, all the memory that the measures need. Otherwise it gives a large
/// tree's pages back to the system and reuses a small one's, so that only one side of a ratio pays for page faults,
/// which in a virtual machine can cost more than the work itself.
void KeepHeapResident();

}  // namespace qzdom::bench
