#include "tests/support/failing_allocation.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<DWORD> failingThread = 0;
size_t allocationsUntilFailure = 0;
std::atomic<size_t> liveAllocations = 0;

}  // namespace

void* operator new(size_t size) {
    const bool fail =
        failingThread == GetCurrentThreadId() && allocationsUntilFailure != 0 && --allocationsUntilFailure == 0;
    void* const block = fail ? nullptr : std::malloc(size);
    if (!block) {
        throw std::bad_alloc();
    }
    ++liveAllocations;
    return block;
}

void operator delete(void* block) noexcept {
    if (block) {
        --liveAllocations;
    }
    std::free(block);
}

namespace qzdom::test {

FailingAllocation::FailingAllocation(size_t n) noexcept {
    allocationsUntilFailure = n;
    failingThread = GetCurrentThreadId();
}

FailingAllocation::~FailingAllocation() {
    failingThread = 0;
}

bool FailingAllocation::Failed() const noexcept {
    return allocationsUntilFailure == 0;
}

size_t LiveAllocations() noexcept {
    return liveAllocations;
}

}  // namespace qzdom::test
