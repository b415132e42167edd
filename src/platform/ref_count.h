#pragma once

#include <windows.h>

#include <atomic>

namespace qzdom {

/// The interlocked count behind AddRef and Release. Increment and Decrement answer the new count.
class RefCount {
public:
    explicit constexpr RefCount(ULONG initial = 0) noexcept : count_(initial) {}

    ULONG Increment() noexcept { return ++count_; }
    ULONG Decrement() noexcept { return --count_; }
    ULONG Get() const noexcept { return count_; }

private:
    std::atomic<ULONG> count_;
};

/// The flag of DeletingDestructor that asks for the memory to be freed too.
inline constexpr unsigned kFreeMemory = 0x1;

/// The body of a DeletingDestructor: T is the object's most derived class, or has a virtual destructor.
template <typename T>
void* DestroyObject(T* object, unsigned flags) noexcept {
    void* const address = object;
    if (flags & kFreeMemory) {
        delete object;
    } else {
        object->~T();
    }
    return address;
}

}  // namespace qzdom
