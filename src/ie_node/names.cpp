// What a node says about itself in words, and what it takes from the element's accessible object.

#include "ie_node/names.h"

#include "dom/elements.h"
#include "dom/name_sources.h"
#include "ie_node/node_predicates.h"
#include "node/node_queries.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr size_t kRuleLength = 80;

std::wstring_view TitleOrAlt(IQZDomNode& node) noexcept {
    return FirstNonEmpty({node.GetAttributeValue(L"title"), node.GetAttributeValue(L"alt")});
}

/// The last part of the node's "src", or all of it when that ends in a slash.
std::wstring_view SourceFileName(IQZDomNode& node) noexcept {
    const std::wstring_view source = node.GetAttributeValue(L"src");
    const size_t slash = source.rfind(L'/');
    return slash == std::wstring_view::npos ? source : FirstNonEmpty({source.substr(slash + 1), source});
}

/// The roles whose state the engine knows even without ARIA.
bool HasMsaaState(RoleCode role) noexcept {
    using R = RoleCode;
    return IsOneOf(role, R::Button, R::ComboBox, R::Edit, R::ListBox, R::RadioButton, R::CheckBox, R::ProgressBar,
                   R::TabItem, R::Reserved30, R::Tree, R::AriaMultiSelectListBox, R::MultiSelectListBox,
                   R::EditComboBox, R::PasswordEdit, R::ReadOnlyEdit, R::Link, R::Document, R::Option, R::TreeItem,
                   R::MenuButton, R::SpinButton, R::MultiLineEdit);
}

/// The accessible object's own name or value; empty when it cannot be read.
std::wstring ReadOwnText(IAccessible& accessible, HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, BSTR*)) {
    Bstr text;
    return SUCCEEDED((accessible.*getter)(Variant::FromI4(CHILDID_SELF), text.Put())) ? std::wstring(text.View())
                                                                                      : std::wstring();
}

/// The roles that hold a value within a range, which "aria-valuenow" and "aria-valuetext" give. On any other element
/// the page shows no such value: a cell, which speaks its value as its text, would read a number that is not there.
bool TakesRangeValue(RoleCode role) noexcept {
    return IsOneOf(role, RoleCode::ScrollBar, RoleCode::Slider, RoleCode::ProgressBar, RoleCode::SpinButton);
}

}  // namespace

void CQZDomNodeIE::ComputeNameAndValue() noexcept try {
    if (IsTextRun()) {
        return;
    }
    NameFacts facts{.isLabel = GetRole(false) == RoleCode::Landmark};
    if (usesAria_) {
        ReadAriaName(facts);
    }
    ReadNameByRoleAndTag(facts);
    if (const auto value = TakesRangeValue(role_) ? FirstNonEmpty({GetAttributeValue(L"aria-valuetext"),
                                                                   GetAttributeValue(L"aria-valuenow")})
                                                  : std::wstring_view();
        !value.empty()) {
        value_ = value;
    }
    // Any other element gets its placeholder when the walk has passed its content.
    if (kind_ == IeNodeKind::NoScopeElement && children_.empty()) {
        AppendAltTextPlaceholder();
    }

    if (facts.isLabel || UsesNameAsLabel(role_)) {
        SetRare(&RareTexts::label, name_);
    }
    if (UsesNameAsText(role_)) {
        text_ = facts.hasNoText ? kNoBreakSpace : name_;
    } else if (UsesValueAsText(role_)) {
        text_ = value_;
    }
    FillDescriptionFromTitle();
}
QZ_CATCH_RETURN()

void CQZDomNodeIE::ReadAriaName(NameFacts& facts) {
    if (const std::wstring& label = GetAttributeValue(L"aria-label"); !label.empty()) {
        name_ = label;
        facts.isFromAria = true;
        return;
    }
    if (role_ == RoleCode::TabItem) {
        ReadMsaaProperties();
        facts.isLabel = !name_.empty();
    }
    if (HasAny(ariaRelations_, AriaRelationFlags::LabelledBy)) {
        // A copy of all the written attributes holds the list as the engine would give it, and the element lies in the
        // node's document.
        const std::wstring* const ids = copiesAllAttributes_ ? FindCopiedAttribute(L"aria-labelledby") : nullptr;
        if (std::wstring text =
                ids ? GetIdRefListText(document_, *ids) : GetIdRefListText(element_, L"aria-labelledby");
            !text.empty()) {
            name_ = std::move(text);
            facts.isLabel = facts.isFromAria = true;
        }
    }
}

void CQZDomNodeIE::ReadNameByRoleAndTag(NameFacts& facts) {
    if (IsOneOf(role_, RoleCode::ComboBox, RoleCode::EditComboBox)) {
        if (usesAria_) {
            ReadMsaaProperties();
        } else {
            GetSelectNameValue();
        }
        // An INPUT with a list of suggestions has no option to report, but what was typed into it.
        if (SameText(tag_, L"INPUT") && role_ == RoleCode::EditComboBox) {
            ReadInputValue();
        }
    } else if (SameText(tag_, L"INPUT")) {
        GetInputNameValue(facts);
    } else if (IsOneOf(tag_, L"IMG", L"AREA") && !facts.isFromAria) {
        name_ = FirstNonEmpty({TitleOrAlt(*this), kNoBreakSpace});
        if (name_ == kNoBreakSpace) {
            name_ = FirstNonEmpty({SourceFileName(*this), kNoBreakSpace});
        }
        facts.hasNoText = true;
    } else if (SameText(tag_, L"HR")) {
        text_.assign(kRuleLength, L'-');
    } else if (SameText(tag_, L"OBJECT")) {
        if (std::wstring file = GetMediaFileName(ReadString(element_, &IHTMLElement::get_innerHTML)); !file.empty()) {
            name_ = std::move(file);
        }
    } else if (SameText(tag_, L"COMMAND")) {
        ReadCommandName();
    }
}

void CQZDomNodeIE::ReadCommandName() {
    const std::wstring& label = GetAttributeValue(L"label");
    name_ = std::wstring(FirstNonEmpty({label, GetAttributeValue(L"title"), GetAttributeValue(L"icon"), name_}));
    if (!label.empty() && !childrenComplete_) {
        AppendPlaceholder(*this, label);
        childrenComplete_ = true;
    }
}

void CQZDomNodeIE::ReadInputValue() {
    const auto input = QueryAs<IHTMLInputElement>(element_);
    value_ = ReadString(input, &IHTMLInputElement::get_value);
    if (input && value_.empty()) {
        value_ = GetAttributeValue(L"value");
    }
    // An ARIA role does not make a password public.
    if (role_ == RoleCode::PasswordEdit || IsPasswordField(element_, tag_)) {
        value_.assign(value_.size(), L'*');
    }
    if (value_.empty()) {
        value_ = FirstNonEmpty({GetAttributeValue(L"placeholder"), kNoBreakSpace});
    }
}

void CQZDomNodeIE::GetInputNameValue(const NameFacts& facts) {
    // A name that the page gave through ARIA is what a user hears; the field's own attributes only stand in for one.
    // Many fields have no other: a check box or a search field that no LABEL names.
    std::wstring ariaName = facts.isFromAria ? std::move(name_) : std::wstring();
    ReadInputValue();
    const bool isButton = role_ == RoleCode::Button;
    const bool hasNoValue = value_ == kNoBreakSpace || IsBlankString(value_);
    const std::wstring& type = GetAttributeValue(L"type");
    name_ = isButton && !hasNoValue && type != L"image" ? value_ : TitleOrAlt(*this);
    if (isButton && name_.empty()) {
        name_ = FirstNonEmpty({SourceFileName(*this), GetAttributeValue(L"name"), type});
    } else if (IsOneOf(role_, RoleCode::Button, RoleCode::CheckBox, RoleCode::RadioButton) &&
               IsOneOf(name_, L"", L" ")) {
        name_ = kNoBreakSpace;
    }
    if (isButton && hasNoValue) {
        StoreAttribute(L"value", name_);
    }
    if (facts.isFromAria) {
        name_ = std::move(ariaName);
    }
}

void CQZDomNodeIE::GetSelectNameValue() {
    if (const std::wstring_view name = TitleOrAlt(*this); !name.empty()) {
        name_ = name;
    }
    value_ = GetSelectedOptionText(element_);
}

std::wstring_view CQZDomNodeIE::AltTextInPlaceOfContent() {
    if (usesAria_) {
        return {};
    }
    if (IsSpanListCellOrHeadingTag(tag_)) {
        return FirstNonEmpty({GetAttributeValue(L"alt"), GetAttributeValue(L"title")});
    }
    // A link drawn by its style sheet alone, such as an icon or an arrow beside a sample, says only its title.
    return role_ == RoleCode::Link && !HasImageDescendant(*this) ? GetAttributeValue(L"title") : std::wstring_view();
}

std::wstring_view CQZDomNodeIE::AltTextForEmptyElement() {
    const std::wstring_view text = AltTextInPlaceOfContent();
    return !text.empty() && IsBlankString(ReadString(element_, &IHTMLElement::get_innerText)) ? text
                                                                                              : std::wstring_view();
}

void CQZDomNodeIE::RefreshAncestorsThatSayAltText() {
    for (CQZDomNodeIE* above = From(parent_); above && above->kind_ != IeNodeKind::Document;
         above = From(above->parent_)) {
        const std::wstring_view text = above->AltTextInPlaceOfContent();
        if (text.empty() || above->GetRefreshRequest() != 0) {
            continue;
        }
        IQZDomNode* const last = above->children_.empty() ? nullptr : above->children_.back().Get();
        const bool said = last && last->IsPlaceholder() && WholeTextOf(*last) == text;
        if (said != IsBlankString(ReadString(above->element_, &IHTMLElement::get_innerText))) {
            above->SetRefreshRequest(1);
        }
    }
}

void CQZDomNodeIE::AppendAltTextPlaceholder() {
    if (const std::wstring_view text = AltTextForEmptyElement(); !text.empty()) {
        AppendPlaceholder(*this, text);
        children_.back()->SetHidden(hiddenState_ != HiddenState::Shown, false);
    }
}

void CQZDomNodeIE::ReplaceChildrenWithName() {
    RemoveAllChildren();
    AdoptChild(MakeRef<CQZDomNode>(RoleCode::Text, L"", FirstNonEmpty({name_, kNoBreakSpace})));
}

void CQZDomNodeIE::RefreshChoicesLeftWithoutContent() {
    for (CQZDomNodeIE* above = From(parent_); above && above->kind_ != IeNodeKind::Document;
         above = From(above->parent_)) {
        if (above->usesAria_ && above->hiddenState_ == HiddenState::Shown && above->GetRefreshRequest() == 0 &&
            IsChoiceWithoutContent(*above)) {
            above->SetRefreshRequest(1);
        }
    }
}

TextBreaks CQZDomNodeIE::GetTextBreaks() noexcept {
    if (!IsTextRun()) {
        return {breaksLine_, breaksLine_};
    }
    return HasAny(categoryFlags_, CategoryFlags::MultiLineText) ? CQZDomNode::GetTextBreaks() : TextBreaks{};
}

HRESULT CQZDomNodeIE::ReadMsaaRoleAndState(ComPtr<IAccessible>* accessibleOut) {
    if (!usesAria_ && !HasMsaaState(role_)) {
        return E_FAIL;
    }
    ComPtr<IAccessible> accessible;
    QZ_RETURN_IF_FAILED(QueryAccessible(element_, accessible));

    const Variant self = Variant::FromI4(CHILDID_SELF);
    Variant answer;
    QZ_RETURN_IF_FAILED(accessible->get_accRole(self, answer.Put()));
    if (const auto role = answer.AsI4()) {
        msaaRole_ = *role;
    } else if (answer.vt == VT_BSTR) {
        SetRare(&RareTexts::ariaRole, answer.StringOrEmpty());
    }
    QZ_RETURN_IF_FAILED(accessible->get_accState(self, answer.Put()));
    if (const auto state = answer.AsI4()) {
        msaaState_ = *state;
        controlState_ = MsaaStateToControlState(msaaRole_, msaaState_);
    }
    if (accessibleOut) {
        *accessibleOut = std::move(accessible);
    }
    return S_OK;
}

HRESULT CQZDomNodeIE::ReadMsaaProperties() {
    ComPtr<IAccessible> accessible;
    QZ_RETURN_IF_FAILED(ReadMsaaRoleAndState(&accessible));
    if (role_ == RoleCode::ComboBox) {
        value_ = FirstNonEmpty({ReadOwnText(*accessible, &IAccessible::get_accValue), kNoBreakSpace});
        if (const auto position = GetMsaaListPosition(*accessible)) {
            SetPositionInSet(position->index + 1, position->count);
        }
    } else if (role_ == RoleCode::TabItem) {
        if (std::wstring name = ReadOwnText(*accessible, &IAccessible::get_accName); !name.empty()) {
            name_ = std::move(name);
        }
    }
    return S_OK;
}

void CQZDomNodeIE::ReadAccessKey() {
    if (copiesAllAttributes_) {
        // An element without the attribute has no key, which empties one that an earlier reading left.
        const std::wstring* const key = FindCopiedAttribute(L"accesskey");
        SetRare(&RareTexts::keyboardShortcut, key ? std::wstring_view(*key) : std::wstring_view());
    } else if (const auto key =
                   IsTextRun() ? std::nullopt : TryReadString(ElementAsElement2(), &IHTMLElement2::get_accessKey)) {
        SetRare(&RareTexts::keyboardShortcut, *key);
    } else {
        return;
    }
    AddAccessKeyPrefix();
}

void CQZDomNodeIE::AddAccessKeyPrefix() {
    if (Rare().keyboardShortcut.size() == 1) {
        std::wstring prefix = L"SingleLetterHotKeyPrefix";
        EditRare().keyboardShortcut.insert(0, LookupString(prefix) ? prefix : L"Alt+");
    }
}

std::optional<SelectPosition> GetSelectPosition(CQZDomNodeIE& node, IQZDomNode* parent) noexcept {
    const auto positionOf = [](std::optional<LONG> index) { return index >= 0 ? ClampedAdd(*index, 1) : -1; };
    if (SameText(node.GetTagName(), L"SELECT") && node.GetRole(false) == RoleCode::ListBox) {
        const auto select = QueryAs<IHTMLSelectElement>(node.Element());
        const auto length = ReadValue(select, &IHTMLSelectElement::get_length);
        const auto index = ReadValue(select, &IHTMLSelectElement::get_selectedIndex);
        return length && index ? std::optional(SelectPosition{positionOf(index), *length}) : std::nullopt;
    }
    if (!SameText(node.GetTagName(), L"OPTION") || !parent || !SameText(parent->GetTagName(), L"SELECT")) {
        return std::nullopt;
    }
    int32_t count = 0;
    int32_t unused = 0;
    parent->GetPositionInfo(&unused, &unused, &count, &unused);
    if (count <= 0) {
        return std::nullopt;
    }
    const auto option = QueryAs<IHTMLOptionElement>(node.Element());
    return SelectPosition{positionOf(ReadValue(option, &IHTMLOptionElement::get_index)), count};
}

std::wstring GetNameFromContent(IQZDomNode& node) {
    const std::wstring ownText = ShownTextOf(node);
    std::wstring name;
    if (IsBlankString(ownText)) {
        return name;
    }
    auto criteria = CriteriaForBaseRole(RoleCode::Image);
    for (IQZDomNode* image : FindAllDescendants(node, criteria)) {
        const std::wstring& alt = image->GetAttributeValue(L"alt");
        const std::wstring& words = IsBlankString(alt) ? image->GetAttributeValue(L"title") : alt;
        if (!IsBlankString(words) && !Contains(ownText, words)) {
            AppendWithSpace(name, words);
        }
    }
    AppendWithSpace(name, ownText);
    return name;
}

}  // namespace qzdom
