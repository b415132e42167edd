#pragma once

#include "platform/com.h"
#include "platform/ref_count.h"

namespace qzdom {

/// The COM identity and the reference count of an object that embeds it. The count starts at 0.
class CQZInnerUnknown : public IUnknown {
public:
    /// Answers IUnknown alone, and E_FAIL for the rest.
    HRESULT QueryInterface(REFIID iid, void** object) noexcept final {
        QZ_RETURN_IF_FAILED(Answer(object, nullptr));
        if (iid != __uuidof(IUnknown)) {
            return E_FAIL;
        }
        AddRef();
        return Answer(object, static_cast<IUnknown*>(this));
    }

    ULONG AddRef() noexcept final { return count_.Increment(); }

    ULONG Release() noexcept final {
        const ULONG count = count_.Decrement();
        if (count == 0) {
            DeletingDestructor(kFreeMemory);
        }
        return count;
    }

    /// How many references there are now. Only an owner that knows that no other thread holds one may act on it.
    ULONG Count() const noexcept { return count_.Get(); }

    /// Destroys the embedding object.
    virtual void* DeletingDestructor(uint32_t flags) noexcept = 0;

protected:
    ~CQZInnerUnknown() = default;

private:
    RefCount count_;
};

}  // namespace qzdom
