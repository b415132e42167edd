// The IE node's flag sets, language and states.

#include "dom/attributes.h"
#include "dom/document_metadata.h"
#include "dom/urls.h"
#include "ie_node/ie_node.h"
#include "ie_node/names.h"
#include "ie_node/node_predicates.h"
#include "node/node_queries.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr RoleFlags kOwnLine = RoleFlags::BreakBefore | RoleFlags::BreakAfter;
constexpr AttributeFlags kMouseHandlers = AttributeFlags::HasOnClick | AttributeFlags::HasOnMouseOver;

struct TagFlags {
    std::wstring_view tag;
    CategoryFlags categories;
    RoleFlags roleFlags;
};

constexpr TagFlags kTagFlags[] = {
    {L"PRE", CategoryFlags::MultiLineText, kOwnLine},
    {L"XMP", CategoryFlags::MultiLineText, kOwnLine},
    {L"OBJECT", CategoryFlags::Reserved, {}},
    {L"EMBED", CategoryFlags::Reserved, {}},
    {L"TH", CategoryFlags::HeaderCell, {}},
    {L"LABEL", CategoryFlags::StaticText, kOwnLine},
    {L"TITLE", CategoryFlags::StaticText, kOwnLine},
    {L"TEXT", CategoryFlags::StaticText, kOwnLine},
    {L"FORM", CategoryFlags::Form, {}},
    {L"DD", {}, RoleFlags::BreakAfter},
    {L"DESC", CategoryFlags::Description, {}},
};

constexpr std::pair<std::wstring_view, AttributeFlags> kSortOrders[] = {
    {L"ascending", AttributeFlags::SortAscending},
    {L"descending", AttributeFlags::SortDescending},
    {L"other", AttributeFlags::SortOther},
};

/// Asking the attribute collection is costly, and needless when its copy in the node shows that it has no such entry.
std::wstring GetAriaSort(IHTMLElement* element, bool mayBeInCollection) {
    const Variant value = ReadAttribute(element, L"aria-sort");
    if (const auto text = value.AsString()) {
        return std::wstring(*text);
    }
    return mayBeInCollection ? CQZAttributeCollection::Attach(element).GetNamedItem(L"aria-sort").GetValueText() : L"";
}

ControlState GetFormControlState(IHTMLElement* element, RoleCode role) {
    ControlState state{};
    if (!element || IsOneOf(role, RoleCode::None, RoleCode::Text)) {
        return state;
    }
    if (ReadAttribute(element, L"disabled").IsTrue()) {
        state |= ControlState::Unavailable;
    }
    if (IsOneOf(role, RoleCode::RadioButton, RoleCode::CheckBox)) {
        state |= ReadAttribute(element, L"checked").IsTrue() ? ControlState::Checked : ControlState::Unchecked;
    }
    return state;
}

/// What "aria-expanded" or, on a menu item, "aria-haspopup" says.
ControlState ExpansionState(CQZDomNode& node) noexcept {
    const RoleCode role = node.GetRole(true);
    if (role == RoleCode::Menu) {
        return node.HasAttribute(L"aria-haspopup") ? ControlState::HasSubmenu : ControlState::None;
    }
    const std::wstring* const expanded = node.FindAttribute(L"aria-expanded");
    if (!expanded || role == RoleCode::TreeItem) {
        return ControlState::None;
    }
    if (role == RoleCode::TabItem) {
        return *expanded == L"true" ? ControlState::TabExpanded : ControlState::TabCollapsed;
    }
    return *expanded == L"true" ? ControlState::Expanded : ControlState::Collapsed;
}

/// The link or control whose state stands for the content inside it; null when the node has a state of its own.
IQZDomNode* FindStateSource(CQZDomNodeIE& node) noexcept {
    IQZDomNode* const parent = node.GetParent();
    if (!parent || node.GetRole(true) == RoleCode::Link) {
        return nullptr;
    }
    if (HasAny(node.GetCategoryFlags(), CategoryFlags::Link)) {
        return FindAncestorOrSelfByBaseRole(*parent, RoleCode::Link);
    }
    if (node.IsTextRun() && HasAny(node.GetCategoryFlags(), CategoryFlags::Control)) {
        return FindUpward(parent, [](IQZDomNode& ancestor) { return ancestor.GetRole(true) != RoleCode::None; });
    }
    return nullptr;
}

}  // namespace

void CQZDomNodeIE::ComputeRoleFlags() noexcept try {
    CQZDomNode::ComputeRoleFlags();
    if (SameText(tag_, L"DIV") && !usesAria_ &&
        HasAny(categoryFlags_, CategoryFlags::EditableText | CategoryFlags::MenuBar)) {
        roleFlags_ = kOwnLine | RoleFlags::Container;
    }
    // A run of text has no tag, and so none of these.
    const auto row = tag_.empty()
                         ? std::end(kTagFlags)
                         : std::ranges::find_if(kTagFlags, [&](const TagFlags& r) { return SameText(r.tag, tag_); });
    if (row != std::end(kTagFlags)) {
        categoryFlags_ |= row->categories;
        roleFlags_ |= row->roleFlags;
    }
    if (IsGroupedListView(*this)) {
        categoryFlags_ |= CategoryFlags::Application;
    }
    if (HasAny(attributeFlags_, AttributeFlags::DesignMode)) {
        categoryFlags_ |= CategoryFlags::Control;
        // A document being edited stays one field of many lines when its role is worked out again, as when a link
        // that its body claims to be turns out to hold another.
        if (kind_ == IeNodeKind::Document) {
            categoryFlags_ |= CategoryFlags::MultiLineText;
        }
    }
    if (role_ == RoleCode::Separator && IsParentControlOrItemContainer(*this)) {
        roleFlags_ =
            Without(roleFlags_, RoleFlags::BreakBefore | RoleFlags::BlankLineAfter) | RoleFlags::SoftBreakAfter;
    }
    if (IsTopDocument()) {
        categoryFlags_ &= ~CategoryFlags::Landmark;
    }
    if (parent_) {
        attributeFlags_ |= Without(AttributeFlagsForChildren(*parent_), usesAria_ ? kMouseHandlers : AttributeFlags{});
    }
}
QZ_CATCH_RETURN()

void CQZDomNodeIE::ComputeAttributeFlags() noexcept try {
    CQZDomNode::ComputeAttributeFlags();
    if (usesAria_) {
        attributeFlags_ &= ~kMouseHandlers;
    }
    const bool copiesCollection = !IsTextRun() && !IsOneOf(tag_, L"OBJECT", L"BODY");
    std::wstring read;
    std::wstring_view order;
    if (copiesAllAttributes_) {
        const std::wstring* const copied = FindCopiedAttribute(L"aria-sort");
        order = copied ? std::wstring_view(*copied) : std::wstring_view();
    } else if (!IsTextOfParentElement()) {
        read = GetAriaSort(element_, !copiesCollection || FindAttribute(L"aria-sort"));
        order = read;
    }
    for (const auto& [name, flag] : kSortOrders) {
        if (order == name) {
            attributeFlags_ |= flag;
        }
    }
}
QZ_CATCH_RETURN()

void CQZDomNodeIE::ComputeLanguageAndPosition() noexcept try {
    ReadLanguage();
    if (IsOneOf(tag_, L"SELECT", L"OPTION")) {
        if (const auto place = GetSelectPosition(*this, parent_); place && place->position > 0) {
            SetPositionInSet(place->position, place->count);
        }
    }
    const std::wstring* const tabIndex = FindAttribute(L"tabindex");
    savedTabIndex_ = tabIndex ? ParseLeadingInteger(*tabIndex) : 0;
    ReadAccessKey();
    if (role_ == RoleCode::Link) {
        InvalidateEnclosingLink(*this);
    }
    if (const std::wstring* help = FindAttribute(L"contexthelp")) {
        SetRare(&RareTexts::contextHelp, *help);
    }
    if (IsUnnamedRegion(*this)) {
        SetHidden(true, false);
    }
}
QZ_CATCH_RETURN()

void CQZDomNodeIE::ReadLanguage() {
    std::wstring own;
    if (!IsTextOfParentElement()) {
        own = copiesAllAttributes_ ? CopiedAttributeText(L"lang") : ReadString(element_, &IHTMLElement::get_lang);
    }
    if (own.empty()) {
        // Old document modes give no collection of attributes, and the start tags of only a few elements are read: the
        // element is asked for this one by name.
        if (!holdsWrittenAttributes_) {
            own = GetAttributeText(element_, L"xml:lang");
        } else if (const std::wstring* const written = FindAttribute(L"xml:lang")) {
            own = *written;
        }
    }
    if (!own.empty()) {
        language_ = std::move(own);
    } else if (parent_) {
        ThrowIfOutOfMemory(parent_->GetLanguage(language_));
    }
}

HRESULT CQZDomNodeIE::GetLanguage(std::wstring& language) noexcept {
    return language_.empty() ? E_FAIL : CopyText(language_, language);
}

HRESULT CQZDomNodeIE::GetControlState(ControlState* state) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(state, ControlState::None));
    if (usesAria_ && parent_ && Rare().ariaRole == L"presentation") {
        return parent_->GetControlState(state);
    }
    // What the page declares is judged by the accessible object's role, so that role is read first: otherwise the
    // first answer would differ from the later ones.
    const bool readAccessible = usesAria_ && SUCCEEDED(ReadMsaaRoleAndState());
    const ControlState declared = DeclaredState();
    if (readAccessible) {
        if (role_ == RoleCode::TreeItem) {
            controlState_ &= ~ControlState::Visited;
        }
        controlState_ |= ExpansionState(*this);
    } else if (IQZDomNode* const source = FindStateSource(*this)) {
        return source->GetControlState(state);
    } else {
        const bool visited = role_ == RoleCode::Link && !LinksWithinPage() && SUCCEEDED(ReadMsaaRoleAndState()) &&
                             (msaaState_ & STATE_SYSTEM_TRAVERSED);
        controlState_ = GetFormControlState(element_, role_) | (visited ? ControlState::Visited : ControlState::None);
    }
    return Answer(state, declared | controlState_);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

ControlState CQZDomNodeIE::DeclaredState() noexcept {
    ControlState state{};
    if (GetAttributeValue(L"aria-required") == L"true") {
        state |= ControlState::Required;
    }
    if (GetAttributeValue(L"aria-haspopup") == L"true" && HasPopupOnNonMenuRole(msaaRole_, STATE_SYSTEM_HASPOPUP)) {
        state |= ControlState::HasPopup;
    }
    if (GetAttributeValue(L"aria-invalid") == L"true") {
        state |= ControlState::Invalid;
    }
    if (HasAny(categoryFlags_, CategoryFlags::Application)) {
        state |= ControlState::ApplicationMode;
    }
    return state;
}

HRESULT CQZDomNodeIE::GetMsaaState(uint32_t* state) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(state, 0));
    msaaState_ = 0;
    return Answer(state, SUCCEEDED(ReadMsaaRoleAndState()) ? msaaState_ : 0);
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeIE::GetMsaaRole(uint32_t* role) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(role, 0));
    if (msaaRole_ == 0) {
        QZ_RETURN_IF_FAILED(ReadMsaaRoleAndState());
    }
    return msaaRole_ != 0 ? Answer(role, msaaRole_) : E_FAIL;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

bool CQZDomNodeIE::LinksWithinPage() {
    const std::wstring& href = GetAttributeValue(L"href");
    if (!Contains(href, L"#")) {
        return false;
    }
    if (kind_ == IeNodeKind::Document) {
        return IsSamePageLink(href, GetDocumentUrl(element_));
    }
    // An element lies in the document that its node holds already, which is the document of the walk that makes it.
    const Loan* const lent = ParentLoan();
    std::optional<std::wstring> own;
    std::optional<std::wstring>& address = lent && lent->pageAddress ? *lent->pageAddress : own;
    // An address that the engine failed to give is asked for again by the next link.
    if (!address) {
        address = TryReadString(document_, &IHTMLDocument2::get_URL);
    }
    return IsSamePageLink(href, address ? std::wstring_view(*address) : std::wstring_view());
}

bool CQZDomNodeIE::IsTextOfParentElement() const noexcept {
    const CQZDomNodeIE* const parent = From(parent_);
    // A document's node says more than its element does: its language is that of the page.
    return IsTextRun() && parent && parent->WholeElementKey() == WholeElementKey() &&
           parent->kind_ != IeNodeKind::Document;
}

}  // namespace qzdom
