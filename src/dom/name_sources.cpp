#include "dom/name_sources.h"

#include <algorithm>

#include "dom/attributes.h"
#include "dom/elements.h"
#include "dom/frames.h"
#include "platform/acc_object.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// An accessible object is foreign code: it may claim any number of children, and may contain itself.
constexpr LONG kMaxListItems = 100'000;
constexpr int kMaxNestedWindows = 16;

LONG RoleOf(IAccessible* accessible) noexcept {
    return CQZAccObject(accessible, CHILDID_SELF).GetRole({}, false);
}

LONG ChildCountOf(IAccessible& accessible) noexcept {
    return ReadValue(&accessible, &IAccessible::get_accChildCount).value_or(0);
}

std::vector<Variant> ChildrenOf(IAccessible& accessible) {
    std::vector<Variant> children(std::clamp<LONG>(ChildCountOf(accessible), 0, kMaxListItems));
    LONG fetched = 0;
    if (children.empty() ||
        FAILED(AccessibleChildren(&accessible, 0, ClampTo<LONG>(children.size()), children.data(), &fetched))) {
        return {};
    }
    children.resize(std::clamp<ptrdiff_t>(fetched, 0, std::ssize(children)));
    return children;
}

std::optional<LONG> IndexOfChild(IAccessible& list, const Variant& wanted) {
    const std::vector<Variant> items = ChildrenOf(list);
    const auto item = std::ranges::find_if(items, [&](const Variant& child) {
        return child.vt == wanted.vt && child.AsI4() == wanted.AsI4() && child.AsDispatch() == wanted.AsDispatch();
    });
    return item != items.end() ? std::optional(ClampTo<LONG>(item - items.begin())) : std::nullopt;
}

std::optional<MsaaListPosition> FindListPosition(IAccessible& container, int windowsLeft) {
    for (const Variant& child : ChildrenOf(container)) {
        const auto inner = QueryAs<IAccessible>(child.AsDispatch());
        const LONG role = RoleOf(inner);
        if (role == ROLE_SYSTEM_WINDOW) {
            return windowsLeft > 0 ? FindListPosition(*inner, windowsLeft - 1) : std::nullopt;
        }
        if (role != ROLE_SYSTEM_LIST) {
            continue;
        }
        const LONG count = ChildCountOf(*inner);
        Variant selection;
        if (count <= 0 || FAILED(inner->get_accSelection(selection.Put())) ||
            !IsOneOf(selection.vt, VT_EMPTY, VT_I4, VT_DISPATCH)) {
            return std::nullopt;
        }
        if (const auto index = selection.vt == VT_EMPTY ? std::optional<LONG>(0) : IndexOfChild(*inner, selection)) {
            return MsaaListPosition{*index, count};
        }
    }
    return std::nullopt;
}

ComPtr<IDispatch> SelectedOptionOf(IHTMLElement* element) noexcept {
    const auto select = QueryAs<IHTMLSelectElement>(element);
    const LONG selected = ReadValue(select, &IHTMLSelectElement::get_selectedIndex).value_or(0);
    const LONG length = ReadValue(select, &IHTMLSelectElement::get_length).value_or(0);
    const Variant index = Variant::FromI4(selected >= 0 && selected < length ? selected : 0);
    ComPtr<IDispatch> option;
    if (!select || FAILED(select->item(index, index, option.Put()))) {
        return nullptr;
    }
    return option;
}

ComPtr<IHTMLElement> FindElementById(IHTMLDocument2* document, std::wstring_view id) {
    const auto searchable = QueryAs<IHTMLDocument3>(document);
    ComPtr<IHTMLElement> element;
    if (!searchable || FAILED(searchable->getElementById(Bstr(id), element.Put()))) {
        return nullptr;
    }
    return element;
}

}  // namespace

std::wstring GetOptGroupLabel(IHTMLElement* element) {
    for (ComPtr<IHTMLElement> candidate = element; candidate; candidate = ParentOf(candidate)) {
        const std::wstring tag = TagNameOf(candidate);
        if (IsOneOfIgnoreCase(tag, L"", L"SELECT")) {
            break;
        }
        if (EqualsIgnoreCase(tag, L"OPTGROUP")) {
            return std::wstring(GetAttributeBstr(candidate, L"label").View());
        }
    }
    return {};
}

std::wstring GetSelectedOptionText(IHTMLElement* select) {
    const auto option = QueryAs<IHTMLOptionElement>(SelectedOptionOf(select));
    const auto element = QueryAs<IHTMLElement>(option);
    std::wstring text = GetAttributeText(element, L"aria-label");
    if (text.empty() && element) {
        text = ReadString(option, &IHTMLOptionElement::get_text);
    }
    if (text.empty()) {
        text = kNoBreakSpace;
    }
    const std::wstring group = GetOptGroupLabel(element);
    return group.empty() ? text : text + L" (" + group + L")";
}

std::wstring GetElementTextById(IHTMLDocument2* document, std::wstring_view id) {
    const auto element = FindElementById(document, id);
    return element ? ReadString(element, &IHTMLElement::get_innerText) : std::wstring();
}

bool HasElementWithId(IHTMLDocument2* document, std::wstring_view id) {
    return FindElementById(document, id) != nullptr;
}

namespace {

/// Searches the documents of the frames inside the element, and of the frames inside those, until the budget of frames
/// runs out.
bool FramesInsideHaveElementWithId(IHTMLElement* element, std::wstring_view id, LONG& budget) {
    for (const wchar_t* const tag : {L"IFRAME", L"FRAME"}) {
        const auto frames = GetElementsByTagName(element, tag);
        const LONG count = LengthOf(frames).value_or(0);
        for (LONG index = 0; index < count && budget > 0; ++index, --budget) {
            const auto frame = QueryAs<IHTMLElement>(ItemAt(frames, index));
            const auto document = frame ? GetFrameDocument(frame) : nullptr;
            if (!document) {
                continue;
            }
            ComPtr<IHTMLElement> body;
            if (HasElementWithId(document, id) || (SUCCEEDED(document->get_body(body.Put())) && body &&
                                                   FramesInsideHaveElementWithId(body, id, budget))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FrameInsideHasElementWithId(IHTMLElement* element, std::wstring_view id) {
    LONG budget = kMostFramesSearchedForId;
    return FramesInsideHaveElementWithId(element, id, budget);
}

std::wstring GetIdRefListText(IHTMLElement* element, std::wstring_view attribute) {
    const auto document = DocumentOf(element);
    const Bstr ids = GetAttributeBstr(element, attribute);
    return GetIdRefListText(document.Get(), ids.View());
}

std::wstring GetIdRefListText(IHTMLDocument2* document, std::wstring_view ids) {
    std::wstring text;
    for (const std::wstring_view id : SplitAtWhitespace(ids)) {
        AppendWithSpace(text, GetElementTextById(document, id));
    }
    return text;
}

std::wstring GetMediaFileName(std::wstring html) {
    CharLowerBuffW(html.data(), ClampTo<DWORD>(html.size()));
    for (const std::wstring_view extension : {L".mp3", L".mp4", L".xml", L".jpg"}) {
        if (const size_t dot = html.find(extension); dot != std::wstring::npos) {
            const size_t delimiter = html.find_last_of(L"/\"<", dot);
            const size_t start = delimiter == std::wstring::npos ? 0 : delimiter + 1;
            return html.substr(start, dot + extension.size() - start);
        }
    }
    return {};
}

std::optional<MsaaListPosition> GetMsaaListPosition(IAccessible& comboBox) {
    return IsOneOf(RoleOf(&comboBox), ROLE_SYSTEM_LIST, ROLE_SYSTEM_COMBOBOX, ROLE_SYSTEM_WINDOW)
               ? FindListPosition(comboBox, kMaxNestedWindows)
               : std::nullopt;
}

}  // namespace qzdom
