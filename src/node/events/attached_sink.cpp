#include "node/events/attached_sink.h"

#include <olectl.h>

#include "node/events/document_change_sink.h"
#include "node/events/element_event_sink.h"

namespace qzdom {

template <typename Sink, typename Prepare>
HRESULT AttachedSink::Attach(IQZDomNode& node, IUnknown* source, REFIID events, Prepare prepare) {
    Detach();
    IQZNodeFactory* const factory = node.GetFactory();
    if (!factory) {
        return CONNECT_E_NOCONNECTION;
    }
    auto sink = MakeRef<Sink>();
    prepare(*sink);
    sink_ = std::move(sink);
    sink_->SetListener(node.GetListener());
    sink_->SetOwner(factory);
    return sink_->AdviseWithContext(source, events, &node);
}

HRESULT AttachedSink::WatchElement(IQZDomNode& node, IHTMLElement* element, REFIID events) {
    return Attach<CQZElementEventSink>(node, element, events,
                                       [&](CQZElementEventSink& sink) { sink.KnowElement(element); });
}

HRESULT AttachedSink::WatchDocument(IQZDomNode& node, IHTMLDocument2* document) {
    return Attach<CQZDocumentChangeSink>(node, document, __uuidof(IPropertyNotifySink), [](CQZDocumentChangeSink&) {});
}

void AttachedSink::Detach() noexcept {
    if (const auto sink = std::move(sink_)) {
        sink->Unadvise();
    }
}

}  // namespace qzdom
