#pragma once

#include <atomic>
#include <cstdint>

namespace qzdom {

/// Counts the changes of shape and of hidden marks of all trees in the process, so that what is worked out from a
/// tree and kept can tell that it may be stale. A change anywhere makes everything kept stale, which costs little:
/// while a host reads, trees do not change.
inline std::atomic<uint64_t> g_treeRevision{0};

inline void NoteTreeChanged() noexcept {
    g_treeRevision.fetch_add(1, std::memory_order_relaxed);
}

inline uint64_t TreeRevision() noexcept {
    return g_treeRevision.load(std::memory_order_relaxed);
}

}  // namespace qzdom
