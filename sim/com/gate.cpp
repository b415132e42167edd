/*
 * Keeps what a test has arranged for COM calls and applies it as each call passes. Intercept
 * counts the call, shows it to the observer, then either decides its result or lets its body run.
 * All state is global, so an arrangement lasts until ResetCalls, which leaves the call count as it
 * is.
 */
#include "sim/com/gate.h"

#include <algorithm>
#include <map>
#include <memory>

#include "sim/calls.h"

namespace qzdom::sim {
namespace {

struct Arrangements {
    size_t callsUntilFailure = 0;
    HRESULT nthResult = E_FAIL;
    bool nthFailed = false;
    std::map<std::string, HRESULT, std::less<>> failingMethods;
    std::vector<IID> withheld;
    /// Shared with the call in progress, which may replace it. A copy would lose what the observer has counted.
    std::shared_ptr<std::function<void(std::string_view)>> observer;
};

Arrangements arrangements;
size_t callCount = 0;
int uncountedDepth = 0;

}  // namespace

size_t CallCount() {
    return callCount;
}

// Counting starts with the next call, and 0 arranges nothing. With n = 2 the first call takes the
// counter to 1 and goes on, the second takes it to 0 and fails, and later calls go on because the
// counter rests at 0.
void FailNthCall(size_t n, HRESULT result) {
    arrangements.callsUntilFailure = n;
    arrangements.nthResult = result;
    arrangements.nthFailed = false;
}

bool NthCallFailed() {
    return arrangements.nthFailed;
}

void FailMethod(std::string_view method, HRESULT result) {
    arrangements.failingMethods[std::string(method)] = result;
}

void WithholdInterface(REFIID iid) {
    arrangements.withheld.push_back(iid);
}

void ObserveCalls(std::function<void(std::string_view)> observer) {
    arrangements.observer = std::make_shared<decltype(observer)>(std::move(observer));
}

void ResetCalls() {
    arrangements = {};
}

std::optional<HRESULT> com::Intercept(const char* method) {
    if (uncountedDepth > 0) {
        return std::nullopt;
    }
    ++callCount;
    // The observer runs before the decisions below, so what it arranges already applies to this
    // call. Its own COM calls are uncounted, which also keeps it from being entered again.
    if (const auto observer = arrangements.observer; observer && *observer) {
        const UncountedCalls uncounted;
        (*observer)(method);
    }
    if (arrangements.callsUntilFailure > 0 && --arrangements.callsUntilFailure == 0) {
        arrangements.nthFailed = true;
        return arrangements.nthResult;
    }
    const auto failing = arrangements.failingMethods.find(method);
    return failing != arrangements.failingMethods.end() ? std::optional(failing->second) : std::nullopt;
}

bool com::IsWithheld(REFIID iid) {
    return uncountedDepth == 0 &&
           std::ranges::any_of(arrangements.withheld, [&](const IID& withheld) { return withheld == iid; });
}

// A depth and not a flag, so that the end of an inner scope does not resume counting within an
// outer one.
com::UncountedCalls::UncountedCalls() {
    ++uncountedDepth;
}

com::UncountedCalls::~UncountedCalls() {
    --uncountedDepth;
}

}  // namespace qzdom::sim
