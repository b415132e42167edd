#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qzdom {

/// Localized texts by key. Keys are compared exactly.
class StringTable {
public:
    /// Replaces the table by the section "<module name>.strings" of QZDomSrv.ini and then QZDomSrv<suffix>.ini in the
    /// module's folder. The second file overrides the first key by key, and a missing one adds nothing.
    void LoadStrings(std::wstring_view modulePath, std::wstring_view suffix);

    bool Empty() const noexcept { return texts_.empty(); }

    /// Null when there is none.
    const std::wstring* Find(const std::wstring& key) const noexcept;

private:
    std::map<std::wstring, std::wstring> texts_;
};

}  // namespace qzdom
