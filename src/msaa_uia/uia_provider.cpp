#include "msaa_uia/uia_provider.h"

#include "msaa_uia/acc_child_iterator.h"
#include "msaa_uia/uia_identifiers.h"

namespace qzdom {

ComPtr<IAccessible> GetClientAccessible(HWND window) noexcept {
    ComPtr<IAccessible> client;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          client.PutVoid()))) {
        return nullptr;
    }
    return client;
}

ComPtr<IAccessible> GetContentAccessible(IAccessible* client) noexcept {
    constexpr LONG kContentChildId = 1;
    return GetChildObject(client, kContentChildId);
}

ComPtr<IRawElementProviderSimple> GetRawElementProvider(IAccessible* accessible) noexcept {
    return QueryAs<IRawElementProviderSimple>(QueryServiceFrom<IAccessibleEx>(accessible));
}

CQZUiaProvider::CQZUiaProvider(ComPtr<IRawElementProviderSimple> element) noexcept : element_(std::move(element)) {
    FillUiaTables();
}

ComPtr<ITextProvider> CQZUiaProvider::GetTextProvider() const noexcept {
    const UiaIdentifierTable& identifiers = GetUiaIdentifierTable();
    ComPtr<IUnknown> pattern;
    if (!element_ || !identifiers.IsFilled() ||
        FAILED(element_->GetPatternProvider(identifiers.Id(kTextPattern), pattern.Put()))) {
        return nullptr;
    }
    return QueryAs<ITextProvider>(pattern);
}

ComPtr<ITextProvider> GetTextProviderOf(IAccessible* accessible) noexcept {
    auto element = GetRawElementProvider(accessible);
    return element ? CQZUiaProvider(std::move(element)).GetTextProvider() : nullptr;
}

}  // namespace qzdom
