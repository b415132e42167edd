#include "node/events/change_log.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

void Collect(const RecordHeader& record, std::vector<LONG>& positions) {
    if (record.operation <= kLastMarkupOperation && positions.size() < kMaxChangePositions &&
        std::find(positions.rbegin(), positions.rend(), record.position) == positions.rend()) {
        positions.push_back(record.position);
    }
}

ComPtr<IHTMLElement> ElementToTheRightOf(IMarkupPointer& pointer) noexcept {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    ComPtr<IHTMLElement> element;
    if (FAILED(pointer.Right(FALSE, &context, element.Put(), nullptr, nullptr)) ||
        !IsOneOf(context, CONTEXT_TYPE_EnterScope, CONTEXT_TYPE_ExitScope, CONTEXT_TYPE_NoScope)) {
        return nullptr;
    }
    return element;
}

}  // namespace

LoggedChanges ReadChangeLog(IHTMLChangeLog* log) {
    LoggedChanges changes;
    if (!log) {
        return changes;
    }
    const auto buffer = std::make_unique_for_overwrite<BYTE[]>(kRecordBufferSize);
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
        Collect(record, changes.positions);
    }
}

std::optional<ChangePlace> ElementFromChangePosition(IHTMLDocument2* document, LONG position) noexcept {
    const auto container = QueryAs<IMarkupContainer>(document);
    const auto pointer = CreateMarkupPointer(QueryAs<IMarkupServices2>(document));
    if (position < 0 || !container || !pointer || FAILED(pointer->MoveToMarkupPosition(container, position))) {
        return std::nullopt;
    }
    auto element = ElementToTheRightOf(*pointer);
    auto scope = ReadObject(pointer, &IMarkupPointer::CurrentScope);
    if (!scope) {
        return std::nullopt;
    }
    return ChangePlace{element ? element : scope, scope};
}

}  // namespace qzdom
