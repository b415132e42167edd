// All that a host needs to use qzdom.dll.
//
//     const HMODULE library = LoadLibraryW(L"qzdom.dll");
//     const auto getFactory = qzdom::FindExport<qzdom::GetQZNodeFactoryFunction>(library, "GetQZNodeFactory");
//     qzdom::IQZDomNode* root = nullptr;
//     if (getFactory && SUCCEEDED(getFactory()->CreateDocumentNode(window, OBJID_CLIENT, 0, listener, &root))) {
//         root->BuildChildren();
//         ...
//     }
//
// Wide strings and vectors cross the interface, so the host must be built with the same C++ library as the DLL.
// Before FreeLibrary, release every object and call IQZNodeFactory::StopWatchingAll.
#pragma once

#include <windows.h>

#include "qzdom/dom_node.h"
#include "qzdom/event_listener.h"
#include "qzdom/node_factory.h"
#include "qzdom/node_interfaces.h"
#include "qzdom/screen_model.h"
#include "qzdom/text_interfaces.h"
#include "qzdom/uia_text.h"

namespace qzdom {

/// The export "GetQZNodeFactory". It gives the one factory of the process and adds no reference.
using GetQZNodeFactoryFunction = IQZNodeFactory*() noexcept;

/// The export "GetScreenModel". The caller owns one reference to the model. E_INVALIDARG for a null pointer,
/// E_OUTOFMEMORY for a lack of memory.
using GetScreenModelFunction = HRESULT(HWND window, IQZScreenModel** model) noexcept;

/// The export "GetUiaIEText". The object has no reference yet: the caller takes the first. Null for a lack of memory.
using GetUiaIETextFunction = IQZUiaIEText*(HWND window) noexcept;

/// GetProcAddress with the function's type. Null when the library is null or has no such export.
template <typename Function>
Function* FindExport(HMODULE library, const char* name) noexcept {
    return library ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

}  // namespace qzdom
