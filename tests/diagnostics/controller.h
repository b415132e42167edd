#pragma once

#include <windows.h>

#include <evntrace.h>

#include <vector>

#include "tests/diagnostics/bytes.h"

namespace qzdom::test {

GUID ParseGuid(const wchar_t* text);

/// Plays a trace session for the provider with a control GUID, and disables the provider at its end.
class Controller {
public:
    explicit Controller(const GUID& controlGuid) : controlGuid_(controlGuid) {}
    ~Controller() { Disable(); }

    /// The event GUIDs of the provider; none while it is not registered.
    std::vector<GUID> EventGuids() const;

    ULONG Request(WMIDPREQUESTCODE request);
    /// Each call gives the provider a new logger handle.
    ULONG Enable(UCHAR level = 5, ULONG flags = 0x5);
    ULONG Disable() { return Request(WMI_DISABLE_EVENTS); }

    /// The records that were written with the current logger handle since the last call.
    std::vector<Bytes> Take();

private:
    GUID controlGuid_;
    TRACEHANDLE logger_ = 0;
};

}  // namespace qzdom::test
