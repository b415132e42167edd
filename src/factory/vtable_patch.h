#pragma once

#include <windows.h>

#include <unknwn.h>

namespace qzdom {

/// Writes one entry of the object's function table, which every object of its class shares, and gives the entry that
/// was there. Nothing is written for a null entry, or when the table cannot be made writable.
void* ReplaceVtableEntry(IUnknown* object, size_t index, void* entry) noexcept;

/// Keeps the module that holds the object's function table loaded for good. Otherwise COM unloads it when the
/// apartment ends, however many of its objects are still referenced.
void PinModuleOfVtable(IUnknown* object) noexcept;

}  // namespace qzdom
