#pragma once

#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace qzdom {

/// A deleter that calls a Win32 function: std::unique_ptr<HDC__, FreedBy<DeleteDC>>.
template <auto kFree>
struct FreedBy {
    template <typename T>
    void operator()(T* resource) const noexcept {
        kFree(resource);
    }
};

/// A kernel handle whose failure value is null.
using UniqueHandle = std::unique_ptr<void, FreedBy<CloseHandle>>;

/// An array from the COM task allocator; release() hands it to a caller who frees it with CoTaskMemFree.
template <typename T>
using TaskMemory = std::unique_ptr<T[], FreedBy<CoTaskMemFree>>;

/// A zero-filled array. Throws std::bad_alloc.
template <typename T>
TaskMemory<T> AllocateTaskMemory(size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    void* const block = count <= SIZE_MAX / sizeof(T) ? CoTaskMemAlloc(count * sizeof(T)) : nullptr;
    if (!block) {
        throw std::bad_alloc();
    }
    return TaskMemory<T>(static_cast<T*>(std::memset(block, 0, count * sizeof(T))));
}

/// Runs an action when the scope ends, however it ends.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) noexcept : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

}  // namespace qzdom
