#pragma once

#include <windows.h>

#include <ole2.h>
#include <olectl.h>

#include <map>

#include "sim/com/object.h"

namespace qzdom::sim::com {

/// The sinks of one source. Only Remove ends a connection: one that is abandoned stays in the count.
class SinkList {
public:
    /// Takes the interface through which the sink is to be called, and gives the cookie.
    DWORD Add(ComPtr<IUnknown> sink);
    bool Remove(DWORD cookie);

    /// Calls each sink that is still connected when its turn comes. No reference is held for the call, so a sink that
    /// disconnects itself must keep itself alive.
    template <typename Interface, typename Visit>
    void ForEach(Visit visit) const {
        const DWORD last = lastCookie_;
        for (auto entry = sinks_.begin(); entry != sinks_.end() && entry->first <= last;) {
            const DWORD cookie = entry->first;
            visit(static_cast<Interface*>(entry->second.Get()));
            entry = sinks_.upper_bound(cookie);
        }
    }

    /// For sinks of a dispinterface.
    void Invoke(DISPID event, DISPPARAMS* arguments) const;

private:
    std::map<DWORD, ComPtr<IUnknown>> sinks_;
    DWORD lastCookie_ = 0;
};

/// Answers FindConnectionPoint for a list of the owner's.
HRESULT GiveConnectionPoint(Owner& owner, SinkList& sinks, REFIID events, IConnectionPoint** result);

}  // namespace qzdom::sim::com
