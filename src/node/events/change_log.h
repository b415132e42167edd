#pragma once

#include <vector>

#include "platform/com.h"

#include <mshtml.h>

namespace qzdom {

/// With changes at this many places, reading the whole page again costs less than finding each.
inline constexpr size_t kMaxChangePositions = 100;

struct LoggedChanges {
    /// Distinct markup positions in their order of arrival, kMaxChangePositions at most.
    std::vector<LONG> positions;
    /// The reading stopped at a record that is too short or too long, so there may be changes anywhere.
    bool metUnreadableRecord = false;
};

/// Takes the waiting records out of a log, which may be null.
LoggedChanges ReadChangeLog(IHTMLChangeLog* log);

struct ChangePlace {
    /// The element whose tag follows the position, else the scope.
    ComPtr<IHTMLElement> element;
    /// The element around the position.
    ComPtr<IHTMLElement> scope;
};

std::optional<ChangePlace> ElementFromChangePosition(IHTMLDocument2* document, LONG position) noexcept;

}  // namespace qzdom
