#include "tests/support/scripted_accessible.h"

namespace qzdom::test {
namespace {

LRESULT CALLBACK AnswerGetObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* const scripted = reinterpret_cast<ScriptedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && scripted) {
        return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(scripted->client));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ScriptedAccessible* ScriptedAccessible::Add(AccessibleScript child) {
    return children.emplace_back(MakeRef<ScriptedAccessible>(std::move(child)));
}

HRESULT ScriptedAccessible::QueryInterface(REFIID iid, void** out) {
    *out = nullptr;
    if (Offer<IAccessible2, IAccessible>(iid, out) || Offer<IAccessible2, IDispatch>(iid, out)) {
        return S_OK;
    }
    return iid == __uuidof(IEnumVARIANT) && !entries ? E_NOINTERFACE : ScriptedObject::QueryInterface(iid, out);
}

HRESULT ScriptedAccessible::QueryService(REFGUID service, REFIID iid, void** out) {
    *out = nullptr;
    if (service == __uuidof(IAccessible) && script.ia2Role) {
        return QueryInterface(iid, out);
    }
    return service == __uuidof(IAccessibleEx) && automation ? automation->QueryInterface(iid, out) : E_NOINTERFACE;
}

HRESULT ScriptedAccessible::Next(ULONG count, VARIANT* out, ULONG* fetched) {
    for (*fetched = 0; *fetched < count && *fetched < entries->size(); ++*fetched) {
        out[*fetched] = Variant::CopyOf((*entries)[*fetched]).Detach();
    }
    return *fetched == count ? S_OK : S_FALSE;
}

HRESULT ScriptedAccessible::get_accChildCount(LONG* count) {
    if (onCountChildren) {
        onCountChildren();
    }
    return Answer(count, static_cast<LONG>(children.size()));
}

HRESULT ScriptedAccessible::get_accChild(VARIANT id, IDispatch** child) {
    *child = nullptr;
    if (id.lVal == OBJID_CLIENT && client) {
        CopyOut(client, child);
        return S_OK;
    }
    if (id.lVal < 1 || id.lVal > std::ssize(children)) {
        return E_INVALIDARG;
    }
    if (children[id.lVal - 1]->simple_) {
        return S_FALSE;
    }
    CopyOut(children[id.lVal - 1], child);
    return S_OK;
}

HRESULT ScriptedAccessible::get_accRole(VARIANT id, VARIANT* out) {
    const AccessibleScript& source = At(id);
    *out = (source.roleString ? Variant::FromString(*source.roleString) : Variant::FromI4(source.role)).Detach();
    return S_OK;
}

HRESULT ScriptedAccessible::get_accSelection(VARIANT* out) {
    return selection ? VariantCopy(out, &*selection) : E_NOTIMPL;
}

HRESULT ScriptedAccessible::get_accState(VARIANT id, VARIANT* out) {
    const auto state = At(id).state;
    return state ? Answer(out, Variant::FromI4(*state).Detach()) : E_FAIL;
}

HRESULT ScriptedAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) {
    const auto location = At(id).location;
    if (!location) {
        return E_FAIL;
    }
    *left = location->left;
    *top = location->top;
    *width = location->right - location->left;
    *height = location->bottom - location->top;
    return S_OK;
}

HRESULT ScriptedAccessible::accSelect(LONG flags, VARIANT id) {
    actions += "select(" + std::to_string(id.lVal) + ", " + std::to_string(flags) + ")";
    return actionResult;
}

HRESULT ScriptedAccessible::accDoDefaultAction(VARIANT id) {
    actions += "default(" + std::to_string(id.lVal) + ")";
    return actionResult;
}

HRESULT ScriptedAccessible::Give(const std::optional<std::wstring>& text, BSTR* out) {
    *out = text && !text->empty() ? Bstr(*text).Detach() : nullptr;
    if (!text) {
        return E_FAIL;
    }
    return *out ? S_OK : S_FALSE;
}

const AccessibleScript& ScriptedAccessible::At(const VARIANT& id) const {
    return id.lVal == CHILDID_SELF ? script : children.at(id.lVal - 1)->script;
}

ScriptedWindow::ScriptedWindow() {
    const WNDCLASSW windowClass{.lpfnWndProc = AnswerGetObject, .lpszClassName = L"ScriptedWindow"};
    RegisterClassW(&windowClass);
    handle_ =
        CreateWindowW(windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    client->window = handle_;
}

ScriptedWindow::~ScriptedWindow() {
    DestroyWindow(handle_);
}

}  // namespace qzdom::test
