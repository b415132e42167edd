#pragma once

// The provider side of UI Automation's text pattern, which MinGW does not declare.

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>
#include <uiautomationcore.h>

namespace qzdom {

enum class UiaTextUnit : int { Character, Format, Word, Line, Paragraph, Page, Document };

enum class UiaEndpoint : int { Start, End };

enum class UiaIdentifierType : int { Property, Pattern, Event, ControlType, TextAttribute };

/// The type of UiaLookupId, which gives the number that the running system has assigned to a published GUID.
using UiaLookupIdFunction = int(WINAPI*)(UiaIdentifierType type, const GUID* guid);

/// The length limit of GetText that sets none.
inline constexpr int kUiaNoLengthLimit = -1;

struct UiaScreenPoint {
    double x;
    double y;
};

struct ITextRangeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* other, BOOL* same) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(UiaEndpoint endpoint, ITextRangeProvider* other,
                                                       UiaEndpoint otherEndpoint, int* order) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(UiaTextUnit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(int id, VARIANT value, BOOL backward,
                                                    ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                               ITextRangeProvider** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int id, VARIANT* value) = 0;
    /// A vector of VT_R8: left, top, width and height for each line.
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(UiaTextUnit unit, int count, int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(UiaEndpoint endpoint, UiaTextUnit unit, int count,
                                                         int* moved) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(UiaEndpoint endpoint, ITextRangeProvider* other,
                                                          UiaEndpoint otherEndpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) = 0;
};

struct ITextProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) = 0;
    /// A vector of VT_UNKNOWN.
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaScreenPoint point, ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(int* supported) = 0;
};

}  // namespace qzdom

__CRT_UUID_DECL(qzdom::ITextRangeProvider, 0x5347AD7B, 0xC355, 0x46F8, 0xAF, 0xF5, 0x90, 0x90, 0x33, 0x58, 0x2F, 0x63)
__CRT_UUID_DECL(qzdom::ITextProvider, 0x3589C92C, 0x63F3, 0x4367, 0x99, 0xBB, 0xAD, 0xA6, 0x53, 0xB7, 0x7C, 0xF2)
