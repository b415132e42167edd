#pragma once

#include <windows.h>

#include <evntrace.h>

#include <optional>
#include <vector>

#include "diagnostics/live_log_buffer.h"
#include "diagnostics/sync_objects.h"

namespace qzdom {

/// Copies trace records to a viewer's ring buffer, which it keeps for as long as some trace session wants it.
/// Any thread may call it. Its own lock is always taken before the buffer's mutex.
class CQZLiveLogManager {
public:
    static constexpr uint32_t kStored = 0;
    static constexpr uint32_t kNotStored = 5;

    /// Whether a viewer announces itself at this moment.
    static bool IsEnabled() noexcept;

    /// True when the logger was added, and must be removed again, even if the viewer's buffer could not be opened.
    /// False when there is no viewer.
    bool AddLogger(TRACEHANDLE logger) noexcept;
    /// Undoes one AddLogger. False when the logger is not held.
    bool RemoveLogger(TRACEHANDLE logger) noexcept;

    /// Stamps the record that begins with the header with thread, process and time, and copies it to the buffer.
    /// One that is too large for an entry is only noted there. Gives kStored or kNotStored.
    uint32_t Write(EVENT_TRACE_HEADER& record) noexcept;

private:
    bool EnsureBuffer() noexcept;
    bool CloseBuffer() noexcept;

    CQZCriticalSection section_;
    std::vector<TRACEHANDLE> loggers_;
    /// One that failed to open stays, closed, until the last logger is removed.
    std::optional<CQZLiveLogBuffer> buffer_;
};

/// The manager that serves all providers of the process.
CQZLiveLogManager& GetLiveLogManager() noexcept;

}  // namespace qzdom
