#include "text_services/node_text_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <utility>

#include "dom/elements.h"
#include "dom/markup_pointers.h"
#include "ie_node/ie_node.h"
#include "node/events/refresh_target.h"
#include "node/tree_revision.h"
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

void CollectHiddenElements(IQZDomNode& node, ContentHiding parentHides, HiddenElements& hidden) {
    for (uint64_t index = 0; IQZDomNode* const child = node.GetChild(index); ++index) {
        ContentHiding hides = parentHides;
        const CQZDomNodeIE* const element = CQZDomNodeIE::From(child);
        // A run of text shares its element's key and is hidden along with it for whatever reason the element has,
        // which the element itself tells.
        if (element && !element->IsTextRun() && child->GetElementKey() != 0) {
            const HiddenReason reason = element->GetHiddenReason();
            if (reason != HiddenReason::HiddenParent) {
                const bool isHidden = child->IsHidden() && reason != HiddenReason::AriaHidden;
                const bool isInPlace = element->GetHiddenState() == HiddenState::Invisible;
                hides = !isHidden                                           ? ContentHiding::Shown
                        : isInPlace && parentHides != ContentHiding::Hidden ? ContentHiding::HiddenInPlace
                                                                            : ContentHiding::Hidden;
            }
            if (hides != parentHides) {
                hidden.emplace(child->GetElementKey(), hides);
            }
        }
        // The tree hides the options of a closed list, which the page's content holds all the same.
        if (child->GetTagName() != L"SELECT") {
            CollectHiddenElements(*child, hides, hidden);
        }
    }
}

/// Whether an element is listed, and then how it hides its content.
std::optional<ContentHiding> ListedHiding(const HiddenElements& hidden, IHTMLElement* element) {
    const auto found = hidden.find(ElementKeyOf(element));
    return found != hidden.end() ? std::optional(found->second) : std::nullopt;
}

/// How the text directly inside an element is hidden: the nearest listed element around it decides.
ContentHiding HidesContentOf(const HiddenElements& hidden, IHTMLElement* element) {
    if (hidden.empty()) {
        return ContentHiding::Shown;
    }
    for (ComPtr<IHTMLElement> scope(element); scope; scope = ReadObject(scope, &IHTMLElement::get_parentElement)) {
        if (const auto hides = ListedHiding(hidden, scope.Get())) {
            return *hides;
        }
    }
    return ContentHiding::Shown;
}

constexpr bool Hides(ContentHiding hiding) noexcept {
    return hiding != ContentHiding::Shown;
}

}  // namespace

HiddenElements FindHiddenElements(IQZDomNode& tree) {
    HiddenElements hidden;
    CollectHiddenElements(tree, ContentHiding::Shown, hidden);
    return hidden;
}

namespace {

std::shared_ptr<const HiddenElements> KeptHiddenElements(IQZDomNode& tree) {
    // A walk of the whole tree for each window of text would cost more than reading it: the list of the tree that was
    // asked last is kept until any tree changes. Shared, since a host's call during a read may ask for another tree.
    struct Kept {
        const IQZDomNode* tree = nullptr;
        uint64_t revision = 0;
        std::shared_ptr<const HiddenElements> hidden;
    };
    static std::mutex lock;
    static Kept kept;
    {
        const std::scoped_lock guard(lock);
        if (kept.hidden && kept.tree == &tree && kept.revision == TreeRevision()) {
            return kept.hidden;
        }
    }
    // Asking for the tree's children may build them, which counts as a change: the count is read after the walk.
    auto hidden = std::make_shared<const HiddenElements>(FindHiddenElements(tree));
    const std::scoped_lock guard(lock);
    kept = {&tree, TreeRevision(), hidden};
    return hidden;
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
    IQZDomNode* const tree = tree_;
    *this = {};
    tree_ = tree;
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
    while (readable && IsOneOf(window_.slots[pos - window_.start], Slot::Filler, Slot::BoundaryFiller,
                               Slot::ControlFiller, Slot::Hidden, Slot::HiddenInPlace)) {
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
        case Slot::Hidden:
            return PositionMarkup::InlineTag;
        case Slot::BoundaryFiller:
        case Slot::Separator:
            return PositionMarkup::BoundaryTag;
        case Slot::LineBreak:
            return PositionMarkup::LineBreakTag;
        case Slot::ControlFiller:
        case Slot::HiddenInPlace:
            return PositionMarkup::ControlTag;
        case Slot::Space:
            return DecideSpaceAt(pos) ? PositionMarkup::CollapsedSpace : PositionMarkup::Text;
        case Slot::CollapsedSpace:
            return PositionMarkup::CollapsedSpace;
        default:
            return PositionMarkup::Text;
    }
}

bool CQZNodeTextCache::IsHiddenAt(int32_t pos) {
    return Reach(pos) && IsOneOf(window_.slots[pos - window_.start], Slot::Hidden, Slot::HiddenInPlace);
}

bool CQZNodeTextCache::IsHiddenInPlaceAt(int32_t pos) {
    return Reach(pos) && window_.slots[pos - window_.start] == Slot::HiddenInPlace;
}

bool CQZNodeTextCache::HidesAnything() {
    return tree_ && !KeptHiddenElements(*tree_)->empty();
}

std::optional<std::vector<TextRange>> CQZNodeTextCache::FindShownParts(TextRange span) {
    // Reading a long span a window at a time would cost as much as reading the page.
    if (!HidesAnything()) {
        return std::nullopt;
    }
    std::vector<TextRange> parts;
    bool hides = false;
    const auto isHidden = [&](int32_t pos) { return IsHiddenAt(pos); };
    for (int32_t pos = std::max(span.start, 0); pos < span.end;) {
        const int32_t start = pos;
        while (pos < span.end && !isHidden(pos)) {
            ++pos;
        }
        if (pos > start) {
            parts.push_back({start, pos});
        }
        while (pos < span.end && isHidden(pos)) {
            hides = true;
            ++pos;
        }
    }
    return hides ? std::optional(std::move(parts)) : std::nullopt;
}

std::optional<TextRange> CQZNodeTextCache::FindHiddenRunAt(int32_t pos) {
    if (!HidesAnything() || !IsHiddenAt(pos)) {
        return std::nullopt;
    }
    TextRange run{pos, pos + 1};
    while (IsHiddenAt(run.start - 1)) {
        --run.start;
    }
    while (IsHiddenAt(run.end)) {
        ++run.end;
    }
    return run;
}

std::vector<TextRange> CQZNodeTextCache::FindHiddenRuns(TextRange span) {
    std::vector<TextRange> runs;
    if (!HidesAnything()) {
        return runs;
    }
    for (int32_t pos = std::max(span.start, 0); pos < span.end; ++pos) {
        if (const auto run = IsHiddenAt(pos) ? FindHiddenRunAt(pos) : std::nullopt) {
            runs.push_back(*run);
            pos = run->end;
        }
    }
    return runs;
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

CQZNodeTextCache::Window CQZNodeTextCache::ReadWindow(int32_t start, int32_t end) {
    const auto reader = reader_;
    Window window{start};
    if (FAILED(reader->MoveToMarkupPosition(nullptr, ClampedAdd(contentStart_, start)))) {
        return window;
    }
    // The tree may have changed since the last window; learning what it hides calls no engine.
    static const HiddenElements kNothing;
    const auto kept = tree_ ? KeptHiddenElements(*tree_) : nullptr;
    const HiddenElements& hidden = kept ? *kept : kNothing;
    // Whether each scope that the reader is in hides its content, the innermost last. The bottom one stands for all
    // the scopes around the window's start.
    std::vector<ContentHiding> hiding{HidesContentOf(hidden, ReadObject(reader, &IMarkupPointer::CurrentScope).Get())};
    const auto slotOf = [](ContentHiding hides) {
        return hides == ContentHiding::HiddenInPlace ? Slot::HiddenInPlace : Slot::Hidden;
    };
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
            if (Hides(hiding.back())) {
                window.AppendTag(last - buffer.begin(), std::nullopt, slotOf(hiding.back()));
                continue;
            }
            std::replace(buffer.begin(), last, L'\r', L'\n');
            window.Append({buffer.begin(), last}, Slot::Space);
            continue;
        }
        const int64_t span = int64_t{MarkupPositionOf(reader).value_or(0)} - contentStart_ - window.End();
        if (span < 1) {
            break;
        }
        const size_t taken = static_cast<size_t>(std::min<int64_t>(span, room));
        ContentHiding hides = hiding.back();
        if (!hidden.empty()) {
            const auto listed = ListedHiding(hidden, element.Get());
            if (context == CONTEXT_TYPE_EnterScope) {
                hides = listed.value_or(hiding.back());
                hiding.push_back(hides);
            } else if (context == CONTEXT_TYPE_ExitScope) {
                if (hiding.size() > 1) {
                    hiding.pop_back();
                } else {
                    hiding.back() = HidesContentOf(hidden, ReadObject(element, &IHTMLElement::get_parentElement).Get());
                }
            } else {
                hides = listed.value_or(hides);
            }
        }
        if (Hides(hides)) {
            window.AppendTag(taken, std::nullopt, slotOf(hides));
            continue;
        }
        const std::wstring tag = TagNameOf(element);
        const auto separator = context != CONTEXT_TYPE_ExitScope ? GetBlockSeparatorChar(tag) : std::nullopt;
        window.AppendTag(taken, separator, SlotOfTag(tag, separator.has_value()));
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
