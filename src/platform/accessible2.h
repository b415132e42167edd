#pragma once

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

namespace qzdom {

/// IAccessible2, which MinGW does not declare, up to the last operation that is called here.
struct IAccessible2 : IAccessible {
    virtual HRESULT STDMETHODCALLTYPE get_nRelations(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_relation(LONG index, IUnknown** relation) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_relations(LONG capacity, IUnknown** relations, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE role(LONG* role) = 0;
};

inline constexpr ULONG IA2_ROLE_CHECK_MENU_ITEM = 1027;
inline constexpr ULONG IA2_ROLE_RADIO_MENU_ITEM = 1055;
inline constexpr ULONG IA2_ROLE_TOGGLE_BUTTON = 1066;

inline constexpr ULONG IA2_STATE_INVALID_ENTRY = 0x40;
inline constexpr ULONG IA2_STATE_REQUIRED = 0x800;

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IAccessible2, 0xE89F726E, 0xC4F4, 0x4C19, 0xBB, 0x19, 0xB6, 0x47, 0xD7, 0xFA, 0x84, 0x78)
