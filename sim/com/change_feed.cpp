/*
 * Keeps one queue of change records for each open log, and tells sinks when there is something to
 * read. Record copies a change to every queue, then either notifies at once or posts a single
 * notice through the shared window. Deliver notifies only while a change is pending and no batch
 * is open. Logs read and drop records independently of each other.
 */
#include "sim/com/change_feed.h"

#include <cstring>

#include "sim/com/document.h"

namespace qzdom::sim::com {
namespace {

// Copied byte for byte into the record, so the order and width of the fields are the format. Four
// fields of four bytes make a size of 16.
struct RecordLayout {
    /// The operation is in the low four bits, and flags are above it.
    DWORD operationAndFlags;
    DWORD size;
    LONG position;
    LONG length;
};

constexpr DWORD kForwardFlag = 0x10;

}  // namespace

// The queue starts empty, so a log sees only changes made after its creation. The queues are in a
// std::list because each log keeps an iterator that must survive the coming and going of others.
class ChangeFeed::ChangeLog : public Implements<Object, IHTMLChangeLog> {
public:
    ChangeLog(ChangeFeed& feed, IHTMLChangeSink* sink)
        : Implements(feed.document_),
          feed_(feed),
          queue_(feed.queues_.emplace(feed.queues_.end())),
          cookie_(feed.sinks_.Add(sink)) {}

    ~ChangeLog() override {
        feed_.queues_.erase(queue_);
        feed_.sinks_.Remove(cookie_);
    }

    HRESULT OnGetNextChange(BYTE* buffer, LONG size, LONG* length) override {
        if (queue_->empty()) {
            return S_OK;
        }
        const ChangeRecord& record = queue_->front();
        *length = record.length;
        // The record stays queued and its length is already reported, so the caller can come back
        // with a larger buffer.
        if (!buffer || record.length > size || std::cmp_greater(record.bytes.size(), size)) {
            return S_FALSE;
        }
        std::ranges::copy(record.bytes, buffer);
        queue_->pop_front();
        return S_OK;
    }

private:
    ChangeFeed& feed_;
    const std::list<std::deque<ChangeRecord>>::iterator queue_;
    const DWORD cookie_;
};

ComPtr<IHTMLChangeLog> ChangeFeed::CreateLog(IHTMLChangeSink* sink) {
    return MakeRef<ChangeLog>(*this, sink);
}

void ChangeFeed::Record(const model::Change& change) {
    const RecordLayout layout = {static_cast<DWORD>(change.kind) | kForwardFlag, sizeof(layout), change.position,
                                 change.length};
    ChangeRecord record = {std::vector<BYTE>(sizeof(layout)), sizeof(layout)};
    std::memcpy(record.bytes.data(), &layout, sizeof(layout));
    Record(record);
}

void ChangeFeed::Record(const ChangeRecord& record) {
    for (auto& queue : queues_) {
        queue.push_back(record);
    }
    if (NotifiesAtEachRecord()) {
        Notify();
    } else if (!std::exchange(changed_, true)) {
        // Only the first change since the last notification posts a notice; later ones find the
        // flag set.
        document_.SharedWindow()->PostChangeNotice(document_);
    }
}

void ChangeFeed::Deliver() {
    if (changed_ && openBatches_ == 0) {
        Notify();
    }
}

bool ChangeFeed::NotifiesAtEachRecord() const {
    return document_.site->options.changeNotices == ChangeNotices::AtEachRecord;
}

void ChangeFeed::Notify() {
    const auto keepAlive = document_.Share();
    // Cleared before the calls, so that a change made by a sink counts as new.
    changed_ = false;
    std::vector<IHTMLChangeSink*> notified;
    sinks_.ForEach<IHTMLChangeSink>([&](IHTMLChangeSink* sink) {
        if (NotifiesAtEachRecord() || std::ranges::find(notified, sink) == notified.end()) {
            notified.push_back(sink);
            sink->Notify();
        }
    });
}

}  // namespace qzdom::sim::com
