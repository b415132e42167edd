#pragma once

#include <vector>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// With changes at this many places, reading the whole page again costs less than finding each.
inline constexpr size_t kMaxChangePositions = 100;

struct LoggedPosition {
    LONG position;
    /// Each position is where its edit was made. A later edit before it, of a length that the record does not tell,
    /// leaves it pointing somewhere else.
    bool stillHolds;
    /// Logged more than once, as where text is replaced: an insertion may hide what a removal took away there.
    bool repeated = false;
};

struct LoggedChanges {
    /// Distinct markup positions in their order of arrival, kMaxChangePositions at most.
    std::vector<LoggedPosition> positions;
    /// Those that edit the markup, and those that do not.
    size_t records = 0;
    /// The reading stopped at a record that is too short or too long, so there may be changes anywhere.
    bool metUnreadableRecord = false;
    /// Whether some position no longer holds, perhaps one beyond the kMaxChangePositions that were kept.
    bool lostPlace = false;
};

/// Takes the waiting records out of a log, which may be null.
LoggedChanges ReadChangeLog(IHTMLChangeLog* log);

struct ChangePlace {
    /// The element whose tag follows the position, else the scope.
    ComPtr<IHTMLElement> element;
    /// The element around the position.
    ComPtr<IHTMLElement> scope;
    /// The position is at the end of the scope's content.
    bool atEndOfScope = false;
    LONG position = 0;
};

std::optional<ChangePlace> ElementFromChangePosition(IHTMLDocument2* document, LONG position) noexcept;

/// The documents whose change monitors could not get a change log, which then cannot tell what changed where, so that
/// the sinks of their elements announce the live regions instead. Each monitor lists its document at most once, and
/// takes it off before it lets the document go.
void ListMonitorWithoutChangeLog(IUnknown* document, bool listed);
bool HasMonitorWithoutChangeLog(IUnknown* document) noexcept;

}  // namespace qzdom
