#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "diagnostics/trace_records.h"
#include "qzdom/flag_set.h"

namespace qzdom {

/// The categories that a controller chooses with its enable flags.
enum class TraceFlag : uint32_t {
    Entry = 0x1,
    Detail = 0x4,
};
QZDOM_FLAG_SET(TraceFlag);

/// A provider of the system's classic event tracing, registered for as long as it lives. The system enables and
/// disables it on a thread of its own while the host's threads trace.
class CQZTraceProvider {
public:
    explicit CQZTraceProvider(const GUID& controlGuid) noexcept;
    CQZTraceProvider(const CQZTraceProvider&) = delete;
    CQZTraceProvider& operator=(const CQZTraceProvider&) = delete;
    ~CQZTraceProvider();

    bool IsEnabled(uint32_t level, TraceFlag flags) const noexcept {
        return enabled_ && enableLevel_ >= level && HasAny(enableFlags_.load(), flags);
    }

    /// The offset of the calling code in the module, which is the message id of a trace site. Without nomerge the
    /// optimiser would fold sites that look alike into one call, and so into one id.
    [[gnu::noinline, clang::nomerge]] uint32_t GetCallerOffset() const noexcept;

    /// Sends the record that begins with the header to the live log, when that is on, and to the trace session.
    /// True when the session took it.
    bool Write(EVENT_TRACE_HEADER& record) noexcept;

private:
    static constexpr size_t kMaxEventGuids = 10;

    /// The GUID must outlive the provider. False once registered, or when there is no room.
    bool AddEventGuid(const GUID* guid) noexcept;
    void Register() noexcept;

    static ULONG WINAPI ControlCallback(WMIDPREQUESTCODE request, void* context, ULONG* bufferSize,
                                        void* buffer) noexcept;
    ULONG OnControl(WMIDPREQUESTCODE request, void* buffer) noexcept;
    void Enable(TRACEHANDLE logger) noexcept;
    void Disable() noexcept;

    const GUID controlGuid_;
    std::array<TRACE_GUID_REGISTRATION, kMaxEventGuids> registrations_{};
    uint32_t registrationCount_ = 0;
    TRACEHANDLE registration_ = 0;
    std::atomic<TRACEHANDLE> logger_ = 0;
    std::atomic<TraceFlag> enableFlags_{};
    std::atomic<uint32_t> enableLevel_ = 0;
    std::atomic<bool> enabled_ = false;
    const HMODULE moduleBase_;
    /// Whether the live log holds logger_ for this provider.
    std::atomic<bool> liveLogOn_ = false;
};

}  // namespace qzdom
