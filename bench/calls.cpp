/*
 * Runs a piece of work while an observer counts the browser's calls by method name, then orders
 * the counts.
 */
#include "calls.h"

#include <algorithm>
#include <map>

#include "sim/calls.h"

namespace qzdom::bench {

CallTally CountCalls(const std::function<void()>& work) {
    std::map<std::string, size_t, std::less<>> counts;
    sim::ObserveCalls([&](std::string_view method) {
        // Looking up by string_view allocates nothing; a string is made only at a method's first
        // call.
        const auto found = counts.find(method);
        ++(found != counts.end() ? found->second : counts[std::string(method)]);
    });
    const size_t before = sim::CallCount();
    try {
        work();
    } catch (...) {
        sim::ResetCalls();
        throw;
    }
    CallTally tally{sim::CallCount() - before, {}};
    sim::ResetCalls();
    for (auto& [method, calls] : counts) {
        tally.methods.push_back({method, calls});
    }
    // The sort is stable, so methods with equal counts stay in the map's alphabetical order.
    std::ranges::stable_sort(tally.methods, std::ranges::greater(), &MethodCalls::calls);
    return tally;
}

}  // namespace qzdom::bench
