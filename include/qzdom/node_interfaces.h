// The small interfaces that nodes of web content offer through QueryInterface.
//
// Each shares the reference count of its node. Such a node answers E_FAIL, not E_NOINTERFACE, for what it lacks.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>

namespace qzdom {

/// A value kept for the host; 0 at first. Document and edit nodes do not offer it.
struct IQZNodeUserValue : IUnknown {
    /// E_INVALIDARG for a null pointer.
    virtual HRESULT GetUserValue(uint32_t* value) noexcept = 0;
    virtual HRESULT SetUserValue(uint32_t value) noexcept = 0;
};

/// The selection of the node's document. The reserved operations give E_NOTIMPL.
struct IQZNodeSelection : IUnknown {
    virtual HRESULT ReservedSelectionOperation3() noexcept = 0;
    virtual HRESULT ReservedSelectionOperation4() noexcept = 0;
    /// The caller frees the text, which is empty when nothing is selected. E_INVALIDARG for a null pointer, E_FAIL
    /// when the selection cannot be read.
    virtual HRESULT GetSelectedText(BSTR* text) noexcept = 0;
    virtual HRESULT ReservedSelectionOperation6() noexcept = 0;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IQZNodeUserValue, 0xAB4A7A2B, 0x1FD9, 0x4E40, 0x8B, 0x78, 0x5F, 0x69, 0x7D, 0x49, 0x6B, 0x89)
__CRT_UUID_DECL(qzdom::IQZNodeSelection, 0x8A3C80EE, 0x59C4, 0x4708, 0xB2, 0x3A, 0x85, 0x0B, 0xB2, 0xCB, 0xAC, 0x84)
