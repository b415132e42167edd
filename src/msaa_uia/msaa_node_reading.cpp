#include "msaa_uia/acc_child_iterator.h"
#include "msaa_uia/msaa_node.h"
#include "msaa_uia/msaa_strings.h"
#include "msaa_uia/screen_rect.h"
#include "platform/accessible2.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// VT_EMPTY when it cannot be read.
Variant RoleOf(IAccessible* accessible, LONG childId) noexcept {
    Variant role;
    if (!accessible || FAILED(accessible->get_accRole(Variant::FromI4(childId), role.Put()))) {
        return {};
    }
    return role;
}

bool HasAccessibleChildren(IAccessible* accessible) noexcept {
    LONG count = 0;
    return accessible && accessible->get_accChildCount(&count) == S_OK && count > 0;
}

bool IsComboBox(IQZDomNode* node) noexcept {
    uint32_t role = 0;
    return node && SUCCEEDED(node->GetMsaaRole(&role)) && role == ROLE_SYSTEM_COMBOBOX;
}

}  // namespace

void CQZDomNodeMSAA::InitFromAccessible(IAccessible* accessible, int32_t objectId, int32_t childId) {
    ForgetAttributes();
    TakeObject(accessible, objectId, childId);
    ReadStrings();

    const bool hasRole = ReadRole();
    const bool hasState = UpdateState();
    const uint32_t state = hasState ? msaaState_ : 0;
    if (hasRole && hasState) {
        role_ = RoleFromMsaaRole(msaaRole_, Rare().ariaRole, state);
    }
    // The text inside a link would repeat the link's shortcut.
    if (msaaRole_ != ROLE_SYSTEM_TEXT || !parent_ || parent_->GetRole(/*raw=*/true) != RoleCode::Link) {
        ReadInto(EditRare().keyboardShortcut, &IAccessible::get_accKeyboardShortcut);
    }

    bounds_ = {};
    ComputeTag();
    ComputeFlags(state);
    ComputeText(state);
    ComputeAttributeFlags();
    if (msaaRole_ == ROLE_SYSTEM_GRAPHIC) {
        DescribeAsImage();
    } else if (msaaRole_ == ROLE_SYSTEM_OUTLINEITEM) {
        SetHidden(!(msaaState_ & STATE_SYSTEM_SELECTED), /*recurse=*/false);
    }
    SetElementKey(IdentityHash(window_, Kind(), name_, accessible_));
}

/// A window is represented by its client object.
void CQZDomNodeMSAA::TakeObject(IAccessible* accessible, int32_t objectId, int32_t childId) noexcept {
    const bool isWindow = RoleOf(accessible, childId).AsI4() == ROLE_SYSTEM_WINDOW;
    if (auto client = isWindow ? GetChildObject(accessible, OBJID_CLIENT) : nullptr) {
        accessible_ = std::move(client);
        objectId_ = OBJID_CLIENT;
        childId_ = CHILDID_SELF;
    } else if (!accessible_) {
        accessible_ = accessible;
        objectId_ = objectId;
        childId_ = childId;
    }
    nativeObject_ = accessible_;
}

/// Servers answer S_FALSE for a string that is empty. False, with the field as it was, when the reading fails.
bool CQZDomNodeMSAA::ReadInto(std::wstring& field, StringGetter getter) const {
    Bstr text;
    const HRESULT result = accessible_ ? (accessible_.Get()->*getter)(ChildId(), text.Put()) : E_FAIL;
    if (FAILED(result) || (result != S_OK && !text.Empty())) {
        return false;
    }
    field = text.View();
    return true;
}

void CQZDomNodeMSAA::ReadStrings() {
    // A name that stays from the last reading has been cleaned and extended already.
    const bool nameIsNew = ReadInto(name_, &IAccessible::get_accName);
    if (nameIsNew) {
        name_ = CleanAccessibleName(name_);
    }
    ReadInto(value_, &IAccessible::get_accValue);
    ReadInto(EditRare().description, &IAccessible::get_accDescription);
    if (const auto place = ParsePositionDescription(Rare().description)) {
        level_ = place->level;
        positionInSet_ = place->position;
        setSize_ = place->setSize;
        childItemCount_ = place->childItems;
        EditRare().description.clear();
    }
    if (nameIsNew && !name_.empty() && name_ != Rare().description && HasOption(FactoryOption::NameWithDescription)) {
        AppendWithSpace(name_, Rare().description);
    }
    ReadInto(EditRare().contextHelp, &IAccessible::get_accHelp);
}

bool CQZDomNodeMSAA::ReadRole() {
    const Variant role = RoleOf(accessible_, childId_);
    if (role.vt == VT_I4) {
        msaaRole_ = static_cast<uint32_t>(role.lVal);
    } else if (role.vt == VT_BSTR) {
        SetRare(&RareTexts::ariaRole, role.StringOrEmpty());
    }
    return IsOneOf(role.vt, VT_I4, VT_BSTR);
}

std::optional<uint32_t> CQZDomNodeMSAA::ReadState() const noexcept {
    Variant state;
    if (!accessible_ || FAILED(accessible_->get_accState(ChildId(), state.Put()))) {
        return std::nullopt;
    }
    return state.AsI4();
}

bool CQZDomNodeMSAA::UpdateState() noexcept {
    const auto state = ReadState();
    if (state) {
        msaaState_ = *state;
        controlState_ = ControlStateOf(Kind(*state));
    }
    return state.has_value();
}

std::optional<RECT> CQZDomNodeMSAA::ReadLocation() const noexcept {
    LONG left = 0, top = 0, width = 0, height = 0;
    if (!accessible_ || FAILED(accessible_->accLocation(&left, &top, &width, &height, ChildId()))) {
        return std::nullopt;
    }
    return RectFromLocation(left, top, width, height);
}

RoleCode CQZDomNodeMSAA::RoleFromMsaaRole(uint32_t role, std::wstring_view roleString, uint32_t state) {
    const RoleCode code = RoleCodeOf({role, roleString, state});
    if (code != RoleCode::Slider || !accessible_) {
        return code;
    }
    const RECT shape = ReadLocation().value_or(RECT{});
    return Width(shape) < Height(shape) ? RoleCode::VerticalSlider : RoleCode::HorizontalSlider;
}

void CQZDomNodeMSAA::ComputeTag() {
    if (msaaRole_ != 0) {
        tag_ = L"MSAA:" + std::to_wstring(static_cast<int32_t>(msaaRole_));
    } else if (!Rare().ariaRole.empty()) {
        tag_ = Rare().ariaRole;
    }
}

void CQZDomNodeMSAA::ComputeFlags(uint32_t state) noexcept {
    const MsaaKind kind = Kind(state);
    const CategoryFlags withheld = kind.Is(ROLE_SYSTEM_TABLE) ? CategoryFlags::Cell : CategoryFlags{};
    categoryFlags_ = CategoriesOf(kind) | (parent_ ? Without(parent_->GetCategoryFlags(), withheld) : CategoryFlags{});

    roleFlags_ = BehaviourOf(kind, categoryFlags_, HasOption(FactoryOption::BreakAroundText));
    if (childId_ == CHILDID_SELF && IsContainerWithChildren(kind) && HasAccessibleChildren(accessible_)) {
        roleFlags_ |= RoleFlags::Container;
    }
}

void CQZDomNodeMSAA::ComputeText(uint32_t state) {
    if (IsFrameRoleString(Rare().ariaRole)) {
        return;
    }
    switch (msaaRole_) {
        case ROLE_SYSTEM_TITLEBAR:
        case ROLE_SYSTEM_MENUITEM:
        case ROLE_SYSTEM_DOCUMENT:
        case ROLE_SYSTEM_COLUMNHEADER:
        case ROLE_SYSTEM_ROWHEADER:
        case ROLE_SYSTEM_LISTITEM:
        case ROLE_SYSTEM_OUTLINEITEM:
        case ROLE_SYSTEM_PAGETAB:
        case IA2_ROLE_CHECK_MENU_ITEM:
        case IA2_ROLE_RADIO_MENU_ITEM:
            text_ = name_;
            break;
        case ROLE_SYSTEM_TOOLTIP:
        case ROLE_SYSTEM_CHECKBUTTON:
        case ROLE_SYSTEM_RADIOBUTTON:
        case ROLE_SYSTEM_BUTTONDROPDOWN:
        case ROLE_SYSTEM_BUTTONMENU:
        case ROLE_SYSTEM_BUTTONDROPDOWNGRID:
            text_ = FirstNonEmpty({name_, value_, kNoBreakSpace});
            break;
        case ROLE_SYSTEM_LINK:
            text_ = IsContainer() ? L"" : FirstNonEmpty({name_, Rare().description, value_, kNoBreakSpace});
            break;
        case ROLE_SYSTEM_LIST:
            EditRare().label = name_;
            HideIfPartOfComboBox();
            break;
        case ROLE_SYSTEM_GRAPHIC:
            text_ = FirstNonEmpty({name_, value_, Rare().description});
            break;
        case ROLE_SYSTEM_STATICTEXT:
            text_ = IsComboBox(parent_) ? L"" : name_;
            break;
        case ROLE_SYSTEM_TEXT:
            ComputeFieldText(Kind(state));
            break;
        case ROLE_SYSTEM_PUSHBUTTON:
            text_ = FirstNonEmpty({name_, Rare().description, value_, kNoBreakSpace});
            HideIfPartOfComboBox();
            break;
        case ROLE_SYSTEM_COMBOBOX:
            text_ = FirstNonEmpty({value_, kNoBreakSpace});
            EditRare().label = name_;
            break;
        case ROLE_SYSTEM_SPINBUTTON:
            text_ = value_;
            EditRare().label = name_;
            break;
        default:
            text_ = value_;
            break;
    }
}

/// The one role stands for edit fields, for plain text and for the text of links.
void CQZDomNodeMSAA::ComputeFieldText(const MsaaKind& kind) {
    const bool focusable = kind.Has(STATE_SYSTEM_FOCUSABLE);
    const bool editable = focusable && !kind.Has(STATE_SYSTEM_READONLY);
    const bool linked = kind.Has(STATE_SYSTEM_LINKED);
    const std::wstring_view name = name_;
    text_ = FirstNonEmpty({linked ? name : L"", value_, editable ? kNoBreakSpace : L"", focusable ? L"" : name});
    EditRare().label = editable ? name : L"";
    if (linked && !value_.empty()) {
        StoreAttribute(L"href", value_);
    }
}

/// A combo box speaks for its list and its button.
void CQZDomNodeMSAA::HideIfPartOfComboBox() noexcept {
    if (IsComboBox(parent_)) {
        text_.clear();
        SetHidden(true, /*recurse=*/false);
    }
}

void CQZDomNodeMSAA::DescribeAsImage() {
    tag_ = L"IMG";
    if (!name_.empty()) {
        StoreAttribute(L"title", name_);
    }
    if (!Rare().description.empty()) {
        StoreAttribute(L"alt", Rare().description);
    }
}

}  // namespace qzdom
