// Fills the node's attribute map, by the best route that the document mode offers.

#include "dom/attributes.h"
#include "dom/visibility.h"

#include "ie_node/ie_node.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// Whether the option is selected now. The attribute that the page wrote says only which one was selected first.
bool IsSelectedOption(IHTMLElement* element) {
    const auto option = QueryAs<IHTMLOptionElement>(element);
    return option ? ReadFlag(option, &IHTMLOptionElement::get_selected) : ReadAttribute(element, L"selected").IsTrue();
}

/// The text of a string or of a number; empty for any other value.
std::wstring TextOf(const Variant& value) {
    const auto number = value.AsI4();
    return number ? std::to_wstring(*number) : std::wstring(value.StringOrEmpty());
}

}  // namespace

void CQZDomNodeIE::LoadAttributes() noexcept try {
    attributeMapComplete_ = !element_ || IsTextRun() || tag_ == L"!";
    holdsWrittenAttributes_ = attributeMapComplete_;
    copiesAllAttributes_ = false;
    if (attributeMapComplete_) {
        return;
    }
    ForgetAttributes();
    if (ReadVariant(element_, &IHTMLElement::get_onmouseover).AsDispatch()) {
        StoreAttribute(L"onmouseover", L"true");
    }
    if (ReadVariant(element_, &IHTMLElement::get_onclick).AsDispatch()) {
        StoreAttribute(L"onclick", L"true");
    }
    copiesAllAttributes_ = ImportAttributeCollection();
    attributeMapComplete_ = copiesAllAttributes_ || ParseStartTagAttributes();
    holdsWrittenAttributes_ = attributeMapComplete_;
    if (!attributeMapComplete_) {
        LoadCommonAttributes();
    }
}
QZ_CATCH_RETURN()

const std::wstring* CQZDomNodeIE::FindCopiedAttribute(std::wstring_view name) const noexcept {
    // The engine finds an attribute by its name in any case.
    const auto entry =
        std::ranges::find_if(Attributes(), [&](const auto& entry) { return EqualsIgnoreCase(entry.first, name); });
    return entry != Attributes().end() ? &entry->second : nullptr;
}

std::wstring CQZDomNodeIE::CopiedAttributeText(std::wstring_view name) const {
    const std::wstring* const value = FindCopiedAttribute(name);
    return value ? *value : std::wstring();
}

std::optional<bool> CQZDomNodeIE::ReadAriaHidden() {
    if (!copiesAllAttributes_) {
        return GetAriaHidden(element_);
    }
    const std::wstring* const value = FindCopiedAttribute(L"aria-hidden");
    return value ? std::optional(EqualsIgnoreCase(*value, L"true")) : std::nullopt;
}

void CQZDomNodeIE::StoreElementAttributes(std::vector<NameAndValue> attributes) {
    // Either witness will do, so that one failed call does not give a password away.
    const auto saysPassword = [](const NameAndValue& attribute) {
        return attribute.name == L"type" && IsPasswordType(attribute.value);
    };
    const bool isPassword = IsOneOf(tag_, L"INPUT", L"") &&
                            (std::ranges::any_of(attributes, saysPassword) || IsPasswordField(element_, tag_));
    for (auto& [name, value] : attributes) {
        if (isPassword && name == L"value") {
            value.assign(value.size(), L'*');
        }
        StoreAttribute(std::move(name), std::move(value));
    }
}

void CQZDomNodeIE::CopyAttributes(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        if (std::wstring text = GetAttributeText(element_, name); !text.empty()) {
            StoreAttribute(name, std::move(text));
        }
    }
}

bool CQZDomNodeIE::ImportAttributeCollection() {
    if (IsOneOf(tag_, L"OBJECT", L"BODY")) {
        return false;
    }
    // Each attribute goes straight into the map, with no list of its own on the way. The characters of a password are
    // hidden before they are stored, so that a failure part of the way leaves none of them; either witness will do, so
    // that one failed call does not give a password away, and a "type" that comes after the value counts once all are
    // stored.
    const bool mayHoldPassword = IsOneOf(tag_, L"INPUT", L"");
    AriaRelationFlags relations = AriaRelationFlags::None;
    const bool read = CQZAttributeCollection::Attach(element_).ForEach([&](std::wstring name, std::wstring value) {
        const auto relation = name.starts_with(L"aria") ? RelationFromName(name.c_str()) : AriaRelationFlags::None;
        if (relation != AriaRelationFlags::None) {
            relations |= relation;
            name = std::wstring(L"aria-") + RelationName(relation);
        }
        if (mayHoldPassword && name == L"value" &&
            (IsPasswordType(GetAttributeValue(L"type")) || IsPasswordField(element_, tag_))) {
            value.assign(value.size(), L'*');
        }
        StoreAttribute(std::move(name), std::move(value));
    });
    if (!read) {
        return false;
    }
    ariaRelations_ = relations;
    if (const std::wstring* const value = mayHoldPassword ? FindAttribute(L"value") : nullptr;
        value && IsPasswordType(GetAttributeValue(L"type"))) {
        EditAttributes()[L"value"].assign(value->size(), L'*');
    }
    if (tag_ == L"OPTION") {
        StoreSelection();
    }
    return true;
}

void CQZDomNodeIE::StoreSelection() {
    if (IsSelectedOption(element_)) {
        StoreAttribute(L"selected", L"1");
    } else {
        EraseAttribute(L"selected");
    }
}

bool CQZDomNodeIE::ParseStartTagAttributes() {
    if (!IsOneOf(tag_, L"BUTTON", L"INPUT", L"SELECT", L"TEXTAREA", L"LABEL", L"IMG", L"AREA", L"A", L"OBJECT",
                 L"EMBED", L"ABBR", L"ACRONYM")) {
        return false;
    }
    const std::wstring html = ReadString(element_, &IHTMLElement::get_outerHTML);
    StoreElementAttributes(ParseStartTag(html));
    return !html.empty();
}

void CQZDomNodeIE::LoadCommonAttributes() {
    CopyAttributes({L"id", L"name"});
    if (ReadAttribute(element_, L"onfocus").vt == VT_DISPATCH) {
        StoreAttribute(L"onfocus", L"1");
    }
    if (const auto tabIndex = GetExplicitTabIndex(element_)) {
        StoreAttribute(L"tabindex", std::to_wstring(*tabIndex));
    }
}

void CQZDomNodeIE::CollectAttributes() noexcept try {
    if (attributeMapComplete_) {
        return;
    }
    CollectAttributesOfRole();
    if (IsContentEditable(element_)) {
        StoreAttribute(L"contenteditable", L"1");
    }
    attributeMapComplete_ = true;
}
QZ_CATCH_RETURN()

void CQZDomNodeIE::CollectAttributesOfRole() {
    if (role_ == RoleCode::Frame) {
        CopyAttributes({L"alt", L"title", L"name", L"contexthelp", L"src", L"longdesc"});
    } else if (tag_ == L"OPTION") {
        StoreSelection();
    } else if (role_ == RoleCode::Table) {
        CopyAttributes({L"datatable", L"summary"});
    } else if (role_ == RoleCode::Cell) {
        for (const wchar_t* span : {L"colspan", L"rowspan"}) {
            if (Variant value; SUCCEEDED(element_->getAttribute(Bstr(span), 0, value.Put()))) {
                StoreAttribute(span, TextOf(value));
            }
        }
        CopyAttributes({L"headers", L"scope", L"axis", L"abbr"});
    } else if (role_ == RoleCode::ListItem) {
        if (const Variant value = ReadAttribute(element_, L"value"); value.AsString() || value.AsI4() >= 1) {
            StoreElementAttributes({{L"value", TextOf(value)}});
        }
    } else if (tag_ == L"BLOCKQUOTE") {
        CopyAttributes({L"cite"});
    }
}

}  // namespace qzdom
