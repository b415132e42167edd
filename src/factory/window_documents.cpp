#include "factory/window_documents.h"

#include "dom/elements.h"
#include "dom/frames.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr UINT kAnswerTimeoutMs = 5000;

/// Null also for an element of another namespace, behind which a control of its own has the focus.
ComPtr<IHTMLElement> ActiveHtmlElementOf(HWND window) {
    ComPtr<IHTMLDocument2> document;
    GetDocumentFromWindow(window, document);
    auto element = ReadObject(document, &IHTMLDocument2::get_activeElement);
    const std::wstring scope = ReadString(QueryAs<IHTMLElement2>(element), &IHTMLElement2::get_scopeName);
    if (!IsOneOf(scope, L"", L"HTML")) {
        return nullptr;
    }
    if (IsFrameTag(TagNameOf(element))) {
        if (auto inner = GetActiveElementInFrame(element)) {
            return inner;
        }
    }
    return element;
}

HRESULT FindTextElementOfEvent(HWND window, int32_t objectId, int32_t childId, ComPtr<IHTMLElement>& element) noexcept {
    ComPtr<IAccessible> object;
    Variant child;
    Variant role;
    if (FAILED(AccessibleObjectFromEvent(window, objectId, childId, object.Put(), child.Put())) || !object ||
        FAILED(object->get_accRole(child, role.Put())) || !role.AsI4()) {
        return E_FAIL;
    }
    if (!IsOneOf(role.AsI4(), ROLE_SYSTEM_PANE, ROLE_SYSTEM_GROUPING, ROLE_SYSTEM_TABLE, ROLE_SYSTEM_CELL,
                 ROLE_SYSTEM_TEXT)) {
        return E_NOTIMPL;
    }
    const auto provider = QueryAs<IServiceProvider>(object);
    if (!provider) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(provider->QueryService(__uuidof(IHTMLElement), __uuidof(IHTMLElement), element.PutVoid()));
    return element ? S_OK : E_FAIL;
}

}  // namespace

HRESULT GetDocumentFromWindow(HWND window, ComPtr<IHTMLDocument2>& document) noexcept {
    static const UINT getObjectMessage = RegisterWindowMessageW(L"WM_HTML_GETOBJECT");

    document.Reset();
    DWORD_PTR reply = 0;
    if (!IsWindow(window) ||
        !SendMessageTimeoutW(window, getObjectMessage, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &reply) ||
        reply == 0) {
        return E_FAIL;
    }
    // The reply is either an error or a token for the object.
    QZ_RETURN_IF_FAILED(static_cast<HRESULT>(reply));
    QZ_RETURN_IF_FAILED(
        ObjectFromLresult(static_cast<LRESULT>(reply), __uuidof(IHTMLDocument2), 0, document.PutVoid()));
    return document ? S_OK : E_FAIL;
}

ComPtr<IWebBrowser2> GetWebBrowserFromDocument(IHTMLDocument2* document) noexcept {
    // The service SID_SWebBrowserApp goes by this interface's id.
    return QueryServiceFrom<IWebBrowser2>(document, __uuidof(IWebBrowserApp));
}

HRESULT FindFocusedElement(HWND window, int32_t objectId, int32_t childId, ComPtr<IHTMLElement>& element) {
    element = ActiveHtmlElementOf(window);
    return element ? S_OK : FindTextElementOfEvent(window, objectId, childId, element);
}

}  // namespace qzdom
