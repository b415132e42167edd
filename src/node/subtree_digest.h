#pragma once

#include <cstdint>

namespace qzdom {

/// What a node knows of its whole subtree, so that finding an element's node and refreshing what has changed need not
/// visit every node of a large page. It may claim more than the subtree holds, but never less.
///
/// Digests are linked as nodes hold each other. A node's parent pointer would not do: the host can set it at will, and
/// it may outlast the parent.
class SubtreeDigest {
public:
    SubtreeDigest() noexcept = default;
    SubtreeDigest(const SubtreeDigest&) = delete;
    SubtreeDigest& operator=(const SubtreeDigest&) = delete;

    bool MayHoldKey(uint32_t key) const noexcept { return (keyBits_ & BitsOf(key)) == BitsOf(key); }
    bool MayHoldRequest() const noexcept { return requestCount_ != 0; }

    void AddKey(uint32_t key) noexcept { Spread(BitsOf(key), 0); }
    /// Only for a node without children.
    void ForgetKeys() noexcept { keyBits_ = 0; }
    /// A node has got a refresh request (1) or lost it (-1).
    void CountRequest(int32_t change) noexcept { Spread(0, change); }

    void ChildAdded(SubtreeDigest& child) noexcept;
    void ChildRemoved(SubtreeDigest& child) noexcept;

private:
    /// A Bloom filter with two bits for each key. It serves the small subtrees, which make up most of any tree.
    static uint64_t BitsOf(uint32_t key) noexcept {
        constexpr uint64_t kGoldenRatio = 0x9E37'79B9'7F4A'7C15;
        const uint64_t hash = key * kGoldenRatio;
        return 1ULL << (hash >> 58) | 1ULL << (hash >> 52 & 63);
    }

    void Spread(uint64_t keyBits, int32_t requests) noexcept;

    SubtreeDigest* holder_ = nullptr;
    uint64_t keyBits_ = 0;
    int32_t requestCount_ = 0;
};

}  // namespace qzdom
