#pragma once

// The lifetime and the IUnknown of every COM object of the browser.

#include <memory>
#include <string_view>

#include "generated/stubs.h"
#include "platform/com.h"
#include "sim/com/gate.h"

namespace qzdom::sim::com {

/// A document or a site. It stays alive while any of its objects is referenced.
class Owner : public std::enable_shared_from_this<Owner> {};

class Object {
public:
    explicit Object(Owner& owner) : owner_(owner) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// The object in a slot of its owner, made on first use. It keeps one identity for as long as the owner lives,
    /// whereas an object from MakeRef ends with its last reference.
    template <typename T, typename... Args>
    static ComPtr<T> In(std::unique_ptr<Object>& slot, Args&&... args) {
        if (!slot) {
            slot = std::make_unique<T>(std::forward<Args>(args)...);
            slot->isMember_ = true;
        }
        return static_cast<T*>(slot.get());
    }

    static std::string DescribeLive();

protected:
    ULONG Retain();
    ULONG Drop();
    HRESULT Query(REFIID iid, void** result);
    virtual IUnknown* Find(REFIID) { return nullptr; }

private:
    Owner& owner_;
    std::shared_ptr<Owner> pin_;
    ULONG references_ = 0;
    bool isMember_ = false;
    Object* previousLive_ = nullptr;
    Object* nextLive_ = nullptr;
};

/// Adds interfaces to a base class. The very first interface is the object's identity.
template <typename Base, typename... Interfaces>
class Implements : public Base, public Stub<Interfaces>... {
public:
    using Base::Base;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override { return this->Query(iid, result); }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->Retain(); }
    ULONG STDMETHODCALLTYPE Release() override { return this->Drop(); }

protected:
    IUnknown* Find(REFIID iid) override {
        IUnknown* found = Base::Find(iid);
        const bool wantsIdentity = iid == __uuidof(IUnknown);
        ((found = !found && (wantsIdentity || Stub<Interfaces>::Answers(iid)) ? static_cast<Stub<Interfaces>*>(this)
                                                                              : found),
         ...);
        return found;
    }
};

/// Answers QueryService with an object, which may be null, without counting a second call.
HRESULT GiveService(IUnknown* object, REFIID iid, void** result);

/// The engine gives a null BSTR for an empty text.
inline HRESULT Give(std::wstring_view text, BSTR* result) {
    return Answer(result, text.empty() ? nullptr : Bstr(text).Detach());
}

inline HRESULT Give(Variant value, VARIANT* result) {
    return Answer(result, value.Detach());
}

template <typename T, typename Interface>
HRESULT Give(ComPtr<T> object, Interface** result) {
    return Answer(result, object.Detach());
}

inline HRESULT GiveFlag(bool flag, VARIANT_BOOL* result) {
    return Answer(result, ToVariantBool(flag));
}

/// A VT_BSTR, whose string is null for an empty text.
Variant StringVariant(std::wstring_view text);
/// The number in a VARIANT of any integer type.
std::optional<LONG> IntegerOf(const VARIANT& value);

}  // namespace qzdom::sim::com
