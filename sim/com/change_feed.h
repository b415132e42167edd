#pragma once

#include <deque>
#include <list>

#include "sim/com/connections.h"
#include "sim/model/tree.h"

namespace qzdom::sim::com {

class Document;

struct ChangeRecord {
    std::vector<BYTE> bytes;
    /// What GetNextChange reports, which only an injected record gets wrong.
    LONG length = 0;
};

/// The change logs of a document, and the sinks that want to hear of changes.
class ChangeFeed {
public:
    explicit ChangeFeed(Document& document) : document_(document) {}

    ComPtr<IHTMLChangeLog> CreateLog(IHTMLChangeSink* sink);
    SinkList& Sinks() { return sinks_; }

    void Record(const model::Change& change);
    void Record(const ChangeRecord& record);

    /// Notifies the sinks if there has been a change since they were last notified, and no batch is open.
    void Deliver();
    /// Once for each registration, or once for each sink that has any, as the document's options have it.
    void Notify();

    void BeginBatch() { ++openBatches_; }
    void EndBatch() { --openBatches_; }

private:
    class ChangeLog;

    bool NotifiesAtEachRecord() const;

    Document& document_;
    SinkList sinks_;
    std::list<std::deque<ChangeRecord>> queues_;
    bool changed_ = false;
    int openBatches_ = 0;
};

}  // namespace qzdom::sim::com
