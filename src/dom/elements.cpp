#include "dom/elements.h"

#include "platform/strings.h"

namespace qzdom {

std::wstring TagNameOf(IHTMLElement* element) {
    return ReadString(element, &IHTMLElement::get_tagName);
}

ComPtr<IHTMLElement> ParentOf(IHTMLElement* element) noexcept {
    return ReadObject(element, &IHTMLElement::get_parentElement);
}

ComPtr<IHTMLDocument2> DocumentOf(IHTMLElement* element) noexcept {
    return ReadObjectAs<IHTMLDocument2>(element, &IHTMLElement::get_document);
}

ComPtr<IHTMLWindow2> WindowOf(IHTMLDocument2* document) noexcept {
    return ReadObject(document, &IHTMLDocument2::get_parentWindow);
}

ComPtr<IHTMLCurrentStyle> CurrentStyleOf(IHTMLElement* element) noexcept {
    return ReadObject(QueryAs<IHTMLElement2>(element), &IHTMLElement2::get_currentStyle);
}

ComPtr<IAccessible> AccessibleOf(IHTMLElement* element) noexcept {
    return QueryServiceFrom<IAccessible>(element);
}

HRESULT QueryAccessible(IHTMLElement* element, ComPtr<IAccessible>& accessible) noexcept {
    const auto provider = QueryAs<IServiceProvider>(element);
    if (!provider) {
        return E_FAIL;
    }
    QZ_RETURN_IF_FAILED(provider->QueryService(__uuidof(IAccessible), __uuidof(IAccessible), accessible.PutVoid()));
    return accessible ? S_OK : E_FAIL;
}

Variant ReadAttribute(IHTMLElement* element, std::wstring_view name, LONG flags) {
    Variant value;
    if (!element || FAILED(element->getAttribute(Bstr(name), flags, value.Put()))) {
        return {};
    }
    return value;
}

bool IsHeadingTag(std::wstring_view tag) noexcept {
    return tag.size() == 2 && ToUpper(tag[0]) == L'H' && tag[1] >= L'0' && tag[1] <= L'9';
}

bool IsContentEditable(IHTMLElement* element) noexcept {
    return ReadFlag(QueryAs<IHTMLElement3>(element), &IHTMLElement3::get_isContentEditable);
}

bool IsPasswordType(std::wstring_view type) noexcept {
    return StartsWithIgnoreCase(type, L"pass");
}

bool IsPasswordField(IHTMLElement* element) {
    return IsPasswordField(element, TagNameOf(element));
}

bool IsPasswordField(IHTMLElement* element, std::wstring_view tag) {
    const std::wstring read = tag.empty() ? TagNameOf(element) : std::wstring();
    return EqualsIgnoreCase(tag.empty() ? read : tag, L"INPUT") &&
           IsPasswordType(ReadAttribute(element, L"type").StringOrEmpty());
}

ComPtr<IHTMLElement> FindAncestorByTag(IHTMLElement* element, std::wstring_view tag) {
    ComPtr<IHTMLElement> ancestor = tag.empty() ? nullptr : ParentOf(element);
    while (ancestor && TagNameOf(ancestor) != tag) {
        ancestor = ParentOf(ancestor);
    }
    return ancestor;
}

bool ContainsElement(IHTMLElement* outer, IHTMLElement* inner) noexcept {
    VARIANT_BOOL contains = VARIANT_FALSE;
    return outer && SUCCEEDED(outer->contains(inner, &contains)) && contains;
}

ComPtr<IHTMLElementCollection> ElementsWithTag(IHTMLDocument2* document, std::wstring_view tag) {
    const auto all = ReadObject(document, &IHTMLDocument2::get_all);
    ComPtr<IDispatch> tagged;
    if (!all || FAILED(all->tags(Variant::FromString(tag), tagged.Put()))) {
        return nullptr;
    }
    return QueryAs<IHTMLElementCollection>(tagged);
}

std::optional<LONG> LengthOf(IHTMLElementCollection* collection) noexcept {
    return ReadValue(collection, &IHTMLElementCollection::get_length);
}

ComPtr<IDispatch> ItemAt(IHTMLElementCollection* collection, LONG index) noexcept {
    const Variant position = Variant::FromI4(index);
    ComPtr<IDispatch> item;
    if (!collection || FAILED(collection->item(position, position, item.Put()))) {
        return nullptr;
    }
    return item;
}

ComPtr<IHTMLElement> HtmlElementFromEvent(HWND window, LONG objectId, LONG childId) noexcept {
    ComPtr<IAccessible> accessible;
    Variant child;
    if (FAILED(AccessibleObjectFromEvent(window, objectId, childId, accessible.Put(), child.Put()))) {
        return nullptr;
    }
    return QueryServiceFrom<IHTMLElement>(accessible);
}

bool IsDesignModeOn(IHTMLDocument2* document) {
    return ReadString(document, &IHTMLDocument2::get_designMode).starts_with(L"On");
}

}  // namespace qzdom
