#pragma once

// Readers of an element's HTML attributes. A null element or a failing call reads as an absent attribute.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dom/elements.h"

namespace qzdom {

/// The attribute's text; empty when it is absent, empty or not a string. Where the engine's own reading of the
/// attribute is empty, the text is taken as the page wrote it.
std::wstring GetAttributeText(IHTMLElement* element, std::wstring_view name);
/// Whether GetAttributeText would give a text, without copying it.
bool HasAttributeText(IHTMLElement* element, std::wstring_view name);

/// The attribute's string as the engine reads it; null when it is absent, empty or not a string.
Bstr GetAttributeBstr(IHTMLElement* element, std::wstring_view name);

bool HasMultipleAttribute(IHTMLElement* element);
bool HasReadOnlyAttribute(IHTMLElement* element);
bool HasAltOrTitle(IHTMLElement* element);

/// The descendants with that tag; null for an empty tag.
ComPtr<IHTMLElementCollection> GetElementsByTagName(IHTMLElement* element, std::wstring_view tag);

struct NameAndValue {
    std::wstring name;
    std::wstring value;

    bool operator==(const NameAndValue&) const = default;
};

/// One attribute node of an element, or none.
class CQZAttribute {
public:
    explicit CQZAttribute(IHTMLDOMAttribute* attribute = nullptr) noexcept : attribute_(attribute) {}

    bool IsValid() const noexcept { return attribute_ != nullptr; }
    /// In lower case.
    std::wstring GetName() const;
    /// A value of another type is converted; a boolean reads "True" or "False".
    std::wstring GetValueText() const;

private:
    ComPtr<IHTMLDOMAttribute> attribute_;
};

/// The attribute nodes of an element. Old document modes offer none.
class CQZAttributeCollection {
public:
    static CQZAttributeCollection Attach(IHTMLElement* element) noexcept;

    CQZAttribute GetNamedItem(std::wstring_view name) const;
    /// Every attribute that has a name; nothing when the collection cannot be read.
    std::optional<std::vector<NameAndValue>> ReadAll() const;
    /// Hands each attribute that has a name to take(name, value) as it is read, in order; false, before any, when the
    /// collection cannot be read.
    template <typename Take>
    bool ForEach(Take take) const;

private:
    /// The number of attributes; nothing when the collection cannot be read.
    std::optional<LONG> Length() const noexcept;
    CQZAttribute At(LONG index) const noexcept;

    ComPtr<IHTMLAttributeCollection3> collection_;
};

template <typename Take>
bool CQZAttributeCollection::ForEach(Take take) const {
    const auto length = Length();
    if (!length) {
        return false;
    }
    for (LONG index = 0; index < *length; ++index) {
        if (const CQZAttribute attribute = At(index); attribute.IsValid()) {
            if (std::wstring name = attribute.GetName(); !name.empty()) {
                take(std::move(name), attribute.GetValueText());
            }
        }
    }
    return true;
}

/// The attributes of the first start tag in a piece of HTML, in order and with their names in lower case. Character
/// references are decoded in "title", "alt" and "value" only.
std::vector<NameAndValue> ParseStartTag(std::wstring_view html);

/// The HTML with asterisks for the characters in the "value" attribute of each password field.
std::wstring MaskPasswordValues(std::wstring_view html);

/// The number in the element's own "tabindex" attribute, as opposed to the default that the engine reports.
std::optional<int32_t> GetExplicitTabIndex(IHTMLElement* element);

}  // namespace qzdom
