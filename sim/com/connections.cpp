/*
 * Stores the event sinks of a source under cookies and offers them as COM connection points.
 * Advise first gets the interface through which the sink will be called, then SinkList numbers and
 * keeps it until Unadvise returns the cookie. One counter spans all lists.
 */
#include "sim/com/connections.h"

#include "sim/calls.h"

namespace qzdom::sim {
namespace {

size_t connectionCount = 0;

}  // namespace

size_t ConnectionCount() {
    return connectionCount;
}

namespace com {
namespace {

class ConnectionPoint : public Implements<Object, IConnectionPoint> {
public:
    ConnectionPoint(Owner& owner, SinkList& sinks, REFIID events) : Implements(owner), sinks_(sinks), events_(events) {}

    HRESULT OnGetConnectionInterface(IID* result) override { return Answer(result, events_); }

    HRESULT OnAdvise(IUnknown* sink, DWORD* cookie) override {
        auto face = QueryAs<IUnknown>(sink, events_);
        // A dispinterface sink may answer only to IDispatch. IPropertyNotifySink is called through
        // its own vtable, so IDispatch cannot stand in for it: ForEach casts the stored pointer
        // without asking again.
        if (!face && events_ != __uuidof(IPropertyNotifySink)) {
            face = QueryAs<IDispatch>(sink);
        }
        return face ? Answer(cookie, sinks_.Add(std::move(face))) : CONNECT_E_CANNOTCONNECT;
    }

    HRESULT OnUnadvise(DWORD cookie) override {
        // Releasing the sink may release this point.
        const ComPtr self(this);
        return sinks_.Remove(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
    }

private:
    SinkList& sinks_;
    const IID events_;
};

}  // namespace

DWORD SinkList::Add(ComPtr<IUnknown> sink) {
    // Cookies start at 1 and rise, so map order is the order of connection, and ForEach can leave
    // out sinks added during its round.
    sinks_.emplace(++lastCookie_, std::move(sink));
    ++connectionCount;
    return lastCookie_;
}

bool SinkList::Remove(DWORD cookie) {
    // The extracted node holds the sink until the return, so its release runs when the map and
    // count are already up to date.
    const auto removed = sinks_.extract(cookie);
    connectionCount -= !removed.empty();
    return !removed.empty();
}

void SinkList::Invoke(DISPID event, DISPPARAMS* arguments) const {
    ForEach<IDispatch>([&](IDispatch* sink) {
        Variant result;
        sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, arguments, result.Put(), nullptr, nullptr);
    });
}

HRESULT GiveConnectionPoint(Owner& owner, SinkList& sinks, REFIID events, IConnectionPoint** result) {
    return Give(MakeRef<ConnectionPoint>(owner, sinks, events), result);
}

}  // namespace com
}  // namespace qzdom::sim
