// Finding a text in the page, and replacing a piece of it.

#include <limits>
#include <optional>
#include <vector>

#include "platform/numbers.h"
#include "text_services/text_node.h"
#include "text_services/units/character_classes.h"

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

/// A range of the node's content between two offsets, which may lie inside a control that holds them.
HRESULT CreateRangeOverContent(const NodeContent& content, int64_t start, int64_t end, ComPtr<IHTMLTxtRange>& range) {
    PointerPair ends;
    if (FAILED(content.CreateElementRange(range, ends)) || FAILED(content.MoveToOffset(*ends.start, start)) ||
        FAILED(content.MoveToOffset(*ends.end, end)) ||
        FAILED(content.Page().markupServices->MoveRangeToPointers(ends.start, ends.end, range))) {
        return E_FAIL;
    }
    return S_OK;
}

/// How many matches in hidden text a search passes over before it gives up.
constexpr int kMostHiddenMatches = 10000;

/// A text as a search compares it: each run of white space as one space, and in lower case when case is ignored.
/// White space is what the text units part words at, so that a match reads as the units read it, whatever the C
/// library's table says.
std::wstring ComparedForm(std::wstring_view text, bool ignoresCase) {
    std::wstring compared;
    for (const wchar_t c : text) {
        if (!IsUnitWhitespace(c)) {
            compared += c;
        } else if (!compared.ends_with(L' ')) {
            compared += L' ';
        }
    }
    if (ignoresCase) {
        CharLowerBuffW(compared.data(), ClampTo<DWORD>(compared.size()));
    }
    return compared;
}

/// Whether the parts of a match that the page shows read as the text sought. The engine's match holds the hidden
/// text between them: it may have matched across it as it does across tags, which the page shows as one text, or have
/// matched characters of it, which nobody sees.
HRESULT ShowsAsSought(const NodeContent& content, const std::vector<TextRange>& parts, BSTR text, FindTextFlags flags,
                      bool& shows) {
    std::wstring shown;
    for (const TextRange& part : parts) {
        PointerPair ends;
        ComPtr<IHTMLTxtRange> range;
        Bstr piece;
        QZ_RETURN_IF_FAILED(content.CreatePointerAtOffset(part.start, ends.start));
        QZ_RETURN_IF_FAILED(content.CreatePointerAtOffset(part.end, ends.end));
        QZ_RETURN_IF_FAILED(content.CreateRangeBetween(ends, range));
        QZ_RETURN_IF_FAILED(range->get_text(piece.Put()));
        shown += piece.View();
    }
    const bool ignoresCase = HasAny(flags, FindTextFlags::IgnoreCase);
    shows = ComparedForm(shown, ignoresCase) == ComparedForm(ViewOf(text), ignoresCase);
    return S_OK;
}

/// What the page shows at a position as a search reads it: nothing for an inline tag or text that takes no room, a
/// space where a tag parts words or hidden text leaves blank room, else the character.
std::optional<wchar_t> ShownCharacterAt(CQZNodeTextCache& cache, int32_t pos) {
    switch (cache.GetMarkupAt(pos)) {
        case PositionMarkup::InlineTag:
            return std::nullopt;
        case PositionMarkup::Text: {
            const wchar_t c = cache.GetCharAt(pos);
            return IsUnitWhitespace(c) ? L' ' : c;
        }
        default:
            return L' ';
    }
}

/// The first character that the page shows from a position on in a direction, a space past the text's ends.
wchar_t ShownCharacterFrom(CQZNodeTextCache& cache, int32_t pos, bool backward) {
    // Past a long run of tags, what follows stands apart from the match all the same.
    constexpr int kMostPassed = 256;
    for (int passed = 0; passed < kMostPassed && pos >= 0 && pos < cache.GetLength(); ++passed) {
        if (const auto shown = ShownCharacterAt(cache, pos)) {
            return *shown;
        }
        pos += backward ? -1 : 1;
    }
    return L' ';
}

/// Where a match of the text sought, in its compared form, ends when the page shows it from a position on as whole
/// words; nothing when it does not.
std::optional<int32_t> ShownMatchEnd(CQZNodeTextCache& cache, int32_t start, std::wstring_view sought,
                                     bool ignoresCase) {
    if (cache.FindHiddenRunAt(start) || IsWordCharacter(ShownCharacterFrom(cache, start - 1, true))) {
        return std::nullopt;
    }
    std::wstring read;
    int32_t end = start;
    for (int32_t pos = start; pos < cache.GetLength() && read.size() < sought.size(); ++pos) {
        const auto shown = ShownCharacterAt(cache, pos);
        if (!shown || (*shown == L' ' && read.ends_with(L' '))) {
            continue;
        }
        read += *shown;
        end = pos + 1;
    }
    if (ignoresCase) {
        CharLowerBuffW(read.data(), ClampTo<DWORD>(read.size()));
    }
    if (read != sought || IsWordCharacter(ShownCharacterFrom(cache, end, false))) {
        return std::nullopt;
    }
    return end;
}

/// Moves the range on from a match that was passed over, from just inside it, so that a match that overlaps this one
/// is still found. S_FALSE at the end of the text.
HRESULT StepPastMatch(IHTMLTxtRange& range, bool backward) {
    LONG moved = 0;
    if (FAILED(range.collapse(ToVariantBool(!backward))) ||
        FAILED(range.move(Bstr(L"character"), backward ? -1 : 1, &moved))) {
        return E_FAIL;
    }
    return moved != 0 ? S_OK : S_FALSE;
}

/// The nearest match of the text sought, in its compared form, in a span of starts, among those that hidden text
/// touches or crosses: the engine's whole words run on through hidden text beside a word, which the page shows as a
/// gap or as nothing, so the engine cannot find them. Only the places around each hidden run are read.
std::optional<TextRange> FindMatchBesideHidden(CQZNodeTextCache& cache, TextRange starts, int32_t endLimit,
                                               std::wstring_view sought, bool ignoresCase, bool backward) {
    // A match that ends in or crosses a run starts no more shown characters before it than the text holds.
    constexpr int32_t kMostPassed = 256;
    std::optional<TextRange> nearest;
    const auto tryAt = [&](int32_t start) {
        if (start < starts.start || start >= starts.end ||
            (nearest && (backward ? start <= nearest->start : start >= nearest->start))) {
            return;
        }
        if (const auto end = ShownMatchEnd(cache, start, sought, ignoresCase); end && *end <= endLimit) {
            nearest = TextRange{start, *end};
        }
    };
    const int32_t before = ClampedSubtract(starts.start, static_cast<int32_t>(sought.size()) + kMostPassed);
    for (const TextRange& run : cache.FindHiddenRuns({std::max(before, 0), starts.end})) {
        size_t shown = 0;
        for (int32_t pos = run.start - 1; pos >= 0 && run.start - pos <= kMostPassed && shown < sought.size(); --pos) {
            if (ShownCharacterAt(cache, pos)) {
                ++shown;
                tryAt(pos);
            }
        }
        int32_t after = run.end;
        while (after < cache.GetLength() && after - run.end < kMostPassed && !ShownCharacterAt(cache, after)) {
            ++after;
        }
        tryAt(after);
        if (nearest && !backward) {
            break;
        }
    }
    return nearest;
}

/// Where the page hides text: the nearest whole-word match of the engine that the page shows as such, or a nearer one
/// that hidden text touches. S_FALSE when there is none.
HRESULT FindShownAmongHidden(const NodeContent& content, CQZNodeTextCache& cache, IHTMLTxtRange& range, BSTR text,
                             std::wstring_view sought, FindTextFlags flags, TextRange& match) {
    const bool backward = HasAny(flags, kSearchesBackward);
    const bool ignoresCase = HasAny(flags, FindTextFlags::IgnoreCase);
    TextRange from;
    if (FAILED(content.GetRangeOffsets(&range, from))) {
        return E_FAIL;
    }
    std::optional<TextRange> whole;
    for (int passed = 0; passed < kMostHiddenMatches && !whole; ++passed) {
        TextRange found;
        const HRESULT result = FindFrom(content, range, text, flags, found);
        if (result != S_OK) {
            if (FAILED(result)) {
                return result;
            }
            break;
        }
        if (const auto end = ShownMatchEnd(cache, found.start, sought, ignoresCase)) {
            whole = TextRange{found.start, *end};
        } else if (const HRESULT stepped = StepPastMatch(range, backward); stepped != S_OK) {
            if (FAILED(stepped)) {
                return stepped;
            }
            break;
        }
    }
    const TextRange starts = backward ? TextRange{whole ? whole->start + 1 : 0, from.end}
                                      : TextRange{from.start, whole ? whole->start : cache.GetLength()};
    const auto nearer =
        FindMatchBesideHidden(cache, starts, backward ? from.end : cache.GetLength(), sought, ignoresCase, backward);
    if (!nearer && !whole) {
        return S_FALSE;
    }
    match = nearer ? *nearer : *whole;
    return S_OK;
}

/// Moves the range onto the nearest match that the page shows, passing over those in hidden text. S_FALSE when
/// there is none.
HRESULT FindShown(const NodeContent& content, CQZNodeTextCache& cache, IHTMLTxtRange& range, BSTR text,
                  FindTextFlags flags, TextRange& match) {
    // A page that hides nothing is searched by the engine alone, as fast as it can.
    if (cache.HidesAnything()) {
        const std::wstring sought = ComparedForm(ViewOf(text), HasAny(flags, FindTextFlags::IgnoreCase));
        if (!sought.starts_with(L' ') && !sought.ends_with(L' ')) {
            return FindShownAmongHidden(content, cache, range, text, sought, flags, match);
        }
    }
    const bool backward = HasAny(flags, kSearchesBackward);
    for (int passed = 0; passed < kMostHiddenMatches; ++passed) {
        QZ_RETURN_UNLESS_OK(FindFrom(content, range, text, flags, match));
        const auto parts = cache.FindShownParts(match);
        bool shows = !parts;
        if (parts && FAILED(ShowsAsSought(content, *parts, text, flags, shows))) {
            return E_FAIL;
        }
        if (shows) {
            return S_OK;
        }
        QZ_RETURN_UNLESS_OK(StepPastMatch(range, backward));
    }
    return S_FALSE;
}

/// Passes over a match at the selection's start, which is what the last search found.
HRESULT FindFromSelection(const NodeContent& content, CQZNodeTextCache& cache, IHTMLSelectionObject& selection,
                          BSTR text, FindTextFlags flags, TextRange& match) {
    ComPtr<IHTMLTxtRange> range;
    TextRange selected;
    QZ_RETURN_IF_FAILED(CreateRangeAtSelection(selection, range));
    if (FAILED(content.GetRangeOffsets(range, selected))) {
        return E_FAIL;
    }
    // The selection's own range stays inside a control that holds it, such as a button, so a search from it would
    // never go past the control. One over the node's content with the same ends searches all of it.
    if (ComPtr<IHTMLTxtRange> overContent;
        SUCCEEDED(CreateRangeOverContent(content, selected.start, selected.end, overContent))) {
        range = std::move(overContent);
    }
    QZ_RETURN_UNLESS_OK(FindShown(content, cache, *range, text, flags, match));
    if (match.start != selected.start) {
        return S_OK;
    }
    LONG moved = 0;
    if (FAILED(range->move(Bstr(L"character"), HasAny(flags, FindTextFlags::Backward) ? -1 : 1, &moved))) {
        return E_FAIL;
    }
    return moved != 0 ? FindShown(content, cache, *range, text, flags, match) : S_FALSE;
}

HRESULT FindFromEnd(const NodeContent& content, CQZNodeTextCache& cache, BSTR text, FindTextFlags flags,
                    TextRange& match) {
    ComPtr<IHTMLTxtRange> range;
    QZ_RETURN_IF_FAILED(CreateRangeAtEnd(content, !HasAny(flags, FindTextFlags::FromEnd), range));
    return FindShown(content, cache, *range, text, flags, match);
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

HRESULT PlaceCaret(const NodeContent& content, int32_t offset) {
    ComPtr<IHTMLTxtRange> range;
    QZ_RETURN_IF_FAILED(CreateRangeOverContent(content, offset, offset, range));
    return range->select();
}

/// Replaces what the page shows of a span and leaves its hidden text as it is: the new text takes the place of the
/// first shown part and the others are emptied. A span that the page hides whole gives way to the first position
/// after it that the page shows, where the new text goes in. Nothing when the span holds nothing hidden.
std::optional<HRESULT> ReplaceShown(const NodeContent& content, CQZNodeTextCache& cache, TextRange span, BSTR text,
                                    bool placesCaret) {
    auto parts = cache.FindShownParts(span);
    if (!parts) {
        const auto run = span.start == span.end ? cache.FindHiddenRunAt(span.start) : std::nullopt;
        if (!run) {
            return std::nullopt;
        }
        parts.emplace({TextRange{run->end, run->end}});
    } else if (parts->empty()) {
        const int32_t after = cache.FindHiddenRunAt(std::max(span.start, 0)).value_or(span).end;
        parts->push_back({after, after});
    }
    // From the last, so that the offsets of the parts before stay where they were.
    for (auto part = parts->rbegin(); part != parts->rend(); ++part) {
        const bool first = part + 1 == parts->rend();
        const HRESULT result = ReplaceBetween(content, part->start, part->end, first ? text : Bstr(L"").Get());
        if (FAILED(result)) {
            return result;
        }
    }
    const int32_t caret = ClampedAdd(parts->front().start, static_cast<int32_t>(SysStringLen(text)));
    return placesCaret ? PlaceCaret(content, caret) : S_OK;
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
    // Tells which matches lie in hidden text.
    cache_.Attach(Element(), 0);
    const HRESULT result = fromAnEnd ? FindFromEnd(Content(), cache_, text, flags, match)
                                     : FindFromSelection(Content(), cache_, *selection, text, flags, match);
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
    TextRange span{static_cast<int32_t>(start), static_cast<int32_t>(end)};
    const bool selected = SUCCEEDED(content.GetSelectionRange(selection));
    if (selected && FAILED(content.GetRangeOffsets(selection, span))) {
        return E_FAIL;
    }
    cache_.Attach(Element(), 0);
    if (const auto result = ReplaceShown(content, cache_, span, text, selected)) {
        return *result;
    }
    return selected ? ReplaceSelection(*selection, text) : ReplaceBetween(content, start, end, text);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

}  // namespace qzdom
