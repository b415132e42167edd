#pragma once

#include <cstddef>

namespace qzdom {

/// The operations of a tree recurse, on a stack that belongs to the host. So whoever builds nodes from content puts
/// none more than about this many levels below its root, and hangs deeper content beside the deepest node instead.
inline constexpr size_t kMaxTreeDepth = 512;

}  // namespace qzdom
