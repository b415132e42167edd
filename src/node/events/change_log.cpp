#include "node/events/change_log.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "dom/markup.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr LONG kRecordBufferSize = 0x30000;

/// How every record begins. The rest of its layout is the engine's own.
struct RecordHeader {
    uint32_t operation : 4;
    uint32_t flags : 28;
    uint32_t unused;
    LONG position;
};
static_assert(sizeof(RecordHeader) == 12);

/// The operations up to this one edit the markup.
constexpr uint32_t kLastMarkupOperation = 5;

class Collector {
public:
    explicit Collector(LoggedChanges& changes) : changes_(changes) {}

    void Add(const RecordHeader& record) {
        ++changes_.records;
        if (record.operation > kLastMarkupOperation) {
            return;
        }
        if (greatest_ && record.position < *greatest_) {
            changes_.lostPlace = true;
            for (LoggedPosition& earlier : changes_.positions) {
                earlier.stillHolds &= earlier.position <= record.position;
            }
        }
        greatest_ = std::max(greatest_.value_or(record.position), record.position);
        auto& positions = changes_.positions;
        const auto earlier =
            std::ranges::find(positions.rbegin(), positions.rend(), record.position, &LoggedPosition::position);
        if (earlier != positions.rend()) {
            earlier->repeated = true;
        } else if (positions.size() < kMaxChangePositions) {
            positions.push_back({record.position, true});
        }
    }

private:
    LoggedChanges& changes_;
    std::optional<LONG> greatest_;  ///< The greatest position so far.
};

struct RightOfPosition {
    ComPtr<IHTMLElement> element;
    bool isEndOfScope = false;
};

RightOfPosition ElementToTheRightOf(IMarkupPointer& pointer) noexcept {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    ComPtr<IHTMLElement> element;
    if (FAILED(pointer.Right(FALSE, &context, element.Put(), nullptr, nullptr)) ||
        !IsOneOf(context, CONTEXT_TYPE_EnterScope, CONTEXT_TYPE_ExitScope, CONTEXT_TYPE_NoScope)) {
        return {};
    }
    return {std::move(element), context == CONTEXT_TYPE_ExitScope};
}

/// Documents live on the threads of their browsers, which may be several.
struct MonitorsWithoutLog {
    std::mutex lock;
    std::vector<const void*> documents;  ///< Once for each monitor.
};

MonitorsWithoutLog& Unlogged() {
    static MonitorsWithoutLog monitors;
    return monitors;
}

}  // namespace

void ListMonitorWithoutChangeLog(IUnknown* document, bool listed) {
    const void* const identity = IdentityOf(document);
    MonitorsWithoutLog& monitors = Unlogged();
    const std::scoped_lock guard(monitors.lock);
    if (listed) {
        monitors.documents.push_back(identity);
    } else if (const auto found = std::ranges::find(monitors.documents, identity); found != monitors.documents.end()) {
        monitors.documents.erase(found);
    }
}

bool HasMonitorWithoutChangeLog(IUnknown* document) noexcept {
    const void* const identity = IdentityOf(document);
    MonitorsWithoutLog& monitors = Unlogged();
    const std::scoped_lock guard(monitors.lock);
    return identity && std::ranges::find(monitors.documents, identity) != monitors.documents.end();
}

LoggedChanges ReadChangeLog(IHTMLChangeLog* log) {
    LoggedChanges changes;
    if (!log) {
        return changes;
    }
    const auto buffer = std::make_unique_for_overwrite<BYTE[]>(kRecordBufferSize);
    Collector collector(changes);
    while (true) {
        LONG length = 0;
        const HRESULT result = log->GetNextChange(buffer.get(), kRecordBufferSize, &length);
        changes.metUnreadableRecord =
            length != 0 && (length < static_cast<LONG>(sizeof(RecordHeader)) || length > kRecordBufferSize);
        if (FAILED(result) || length == 0 || changes.metUnreadableRecord) {
            return changes;
        }
        RecordHeader record;
        std::memcpy(&record, buffer.get(), sizeof(record));
        collector.Add(record);
    }
}

std::optional<ChangePlace> ElementFromChangePosition(IHTMLDocument2* document, LONG position) noexcept {
    const auto container = QueryAs<IMarkupContainer>(document);
    const auto pointer = CreateMarkupPointer(QueryAs<IMarkupServices2>(document));
    if (position < 0 || !container || !pointer || FAILED(pointer->MoveToMarkupPosition(container, position))) {
        return std::nullopt;
    }
    auto [element, isEndOfScope] = ElementToTheRightOf(*pointer);
    auto scope = ReadObject(pointer, &IMarkupPointer::CurrentScope);
    if (!scope) {
        return std::nullopt;
    }
    return ChangePlace{element ? element : scope, scope, isEndOfScope, position};
}

}  // namespace qzdom
