#pragma once

// Trace sites. Each is one line, with any number of arguments:
//
//     QZ_TRACE_ENTRY(offset);
//     QZ_TRACE_RETURN_IF_FAILED(pointer->MoveUnit(unit, 0));
//     QZ_TRACE_DETAIL(newOffset, point);
//
// An argument is an integer, an enumeration, a pointer, a ComPtr, a wide string (a BSTR too; it may be null), a POINT
// (two integers) or a RECT (four). Arguments are not evaluated while the provider is disabled, so they must have no
// effects. A site never throws and never allocates.

#include "diagnostics/trace_args.h"
#include "diagnostics/trace_provider.h"

namespace qzdom {

/// Registered while the library is loaded.
extern CQZTraceProvider textAtPointTraceProvider;
extern CQZTraceProvider textServicesTraceProvider;

/// Where a trace site writes, and under which category.
struct TraceDescriptor {
    CQZTraceProvider* provider;
    TraceFlag flags;
    uint8_t headerLevel = 0;
    uint8_t level = TRACE_LEVEL_VERBOSE;

    constexpr TraceDescriptor AsError() const noexcept { return {provider, flags, headerLevel, TRACE_LEVEL_ERROR}; }
};

constexpr TraceDescriptor InitTraceDescriptor(CQZTraceProvider& provider, TraceFlag flags) noexcept {
    return {&provider, flags};
}

constexpr TraceDescriptor InitDetailTraceDescriptor(CQZTraceProvider& provider) noexcept {
    return InitTraceDescriptor(provider, TraceFlag::Detail);
}

inline constexpr auto kTextServicesEntry = InitTraceDescriptor(textServicesTraceProvider, TraceFlag::Entry);
inline constexpr auto kTextServicesDetail = InitDetailTraceDescriptor(textServicesTraceProvider);
inline constexpr auto kTextAtPointDetail = InitDetailTraceDescriptor(textAtPointTraceProvider);
inline constexpr auto kTextAtPointError = kTextAtPointDetail.AsError();

/// Out of line, so that a function with trace sites does not carry the 8 KB record in its own stack frame.
template <typename... Values>
[[gnu::noinline, gnu::cold]] void WriteTraceMessage(const TraceDescriptor& descriptor, uint32_t messageId,
                                                    const Values&... values) noexcept {
    TraceMessageRecord record(descriptor.headerLevel, descriptor.level, messageId);
    TraceArgs(record, values...);
    descriptor.provider->Write(record.header);
}

}  // namespace qzdom

/// A macro, because the message id is the address of the code that it expands to.
#define QZ_TRACE(descriptor, ...)                                                           \
    do {                                                                                    \
        if ((descriptor).provider->IsEnabled((descriptor).level, (descriptor).flags)) {     \
            const uint32_t qzMessageId = (descriptor).provider->GetCallerOffset();          \
            ::qzdom::WriteTraceMessage(descriptor, qzMessageId __VA_OPT__(, ) __VA_ARGS__); \
        }                                                                                   \
    } while (false)

/// The document text services: the entry of an operation, and its details, failures and results.
#define QZ_TRACE_ENTRY(...) QZ_TRACE(::qzdom::kTextServicesEntry, __VA_ARGS__)
#define QZ_TRACE_DETAIL(...) QZ_TRACE(::qzdom::kTextServicesDetail, __VA_ARGS__)

/// The document text services: leaves the function with an HRESULT, after tracing it.
#define QZ_TRACE_RETURN(result)                  \
    do {                                         \
        const HRESULT qzTracedResult = (result); \
        QZ_TRACE_DETAIL(qzTracedResult);         \
        return qzTracedResult;                   \
    } while (false)

/// The document text services: leaves the function with the result of a call that failed, after tracing it.
#define QZ_TRACE_RETURN_IF_FAILED(call)                          \
    do {                                                         \
        if (const HRESULT qzResult = (call); FAILED(qzResult)) { \
            QZ_TRACE_RETURN(qzResult);                           \
        }                                                        \
    } while (false)

/// The text-at-point object: its verbose traces and its errors.
#define QZ_TRACE_AT_POINT(...) QZ_TRACE(::qzdom::kTextAtPointDetail, __VA_ARGS__)
#define QZ_TRACE_AT_POINT_ERROR(...) QZ_TRACE(::qzdom::kTextAtPointError, __VA_ARGS__)
