#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessible2.h"
#include "platform/uia_text_pattern.h"
#include "tests/support/scripted_object.h"

namespace qzdom::test {

/// What an accessible object or a simple element answers. The call for a missing value fails, and an empty string is
/// given as S_FALSE with null, as servers do.
struct AccessibleScript {
    LONG role = 0;
    std::optional<std::wstring> name;
    std::optional<LONG> state = 0;
    std::optional<std::wstring> value;
    std::optional<std::wstring> description;
    std::optional<std::wstring> help;
    std::optional<std::wstring> shortcut;
    std::optional<RECT> location;
    /// Given in place of the role number.
    std::optional<std::wstring> roleString;
    /// Without it the object has no IAccessible2.
    std::optional<LONG> ia2Role;
};

class ScriptedAccessible : public ScriptedObject<IAccessible2, IServiceProvider, IOleWindow, IEnumVARIANT> {
public:
    explicit ScriptedAccessible(AccessibleScript initial = {}) : script(std::move(initial)) {}

    /// Appends a child, which is lent.
    ScriptedAccessible* Add(AccessibleScript child);
    /// Appends a child that has no object of its own, for which this one answers.
    void AddSimple(AccessibleScript child) { Add(std::move(child))->simple_ = true; }

    AccessibleScript script;
    std::vector<ComPtr<ScriptedAccessible>> children;
    /// Makes the object enumerate these in place of the children that it announces.
    std::optional<std::vector<Variant>> entries;
    /// The answer of get_accSelection, which fails without one.
    std::optional<Variant> selection;
    /// The answer for OBJID_CLIENT.
    ComPtr<IAccessible> client;
    /// The answer for the IAccessibleEx service.
    ComPtr<IAccessibleEx> automation;
    HWND window = nullptr;
    /// Runs whenever the children are counted.
    std::function<void()> onCountChildren;
    /// The result of accSelect and accDoDefaultAction, and a log of their calls.
    HRESULT actionResult = S_OK;
    std::string actions;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override;
    STDMETHODIMP GetWindow(HWND* out) override { return Answer(out, window); }
    STDMETHODIMP Next(ULONG count, VARIANT* out, ULONG* fetched) override;
    STDMETHODIMP Reset() override { return S_OK; }
    STDMETHODIMP Skip(ULONG) override { return S_OK; }

    STDMETHODIMP get_accChildCount(LONG* count) override;
    STDMETHODIMP get_accChild(VARIANT id, IDispatch** child) override;
    STDMETHODIMP get_accName(VARIANT id, BSTR* out) override { return Give(At(id).name, out); }
    STDMETHODIMP get_accValue(VARIANT id, BSTR* out) override { return Give(At(id).value, out); }
    STDMETHODIMP get_accDescription(VARIANT id, BSTR* out) override { return Give(At(id).description, out); }
    STDMETHODIMP get_accHelp(VARIANT id, BSTR* out) override { return Give(At(id).help, out); }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT id, BSTR* out) override { return Give(At(id).shortcut, out); }
    STDMETHODIMP get_accRole(VARIANT id, VARIANT* out) override;
    STDMETHODIMP get_accState(VARIANT id, VARIANT* out) override;
    STDMETHODIMP get_accSelection(VARIANT* out) override;
    STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) override;
    STDMETHODIMP accSelect(LONG flags, VARIANT id) override;
    STDMETHODIMP accDoDefaultAction(VARIANT id) override;
    STDMETHODIMP role(LONG* out) override { return Answer(out, script.ia2Role.value()); }

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP get_accParent(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_accHelpTopic(BSTR*, VARIANT, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accFocus(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP accNavigate(LONG, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP accHitTest(LONG, LONG, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_nRelations(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_relation(LONG, IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP get_relations(LONG, IUnknown**, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

private:
    static HRESULT Give(const std::optional<std::wstring>& text, BSTR* out);
    const AccessibleScript& At(const VARIANT& id) const;

    bool simple_ = false;
};

/// A real window that answers WM_GETOBJECT with a scripted client object.
class ScriptedWindow {
public:
    ScriptedWindow();
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;
    ~ScriptedWindow();

    HWND Handle() const { return handle_; }

    const ComPtr<ScriptedAccessible> client = MakeRef<ScriptedAccessible>(AccessibleScript{ROLE_SYSTEM_CLIENT});

private:
    HWND handle_;
};

}  // namespace qzdom::test
