#include "diagnostics/trace_provider.h"

#include <utility>

#include "diagnostics/live_log_manager.h"
#include "platform/module.h"

namespace qzdom {

CQZTraceProvider::CQZTraceProvider(const GUID& controlGuid) noexcept
    : controlGuid_(controlGuid), moduleBase_(GetModuleBase()) {
    // Built before the provider, the manager is destroyed after it: a controller can call until it unregisters.
    GetLiveLogManager();
    AddEventGuid(&kTraceMessageGuid);
    AddEventGuid(&kTraceModuleInfoGuid);
    Register();
}

CQZTraceProvider::~CQZTraceProvider() {
    if (registration_) {
        UnregisterTraceGuids(std::exchange(registration_, 0));
    }
}

bool CQZTraceProvider::AddEventGuid(const GUID* guid) noexcept {
    if (registration_ || registrationCount_ == registrations_.size()) {
        return false;
    }
    registrations_[registrationCount_++].Guid = guid;
    return true;
}

// A session that already waits for the provider enables it from inside this call. If the call fails, nothing ever does.
void CQZTraceProvider::Register() noexcept {
    RegisterTraceGuidsW(ControlCallback, this, &controlGuid_, registrationCount_, registrations_.data(), nullptr,
                        nullptr, &registration_);
}

ULONG WINAPI CQZTraceProvider::ControlCallback(WMIDPREQUESTCODE request, void* context, ULONG*, void* buffer) noexcept {
    return context ? static_cast<CQZTraceProvider*>(context)->OnControl(request, buffer) : ERROR_SUCCESS;
}

ULONG CQZTraceProvider::OnControl(WMIDPREQUESTCODE request, void* buffer) noexcept {
    switch (request) {
        case WMI_ENABLE_EVENTS:
            Enable(GetTraceLoggerHandle(buffer));
            return ERROR_SUCCESS;
        case WMI_DISABLE_EVENTS:
            Disable();
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

void CQZTraceProvider::Enable(TRACEHANDLE logger) noexcept {
    const TRACEHANDLE previousLogger = logger_.exchange(logger);
    enableLevel_ = GetTraceEnableLevel(logger);
    enableFlags_ = TraceFlag{GetTraceEnableFlags(logger)};

    // Enabling again replaces the logger. The new one goes in first, so that the buffer stays open meanwhile.
    CQZLiveLogManager& liveLog = GetLiveLogManager();
    if (liveLogOn_.exchange(liveLog.AddLogger(logger))) {
        liveLog.RemoveLogger(previousLogger);
    }
    enabled_ = true;

    TraceModuleInfoRecord record(moduleBase_);
    Write(record.header);
}

void CQZTraceProvider::Disable() noexcept {
    enabled_ = false;
    enableFlags_ = TraceFlag{};
    enableLevel_ = 0;
    const TRACEHANDLE logger = logger_.exchange(0);
    if (liveLogOn_.exchange(false)) {
        GetLiveLogManager().RemoveLogger(logger);
    }
}

uint32_t CQZTraceProvider::GetCallerOffset() const noexcept {
    const auto returnAddress = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    return static_cast<uint32_t>(returnAddress - reinterpret_cast<uintptr_t>(moduleBase_));
}

bool CQZTraceProvider::Write(EVENT_TRACE_HEADER& record) noexcept {
    if (liveLogOn_) {
        GetLiveLogManager().Write(record);
    }
    return TraceEvent(logger_, &record) == ERROR_SUCCESS;
}

}  // namespace qzdom
