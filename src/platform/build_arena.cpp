#include "platform/build_arena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace qzdom {
namespace {

/// Before each block.
struct alignas(alignof(std::max_align_t)) BlockHeader {
    void* chunk;  ///< Null for a block of the heap.
    size_t size;
};

constexpr size_t kAlignment = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t size) noexcept {
    return (size + kAlignment - 1) & ~(kAlignment - 1);
}

constinit thread_local BuildArena* currentArena = nullptr;

}  // namespace

struct alignas(alignof(std::max_align_t)) BuildArena::Chunk {
    /// The blocks that are still in use, and one more while the arena still carves the chunk.
    std::atomic<size_t> holders{1};
};

BuildArena::~BuildArena() {
    LeaveChunk();
}

BuildArenaScope::BuildArenaScope() noexcept : owns_(!currentArena) {
    if (owns_) {
        currentArena = &arena_;
    }
}

BuildArenaScope::~BuildArenaScope() {
    if (owns_) {
        currentArena = nullptr;
    }
}

void* BuildArena::Allocate(size_t size) {
    if (currentArena && size <= kMaxChunkSize / 4) {
        return currentArena->Carve(size);
    }
    // A container may ask for all that its size can count, which the header would wrap round to a small block.
    if (size > std::numeric_limits<size_t>::max() - sizeof(BlockHeader)) {
        throw std::bad_alloc();
    }
    auto* const header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + size));
    header->chunk = nullptr;
    header->size = size;
    return header + 1;
}

void BuildArena::Free(void* block) noexcept {
    if (!block) {
        return;
    }
    auto* const header = static_cast<BlockHeader*>(block) - 1;
    auto* const chunk = static_cast<Chunk*>(header->chunk);
    if (!chunk) {
        ::operator delete(header);
    } else {
#ifndef NDEBUG
        // The heap of a checked build fills what it frees, so that whatever uses a block after it fails at once. A
        // block of a chunk that lives on must fail as surely.
        std::memset(block, 0xFE, header->size);
#endif
        Drop(chunk);
    }
}

void BuildArena::Drop(Chunk* chunk) noexcept {
    if (chunk->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        ::operator delete(chunk);
    }
}

void* BuildArena::Carve(size_t size) {
    const size_t needed = sizeof(BlockHeader) + RoundUp(size);
    if (static_cast<size_t>(end_ - next_) < needed) {
        const size_t chunkSize = std::max(nextChunkSize_, sizeof(Chunk) + needed);
        auto* const memory = static_cast<std::byte*>(::operator new(chunkSize));
        LeaveChunk();
        chunk_ = new (memory) Chunk;
        next_ = memory + sizeof(Chunk);
        end_ = memory + chunkSize;
        nextChunkSize_ = std::min(nextChunkSize_ * 2, kMaxChunkSize);
    }
    auto* const header = reinterpret_cast<BlockHeader*>(next_);
    next_ += needed;
    chunk_->holders.fetch_add(1, std::memory_order_relaxed);
    header->chunk = chunk_;
    header->size = size;
    return header + 1;
}

void BuildArena::LeaveChunk() noexcept {
    if (chunk_) {
        Drop(chunk_);
    }
    chunk_ = nullptr;
    next_ = end_ = nullptr;
}

}  // namespace qzdom
