#include "msaa_uia/acc_child_iterator.h"

#include <algorithm>
#include <new>

#include "node/tree_limits.h"

namespace qzdom {
namespace {

/// An object can announce any number of children, and the array for them is allocated before it has to deliver.
constexpr LONG kMaxChildren = 1 << 20;

}  // namespace

ComPtr<IAccessible> GetChildObject(IAccessible* parent, LONG childId) noexcept {
    ComPtr<IDispatch> child;
    if (!parent || parent->get_accChild(Variant::FromI4(childId), child.Put()) != S_OK) {
        return nullptr;
    }
    return QueryAs<IAccessible>(child);
}

void CQZAccChildCursor::Load(IAccessible* parent) noexcept {
    parent_ = parent;
    count_ = 0;
    children_.reset();

    LONG wanted = 0;
    if (!parent || parent->get_accChildCount(&wanted) != S_OK || wanted < 1) {
        return;
    }
    wanted = std::min(wanted, kMaxChildren);
    try {
        children_.reset(new Variant[static_cast<size_t>(wanted)]);
    } catch (const std::bad_alloc&) {
        return;
    }
    LONG obtained = 0;
    if (AccessibleChildren(parent, 0, wanted, children_.get(), &obtained) == S_OK) {
        count_ = static_cast<size_t>(std::clamp<LONG>(obtained, 0, wanted));
    }
}

AccChild CQZAccChildCursor::GetChildPair(size_t index) const noexcept {
    if (index >= count_) {
        return {};
    }
    const Variant& entry = children_.get()[index];
    if (const auto childId = entry.AsI4()) {
        auto object = GetChildObject(parent_, *childId);
        return object ? AccChild{std::move(object)} : AccChild{parent_, *childId};
    }
    return {QueryAs<IAccessible>(entry.AsDispatch())};
}

CQZAccChildIterator::CQZAccChildIterator(IAccessible* root) {
    Enter(root);
}

AccChild CQZAccChildIterator::GetCurrentChild() const noexcept {
    return IsValid() ? path_.back().cursor.GetChildPair(path_.back().index) : AccChild{};
}

void CQZAccChildIterator::Next() {
    if (!Descend()) {
        NextSkippingChildren();
    }
}

void CQZAccChildIterator::NextSkippingChildren() noexcept {
    while (!path_.empty() && ++path_.back().index >= path_.back().cursor.Count()) {
        path_.pop_back();
    }
}

bool CQZAccChildIterator::Descend() {
    if (!IsValid() || path_.size() >= kMaxTreeDepth) {
        return false;
    }
    const AccChild child = GetCurrentChild();
    return child.object != path_.back().cursor.Parent() && Enter(child.object);
}

bool CQZAccChildIterator::Enter(IAccessible* object) {
    CQZAccChildCursor cursor(object);
    if (cursor.Count() == 0) {
        return false;
    }
    auto identity = QueryAs<IUnknown>(object);
    if (identity && std::ranges::any_of(path_, [&](const Level& level) { return level.identity == identity; })) {
        return false;
    }
    path_.push_back({std::move(cursor), std::move(identity)});
    return true;
}

}  // namespace qzdom
