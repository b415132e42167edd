#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "platform/ref_count.h"

namespace qzdom {

struct LanguageRow {
    const wchar_t* displayName;
    /// The three letters by which Windows knows the language, such as "ENU".
    const wchar_t* abbreviation;
    /// Empty for most languages.
    const wchar_t* twoLetterCode;
    const wchar_t* alternateCode;
    LANGID langId;
    const wchar_t* language;
    const wchar_t* country;
};

/// The languages that the text services can name by a LANGID. There is at most one table in the process.
class CQZLanguageTable final {
public:
    /// Creates the table on first use, with one reference that lasts until the library unloads. Adds none for the
    /// caller.
    static CQZLanguageTable& Get();

    HRESULT QueryInterface(REFIID iid, void** object) noexcept;
    ULONG AddRef() noexcept { return references_.Increment(); }
    ULONG Release() noexcept;
    ULONG GetRefCount() const noexcept { return references_.Get(); }

    std::span<const LanguageRow> Rows() const noexcept;

    /// The LANGID of the first row with this abbreviation, in any letter case; else 0, also for a tag like "en-US".
    LANGID LangIdFromAbbreviation(std::wstring_view abbreviation) const noexcept;

private:
    CQZLanguageTable() = default;

    RefCount references_{1};
};

}  // namespace qzdom
