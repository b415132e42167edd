#include "msaa_uia/uia_ie_text.h"

#include <algorithm>

#include "diagnostics/trace.h"
#include "msaa_uia/acc_child_iterator.h"
#include "msaa_uia/screen_rect.h"
#include "msaa_uia/text_range.h"
#include "msaa_uia/uia_provider.h"
#include "platform/acc_object.h"

namespace qzdom {
namespace {

/// A visible range, with its rectangles, the one that holds the point, and its whole text.
struct RangeAtPoint {
    ComPtr<ITextRangeProvider> range;
    std::vector<RECT> rects;
    size_t index = 0;
    Bstr text;

    const RECT& Rect() const noexcept { return rects[index]; }
};

/// Each link of the chain has a trace site of its own, so that a trace tells which one broke. The content is the
/// object whose text pattern it is.
ComPtr<ITextProvider> GetWindowTextProvider(HWND window, ComPtr<IAccessible>& content) noexcept {
    if (!IsWindow(window)) {
        QZ_TRACE_AT_POINT_ERROR();
        return nullptr;
    }
    const auto client = GetClientAccessible(window);
    if (!client) {
        QZ_TRACE_AT_POINT_ERROR();
        return nullptr;
    }
    content = GetContentAccessible(client);
    if (!content) {
        QZ_TRACE_AT_POINT_ERROR();
        return nullptr;
    }
    const auto element = GetRawElementProvider(content);
    if (!element) {
        QZ_TRACE_AT_POINT_ERROR();
        return nullptr;
    }
    auto provider = CQZUiaProvider(element).GetTextProvider();
    if (!provider) {
        QZ_TRACE_AT_POINT_ERROR();
    }
    return provider;
}

/// The first range that has a rectangle holding the point.
bool FindRangeAtPoint(const TextRanges& ranges, POINT point, RangeAtPoint& found) {
    for (const auto& range : ranges) {
        auto rects = TryGetRangeRects(*range).value_or(std::vector<RECT>{});
        const auto holder = std::ranges::find_if(rects, [&](const RECT& rect) { return PtInRect(&rect, point); });
        if (holder != rects.end()) {
            found.index = static_cast<size_t>(holder - rects.begin());
            found.rects = std::move(rects);
            found.range = range;
            return true;
        }
    }
    return false;
}

bool HasRangeAtPoint(ITextProvider* provider, POINT point, RangeAtPoint& found) {
    TextRanges ranges;
    return provider && HasVisibleTextRanges(*provider, ranges) && FindRangeAtPoint(ranges, point, found);
}

/// A frame shows its text through a pane of its own inside the content. Only an object whose location holds the point,
/// or that tells none, can lead to the pane that shows the point.
bool FindRangeInPanes(IAccessible* content, POINT point, RangeAtPoint& found) {
    size_t visited = 0;
    for (CQZAccChildIterator walk(content); walk.IsValid() && visited++ < kMaxVisitedObjects;) {
        const AccChild child = walk.GetCurrentChild();
        const CQZAccObject object(child.object, child.childId);
        if (const RECT location = object.GetLocation(); IsValidRect(location) && !PtInRect(&location, point)) {
            walk.NextSkippingChildren();
            continue;
        }
        if (object.GetRole({}, /*useIA2Role=*/true) == ROLE_SYSTEM_PANE &&
            HasRangeAtPoint(GetTextProviderOf(object.GetAccessible()).Get(), point, found)) {
            return true;
        }
        walk.Next();
    }
    return false;
}

HRESULT ReadRangeAtPoint(HWND window, POINT point, RangeAtPoint& found) {
    ComPtr<IAccessible> content;
    const auto provider = GetWindowTextProvider(window, content);
    if (!provider) {
        QZ_TRACE_AT_POINT_ERROR();
        return E_FAIL;
    }
    if (!HasRangeAtPoint(provider.Get(), point, found) && !FindRangeInPanes(content.Get(), point, found)) {
        QZ_TRACE_AT_POINT_ERROR(point);
        return E_FAIL;
    }
    if (IsRectEmpty(&found.Rect())) {
        QZ_TRACE_AT_POINT_ERROR(point);
        return E_FAIL;
    }
    const HRESULT result = found.range->GetText(kUiaNoLengthLimit, found.text.Put());
    if (FAILED(result)) {
        QZ_TRACE_AT_POINT_ERROR(point, found.Rect());
    }
    return result;
}

/// The characters that the rectangle holding the point shows: those whose cell has its middle there, as on the
/// screen model's lines. A range with one rectangle shows all of its text in it.
std::wstring TextInRect(const RangeAtPoint& found) {
    if (found.rects.size() == 1) {
        return std::wstring(found.text.View());
    }
    std::wstring shown;
    // The rectangles that come later show the rest.
    for (ShownCharacterCursor character(*found.range, found.text.View(), found.rects);
         character.IsValid() && character.Rect() <= found.index; character.Next()) {
        if (character.Rect() == found.index) {
            shown += character.Character().Units();
        }
    }
    return shown;
}

/// A range over just the character under the point, or null.
ComPtr<ITextRangeProvider> FindCharacterAt(ITextRangeProvider& range, std::wstring_view text, POINT point) noexcept {
    CharacterCursor cursor(range, text);
    if (!cursor.IsValid()) {
        QZ_TRACE_AT_POINT_ERROR();
        return nullptr;
    }
    // A character without a cell, such as a break between lines, is passed over.
    do {
        if (PtInRect(&cursor.Cell(), point)) {
            return &cursor.Range();
        }
    } while (cursor.Next());
    if (!cursor.IsAtLast()) {
        QZ_TRACE_AT_POINT_ERROR(cursor.Index(), text.size());
    }
    return nullptr;
}

}  // namespace

CQZUiaIEText::CQZUiaIEText(HWND window) noexcept : window_(IsWindow(window) ? window : nullptr) {}

CQZUiaIEText::~CQZUiaIEText() {
    QZ_TRACE_AT_POINT();
}

HRESULT CQZUiaIEText::GetRangeTextAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept try {
    if (!text || !rect) {
        return E_INVALIDARG;
    }
    const POINT point{x, y};
    RangeAtPoint found;
    QZ_RETURN_IF_FAILED(ReadRangeAtPoint(window_, point, found));
    Bstr shown(TextInRect(found));

    *text = shown.Detach();
    *rect = found.Rect();
    QZ_TRACE_AT_POINT(point, text, *rect);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZUiaIEText::GetWordAtPoint(int32_t x, int32_t y, BSTR* text, RECT* rect) noexcept try {
    if (!text || !rect) {
        return E_INVALIDARG;
    }
    const POINT point{x, y};
    RangeAtPoint found;
    QZ_RETURN_IF_FAILED(ReadRangeAtPoint(window_, point, found));
    const auto range = found.text.Empty() ? nullptr : FindCharacterAt(*found.range, found.text.View(), point);
    if (!range) {
        return E_FAIL;
    }
    if (const HRESULT result = range->ExpandToEnclosingUnit(UiaTextUnit::Word); FAILED(result)) {
        QZ_TRACE_AT_POINT_ERROR();
        return result;
    }
    Bstr word;
    if (const HRESULT result = range->GetText(kUiaNoLengthLimit, word.Put()); FAILED(result)) {
        QZ_TRACE_AT_POINT_ERROR();
        return result;
    }

    *text = word.Detach();
    *rect = GetRangeFirstRect(*range);
    if (IsRectEmpty(rect)) {
        QZ_TRACE_AT_POINT_ERROR();
    }
    QZ_TRACE_AT_POINT(point, found.text.Get(), *rect);
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
