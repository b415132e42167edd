#pragma once

// Every COM method passes through here, to be counted and perhaps made to fail.

#include <windows.h>

#include <optional>

#include "platform/exception_boundary.h"

namespace qzdom::sim::com {

/// Counts a call, and gives its result if a test has decided it.
std::optional<HRESULT> Intercept(const char* method);

bool IsWithheld(REFIID iid);

/// While one lives, calls are neither counted nor made to fail. For calls that the browser causes itself.
class UncountedCalls {
public:
    UncountedCalls();
    UncountedCalls(const UncountedCalls&) = delete;
    UncountedCalls& operator=(const UncountedCalls&) = delete;
    ~UncountedCalls();
};

template <typename Body>
HRESULT Call(const char* method, Body body) noexcept try {
    const auto decided = Intercept(method);
    return decided ? *decided : body();
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

/// The body runs only with a result to write to, which has been cleared.
template <typename Result, typename Body>
HRESULT Call(const char* method, Result* result, Body body) noexcept {
    if (result) {
        *result = {};
    }
    return Call(method, [&] { return result ? body() : E_POINTER; });
}

/// The body runs even when the call is made to fail.
template <typename Body>
HRESULT EndingCall(const char* method, Body body) noexcept try {
    const auto decided = Intercept(method);
    return decided.value_or(body());
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom::sim::com
