#pragma once

// Owners for what the DLL hands out. A real host has its own.

#include <memory>
#include <string>

#include "output.h"
#include "qzdom/qzdom.h"

namespace qzdom::example {

struct Releaser {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};

/// Takes over one reference.
template <typename Interface>
using Owned = std::unique_ptr<Interface, Releaser>;

/// Another interface of a node. Throws a Failure when the node does not offer it.
template <typename Interface>
Owned<Interface> Query(IUnknown& object) {
    void* result = nullptr;
    Check(object.QueryInterface(__uuidof(Interface), &result), L"QueryInterface");
    return Owned<Interface>(static_cast<Interface*>(result));
}

/// The text of a BSTR, which is freed.
inline std::wstring TakeString(BSTR text) {
    const std::unique_ptr<wchar_t, decltype(&SysFreeString)> owner(text, SysFreeString);
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

}  // namespace qzdom::example
