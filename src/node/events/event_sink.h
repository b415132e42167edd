#pragma once

#include "platform/com.h"
#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"

#include <ocidl.h>

namespace qzdom {

/// The base of everything that listens to a connection point. A sink starts with a count of 0 and is used on the
/// browser's thread alone. Its connection holds a reference to it, so whoever connects it must call Unadvise.
///
/// The host may release the tree or stop the watch inside any listener call, so every handler holds a reference to its
/// sink while it runs.
class CQZEventSink : public IDispatch {
public:
    CQZEventSink(const CQZEventSink&) = delete;
    CQZEventSink& operator=(const CQZEventSink&) = delete;

    /// Answers IUnknown, IDispatch and the sink's event interfaces, and E_NOTIMPL for the rest.
    HRESULT QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG AddRef() noexcept override { return ++count_; }
    ULONG Release() noexcept override;

    HRESULT GetTypeInfoCount(UINT*) noexcept final { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept final { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept final { return E_NOTIMPL; }
    HRESULT Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*, UINT*) noexcept final;

    /// Connects on behalf of a node, which must call Unadvise before it goes. Throws std::bad_alloc, as Advise does.
    HRESULT AdviseWithContext(IUnknown* source, REFIID events, IQZDomNode* context);
    /// Drops an earlier connection first.
    virtual HRESULT Advise(IUnknown* source, REFIID events);
    /// Also forgets the context node. E_FAIL when the sink is not connected.
    virtual HRESULT Unadvise() noexcept;

    /// Both refuse null with E_INVALIDARG.
    HRESULT SetListener(IQZDomEventListener* listener) noexcept;
    HRESULT SetOwner(IQZNodeFactory* owner) noexcept;

protected:
    CQZEventSink() noexcept = default;
    virtual ~CQZEventSink();

    /// The sink as one of its event interfaces, without a reference; null for any other interface.
    virtual void* FindEventInterface(REFIID iid) noexcept = 0;
    /// Gives the result of Invoke.
    virtual HRESULT HandleEvent(DISPID event, const DISPPARAMS& arguments);

    HRESULT Connect(IUnknown* source, REFIID events) noexcept;

    IQZDomEventListener* Listener() const noexcept { return listener_; }
    IQZNodeFactory* Owner() const noexcept { return owner_; }
    /// Null once the node is gone, which any call to the listener or the browser can bring about.
    IQZDomNode* Context() const noexcept { return context_; }

private:
    ULONG count_ = 0;
    DWORD cookie_ = 0;
    ComPtr<IConnectionPoint> connectionPoint_;  ///< Null unless connected.
    ComPtr<IQZDomEventListener> listener_;
    ComPtr<IQZNodeFactory> owner_;
    IQZDomNode* context_ = nullptr;
};

/// The object that an event declares as its first argument, lent; null when that argument is missing or no object.
IDispatch* FirstObjectArgument(const DISPPARAMS& arguments) noexcept;

}  // namespace qzdom
