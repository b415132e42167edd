#include "msaa_uia/uia_identifiers.h"

#include "platform/owners.h"

namespace qzdom {
namespace {

constinit UiaIdentifierTable identifierTable;
constinit UiaControlTypeTable controlTypeTable;

}  // namespace

void FillUiaTables() noexcept {
    if (identifierTable.IsFilled() && controlTypeTable.IsFilled()) {
        return;
    }
    // The host's working folder may be one that a page can save files to.
    const std::unique_ptr<HINSTANCE__, FreedBy<FreeLibrary>> library(
        LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (const FARPROC address = library ? GetProcAddress(library.get(), "UiaLookupId") : nullptr) {
        const auto lookupId = reinterpret_cast<UiaLookupIdFunction>(address);
        identifierTable.Fill(lookupId);
        controlTypeTable.Fill(lookupId);
    }
}

const UiaIdentifierTable& GetUiaIdentifierTable() noexcept {
    return identifierTable;
}

}  // namespace qzdom
