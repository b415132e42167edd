#include "text_services/node_text_cache.h"

#include <algorithm>
#include <array>
#include <utility>

#include "dom/elements.h"
#include "dom/markup_pointers.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "text_services/units/character_classes.h"

namespace qzdom {
namespace {

/// How many positions a window covers on each side of the one asked for.
constexpr int32_t kWindowReach = 128;
/// Besides those with a separator. Their tags read as a letter, so that only the engine tells them apart.
constexpr std::wstring_view kOtherWordBoundaries[] = {
    L"ADDRESS", L"ARTICLE", L"ASIDE",  L"BLOCKQUOTE", L"BODY",    L"CAPTION",  L"CENTER",     L"DD",
    L"DETAILS", L"DIALOG",  L"DIR",    L"DL",         L"DT",      L"FIELDSET", L"FIGCAPTION", L"FIGURE",
    L"FOOTER",  L"FORM",    L"HEADER", L"HTML",       L"LEGEND",  L"LI",       L"MAIN",       L"MENU",
    L"NAV",     L"OL",      L"PRE",    L"SECTION",    L"SUMMARY", L"TD",       L"TH",         L"UL",
};

/// The tags of controls, which stand inside a line as boxes of their own.
bool IsControlTag(std::wstring_view tag) noexcept {
    return IsOneOfIgnoreCase(tag, L"BUTTON", L"INPUT", L"OPTGROUP", L"OPTION", L"SELECT", L"TEXTAREA");
}

/// The value and a space; empty when the value cannot be read.
std::wstring ReadInputText(IHTMLInputElement* input) {
    auto value = TryReadString(input, &IHTMLInputElement::get_value);
    if (!value) {
        return {};
    }
    // A field that does not tell its type may be a password field.
    if (const auto type = TryReadString(input, &IHTMLInputElement::get_type); !type || IsPasswordType(*type)) {
        std::ranges::fill(*value, L'*');
    }
    return *value + L' ';
}

}  // namespace

std::optional<wchar_t> GetBlockSeparatorChar(std::wstring_view tag) noexcept {
    if (EqualsIgnoreCase(tag, L"P")) {
        return kParagraphMark;
    }
    if (IsHeadingTag(tag) ||
        IsOneOfIgnoreCase(tag, L"DIV", L"TABLE", L"TR", L"THEAD", L"TFOOT", L"TBODY", L"BR", L"HR")) {
        return L'\n';
    }
    return std::nullopt;
}

bool BoundsWords(std::wstring_view tag) noexcept {
    return GetBlockSeparatorChar(tag) || std::ranges::any_of(kOtherWordBoundaries, [&](std::wstring_view other) {
               return EqualsIgnoreCase(tag, other);
           });
}

void CQZNodeTextCache::Attach(IHTMLElement* element, int32_t offset) {
    *this = {};
    auto document = DocumentOf(element);
    auto [reader, end] = CreatePointerPair(QueryAs<IMarkupServices>(document));
    if (!reader || !end || FAILED(reader->MoveToContent(element, TRUE))) {
        return;
    }
    const auto contentStart = MarkupPositionOf(reader);
    if (!contentStart ||
        FAILED(reader->MoveToMarkupPosition(nullptr, ClampedAdd(*contentStart, std::max(offset, 0)))) ||
        FAILED(end->MoveAdjacentToElement(element, ELEM_ADJ_AfterEnd))) {
        return;
    }
    const auto input = QueryAs<IHTMLInputElement>(element);
    // The markup of an INPUT can hold a password, so it is not read even when the value is out of reach.
    if (input || EqualsIgnoreCase(TagNameOf(element), L"INPUT")) {
        window_.Append(ReadInputText(input));
        length_ = window_.End();
    } else if (const auto endPosition = MarkupPositionOf(end)) {
        length_ = std::max(ClampedSubtract(*endPosition, *contentStart), 0);
        contentStart_ = *contentStart;
        reader_ = std::move(reader);
        document_ = std::move(document);
    }
}

wchar_t CQZNodeTextCache::GetCharAt(int32_t pos) {
    return Reach(pos) ? window_.text[pos - window_.start] : 0;
}

wchar_t CQZNodeTextCache::GetMappedCharAt(int32_t pos, uint32_t& offset) {
    // Answered from memory, since a reader of raw characters may have moved the window away in between.
    if (pos >= skipped_.from && pos < skipped_.to) {
        offset = skipped_.to;
        return skipped_.found;
    }
    const int32_t from = pos;
    bool readable = Reach(pos);
    while (readable &&
           IsOneOf(window_.slots[pos - window_.start], Slot::Filler, Slot::BoundaryFiller, Slot::ControlFiller)) {
        readable = Reach(++pos);
    }
    offset = std::clamp(pos, 0, length_);
    const wchar_t found = readable ? window_.text[pos - window_.start] : 0;
    if (pos > from) {
        skipped_ = {from, static_cast<int32_t>(offset), found};
    }
    return found;
}

PositionMarkup CQZNodeTextCache::GetMarkupAt(int32_t pos) {
    switch (Reach(pos) ? window_.slots[pos - window_.start] : Slot::Text) {
        case Slot::Filler:
            return PositionMarkup::InlineTag;
        case Slot::BoundaryFiller:
        case Slot::Separator:
            return PositionMarkup::BoundaryTag;
        case Slot::LineBreak:
            return PositionMarkup::LineBreakTag;
        case Slot::ControlFiller:
            return PositionMarkup::ControlTag;
        case Slot::Space:
            return DecideSpaceAt(pos) ? PositionMarkup::CollapsedSpace : PositionMarkup::Text;
        case Slot::CollapsedSpace:
            return PositionMarkup::CollapsedSpace;
        default:
            return PositionMarkup::Text;
    }
}

bool CQZNodeTextCache::DecideSpaceAt(int32_t pos) {
    const bool collapses = CollapsesSpaceAt(pos);
    // Reading the style moved the reader, but the window stays.
    const auto inRun = [](Slot slot) { return IsOneOf(slot, Slot::Text, Slot::Space); };
    auto& slots = window_.slots;
    const auto at = slots.begin() + (pos - window_.start);
    const auto first = std::find_if_not(std::make_reverse_iterator(at), slots.rend(), inRun).base();
    const auto last = std::find_if_not(at, slots.end(), inRun);
    std::replace(first, last, Slot::Space, collapses ? Slot::CollapsedSpace : Slot::Text);
    return collapses;
}

bool CQZNodeTextCache::CollapsesSpaceAt(int32_t pos) {
    if (!display_) {
        display_ = QueryAs<IDisplayServices>(document_);
    }
    ComPtr<IHTMLComputedStyle> style;
    if (!display_ || FAILED(reader_->MoveToMarkupPosition(nullptr, ClampedAdd(contentStart_, pos))) ||
        FAILED(display_->GetComputedStyle(reader_.Get(), style.Put()))) {
        return false;
    }
    // The engine's own mark of the text whose white space it keeps: PRE, TEXTAREA, XMP and their like, and any
    // element whose style keeps white space.
    return ReadValue(style, &IHTMLComputedStyle::get_preFormatted) == VARIANT_FALSE;
}

bool CQZNodeTextCache::Reach(int32_t pos) {
    if (pos < 0 || pos >= length_) {
        return false;
    }
    if (!window_.Contains(pos) && reader_) {
        window_ = ReadWindow(std::max(pos - kWindowReach, 0), std::min(ClampedAdd(pos, kWindowReach), length_));
    }
    return window_.Contains(pos);
}

CQZNodeTextCache::Window CQZNodeTextCache::ReadWindow(int32_t start, int32_t end) const {
    const auto reader = reader_;
    Window window{start};
    if (FAILED(reader->MoveToMarkupPosition(nullptr, ClampedAdd(contentStart_, start)))) {
        return window;
    }
    std::array<wchar_t, 2 * kWindowReach + 1> buffer;
    while (window.End() < end) {
        // Asking for no more than the window holds keeps a refill cheap in a run of any length.
        const LONG room = end - window.End();
        LONG count = room;
        MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
        ComPtr<IHTMLElement> element;
        if (FAILED(reader->Right(TRUE, &context, element.Put(), &count, buffer.data()))) {
            break;
        }
        if (context == CONTEXT_TYPE_None || (context == CONTEXT_TYPE_Text && count < 1)) {
            window.Append(window.text.empty() ? L" " : L"");
            break;
        }
        if (context == CONTEXT_TYPE_Text) {
            const auto last = buffer.begin() + std::min(count, room);
            std::replace(buffer.begin(), last, L'\r', L'\n');
            window.Append({buffer.begin(), last}, Slot::Space);
            continue;
        }
        const int64_t span = int64_t{MarkupPositionOf(reader).value_or(0)} - contentStart_ - window.End();
        if (span < 1) {
            break;
        }
        const std::wstring tag = TagNameOf(element);
        const auto separator = context != CONTEXT_TYPE_ExitScope ? GetBlockSeparatorChar(tag) : std::nullopt;
        window.AppendTag(std::min<int64_t>(span, room), separator, SlotOfTag(tag, separator.has_value()));
    }
    return window;
}

void CQZNodeTextCache::Window::Append(std::wstring_view characters, Slot space) {
    const size_t first = slots.size();
    slots.resize(first + characters.size(), Slot::Text);
    if (space != Slot::Text) {
        for (size_t i = 0; i < characters.size(); ++i) {
            if (IsUnitWhitespace(characters[i])) {
                slots[first + i] = space;
            }
        }
    }
    text += characters;
}

CQZNodeTextCache::Slot CQZNodeTextCache::SlotOfTag(std::wstring_view tag, bool separates) noexcept {
    if (EqualsIgnoreCase(tag, L"BR")) {
        return Slot::LineBreak;
    }
    if (separates) {
        return Slot::Separator;
    }
    if (BoundsWords(tag)) {
        return Slot::BoundaryFiller;
    }
    return IsControlTag(tag) ? Slot::ControlFiller : Slot::Filler;
}

void CQZNodeTextCache::Window::AppendTag(size_t span, std::optional<wchar_t> separator, Slot slot) {
    slots.insert(slots.end(), span, slot);
    text.append(span - 1, separator ? L' ' : kTagFiller);
    text += separator.value_or(kTagFiller);
}

}  // namespace qzdom
