#pragma once

#include <cstddef>

namespace qzdom::test {

/// While it lives, the n-th operator new of this thread throws std::bad_alloc, counting from 1.
/// It reaches the code linked into the test program, not a DLL that the test loads.
class FailingAllocation {
public:
    explicit FailingAllocation(size_t n) noexcept;
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation();

    /// Whether the n-th allocation has come yet.
    bool Failed() const noexcept;
};

/// The blocks of operator new that are not deleted yet, on all threads of the test program.
size_t LiveAllocations() noexcept;

/// Runs the action with its first allocation failing, then its second and so on, until it needs no more.
template <typename Action>
void WithEachAllocationFailing(Action action) {
    for (size_t n = 1;; ++n) {
        const FailingAllocation failing(n);
        action();
        if (!failing.Failed()) {
            return;
        }
    }
}

}  // namespace qzdom::test
