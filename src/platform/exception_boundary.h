#pragma once

#include <windows.h>

#include <new>

/// Ends the function-try-block of an entry from the host or the browser, so that no exception leaves the DLL.
/// Nothing inside throws but a failed allocation, so the result is the entry's answer to "out of memory":
///
///     HRESULT CQZDomNode::GetValue(std::wstring& value) noexcept try {
///         ...
///     }
///     QZ_CATCH_RETURN(E_OUTOFMEMORY)
///
/// An entry without a result passes no argument.
#define QZ_CATCH_RETURN(...) \
    catch (...) {            \
        return __VA_ARGS__;  \
    }

namespace qzdom {

/// The way back in: lets an entry that is called from inside the DLL fail like any other allocation.
inline void ThrowIfOutOfMemory(HRESULT result) {
    if (result == E_OUTOFMEMORY) {
        throw std::bad_alloc();
    }
}

}  // namespace qzdom
