#pragma once

#include <array>
#include <atomic>
#include <string_view>

#include "msaa_uia/uia_identifier_records.h"

namespace qzdom {

/// The numbers that the running system has assigned to a list of published identifiers.
template <const auto& kRecords>
class UiaTable {
public:
    /// The place of a record in the table. An unknown name does not compile.
    static consteval size_t IndexOf(std::wstring_view name) {
        size_t index = 0;
        while (kRecords[index].name != name) {
            ++index;
        }
        return index;
    }

    /// Only the first call asks. Threads that race here store the same numbers.
    void Fill(UiaLookupIdFunction lookupId) noexcept {
        if (filled_) {
            return;
        }
        for (size_t i = 0; i < ids_.size(); ++i) {
            ids_[i] = lookupId(kRecords[i].type, &kRecords[i].guid);
        }
        filled_ = true;
    }

    bool IsFilled() const noexcept { return filled_; }

    /// 0 until the table is filled.
    int Id(size_t index) const noexcept { return ids_[index]; }

private:
    std::array<std::atomic<int>, std::size(kRecords)> ids_{};
    std::atomic<bool> filled_ = false;
};

using UiaIdentifierTable = UiaTable<kUiaIdentifierRecords>;
using UiaControlTypeTable = UiaTable<kUiaControlTypeRecords>;

inline constexpr size_t kTextPattern = UiaIdentifierTable::IndexOf(L"TextPattern");
inline constexpr size_t kBackgroundColorAttribute = UiaIdentifierTable::IndexOf(L"BackgroundColorTextAttribute");
inline constexpr size_t kForegroundColorAttribute = UiaIdentifierTable::IndexOf(L"ForegroundColorTextAttribute");

/// Fills the two tables of the process unless they are filled. They stay empty while the system has no UI Automation.
void FillUiaTables() noexcept;

const UiaIdentifierTable& GetUiaIdentifierTable() noexcept;

}  // namespace qzdom
