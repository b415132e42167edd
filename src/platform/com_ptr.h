#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace qzdom {

/// Owns one reference to an object with AddRef and Release, and lends it wherever a plain pointer is expected.
///
/// MinGW's Microsoft::WRL::ComPtr is not used: its Attach adds a reference, and its assignment releases the old
/// object before it holds the new one, which frees a child that only the old object kept alive.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}

    /// Takes a reference of its own.
    ComPtr(T* object) noexcept : object_(object) {
        if (object_) {
            object_->AddRef();
        }
    }

    ComPtr(const ComPtr& other) noexcept : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(other.Detach()) {}

    template <typename U>
    ComPtr(ComPtr<U> other) noexcept requires(std::convertible_to<U*, T*> && !std::same_as<U, T>)
        : object_(other.Detach()) {}

    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    /// Takes over a reference that the caller owns.
    static ComPtr Adopt(T* object) noexcept {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }

    T* Get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    operator T*() const noexcept { return object_; }

    /// Empties the owner and gives the address for an out-parameter to fill.
    T** Put() noexcept {
        Reset();
        return &object_;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    /// Hands the reference to the caller.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(object_, nullptr); }

    /// The owner is empty before the object is released, so a destructor that calls back finds nothing stale.
    void Reset() noexcept {
        if (T* object = Detach()) {
            object->Release();
        }
    }

private:
    T* object_ = nullptr;
};

/// Creates an object whose count starts at 0 and takes its first reference.
template <typename T, typename... Args>
ComPtr<T> MakeRef(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

/// Gives an out-parameter a reference of its own to the object, which may be null.
template <typename Object, typename Interface>
void CopyOut(const Object& object, Interface** out) noexcept {
    *out = ComPtr<Interface>(object).Detach();
}

}  // namespace qzdom
