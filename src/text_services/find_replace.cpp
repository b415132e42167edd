// Finding a text in the page, and replacing a piece of it.

#include <limits>

#include "text_services/text_node.h"

namespace qzdom {
namespace {

constexpr auto kFromAnEnd = FindTextFlags::FromStart | FindTextFlags::FromEnd;
constexpr auto kSearchesBackward = FindTextFlags::FromEnd | FindTextFlags::Backward;

/// A collapsed range at one end of the node's content. The range of most elements is that of the whole BODY.
HRESULT CreateRangeAtEnd(const NodeContent& content, bool atStart, ComPtr<IHTMLTxtRange>& range) {
    const PointerPair ends = content.GetElementContentPointers(content.Page().element);
    const auto& end = atStart ? ends.start : ends.end;
    return SUCCEEDED(content.CreateRangeBetween({end, end}, range)) ? S_OK : E_FAIL;
}

/// Unlike NodeContent::GetSelectionRange, this takes the caret for a selection.
HRESULT CreateRangeAtSelection(IHTMLSelectionObject& selection, ComPtr<IHTMLTxtRange>& range) noexcept {
    ComPtr<IDispatch> selected;
    QZ_RETURN_IF_FAILED(selection.createRange(selected.Put()));
    range = QueryAs<IHTMLTxtRange>(selected);
    return range ? S_OK : E_FAIL;
}

/// Moves the range onto the nearest match. S_FALSE when there is none.
HRESULT FindFrom(const NodeContent& content, IHTMLTxtRange& range, BSTR text, FindTextFlags flags,
                 TextRange& match) noexcept {
    using Limits = std::numeric_limits<LONG>;
    const LONG reach = HasAny(flags, kSearchesBackward) ? Limits::min() : Limits::max();
    const LONG options = FINDTEXT_WHOLEWORD | (HasAny(flags, FindTextFlags::IgnoreCase) ? 0 : FINDTEXT_MATCHCASE);
    VARIANT_BOOL found = VARIANT_FALSE;
    if (FAILED(range.findText(text, reach, options, &found))) {
        return E_FAIL;
    }
    if (!found) {
        return S_FALSE;
    }
    return SUCCEEDED(content.GetRangeOffsets(&range, match)) ? S_OK : E_FAIL;
}

/// Passes over a match at the selection's start, which is what the last search found.
HRESULT FindFromSelection(const NodeContent& content, IHTMLSelectionObject& selection, BSTR text, FindTextFlags flags,
                          TextRange& match) {
    ComPtr<IHTMLTxtRange> range;
    TextRange selected;
    QZ_RETURN_IF_FAILED(CreateRangeAtSelection(selection, range));
    if (FAILED(content.GetRangeOffsets(range, selected))) {
        return E_FAIL;
    }
    QZ_RETURN_UNLESS_OK(FindFrom(content, *range, text, flags, match));
    if (match.start != selected.start) {
        return S_OK;
    }
    LONG moved = 0;
    if (FAILED(range->move(Bstr(L"character"), HasAny(flags, FindTextFlags::Backward) ? -1 : 1, &moved))) {
        return E_FAIL;
    }
    return moved != 0 ? FindFrom(content, *range, text, flags, match) : S_FALSE;
}

HRESULT FindFromEnd(const NodeContent& content, BSTR text, FindTextFlags flags, TextRange& match) {
    ComPtr<IHTMLTxtRange> range;
    QZ_RETURN_IF_FAILED(CreateRangeAtEnd(content, !HasAny(flags, FindTextFlags::FromEnd), range));
    return FindFrom(content, *range, text, flags, match);
}

/// The flags of the second try, which starts from the end that the first one turned its back on.
FindTextFlags WrapAround(FindTextFlags flags) noexcept {
    const auto rest = Without(flags, FindTextFlags::WrapAround | FindTextFlags::Forward | FindTextFlags::Backward);
    if (HasAny(flags, FindTextFlags::Forward)) {
        return rest | FindTextFlags::FromStart;
    }
    return HasAny(flags, FindTextFlags::Backward) ? rest | FindTextFlags::FromEnd : rest;
}

HRESULT ReplaceSelection(IHTMLTxtRange& selection, BSTR text) noexcept {
    if (FAILED(selection.put_text(text))) {
        return E_FAIL;
    }
    selection.collapse(VARIANT_FALSE);
    return selection.select();
}

HRESULT ReplaceBetween(const NodeContent& content, uint32_t start, uint32_t end, BSTR text) {
    ComPtr<IHTMLTxtRange> range;
    PointerPair ends;
    const auto moveTo = [&](IMarkupPointer2& pointer, uint32_t offset) {
        return SUCCEEDED(content.MoveToOffset(pointer, offset));
    };
    if (FAILED(content.CreateElementRange(range, ends)) || !moveTo(*ends.start, start) ||
        !(moveTo(*ends.end, end) || (end > start && moveTo(*ends.end, start))) ||
        FAILED(content.Page().markupServices->MoveRangeToPointers(ends.start, ends.end, range))) {
        return E_FAIL;
    }
    return range->put_text(text);
}

}  // namespace

HRESULT CQZDomNodeIEText::FindTextOffset(BSTR text, uint32_t reserved, FindTextFlags flags, uint32_t* offset) noexcept
    try {
    if (ViewOf(text).empty() || !offset) {
        return E_INVALIDARG;
    }
    *offset = 0;
    if (!document_) {
        return E_FAIL;
    }
    ComPtr<IHTMLSelectionObject> selection;
    QZ_RETURN_IF_FAILED(document_->get_selection(selection.Put()));
    if (!selection) {
        return E_FAIL;
    }
    const bool fromAnEnd = HasAny(flags, kFromAnEnd);
    TextRange match;
    const HRESULT result = fromAnEnd ? FindFromEnd(Content(), text, flags, match)
                                     : FindFromSelection(Content(), *selection, text, flags, match);
    QZ_RETURN_IF_FAILED(result);
    if (result == S_OK) {
        return Answer(offset, match.start - (HasAny(flags, kSearchesBackward) ? SysStringLen(text) : 0));
    }
    const bool wraps = !fromAnEnd && HasAny(flags, FindTextFlags::WrapAround);
    return wraps ? FindTextOffset(text, reserved, WrapAround(flags), offset) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIEText::ReplaceText(uint32_t start, uint32_t end, BSTR text) noexcept try {
    if (!text) {
        return E_INVALIDARG;
    }
    const NodeContent content = Content();
    ComPtr<IHTMLTxtRange> selection;
    return SUCCEEDED(content.GetSelectionRange(selection)) ? ReplaceSelection(*selection, text)
                                                           : ReplaceBetween(content, start, end, text);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
