#include "tests/diagnostics/controller.h"

#include <objbase.h>

#include <deque>

namespace qzdom::test {
namespace {

struct Registration {
    GUID controlGuid;
    WMIDPREQUEST callback;
    void* context;
    std::vector<GUID> eventGuids;
};

struct Session {
    UCHAR level;
    ULONG flags;
    /// Reserved ahead, so that tracing can be shown not to allocate.
    Bytes records;
};

// A handle is an index plus one. The providers register before main and unregister after it.
std::deque<Registration>& Registrations() {
    static std::deque<Registration> registrations;
    return registrations;
}

std::deque<Session> sessions;

const Registration* Find(const GUID& controlGuid) {
    const auto found = std::ranges::find(Registrations(), controlGuid, &Registration::controlGuid);
    return found == Registrations().end() ? nullptr : &*found;
}

}  // namespace

extern "C" {

ULONG __wrap_RegisterTraceGuidsW(WMIDPREQUEST callback, void* context, const GUID* controlGuid, ULONG count,
                                 TRACE_GUID_REGISTRATION* events, const wchar_t*, const wchar_t*, TRACEHANDLE* handle) {
    Registrations().push_back({*controlGuid, callback, context});
    for (const TRACE_GUID_REGISTRATION& event : std::span(events, count)) {
        Registrations().back().eventGuids.push_back(*event.Guid);
    }
    *handle = Registrations().size();
    return ERROR_SUCCESS;
}

ULONG __wrap_UnregisterTraceGuids(TRACEHANDLE handle) {
    Registrations().at(handle - 1) = {};
    return ERROR_SUCCESS;
}

TRACEHANDLE __wrap_GetTraceLoggerHandle(void* buffer) {
    return static_cast<WNODE_HEADER*>(buffer)->HistoricalContext;
}

UCHAR __wrap_GetTraceEnableLevel(TRACEHANDLE logger) {
    return sessions.at(logger - 1).level;
}

ULONG __wrap_GetTraceEnableFlags(TRACEHANDLE logger) {
    return sessions.at(logger - 1).flags;
}

ULONG __wrap_TraceEvent(TRACEHANDLE logger, EVENT_TRACE_HEADER* record) {
    sessions.at(logger - 1).records.append(reinterpret_cast<const char*>(record), record->Size);
    return ERROR_SUCCESS;
}

}  // extern "C"

GUID ParseGuid(const wchar_t* text) {
    GUID guid{};
    IIDFromString(text, &guid);
    return guid;
}

std::vector<GUID> Controller::EventGuids() const {
    const Registration* const registration = Find(controlGuid_);
    return registration ? registration->eventGuids : std::vector<GUID>();
}

ULONG Controller::Request(WMIDPREQUESTCODE request) {
    const Registration* const registration = Find(controlGuid_);
    WNODE_HEADER buffer{};
    buffer.HistoricalContext = logger_;
    ULONG size = sizeof(buffer);
    return registration ? registration->callback(request, registration->context, &size, &buffer) : ERROR_NOT_FOUND;
}

ULONG Controller::Enable(UCHAR level, ULONG flags) {
    sessions.push_back({level, flags});
    sessions.back().records.reserve(32'768);
    logger_ = sessions.size();
    return Request(WMI_ENABLE_EVENTS);
}

std::vector<Bytes> Controller::Take() {
    Bytes& stream = sessions.at(logger_ - 1).records;
    std::vector<Bytes> records;
    for (size_t at = 0; at < stream.size(); at += records.back().size()) {
        records.push_back(stream.substr(at, ValueAt<uint16_t>(stream, at)));
    }
    stream.clear();
    return records;
}

}  // namespace qzdom::test
