#pragma once

// Blocks for the many objects that one build of a tree makes, handed out in the order in which they are asked for.

#include <atomic>
#include <cstddef>
#include <limits>
#include <new>
#include <string>

namespace qzdom {

/// Carves blocks out of large chunks of the heap, one after the other, for a build that makes many objects which mostly
/// go together. Each chunk counts its live blocks and goes back to the heap with the last of them, so a block stays
/// valid for as long as its owner keeps it, whatever became of the arena, and objects kept long after their build hold
/// no more than the chunks that they are in. Blocks may be freed on any thread.
class BuildArena {
public:
    BuildArena() noexcept = default;
    BuildArena(const BuildArena&) = delete;
    BuildArena& operator=(const BuildArena&) = delete;
    /// The chunk that is being carved goes back once its blocks have.
    ~BuildArena();

    /// A block of the current arena of the thread, or of the heap while there is none; either is aligned for any
    /// object. Throws std::bad_alloc.
    static void* Allocate(size_t size);
    /// Takes any block that Allocate gave, and null.
    static void Free(void* block) noexcept;

private:
    struct Chunk;
    static constexpr size_t kFirstChunkSize = 16 * 1024;
    /// Far below the size from which the heap maps a block of its own for each, which costs page faults each time, and
    /// small enough to fit the gaps that a heap in use has: a chunk of an earlier tree, or those between its blocks.
    static constexpr size_t kMaxChunkSize = 64 * 1024;

    /// Frees the chunk when this was its last holder.
    static void Drop(Chunk* chunk) noexcept;
    void* Carve(size_t size);
    void LeaveChunk() noexcept;

    Chunk* chunk_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    /// The size of the next chunk. A small build takes a small one; a large build soon reaches kMaxChunkSize.
    size_t nextChunkSize_ = kFirstChunkSize;
};

/// Makes an arena the current one of the thread for as long as it lives, unless one is already: the builds that a
/// build starts share its arena.
class BuildArenaScope {
public:
    BuildArenaScope() noexcept;
    BuildArenaScope(const BuildArenaScope&) = delete;
    BuildArenaScope& operator=(const BuildArenaScope&) = delete;
    ~BuildArenaScope();

private:
    BuildArena arena_;
    const bool owns_;
};

/// For the containers of the objects that a build makes: blocks of the current arena while there is one.
template <typename T>
struct BuildArenaAllocator {
    using value_type = T;

    BuildArenaAllocator() noexcept = default;
    template <typename U>
    explicit BuildArenaAllocator(const BuildArenaAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(BuildArena::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { BuildArena::Free(block); }

    template <typename U>
    bool operator==(const BuildArenaAllocator<U>&) const noexcept {
        return true;
    }
};

/// A text that a build keeps, such as that of a run of the page's text, which then costs no call of the heap.
using ArenaText = std::basic_string<wchar_t, std::char_traits<wchar_t>, BuildArenaAllocator<wchar_t>>;

}  // namespace qzdom
