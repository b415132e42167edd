#include "node/subtree_digest.h"

namespace qzdom {

void SubtreeDigest::ChildAdded(SubtreeDigest& child) noexcept {
    // A node that shares a child with a later parent hears no more of it, and from then on must expect anything.
    if (child.holder_) {
        child.holder_->Spread(UINT64_MAX, 1 - child.requestCount_);
    }
    child.holder_ = this;
    Spread(child.keyBits_, child.requestCount_);
}

void SubtreeDigest::ChildRemoved(SubtreeDigest& child) noexcept {
    if (child.holder_ == this) {
        child.holder_ = nullptr;
        Spread(0, -child.requestCount_);
    }
}

void SubtreeDigest::Spread(uint64_t keyBits, int32_t requests) noexcept {
    for (SubtreeDigest* digest = this; digest && (requests != 0 || (digest->keyBits_ & keyBits) != keyBits);
         digest = digest->holder_) {
        digest->keyBits_ |= keyBits;
        digest->requestCount_ += requests;
    }
}

}  // namespace qzdom
