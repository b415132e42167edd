#include "dom/attributes.h"

#include "dom/character_references.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// The flag of getAttribute that asks for the text as the page wrote it.
constexpr LONG kAsWritten = 2;

/// Takes characters off the front of a text.
class Scanner {
public:
    explicit Scanner(std::wstring_view text) noexcept : rest_(text) {}

    bool AtEnd() const noexcept { return rest_.empty(); }

    /// Passes the character if it comes next.
    bool Take(wchar_t c) noexcept {
        const bool found = rest_.starts_with(c);
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    template <typename Test>
    std::wstring_view TakeUntil(Test isEnd) noexcept {
        const std::wstring_view taken(rest_.begin(), std::ranges::find_if(rest_, isEnd));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    void SkipWhitespace() noexcept {
        TakeUntil([](wchar_t c) { return !IsWhitespace(c); });
    }

private:
    std::wstring_view rest_;
};

std::wstring_view TakeAttributeValue(Scanner& scanner) noexcept {
    scanner.SkipWhitespace();
    if (!scanner.Take(L'=')) {
        return {};
    }
    scanner.SkipWhitespace();
    for (const wchar_t quote : {L'"', L'\''}) {
        if (scanner.Take(quote)) {
            const std::wstring_view value = scanner.TakeUntil([quote](wchar_t c) { return c == quote; });
            scanner.Take(quote);
            return value;
        }
    }
    return scanner.TakeUntil([](wchar_t c) { return IsOneOf(c, L' ', L'>'); });
}

std::wstring_view TakeNextTagName(Scanner& scanner) noexcept {
    scanner.TakeUntil([](wchar_t c) { return c == L'<'; });
    scanner.Take(L'<');
    return scanner.TakeUntil([](wchar_t c) { return c == L'>' || IsWhitespace(c); });
}

/// Views into the HTML.
struct WrittenAttribute {
    std::wstring_view name;
    std::wstring_view value;
};

/// Takes the rest of a start tag.
std::vector<WrittenAttribute> TakeAttributes(Scanner& scanner) {
    std::vector<WrittenAttribute> attributes;
    for (scanner.SkipWhitespace(); !scanner.AtEnd() && !scanner.Take(L'>'); scanner.SkipWhitespace()) {
        const auto name = scanner.TakeUntil([](wchar_t c) { return IsOneOf(c, L'=', L'>') || IsWhitespace(c); });
        attributes.push_back({name, TakeAttributeValue(scanner)});
    }
    return attributes;
}

/// Of an empty name, nothing.
Variant ReadAttributeText(IHTMLElement* element, std::wstring_view name) {
    if (name.empty()) {
        return {};
    }
    Variant value = ReadAttribute(element, name);
    if (value.AsString() == L"") {
        value = ReadAttribute(element, name, kAsWritten);
    }
    return value;
}

}  // namespace

std::wstring GetAttributeText(IHTMLElement* element, std::wstring_view name) {
    return std::wstring(ReadAttributeText(element, name).StringOrEmpty());
}

bool HasAttributeText(IHTMLElement* element, std::wstring_view name) {
    return !ReadAttributeText(element, name).StringOrEmpty().empty();
}

Bstr GetAttributeBstr(IHTMLElement* element, std::wstring_view name) {
    const Variant value = ReadAttribute(element, name);
    return value.StringOrEmpty().empty() ? Bstr() : Bstr(value.StringOrEmpty());
}

bool HasMultipleAttribute(IHTMLElement* element) {
    const Variant value = ReadAttribute(element, L"multiple");
    return value.IsTrue() || EqualsIgnoreCase(value.StringOrEmpty(), L"multiple");
}

bool HasReadOnlyAttribute(IHTMLElement* element) {
    const Variant value = ReadAttribute(element, L"readonly");
    return value.IsTrue() || value.vt == VT_BSTR;
}

bool HasAltOrTitle(IHTMLElement* element) {
    return HasAttributeText(element, L"alt") || HasAttributeText(element, L"title");
}

ComPtr<IHTMLElementCollection> GetElementsByTagName(IHTMLElement* element, std::wstring_view tag) {
    const auto searchable = QueryAs<IHTMLElement2>(element);
    ComPtr<IHTMLElementCollection> found;
    if (tag.empty() || !searchable || FAILED(searchable->getElementsByTagName(Bstr(tag), found.Put()))) {
        return nullptr;
    }
    return found;
}

std::wstring CQZAttribute::GetName() const {
    std::wstring name = ReadString(attribute_, &IHTMLDOMAttribute::get_nodeName);
    // Nearly every name is ASCII, which needs no call of the system.
    if (std::ranges::all_of(name, [](wchar_t c) { return c < 0x80; })) {
        std::ranges::transform(name, name.begin(), ToLower);
    } else {
        CharLowerBuffW(name.data(), ClampTo<DWORD>(name.size()));
    }
    return name;
}

std::wstring CQZAttribute::GetValueText() const {
    Variant value = ReadVariant(attribute_, &IHTMLDOMAttribute::get_nodeValue);
    if (value.vt != VT_BSTR) {
        VariantChangeType(&value, &value, VARIANT_ALPHABOOL | VARIANT_NOUSEROVERRIDE, VT_BSTR);
    }
    return std::wstring(value.StringOrEmpty());
}

CQZAttributeCollection CQZAttributeCollection::Attach(IHTMLElement* element) noexcept {
    CQZAttributeCollection holder;
    holder.collection_ = ReadObject(QueryAs<IHTMLElement5>(element), &IHTMLElement5::get_attributes);
    return holder;
}

CQZAttribute CQZAttributeCollection::GetNamedItem(std::wstring_view name) const {
    ComPtr<IHTMLDOMAttribute> item;
    if (name.empty() || !collection_ || FAILED(collection_->getNamedItem(Bstr(name), item.Put()))) {
        return CQZAttribute();
    }
    return CQZAttribute(item);
}

std::optional<std::vector<NameAndValue>> CQZAttributeCollection::ReadAll() const {
    std::vector<NameAndValue> attributes;
    const bool read = ForEach([&](std::wstring name, std::wstring value) {
        attributes.push_back({std::move(name), std::move(value)});
    });
    return read ? std::optional(std::move(attributes)) : std::nullopt;
}

std::optional<LONG> CQZAttributeCollection::Length() const noexcept {
    return ReadValue(collection_, &IHTMLAttributeCollection3::get_length);
}

CQZAttribute CQZAttributeCollection::At(LONG index) const noexcept {
    ComPtr<IHTMLDOMAttribute> item;
    return collection_ && SUCCEEDED(collection_->item(index, item.Put())) ? CQZAttribute(item) : CQZAttribute();
}

std::vector<NameAndValue> ParseStartTag(std::wstring_view html) {
    Scanner scanner(html);
    TakeNextTagName(scanner);
    std::vector<NameAndValue> attributes;
    for (const auto& [writtenName, value] : TakeAttributes(scanner)) {
        std::wstring name = ToLowerCopy(writtenName);
        if (IsOneOf(name, L"title", L"alt", L"value")) {
            attributes.push_back({std::move(name), DecodeCharacterReferences(value)});
        } else if (!name.empty()) {
            attributes.push_back({std::move(name), std::wstring(value)});
        }
    }
    return attributes;
}

std::wstring MaskPasswordValues(std::wstring_view html) {
    std::wstring masked;
    const wchar_t* copiedUpTo = html.data();
    for (Scanner scanner(html); !scanner.AtEnd();) {
        if (!EqualsIgnoreCase(TakeNextTagName(scanner), L"INPUT")) {
            continue;
        }
        const std::vector<WrittenAttribute> attributes = TakeAttributes(scanner);
        const bool isPassword = std::ranges::any_of(attributes, [](const WrittenAttribute& attribute) {
            return EqualsIgnoreCase(attribute.name, L"type") && IsPasswordType(attribute.value);
        });
        for (const auto& [name, value] : attributes) {
            if (isPassword && EqualsIgnoreCase(name, L"value") && !value.empty()) {
                masked.append(copiedUpTo, value.data()).append(DecodeCharacterReferences(value).size(), L'*');
                copiedUpTo = value.data() + value.size();
            }
        }
    }
    return masked.append(copiedUpTo, html.data() + html.size());
}

std::optional<int32_t> GetExplicitTabIndex(IHTMLElement* element) {
    const auto attributes =
        ReadObjectAs<IHTMLAttributeCollection>(QueryAs<IHTMLDOMNode>(element), &IHTMLDOMNode::get_attributes);
    if (ReadValue(attributes, &IHTMLAttributeCollection::get_length).value_or(0) == 0) {
        return std::nullopt;
    }
    Variant name = Variant::FromString(L"tabIndex");
    ComPtr<IDispatch> item;
    if (FAILED(attributes->item(&name, item.Put()))) {
        return std::nullopt;
    }
    const auto attribute = QueryAs<IHTMLDOMAttribute>(item);
    if (!ReadFlag(attribute, &IHTMLDOMAttribute::get_specified)) {
        return std::nullopt;
    }
    const Variant value = ReadVariant(attribute, &IHTMLDOMAttribute::get_nodeValue);
    if (const auto text = value.AsString()) {
        return ParseLeadingInteger(*text);
    }
    return value.vt == VT_I2 ? std::optional<LONG>(value.iVal) : value.AsI4();
}

}  // namespace qzdom
