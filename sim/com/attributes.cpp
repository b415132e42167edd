/*
 * Turns the attributes written on an element into the VARIANTs that DOM callers get. A lookup by
 * name first tries the properties computed from form state or style, then a table that gives a
 * type for a name and tag, and ends with the written text or VT_NULL. Attribute nodes and
 * collections keep no values: they hold the element, and a node also its name, and read the
 * element at each call. The document mode decides whether a node gives the typed value or the
 * text, and whether an unspecified tabindex is listed.
 */
#include "sim/com/attributes.h"

#include "platform/numbers.h"
#include "sim/com/styles.h"
#include "sim/model/forms.h"
#include "sim/model/url.h"

namespace qzdom::sim::com {
namespace {

// Each kind selects one branch of TypedValue. AriaShort is a number only in standards mode, and
// Handler gives an object rather than the script's text.
enum class Type { String, Url, Flag, Long, Short, AriaShort, Handler };

struct PropertyInfo {
    std::wstring_view name;
    Type type;
    /// The tags that have the property, each between spaces; empty for all.
    std::wstring_view tags;
    // Passed to Element::Number along with the name. Only the Long, Short and AriaShort branches
    // use the outcome.
    int initial = 0;
};

// Names must be in lower case, because the lookup lowers the asked name and then compares exactly.
// The first row that fits wins, so a name may have several rows with different tags: "size" has 20
// as its initial number for INPUT and 0 for SELECT. A row without tags would hide any later row of
// the same name.
constexpr PropertyInfo kProperties[] = {
    {L"accesskey", Type::String},
    {L"alt", Type::String, L" IMG AREA INPUT OBJECT "},
    {L"aria-level", Type::AriaShort},
    {L"aria-posinset", Type::AriaShort},
    {L"aria-setsize", Type::AriaShort},
    {L"cols", Type::Long, L" TABLE "},
    {L"colspan", Type::Long, L" TD TH ", 1},
    {L"disabled", Type::Flag},
    {L"href", Type::Url, L" A AREA "},
    {L"id", Type::String},
    {L"lang", Type::String},
    {L"longdesc", Type::String, L" IMG FRAME IFRAME "},
    {L"multiple", Type::Flag, L" SELECT "},
    {L"name", Type::String, L" A BUTTON FRAME IFRAME IMG INPUT MAP OBJECT SELECT TEXTAREA "},
    {L"onblur", Type::Handler},
    {L"onclick", Type::Handler},
    {L"onfocus", Type::Handler},
    {L"onkeydown", Type::Handler},
    {L"onmousedown", Type::Handler},
    {L"onmouseover", Type::Handler},
    {L"readonly", Type::Flag, L" INPUT TEXTAREA "},
    {L"rowspan", Type::Long, L" TD TH ", 1},
    {L"size", Type::Long, L" INPUT ", 20},
    {L"size", Type::Long, L" SELECT "},
    {L"src", Type::Url, L" IMG INPUT "},
    {L"start", Type::Long, L" OL ", 1},
    {L"summary", Type::String, L" TABLE "},
    {L"tabindex", Type::Short},
    {L"title", Type::String},
    {L"value", Type::Long, L" LI "},
};

/// What a script engine makes of an event attribute.
class ScriptFunction : public Implements<DocumentObject, IDispatch> {
public:
    using Implements::Implements;
};

// Expects a lower-case name. The tag is searched with a space on both sides, so that " A " is
// found in " A AREA " but not in " AREA ".
const PropertyInfo* FindProperty(const model::Element& element, std::wstring_view name) {
    for (const PropertyInfo& property : kProperties) {
        if (property.name == name && (property.tags.empty() || Contains(property.tags, L" " + element.Tag() + L" "))) {
            return &property;
        }
    }
    return nullptr;
}

// Returns from within the switch when the type decides the value. A branch that breaks instead
// falls back to the written text, or VT_NULL when there is none.
Variant TypedValue(Document& document, model::Element& element, const PropertyInfo& property) {
    const std::wstring* const written = element.Find(property.name);
    const int number = element.Number(property.name, property.initial);
    switch (property.type) {
        case Type::String:
            return written ? Variant::FromString(*written) : StringVariant(L"");
        case Type::Url:
            return StringVariant(written ? model::ResolveUrl(document.url, *written) : L"");
        case Type::Flag:
            // The pointer is tested, not the text: disabled="false" still gives true, and only a
            // missing attribute gives false.
            return Variant::FromBool(written);
        case Type::Long:
            return Variant::FromI4(number);
        case Type::Short:
            // Clamped rather than cut to 16 bits: 40000 becomes 32767, not a negative number.
            return Variant::FromI2(ClampTo<SHORT>(number));
        case Type::AriaShort:
            // In other modes, aria-level="3" leaves as the text "3". A missing attribute gives
            // VT_NULL in every mode, never a number.
            if (written && element.Mode() == DocumentMode::Standards) {
                return Variant::FromI2(ClampTo<SHORT>(number));
            }
            break;
        case Type::Handler:
            // The script text is not looked at: its presence alone yields a function object, made
            // anew for each call.
            if (written) {
                return Variant::FromDispatch(MakeRef<ScriptFunction>(document));
            }
            break;
    }
    return WrittenAttribute(element, property.name);
}

// Made anew for each request, so one attribute can have several nodes. The name is lowered once
// here, which lets the methods pass it on in any mode.
class AttributeNode : public Implements<ElementObject, IHTMLDOMAttribute> {
public:
    AttributeNode(Document& document, model::Element& element, std::wstring_view name)
        : Implements(document, element), name_(ToLowerCopy(name)) {}

    HRESULT OnGetNodeName(BSTR* result) override { return Give(name_, result); }
    HRESULT OnGetSpecified(VARIANT_BOOL* result) override { return GiveFlag(element_.Has(name_), result); }

    HRESULT OnGetNodeValue(VARIANT* result) override {
        // For colspan="2", legacy mode gives the number 2 and the other modes give the text "2".
        const bool isTyped = element_.Mode() == DocumentMode::Legacy;
        return Give(isTyped ? PropertyOf(document_, element_, name_) : WrittenAttribute(element_, name_), result);
    }

private:
    const std::wstring name_;
};

/// The old engine lists every attribute that the element could have, whether specified or not. Here tabindex stands
/// for those.
class AttributeCollection : public Implements<ElementObject, IHTMLAttributeCollection, IHTMLAttributeCollection3> {
public:
    using Implements::Implements;

    // The flag adds one or nothing: an element with three attributes and no tabindex has a length
    // of 4 in legacy mode and 3 otherwise.
    HRESULT OnGetLength(LONG* result) override { return Answer(result, Specified() + ListsUnspecified()); }

    HRESULT OnGetNamedItem(BSTR name, IHTMLDOMAttribute** result) override { return Give(Named(ViewOf(name)), result); }

    HRESULT OnItem(LONG index, IHTMLDOMAttribute** result) override { return Give(At(index), result); }

    HRESULT OnItem(VARIANT* key, IDispatch** result) override {
        if (!key) {
            return E_POINTER;
        }
        // Success is judged by whether a node was given, not by what Give returns. A key that is
        // neither a string nor an integer becomes -1, which At never finds.
        Give(key->vt == VT_BSTR ? Named(ViewOf(key->bstrVal)) : At(IntegerOf(*key).value_or(-1)), result);
        return *result ? S_OK : E_INVALIDARG;
    }

private:
    static constexpr std::wstring_view kUnspecified = L"tabindex";

    LONG Specified() const { return static_cast<LONG>(element_.Attributes().size()); }
    // A written tabindex is already among the specified attributes, so it must not be added a
    // second time.
    bool ListsUnspecified() const { return element_.Mode() == DocumentMode::Legacy && !element_.Has(kUnspecified); }

    ComPtr<IHTMLDOMAttribute> Named(std::wstring_view name) {
        const bool listed =
            element_.Has(ToLowerCopy(name)) || (ListsUnspecified() && EqualsIgnoreCase(name, kUnspecified));
        return listed ? MakeRef<AttributeNode>(document_, element_, name) : nullptr;
    }

    // Specified attributes keep the element's order, and the unspecified one comes right after
    // them: with three specified, it has index 3. Any other index gives null.
    ComPtr<IHTMLDOMAttribute> At(LONG index) {
        if (index >= 0 && index < Specified()) {
            return MakeRef<AttributeNode>(document_, element_, element_.Attributes()[index].name);
        }
        return index == Specified() && ListsUnspecified() ? Named(kUnspecified) : nullptr;
    }
};

}  // namespace

// The special cases must come before the table, which knows "value" only for LI and has no rows
// for the others. Checked() serves both "checked" of an INPUT and "selected" of an OPTION.
Variant PropertyOf(Document& document, model::Element& element, std::wstring_view name) {
    const std::wstring lower = ToLowerCopy(name);
    if ((lower == L"checked" && element.Is(L"INPUT")) || (lower == L"selected" && element.Is(L"OPTION"))) {
        return Variant::FromBool(element.Checked());
    }
    if (lower == L"value" && element.Is(L"INPUT", L"TEXTAREA")) {
        return StringVariant(model::ValueOf(element));
    }
    if (lower == L"type" && element.Is(L"INPUT")) {
        return StringVariant(model::InputType(element));
    }
    // Any element gets a style object, whether or not it has a style attribute.
    if (lower == L"style") {
        return Variant::FromDispatch(MakeInlineStyle(document, element));
    }
    const PropertyInfo* const property = FindProperty(element, lower);
    return property ? TypedValue(document, element, *property) : WrittenAttribute(element, lower);
}

// Tells an empty attribute from a missing one: the first is a string, the second VT_NULL.
Variant WrittenAttribute(const model::Element& element, std::wstring_view name) {
    if (const std::wstring* const written = element.Find(ToLowerCopy(name))) {
        return Variant::FromString(*written);
    }
    Variant null;
    null.vt = VT_NULL;
    return null;
}

// One class serves both interfaces, so this collection and that of the next function have the same
// length and order.
ComPtr<IHTMLAttributeCollection> MakeAttributeCollection(Document& document, model::Element& element) {
    return MakeRef<AttributeCollection>(document, element);
}

ComPtr<IHTMLAttributeCollection3> MakeAttributeCollection3(Document& document, model::Element& element) {
    return MakeRef<AttributeCollection>(document, element);
}

}  // namespace qzdom::sim::com
