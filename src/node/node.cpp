#include "node/node.h"

#include "node/node_queries.h"
#include "node/tree_revision.h"
#include "platform/strings.h"

namespace qzdom {
namespace {

/// Known only inside the DLL, so that no object of a host answers it.
constexpr GUID kOwnNodeId = {0x655f7d6a, 0x556e, 0x498a, {0xaf, 0x53, 0xe7, 0xd8, 0x74, 0x93, 0xc9, 0xc2}};

void PassFlags(IQZDomNode& parent, IQZDomNode& child, CategoryFlags withheld) noexcept {
    child.SetCategoryFlags(child.GetCategoryFlags() | Without(parent.GetCategoryFlags(), withheld));
    child.SetExtraCategoryFlags(child.GetExtraCategoryFlags() | parent.GetExtraCategoryFlags());
    child.SetAttributeFlags(child.GetAttributeFlags() | AttributeFlagsForChildren(parent));
}

}  // namespace

CQZDomNode::CQZDomNode(RoleCode role, std::wstring tag, std::wstring_view text) : CQZDomNode() {
    RunPropertyHooks();
    tag_ = std::move(tag);
    text_ = text;
    role_ = role;
    CQZDomNode::ComputeRoleFlags();
    if (IsOneOf(role, RoleCode::Button, RoleCode::Link)) {
        attributeFlags_ = AttributeFlags::Interactive;
    }
}

CQZDomNode::CQZDomNode(const CQZDomNode& source)
    : IQZDomNode(source),
      parent_(source.parent_),
      window_(source.window_),
      accessible_(source.accessible_),
      nativeObject_(source.nativeObject_),
      tag_(source.tag_),
      name_(source.name_),
      text_(source.text_),
      value_(source.value_),
      language_(source.language_),
      bounds_(source.bounds_),
      sourceIndex_(source.sourceIndex_),
      objectId_(source.objectId_),
      childId_(source.childId_),
      role_(source.role_),
      roleFlags_(source.roleFlags_),
      categoryFlags_(source.categoryFlags_),
      extraCategoryFlags_(source.extraCategoryFlags_),
      attributeFlags_(source.attributeFlags_),
      controlState_(source.controlState_),
      msaaRole_(source.msaaRole_),
      msaaState_(source.msaaState_),
      startOffset_(source.startOffset_),
      endOffset_(source.endOffset_),
      hidden_(source.hidden_),
      excluded_(source.excluded_),
      userData_(source.userData_),
      rare_(source.rare_ ? std::make_unique<RareTexts>(*source.rare_) : nullptr),
      attributes_(source.attributes_ ? std::make_unique<StoredAttributes>(*source.attributes_) : nullptr) {
    SetElementKey(static_cast<uint32_t>(source.elementKey_));
}

CQZDomNode::~CQZDomNode() {
    UnlinkOutsiders();
    RemoveAllChildren();
}

void CQZDomNode::StandBesideTree() {
    if (!IsOwnNode(parent_)) {
        return;
    }
    auto* const parent = static_cast<CQZDomNode*>(parent_);
    if (!parent->outsiders_) {
        parent->outsiders_ = std::make_unique<std::unordered_set<CQZDomNode*>>();
    }
    parent->outsiders_->insert(this);
    outsiderOf_ = parent;
}

void CQZDomNode::UnlinkOutsiders() noexcept {
    if (outsiderOf_) {
        outsiderOf_->outsiders_->erase(this);
    }
    if (!outsiders_) {
        return;
    }
    for (CQZDomNode* const outsider : *outsiders_) {
        outsider->outsiderOf_ = nullptr;
        // The host may have given it another parent since.
        if (outsider->parent_ == this) {
            outsider->SetParent(nullptr);
        }
    }
}

void CQZDomNode::RunPropertyHooks() noexcept {
    LoadAttributes();
    ComputeRole();
    CollectAttributes();
    ComputeRoleFlags();
    ComputeAttributeFlags();
    ComputeNameAndValue();
    ComputeLanguageAndPosition();
}

bool IsOwnNode(IQZDomNode* node) noexcept {
    void* answer = nullptr;
    if (!node || node->QueryInterface(kOwnNodeId, &answer) != S_OK || !answer) {
        return false;
    }
    if (answer == static_cast<void*>(node)) {
        return true;
    }
    // An object of the host that claims the id anyway has added a reference, as the rules of COM demand.
    static_cast<IUnknown*>(answer)->Release();
    return false;
}

bool CQZDomNode::AnswerOwnNodeId(REFIID iid, void** object) noexcept {
    if (iid != kOwnNodeId || !object) {
        return false;
    }
    *object = static_cast<IQZDomNode*>(this);
    return true;
}

HRESULT CQZDomNode::QueryInterface(REFIID iid, void** object) noexcept {
    QZ_RETURN_IF_FAILED(Answer(object, nullptr));
    return AnswerOwnNodeId(iid, object) ? S_OK : E_NOINTERFACE;
}

ULONG CQZDomNode::Release() noexcept {
    const ULONG count = referenceCount_.Decrement();
    if (count == 0) {
        DeletingDestructor(kFreeMemory);
    }
    return count;
}

IQZDomNode* CQZDomNode::Clone() noexcept try {
    ComPtr<CQZDomNode> copy(new CQZDomNode(*this));
    CloneChildrenInto(*copy);
    return copy.Detach();
}
QZ_CATCH_RETURN(nullptr)

void CQZDomNode::CloneChildrenInto(CQZDomNode& copy) const {
    for (const auto& child : children_) {
        auto childCopy = ComPtr<IQZDomNode>::Adopt(child->Clone());
        if (!childCopy) {
            // A copy that lacks a child would pass for a whole one.
            throw std::bad_alloc();
        }
        copy.children_.emplace_back(std::move(childCopy))->SetParent(&copy);
        copy.digest_.ChildAdded(DigestOf(*copy.children_.back()));
    }
}

void CQZDomNode::NoteChildAdded(IQZDomNode& child) noexcept {
    NoteTreeChanged();
    digest_.ChildAdded(DigestOf(child));
    OnChildAdded(child);
}

void CQZDomNode::NoteChildRemoved(IQZDomNode& child) noexcept {
    NoteTreeChanged();
    digest_.ChildRemoved(DigestOf(child));
    OnChildRemoved(child);
}

void CQZDomNode::RemoveAllChildren() noexcept {
    // Releasing a child calls the browser, which may call back, so the node is childless before that starts.
    auto children = std::exchange(children_, {});
    for (const auto& child : children) {
        NoteChildRemoved(*child);
    }
    for (auto& child : children) {
        child->SetParent(nullptr);
        child.Reset();
    }
}

void CQZDomNode::AdoptChildAt(ComPtr<IQZDomNode> child, size_t index) {
    // The heap hands out blocks in steps of 16 bytes after a header of 8, so outside a build's arena an odd count of
    // pointers fills its block: three cost what one does, and each growth to one more than twice as many doubles the
    // block. A paragraph of a few runs and inline elements then grows once, where doubling the count would grow it
    // twice.
    constexpr size_t kFirstCapacity = 3;
    if (children_.size() == children_.capacity()) {
        children_.reserve(children_.capacity() == 0 ? kFirstCapacity : 2 * children_.capacity() + 1);
    }
    IQZDomNode& added = **children_.insert(
        children_.begin() + static_cast<ptrdiff_t>(std::min(index, children_.size())), std::move(child));
    added.SetParent(this);
    added.SetListener(listener_);
    PassFlags(*this, added, CategoriesWithheldFrom(added));
    NoteChildAdded(added);
}

void CQZDomNode::RemoveChildrenIf(const std::function<bool(IQZDomNode&)>& test) {
    decltype(children_) former;
    former.reserve(children_.size());
    former.swap(children_);
    for (auto& child : former) {
        if (test(*child)) {
            NoteChildRemoved(*child);
            child->SetParent(nullptr);
        } else {
            child->SetParent(this);  // Renews its index hint.
            children_.push_back(std::move(child));
        }
    }
}

void CQZDomNode::AddChild(IQZDomNode* child) noexcept try {
    if (IsOwnNode(child)) {
        AdoptChild(ComPtr<IQZDomNode>::Adopt(child));
    }
}
QZ_CATCH_RETURN()

HRESULT CQZDomNode::InsertChild(IQZDomNode* child, int32_t index) noexcept try {
    if (!IsOwnNode(child) || index < 0) {
        return E_INVALIDARG;
    }
    // The place is made first, so that the caller keeps its reference when that fails.
    const auto place = children_.emplace(children_.begin() + std::min<ptrdiff_t>(index, std::ssize(children_)));
    *place = ComPtr<IQZDomNode>::Adopt(child);
    child->SetParent(this);

    CategoryFlags withheld{};
    if (msaaRole_ == ROLE_SYSTEM_TABLE) {
        withheld |= CategoryFlags::Cell;
    }
    if (HasAny(child->GetCategoryFlags(), CategoryFlags::Table | CategoryFlags::Form)) {
        withheld |= CategoryFlags::Link;
    }
    PassFlags(*this, *child, withheld);
    NoteChildAdded(*child);
    return S_OK;
}
QZ_CATCH_RETURN(E_FAIL)

void CQZDomNode::TakeFlagsFromParent() noexcept {
    if (parent_) {
        PassFlags(*parent_, *this, CategoriesWithheldFrom(*this));
    }
}

void CQZDomNode::RemoveChildAt(uint64_t index) noexcept {
    if (index < children_.size()) {
        const auto releasedLast = std::move(children_[index]);
        children_.erase(children_.begin() + static_cast<ptrdiff_t>(index));
        NoteChildRemoved(*releasedLast);
    }
}

IQZDomNode* CQZDomNode::AppendNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text) noexcept try {
    AdoptChild(MakeRef<CQZDomNode>(role, tag, text));
    return children_.back();
}
QZ_CATCH_RETURN(nullptr)

IQZDomNode* CQZDomNode::InsertNewChild(RoleCode role, const std::wstring& tag, const std::wstring& text,
                                       int32_t index) noexcept try {
    if (index > std::ssize(children_)) {
        return nullptr;
    }
    auto child = MakeRef<CQZDomNode>(role, tag, text);
    return SUCCEEDED(InsertChild(child, index)) ? child.Detach() : nullptr;
}
QZ_CATCH_RETURN(nullptr)

HRESULT CQZDomNode::SetParent(IQZDomNode* parent) noexcept {
    if (parent && !IsOwnNode(parent)) {
        return E_INVALIDARG;
    }
    parent_ = parent;
    indexHint_ = parent ? static_cast<uint32_t>(parent->GetChildCount()) : 0;
    return S_OK;
}

int32_t CQZDomNode::GetIndexInParent() noexcept {
    const uint64_t count = parent_ ? parent_->GetChildCount() : 0;
    const uint64_t hint = std::min<uint64_t>(indexHint_, count);
    for (uint64_t distance = 0; distance <= count && parent_; ++distance) {
        // An index that wraps around below 0 is beyond the last child, like any other that is out of range.
        for (const uint64_t index : {hint - distance, hint + distance}) {
            if (parent_->GetChild(index) == this) {
                indexHint_ = static_cast<uint32_t>(index);
                return static_cast<int32_t>(index);
            }
        }
    }
    return -1;
}

IQZDomNode* CQZDomNode::GetSibling(Sibling which) noexcept {
    if (!parent_) {
        return nullptr;
    }
    switch (which) {
        case Sibling::First:
            return parent_->GetChild(0);
        case Sibling::Last:
            return parent_->GetChild(parent_->GetChildCount() - 1);
        case Sibling::Next:
        case Sibling::Previous: {
            const int64_t index = GetIndexInParent();
            return index < 0 ? nullptr : parent_->GetChild(which == Sibling::Next ? index + 1 : index - 1);
        }
    }
    return nullptr;
}

BOOL CQZDomNode::IsSelfOrAncestor(IQZDomNode* node) noexcept {
    return node == this || (parent_ && parent_->IsSelfOrAncestor(node));
}

HRESULT CQZDomNode::SetListener(IQZDomEventListener* listener) noexcept {
    if (!listener) {
        return E_INVALIDARG;
    }
    if (!listener_) {
        listener_ = listener;
    }
    return S_OK;
}

IQZDomEventListener* CQZDomNode::GetListener() noexcept {
    return listener_ || !parent_ ? listener_.Get() : parent_->GetListener();
}

void CQZDomNode::SetElementKey(uint64_t key) noexcept {
    elementKey_ = key;
    if (children_.empty()) {
        digest_.ForgetKeys();
    }
    digest_.AddKey(GetElementKey());
}

void CQZDomNode::SetRefreshRequest(uint32_t request) noexcept {
    digest_.CountRequest((request != 0) - (refreshRequest_ != 0));
    refreshRequest_ = request;
}

void CQZDomNode::RefreshDirty() noexcept {
    if (!digest_.MayHoldRequest()) {
        return;
    }
    // A refresh calls the browser, whose events reach a host that may change or release the tree.
    const ComPtr<IQZDomNode> keepAlive(this);
    if (dirty_ && refreshRequest_ != 0) {
        Refresh();
        return;
    }
    for (size_t index = 0; index < children_.size() && digest_.MayHoldRequest(); ++index) {
        children_[index]->RefreshDirty();
    }
    // A refresh below may have found that this node must be read again too. The root is not marked dirty by its own
    // request, which the host's Refresh before this call no longer sees.
    if ((dirty_ || !parent_) && refreshRequest_ != 0) {
        Refresh();
    }
}

}  // namespace qzdom
