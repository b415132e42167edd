#pragma once

#include "node/events/event_sink.h"

#include <mshtml.h>

namespace qzdom {

/// A node's hold on one sink. When it goes it disconnects the sink, which from then on knows no node, even if it is in
/// the middle of an event. Declare it as the node's last member, so that it goes first.
class AttachedSink {
public:
    AttachedSink() noexcept = default;
    AttachedSink(const AttachedSink&) = delete;
    AttachedSink& operator=(const AttachedSink&) = delete;
    ~AttachedSink() { Detach(); }

    // Both report to the node's listener through its factory, replace an earlier sink, and give the result of
    // connecting: CONNECT_E_NOCONNECTION for a node without a factory. They keep no reference to the node, but
    // from then on each event takes one and drops it, which a node under construction must survive. They throw
    // std::bad_alloc.

    /// Attaches a CQZElementEventSink to one of the element's dispinterfaces.
    HRESULT WatchElement(IQZDomNode& node, IHTMLElement* element, REFIID events);
    /// Attaches a CQZDocumentChangeSink.
    HRESULT WatchDocument(IQZDomNode& node, IHTMLDocument2* document);

    void Detach() noexcept;

private:
    /// Prepare sees the new sink before it connects.
    template <typename Sink, typename Prepare>
    HRESULT Attach(IQZDomNode& node, IUnknown* source, REFIID events, Prepare prepare);

    ComPtr<CQZEventSink> sink_;
};

}  // namespace qzdom
