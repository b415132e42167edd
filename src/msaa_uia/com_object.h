#pragma once

#include <windows.h>

#include <unknwn.h>

#include "platform/ref_count.h"

namespace qzdom {

/// The base of the screen model, its items and the text-at-point object. The count starts at 0, and the object's
/// COM identity is a sub-object apart from its one interface.
template <typename Interface>
class CQZComObject : public Interface {
public:
    CQZComObject(const CQZComObject&) = delete;
    CQZComObject& operator=(const CQZComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept final {
        if (!out) {
            return E_INVALIDARG;
        }
        if (iid == __uuidof(IUnknown)) {
            *out = static_cast<IUnknown*>(&identity_);
        } else if (iid == __uuidof(Interface)) {
            *out = static_cast<Interface*>(this);
        } else {
            *out = nullptr;
            return E_FAIL;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept final { return count_.Increment(); }

    ULONG STDMETHODCALLTYPE Release() noexcept final {
        const ULONG count = count_.Decrement();
        if (count == 0) {
            DeletingDestructor(kFreeMemory);
        }
        return count;
    }

    void* DeletingDestructor(unsigned flags) noexcept final { return DestroyObject(this, flags); }

    /// Its slots follow those of the interface, so a host never meets them.
    virtual ~CQZComObject() = default;

protected:
    CQZComObject() noexcept = default;

private:
    class Identity final : public IUnknown {
    public:
        explicit Identity(CQZComObject& owner) noexcept : owner_(owner) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
            return owner_.QueryInterface(iid, out);
        }
        ULONG STDMETHODCALLTYPE AddRef() noexcept override { return owner_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() noexcept override { return owner_.Release(); }

    private:
        CQZComObject& owner_;
    };

    Identity identity_{*this};
    RefCount count_;
};

}  // namespace qzdom
