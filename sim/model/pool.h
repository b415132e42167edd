#pragma once

// The engine has a heap of its own, and so has the bulk of the model. On the process heap a large page would slow the
// allocations of the code under test, and Wine's heap checks take quadratic time to free that many small blocks.

#include <memory_resource>

namespace qzdom::sim::model {

/// Never destroyed, since a page may outlive every static object.
inline std::pmr::memory_resource* Pool() {
    static auto* const pool = new std::pmr::unsynchronized_pool_resource;
    return pool;
}

/// Makes "new" take a class's objects from the pool.
struct Pooled {
    static void* operator new(size_t size) { return Pool()->allocate(size); }
    static void operator delete(void* block, size_t size) { Pool()->deallocate(block, size); }
};

}  // namespace qzdom::sim::model
