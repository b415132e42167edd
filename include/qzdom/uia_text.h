// The text-at-point object: which text a window shows at a point of the screen.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <cstdint>

namespace qzdom {

/// The export GetUiaIEText gives this object with no reference: the caller takes the first with AddRef, and the last
/// Release destroys it. Nothing is cached, so each call reads the window afresh, through UI Automation.
///
/// QueryInterface answers IUnknown and this interface, and E_FAIL for anything else.
///
/// Points and rectangles are screen pixels. The caller frees the text with SysFreeString. A call that fails leaves
/// both outputs as they were, and gives E_INVALIDARG for a null pointer, E_FAIL when the window shows no text at the
/// point, or the error of the window's text provider.
struct IQZUiaIEText : IUnknown {
    /// The text that the visible text range under the point shows in the rectangle that holds the point, and that
    /// rectangle. A range that covers several lines has a rectangle for each; a character belongs to the rectangle
    /// that holds the middle of its cell. The text of a frame is found as well as that of the window's own page.
    virtual HRESULT STDMETHODCALLTYPE GetRangeTextAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept = 0;

    /// The word under the point, which must lie on a character of such a range.
    virtual HRESULT STDMETHODCALLTYPE GetWordAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept = 0;

    /// Does nothing and gives 0.
    virtual HRESULT STDMETHODCALLTYPE Reserved() noexcept = 0;

    /// Not for the host, which calls Release.
    virtual void* DeletingDestructor(unsigned flags) noexcept = 0;

protected:
    ~IQZUiaIEText() = default;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IQZUiaIEText, 0xC8B92433, 0x4A1B, 0x467D, 0x8B, 0x6C, 0x9C, 0x74, 0x83, 0x67, 0x43, 0x72)
