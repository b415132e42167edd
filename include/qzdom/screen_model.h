// The screen model: the visible text of one window, as lines of positioned characters.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <cstddef>
#include <cstdint>

namespace qzdom {

/// Where one UTF-16 unit of a line's text is shown, in screen pixels, and in which colours.
struct CharRecord {
    /// The middle of the character's cell.
    int32_t x;
    /// The baseline, held within the line.
    int32_t y;
    uint8_t reserved1[12];
    /// As UI Automation gives them; 0 for a character that comes from no text range.
    uint32_t foreground;
    uint32_t background;
    uint8_t reserved2[44];
};

static_assert(sizeof(CharRecord) == 72);
static_assert(offsetof(CharRecord, x) == 0 && offsetof(CharRecord, y) == 4);
static_assert(offsetof(CharRecord, foreground) == 20 && offsetof(CharRecord, background) == 24);

/// The export GetScreenModel gives a model with one reference, which the caller releases.
///
/// The window is laid out at the first line request, and again after the window's thread has raised a WinEvent for
/// the end of a scroll or a task switch, a reorder or a name change. The events arrive on the thread that made the
/// model: use and release it there, and let that thread pump messages. Coordinates are screen pixels.
///
/// QueryInterface answers IUnknown and this interface, and E_FAIL for anything else. A null pointer argument
/// gives E_INVALIDARG.
struct IQZScreenModel : IUnknown {
    /// The line that contains y. Its text has a space for every 10 pixels between its runs (the rectangles of text
    /// ranges, and graphics, or the parts of them that newer ones leave uncovered) and ends with a carriage return.
    /// A character is on the run that holds the middle of its cell. A graphic is shown only where the window and the
    /// frames around it show at least half of it, and not when it is invisible.
    ///
    /// `chars` has `length` entries, one for each unit of the text; `runRects` and `runFlags` have `runCount`. The
    /// flags are all 0 and `runStrings` is null. The caller frees the strings with SysFreeString and the arrays with
    /// CoTaskMemFree. E_FAIL, with every output null or 0, when no line lies at y or memory runs out.
    virtual HRESULT STDMETHODCALLTYPE GetLine(int32_t y, BSTR* text, uint32_t* length, CharRecord** chars,
                                              BSTR* runStrings, uint32_t* runCount, RECT** runRects,
                                              uint32_t** runFlags) noexcept = 0;

    /// The top of the first line that starts below y. S_FALSE, with y as the top, when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetNextLine(int32_t y, int32_t* top) noexcept = 0;

    /// The top of the last line that ends above y. S_FALSE, with y as the top, when there is none.
    virtual HRESULT STDMETHODCALLTYPE GetPrevLine(int32_t y, int32_t* top) noexcept = 0;

    /// Restricts the model to the runs that lie at least half inside a rectangle, and cuts them to it.
    /// E_INVALIDARG, with no change, for a rectangle without width or with a negative height.
    virtual HRESULT STDMETHODCALLTYPE SetBounds(const RECT* bounds) noexcept = 0;

    /// Not for the host, which calls Release.
    virtual void* DeletingDestructor(unsigned flags) noexcept = 0;

protected:
    ~IQZScreenModel() = default;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::IQZScreenModel, 0x21AF2172, 0xBD0A, 0x4E0C, 0xAA, 0xAD, 0x68, 0x09, 0x65, 0xB7, 0xB7, 0xD2)
