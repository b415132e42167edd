#include "factory/flash_fix.h"

#include <atomic>

#include "factory/vtable_patch.h"
#include "platform/com.h"
#include "platform/ref_count.h"
#include "platform/strings.h"
#include "platform/windows_version.h"

#include <ocidl.h>

namespace qzdom {
namespace {

using LoadFunction = HRESULT(STDMETHODCALLTYPE*)(IPersistPropertyBag*, IPropertyBag*, IErrorLog*);

/// After the three operations of IUnknown, GetClassID and InitNew.
constexpr size_t kLoadSlot = 5;

// Controls load on the threads of all tabs.
std::atomic<bool> forceWindowMode = true;
std::atomic<LoadFunction> savedLoad = nullptr;

/// The page's parameters, but for "wmode".
class CQZPropertyBagWrapper final : public IPropertyBag {
public:
    explicit CQZPropertyBagWrapper(IPropertyBag* bag) noexcept : bag_(bag) {}

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        QZ_RETURN_IF_FAILED(Answer(object, nullptr));
        if (!IsOneOf(iid, __uuidof(IUnknown), __uuidof(IPropertyBag))) {
            return E_NOINTERFACE;
        }
        *object = ComPtr<IPropertyBag>(this).Detach();
        return S_OK;
    }

    ULONG AddRef() noexcept override { return count_.Increment(); }

    ULONG Release() noexcept override {
        const ULONG count = count_.Decrement();
        if (count == 0) {
            delete this;
        }
        return count;
    }

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) noexcept override try {
        if (!name || !value) {
            return E_INVALIDARG;
        }
        if (forceWindowMode && EqualsIgnoreCase(name, L"wmode")) {
            // The VARIANT comes in with a type but no content, so it must not be cleared.
            *value = Variant::FromString(L"Window").Detach();
            return S_OK;
        }
        return bag_ ? bag_->Read(name, value, log) : E_FAIL;
    }
    QZ_CATCH_RETURN(E_OUTOFMEMORY)

    HRESULT Write(LPCOLESTR name, VARIANT* value) noexcept override { return bag_ ? bag_->Write(name, value) : E_FAIL; }

private:
    ComPtr<IPropertyBag> bag_;
    RefCount count_;
};

HRESULT STDMETHODCALLTYPE HookedPersistPropertyBagLoad(IPersistPropertyBag* self, IPropertyBag* bag,
                                                       IErrorLog* log) noexcept try {
    const LoadFunction load = savedLoad;
    return load ? load(self, MakeRef<CQZPropertyBagWrapper>(bag), log) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

ComPtr<IPersistPropertyBag> CreateFlashControl() noexcept {
    CLSID flashClass{};
    ComPtr<IUnknown> control;
    if (FAILED(CLSIDFromProgID(L"ShockwaveFlash.ShockwaveFlash", &flashClass)) ||
        FAILED(CoCreateInstance(flashClass, nullptr, CLSCTX_ALL, __uuidof(IUnknown), control.PutVoid()))) {
        return nullptr;
    }
    return QueryAs<IPersistPropertyBag>(control);
}

/// Holds the control whose table is patched, and puts the table right before this library's code goes away.
class HookHolder {
public:
    ~HookHolder() {
        if (control_) {
            ReplaceVtableEntry(control_, kLoadSlot, reinterpret_cast<void*>(savedLoad.load()));
        }
    }

    void Install() noexcept {
        if (attempted_.exchange(true)) {
            return;
        }
        control_ = CreateFlashControl();
        if (control_) {
            PinModuleOfVtable(control_);
            void* const hook = reinterpret_cast<void*>(&HookedPersistPropertyBagLoad);
            savedLoad = reinterpret_cast<LoadFunction>(ReplaceVtableEntry(control_, kLoadSlot, hook));
        }
    }

private:
    std::atomic<bool> attempted_ = false;
    ComPtr<IPersistPropertyBag> control_;
};

HookHolder hookHolder;

}  // namespace

void InstallFlashWindowedModeHook() noexcept {
    if (!IsWindows8OrLater()) {
        hookHolder.Install();
    }
}

void SetFlashForceWindowMode(bool on) noexcept {
    forceWindowMode = on;
}

}  // namespace qzdom
