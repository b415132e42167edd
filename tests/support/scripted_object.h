#pragma once

#include "platform/com.h"
#include "platform/ref_count.h"

namespace qzdom::test {

/// How many scripted objects are alive, for a fixture to check.
inline int liveScriptedObjects = 0;

/// IUnknown for an object whose answers a test sets. Created with MakeRef.
template <typename First, typename... Others>
class ScriptedObject : public First, public Others... {
public:
    ScriptedObject() { ++liveScriptedObjects; }
    ScriptedObject(const ScriptedObject&) = delete;
    ScriptedObject& operator=(const ScriptedObject&) = delete;
    virtual ~ScriptedObject() { --liveScriptedObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        const bool found =
            Offer<First, IUnknown>(iid, out) || Offer<First>(iid, out) || (Offer<Others>(iid, out) || ...);
        return found ? S_OK : E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return count_.Increment(); }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG count = count_.Decrement();
        if (count == 0) {
            delete this;
        }
        return count;
    }

protected:
    /// Answers for an interface, or for one that it derives from, if that is the one asked for.
    template <typename Interface, typename Base = Interface>
    bool Offer(REFIID iid, void** out) {
        if (iid != __uuidof(Base)) {
            return false;
        }
        *out = static_cast<Base*>(static_cast<Interface*>(this));
        AddRef();
        return true;
    }

private:
    RefCount count_;
};

}  // namespace qzdom::test
