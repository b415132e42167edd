#include "dom/image_maps.h"

#include "dom/attributes.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// A page's author chooses the name, so its letters may be those of any alphabet.
bool IsSameName(std::wstring_view a, std::wstring_view b) noexcept {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), ClampTo<int>(a.size()), b.data(), ClampTo<int>(b.size()), TRUE) == CSTR_EQUAL;
}

template <typename Interface>
ComPtr<IHTMLElement> FindByName(IHTMLElementCollection* elements, Getter<Interface, BSTR> getter,
                                std::wstring_view name) {
    const LONG length = LengthOf(elements).value_or(0);
    for (LONG index = 0; index < length; ++index) {
        const auto item = QueryAs<Interface>(ItemAt(elements, index));
        if (IsSameName(ReadString(item, getter), name)) {
            return QueryAs<IHTMLElement>(item);
        }
    }
    return nullptr;
}

}  // namespace

ComPtr<IHTMLElement> FindMapForImage(IHTMLDocument2* document, IHTMLImgElement* image) {
    std::wstring name = ReadString(image, &IHTMLImgElement::get_useMap);
    if (name.empty()) {
        return nullptr;
    }
    if (name.size() > 1 && name.front() == L'#') {
        name.erase(0, 1);
    }
    return FindByName(ElementsWithTag(document, L"MAP"), &IHTMLMapElement::get_name, name);
}

ComPtr<IHTMLElement> FindMapOutsideBody(IHTMLDocument2* document, IHTMLImgElement* image) {
    if (ReadString(image, &IHTMLImgElement::get_useMap).empty()) {
        return nullptr;
    }
    // Hardly any page has such a map, which counting shows without reading the name of every map for every image.
    const auto body = ReadObject(document, &IHTMLDocument2::get_body);
    if (LengthOf(ElementsWithTag(document, L"MAP")).value_or(0) ==
        LengthOf(GetElementsByTagName(body, L"MAP")).value_or(0)) {
        return nullptr;
    }
    const auto map = FindMapForImage(document, image);
    VARIANT_BOOL inBody = VARIANT_FALSE;
    return map && body && SUCCEEDED(body->contains(map, &inBody)) && inBody == VARIANT_TRUE ? nullptr : map;
}

ComPtr<IHTMLElement> FindImageUsingMap(IHTMLElement* map, std::wstring_view name) {
    if (name.empty()) {
        return nullptr;
    }
    const auto siblings = ReadObjectAs<IHTMLElementCollection>(ParentOf(map), &IHTMLElement::get_children);
    return FindByName(siblings, &IHTMLImgElement::get_useMap, L"#" + std::wstring(name));
}

}  // namespace qzdom
