#include "ie_node/tag_roles.h"

#include <span>

#include "dom/attributes.h"
#include "platform/strings.h"
#include "qzdom/flag_set.h"

namespace qzdom {
namespace {

using R = RoleCode;

struct NamedRole {
    std::wstring_view name;
    RoleCode role;
};

constexpr NamedRole kLandmarks[] = {
    {L"article", R::Article}, {L"aside", R::Complementary}, {L"main", R::Main},
    {L"nav", R::Navigation},  {L"section", R::Region},
};

constexpr NamedRole kFixedRoles[] = {
    {L"PROGRESS", R::ProgressBar},
    {L"DATALIST", R::ListBox},
    {L"BLOCKQUOTE", R::Block},
    {L"FORM", R::Block},
    {L"TEXT", R::Text},
    {L"HR", R::Separator},
    {L"BUTTON", R::Button},
    {L"OPTION", R::Option},
    {L"OPTGROUP", R::Group},
    {L"AREA", R::Link},
    {L"IMG", R::Image},
    {L"SVG", R::Svg},
    {L"UL", R::List},
    {L"OL", R::List},
    {L"DL", R::List},
};

constexpr NamedRole kRolesOutsideControls[] = {
    {L"P", R::Paragraph},
    {L"DIV", R::Block},
    {L"LI", R::ListItem},
    {L"DT", R::ListItem},
};

constexpr NamedRole kRolesUnlessEditable[] = {
    {L"FRAME", R::Frame}, {L"IFRAME", R::Frame}, {L"BODY", R::Document}, {L"TABLE", R::Table},
    {L"TD", R::Cell},     {L"TH", R::Cell},      {L"TR", R::Row},        {L"FIELDSET", R::Group},
};

constexpr NamedRole kMenuTypes[] = {{L"toolbar", R::ToolBar}, {L"contextmenu", R::ContextMenu}};
constexpr NamedRole kCommandTypes[] = {{L"checkbox", R::CheckBox}, {L"radio", R::RadioButton}};
constexpr NamedRole kInputTypes[] = {
    {L"submit", R::Button},     {L"reset", R::Button},      {L"button", R::Button},  {L"image", R::Button},
    {L"radio", R::RadioButton}, {L"checkbox", R::CheckBox}, {L"file", R::FileInput}, {L"hidden", R::None},
};

std::optional<RoleCode> Find(std::span<const NamedRole> table, std::wstring_view name) noexcept {
    const auto row = std::ranges::find_if(table, [&](const NamedRole& r) { return EqualsIgnoreCase(r.name, name); });
    return row != table.end() ? std::optional(row->role) : std::nullopt;
}

RoleCode RoleByType(IHTMLElement* element, std::span<const NamedRole> types, RoleCode otherwise) {
    return Find(types, ReadAttribute(element, L"type").StringOrEmpty()).value_or(otherwise);
}

RoleCode InputRole(IHTMLElement* element) {
    const Variant type = ReadAttribute(element, L"type");
    if (!type.AsString()) {
        return R::None;
    }
    if (const auto role = Find(kInputTypes, type.StringOrEmpty())) {
        return *role;
    }
    if (IsPasswordType(type.StringOrEmpty())) {
        return R::PasswordEdit;
    }
    if (HasReadOnlyAttribute(element)) {
        return R::ReadOnlyEdit;
    }
    return ReadAttribute(element, L"list").AsString() ? R::EditComboBox : R::Edit;
}

RoleCode SelectRole(IHTMLElement* element) {
    if (HasMultipleAttribute(element)) {
        return R::MultiSelectListBox;
    }
    return ReadAttribute(element, L"size").AsI4() >= 2 ? R::ListBox : R::ComboBox;
}

RoleCode HeadingRole(wchar_t digit) noexcept {
    return digit >= L'1' && digit <= L'6' ? static_cast<RoleCode>(ToNumber(R::Heading1) + (digit - L'1')) : R::None;
}

/// Of an A element: whether it has a target or a click handler.
bool LeadsSomewhere(ElementFacts& facts) {
    return facts.HasHref() || ReadAttribute(facts.Element(), L"onclick").AsDispatch();
}

std::optional<RoleCode> RoleByAttributes(ElementFacts& facts, std::wstring_view tag) {
    IHTMLElement* const element = facts.Element();
    if (tag == L"A") {
        return LeadsSomewhere(facts) ? R::Link : R::Anchor;
    }
    if (tag == L"INPUT") {
        return InputRole(element);
    }
    if (tag == L"SELECT") {
        return SelectRole(element);
    }
    if (tag == L"TEXTAREA") {
        return HasReadOnlyAttribute(element) ? R::ReadOnlyEdit : R::MultiLineEdit;
    }
    if (tag == L"MENU") {
        return RoleByType(element, kMenuTypes, R::Menu);
    }
    if (tag == L"COMMAND") {
        return RoleByType(element, kCommandTypes, R::Button);
    }
    if (tag == L"LINK") {
        return ReadAttribute(element, L"rel").StringOrEmpty().empty() ? R::Link : R::None;
    }
    return std::nullopt;
}

std::optional<RoleCode> EditableRole(ElementFacts& facts) {
    if (!facts.IsContentEditable() && !facts.SaysTextEdit()) {
        return std::nullopt;
    }
    const Variant multiLine = ReadAttribute(facts.Element(), L"isMultiLine");
    return IsOneOfIgnoreCase(multiLine.StringOrEmpty(), L"", L"TRUE") ? R::MultiLineEdit : R::Edit;
}

}  // namespace

RoleCode RoleOfElement(ElementFacts& facts, std::wstring_view tag, bool parentIsControl) {
    IHTMLElement* const element = facts.Element();
    if (!element || tag.empty()) {
        return R::Text;
    }
    if (const RoleCode landmark = LandmarkRoleCodeFromName(tag); landmark != R::None) {
        return landmark;
    }
    if (const auto role = Find(kRolesOutsideControls, tag)) {
        return parentIsControl ? R::None : *role;
    }
    if (const auto role = Find(kFixedRoles, tag)) {
        return *role;
    }
    if (const auto role = RoleByAttributes(facts, tag)) {
        return *role;
    }
    if (tag.size() == 2 && tag[0] == L'H') {
        return HeadingRole(tag[1]);
    }
    return EditableRole(facts).value_or(Find(kRolesUnlessEditable, tag).value_or(R::None));
}

RoleCode LandmarkRoleCodeFromName(std::wstring_view name) noexcept {
    return Find(kLandmarks, name).value_or(R::None);
}

}  // namespace qzdom
