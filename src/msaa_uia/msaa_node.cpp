#include "msaa_uia/msaa_node.h"

#include <algorithm>

#include "node/node_queries.h"
#include "node/tree_limits.h"

namespace qzdom {
namespace {

constexpr LONG kMaxChildren = 8192;

/// The texts of the selected items below a list or a tree, each followed by a space. The items of a tree are tree
/// items, at any depth.
std::wstring SelectedItemsText(IQZDomNode& list, bool isTree) {
    NodeSearchCriteria criteria = CriteriaForBaseRole(isTree ? RoleCode::TreeItem : RoleCode::Option);
    std::wstring joined;
    for (IQZDomNode* option : FindAllDescendants(list, criteria, isTree ? Matches::Nested : Matches::Outermost)) {
        uint32_t state = 0;
        if (FAILED(option->GetMsaaState(&state)) || !(state & STATE_SYSTEM_SELECTED)) {
            continue;
        }
        if (const std::wstring text = ShownTextOf(*option); !text.empty()) {
            joined += text + L' ';
        }
    }
    return joined;
}

HWND WindowOf(IAccessible* accessible) noexcept {
    HWND window = nullptr;
    return SUCCEEDED(WindowFromAccessibleObject(accessible, &window)) ? window : nullptr;
}

bool StandsFor(IQZDomNode& node, IUnknown* object) noexcept {
    ComPtr<IUnknown> native;
    return SUCCEEDED(node.GetNativeObject(native.Put())) && IsSameObject(native, object);
}

}  // namespace

CQZDomNodeMSAA::CQZDomNodeMSAA(IAccessible* accessible, HWND window, int32_t objectId, int32_t childId,
                               IQZDomNode* parent) {
    parent_ = parent;
    factory_ = parent ? parent->GetFactory() : nullptr;
    window_ = window;
    InitFromAccessible(accessible, objectId, childId);
}

IQZDomNode* CQZDomNodeMSAA::Clone() noexcept try {
    auto clone = MakeRef<CQZDomNodeMSAA>(accessible_, window_, objectId_, childId_, parent_);
    clone->StandBesideTree();
    return clone.Detach();
}
QZ_CATCH_RETURN(nullptr)

HRESULT CQZDomNodeMSAA::BuildChildren() noexcept try {
    if (!accessible_) {
        return E_FAIL;
    }
    // Calls to the object pump messages, during which the host may release this node or build its children.
    const ComPtr<IQZDomNode> keepAlive(this);
    if (HasBuiltChildren() || !MayHaveChildren()) {
        return S_OK;
    }
    auto children = CreateChildren();
    if (!HasBuiltChildren()) {
        children_.reserve(children_.size() + children.size());
        for (auto& child : children) {
            AdoptChild(std::move(child));
        }
    }
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

/// Plain nodes that the host has added do not count.
bool CQZDomNodeMSAA::HasBuiltChildren() const noexcept {
    return std::ranges::any_of(children_,
                               [](const auto& child) { return child->GetNodeSourceKind() == NodeSourceKind::Msaa; });
}

bool CQZDomNodeMSAA::MayHaveChildren() noexcept {
    if (childId_ != CHILDID_SELF) {
        return false;
    }
    if (HasOption(FactoryOption::NoChildrenOfInvisible) && (ReadState().value_or(0) & STATE_SYSTEM_INVISIBLE)) {
        return false;
    }
    // A host that has every node build its children must come to an end, whatever the objects say.
    return DepthOf(*this) < kMaxTreeDepth &&
           !FindUpward(parent_, [this](IQZDomNode& ancestor) { return StandsFor(ancestor, accessible_); });
}

std::vector<ComPtr<CQZDomNodeMSAA>> CQZDomNodeMSAA::CreateChildren() {
    std::vector<Variant> entries(kMaxChildren);
    LONG obtained = 0;
    AccessibleChildren(accessible_, 0, kMaxChildren, entries.data(), &obtained);
    entries.resize(static_cast<size_t>(std::clamp<LONG>(obtained, 0, kMaxChildren)));

    std::vector<ComPtr<CQZDomNodeMSAA>> children;
    CQZDomNodeMSAA* previous = nullptr;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (const auto childId = entries[index].AsI4()) {
            children.push_back(MakeRef<CQZDomNodeMSAA>(accessible_, window_, objectId_, *childId, this));
            previous = nullptr;
        } else if (const auto object = QueryAs<IAccessible>(entries[index].AsDispatch())) {
            children.push_back(MakeRef<CQZDomNodeMSAA>(object, WindowOf(object), objectId_, CHILDID_SELF, this));
            ApplyLabelRules(previous, *children.back(), index);
            previous = children.back();
        }
    }
    return children;
}

/// Hides a label that only repeats the name of its control, and keeps a link on the line of its list item's bullet.
void CQZDomNodeMSAA::ApplyLabelRules(CQZDomNodeMSAA* previous, CQZDomNodeMSAA& child, size_t index) noexcept {
    const MsaaKind before = previous ? previous->Kind() : MsaaKind{};
    const bool sameName = previous && previous->name_ == child.name_;
    const bool repeatsButton = sameName && before.Is(ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON) &&
                               child.Kind().Is(ROLE_SYSTEM_STATICTEXT);
    const bool partOfHiddenLabel = IsHidden() && Kind().Is(ROLE_SYSTEM_STATICTEXT) && child.Kind().Is(ROLE_SYSTEM_TEXT);

    if (sameName && before.Is(ROLE_SYSTEM_STATICTEXT)) {
        previous->SetHidden(true, /*recurse=*/false);
    } else if (repeatsButton || partOfHiddenLabel) {
        child.SetHidden(true, /*recurse=*/false);
    }
    if (Kind().Is(ROLE_SYSTEM_LISTITEM) && index == 1 && before.Is(ROLE_SYSTEM_STATICTEXT) &&
        child.Kind().Is(ROLE_SYSTEM_LINK)) {
        child.roleFlags_ = Without(child.roleFlags_, RoleFlags::BreakBefore);
    }
}

void CQZDomNodeMSAA::Refresh() noexcept try {
    if (GetRefreshRequest() == 0) {
        return;
    }
    const ComPtr<IQZDomNode> keepAlive(this);
    SetRefreshRequest(0);
    RemoveAllChildren();
    InitFromAccessible(ComPtr(accessible_), objectId_, childId_);
    BuildChildren();
}
QZ_CATCH_RETURN()

HRESULT CQZDomNodeMSAA::GetControlState(ControlState* state) noexcept {
    if (!state) {
        return E_INVALIDARG;
    }
    if (!accessible_) {
        return E_FAIL;
    }
    return Answer(state, UpdateState() ? controlState_ : ControlState{});
}

HRESULT CQZDomNodeMSAA::GetValue(std::wstring& value) noexcept try {
    const bool showsSelection = Kind().Is(ROLE_SYSTEM_LIST, ROLE_SYSTEM_OUTLINE, ROLE_SYSTEM_COMBOBOX);
    value = value_.empty() && showsSelection ? SelectedItemsText(*this, Kind().Is(ROLE_SYSTEM_OUTLINE)) : value_;
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

HRESULT CQZDomNodeMSAA::GetBoundingRect(RECT* rect) noexcept {
    if (!rect) {
        return E_INVALIDARG;
    }
    if (const auto location = ReadLocation()) {
        bounds_ = *location;
    }
    return bounds_.left || bounds_.top || bounds_.right || bounds_.bottom ? Answer(rect, bounds_) : E_FAIL;
}

HRESULT CQZDomNodeMSAA::DoDefaultAction() noexcept try {
    if (!accessible_) {
        return E_FAIL;
    }
    const ComPtr<IQZDomNode> keepAlive(this);
    const HRESULT result = accessible_->accDoDefaultAction(ChildId());
    if (listener_) {
        SetRefreshRequest(1);
        listener_->OnNodeChanged(this);
    }
    return result;
}
QZ_CATCH_RETURN(E_FAIL)

BOOL CQZDomNodeMSAA::IsFocused() noexcept {
    return msaaRole_ != ROLE_SYSTEM_CLIENT && CQZDomNode::IsFocused();
}

HRESULT CQZDomNodeMSAA::SetFocus() noexcept {
    return accessible_ ? ComPtr(accessible_)->accSelect(SELFLAG_TAKEFOCUS, ChildId()) : E_FAIL;
}

}  // namespace qzdom
