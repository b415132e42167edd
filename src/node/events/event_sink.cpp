#include "node/events/event_sink.h"

namespace qzdom {
namespace {

template <typename Interface>
HRESULT Replace(ComPtr<Interface>& held, Interface* object) noexcept {
    if (!object) {
        return E_INVALIDARG;
    }
    held = object;
    return S_OK;
}

}  // namespace

CQZEventSink::~CQZEventSink() {
    CQZEventSink::Unadvise();
}

HRESULT CQZEventSink::QueryInterface(REFIID iid, void** object) noexcept {
    QZ_RETURN_IF_FAILED(Answer(object, nullptr));
    const bool isBase = iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch);
    *object = isBase ? static_cast<IDispatch*>(this) : FindEventInterface(iid);
    if (!*object) {
        return E_NOTIMPL;
    }
    AddRef();
    return S_OK;
}

ULONG CQZEventSink::Release() noexcept {
    const ULONG count = --count_;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT CQZEventSink::Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                             UINT*) noexcept try {
    if (!arguments) {
        return E_INVALIDARG;
    }
    const ComPtr<CQZEventSink> keepAlive(this);
    return HandleEvent(event, *arguments);
}
// The browser can do nothing about a failure of ours.
QZ_CATCH_RETURN(S_OK)

HRESULT CQZEventSink::HandleEvent(DISPID, const DISPPARAMS&) {
    return E_NOTIMPL;
}

HRESULT CQZEventSink::AdviseWithContext(IUnknown* source, REFIID events, IQZDomNode* context) {
    // The node may still be under construction, so an event that arrives while the sink connects must not find it.
    QZ_RETURN_IF_FAILED(Advise(source, events));
    context_ = context;
    return S_OK;
}

HRESULT CQZEventSink::Advise(IUnknown* source, REFIID events) {
    return Connect(source, events);
}

HRESULT CQZEventSink::Connect(IUnknown* source, REFIID events) noexcept {
    Unadvise();
    if (!source) {
        return E_INVALIDARG;
    }
    ComPtr<IConnectionPointContainer> container;
    QZ_RETURN_IF_FAILED(source->QueryInterface(__uuidof(IConnectionPointContainer), container.PutVoid()));
    if (!container) {
        return E_FAIL;
    }
    ComPtr<IConnectionPoint> point;
    QZ_RETURN_IF_FAILED(container->FindConnectionPoint(events, point.Put()));
    if (!point) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(point->Advise(this, &cookie_));
    connectionPoint_ = std::move(point);
    return S_OK;
}

HRESULT CQZEventSink::Unadvise() noexcept {
    context_ = nullptr;
    const auto point = std::move(connectionPoint_);
    return point ? point->Unadvise(std::exchange(cookie_, 0)) : E_FAIL;
}

HRESULT CQZEventSink::SetListener(IQZDomEventListener* listener) noexcept {
    return Replace(listener_, listener);
}

HRESULT CQZEventSink::SetOwner(IQZNodeFactory* owner) noexcept {
    return Replace(owner_, owner);
}

IDispatch* FirstObjectArgument(const DISPPARAMS& arguments) noexcept {
    if (arguments.cArgs == 0 || !arguments.rgvarg) {
        return nullptr;
    }
    // Arguments are stored last to first.
    const VARIANT& first = arguments.rgvarg[arguments.cArgs - 1];
    return first.vt == VT_DISPATCH ? first.pdispVal : nullptr;
}

}  // namespace qzdom
