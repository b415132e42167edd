#include "dom/element_actions.h"

#include "dom/elements.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

HRESULT InvokeByName(IDispatch* object, const wchar_t* method) noexcept {
    if (!object) {
        return E_FAIL;
    }
    auto* name = const_cast<LPOLESTR>(method);
    DISPID id = DISPID_UNKNOWN;
    QZ_RETURN_IF_FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    DISPPARAMS noArguments{};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr);
}

}  // namespace

HRESULT FocusByName(IDispatch* element) noexcept {
    return InvokeByName(element, L"Focus");
}

HRESULT FocusAndClickBySourceIndex(IHTMLDocument2* document, uint32_t sourceIndex) noexcept {
    if (!document) {
        return E_INVALIDARG;
    }
    const auto element = ItemAt(ReadObject(document, &IHTMLDocument2::get_all), static_cast<LONG>(sourceIndex));
    FocusByName(element);
    return InvokeByName(element, L"Click");
}

HRESULT DoMsaaDefaultAction(IHTMLElement* element) noexcept {
    ComPtr<IAccessible> accessible;
    QZ_RETURN_IF_FAILED(QueryAccessible(element, accessible));
    return accessible->accDoDefaultAction(Variant::FromI4(CHILDID_SELF));
}

HRESULT TakeMsaaFocus(IHTMLElement* element) noexcept {
    ComPtr<IAccessible> accessible;
    QZ_RETURN_IF_FAILED(QueryAccessible(element, accessible));
    return accessible->accSelect(SELFLAG_TAKEFOCUS, Variant::FromI4(CHILDID_SELF));
}

bool HasEudoraAttribute(IHTMLElement* element) {
    return ReadAttribute(element, L"EUDORA").AsString().has_value();
}

HRESULT FindNativeObject(IHTMLElement* element, std::wstring_view tag, ComPtr<IUnknown>& object) noexcept {
    if (tag == L"OBJECT") {
        object = ReadObject(QueryAs<IHTMLObjectElement>(element), &IHTMLObjectElement::get_object);
    } else if (IsOneOf(tag, L"AUDIO", L"VIDEO")) {
        ComPtr<IAccessible> accessible;
        QZ_RETURN_IF_FAILED(QueryAccessible(element, accessible));
        object = accessible;
    } else {
        object = element;
    }
    return object ? S_OK : E_FAIL;
}

}  // namespace qzdom
