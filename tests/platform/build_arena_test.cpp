#include "platform/build_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <thread>
#include <vector>

#include "tests/support/failing_allocation.h"

namespace qzdom {
namespace {

struct Block {
    unsigned char* bytes;
    size_t size;
    unsigned char mark;
};

/// Blocks of these sizes in turn, each filled with a mark of its own. The list has room for them, so that the count
/// of allocations shows only the blocks.
void AllocateMarked(std::vector<Block>& blocks, size_t count, std::initializer_list<size_t> sizes) {
    for (size_t index = 0; index < count; ++index) {
        const size_t size = sizes.begin()[index % sizes.size()];
        const auto mark = static_cast<unsigned char>(index % 251 + 1);
        auto* const bytes = static_cast<unsigned char*>(BuildArena::Allocate(size));
        std::memset(bytes, mark, size);
        blocks.push_back({bytes, size, mark});
    }
}

/// Whether each block still holds its own mark: none overlaps another, and none was freed under its owner.
bool HoldTheirMarks(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        for (size_t index = 0; index < block.size; ++index) {
            if (block.bytes[index] != block.mark) {
                return false;
            }
        }
    }
    return true;
}

// A host keeps nodes of a tree long after the build that made them, and lets them go in any order.
TEST(BuildArena, BlocksOutliveTheirBuildAndGoInAnyOrder) {
    std::vector<Block> blocks;
    std::vector<Block> rest;
    blocks.reserve(3050);
    rest.reserve(blocks.capacity());
    const size_t before = test::LiveAllocations();
    {
        const BuildArenaScope build;
        // From a byte to more than a chunk holds, which comes from the heap.
        AllocateMarked(blocks, 3000, {1, 24, 704, 40, 9000, 100'000, 16});
        {
            const BuildArenaScope nested;
            AllocateMarked(blocks, 50, {704});
        }
        for (const Block& block : blocks) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.bytes) % alignof(std::max_align_t), 0u);
        }
    }
    EXPECT_TRUE(HoldTheirMarks(blocks));
    // Every other block first, so that each chunk loses its blocks from the middle.
    for (size_t index = 0; index < blocks.size(); ++index) {
        if (index % 2 == 1) {
            BuildArena::Free(blocks[index].bytes);
        } else {
            rest.push_back(blocks[index]);
        }
    }
    EXPECT_TRUE(HoldTheirMarks(rest));
    for (const Block& block : rest) {
        BuildArena::Free(block.bytes);
    }
    EXPECT_EQ(test::LiveAllocations(), before);
    BuildArena::Free(nullptr);
}

// A tree kept through many refreshes keeps only the chunks that its own nodes are in.
TEST(BuildArena, EachChunkGoesWithItsLastBlock) {
    constexpr size_t kBuilds = 100;
    std::vector<Block> kept;
    std::vector<Block> blocks;
    kept.reserve(kBuilds);
    blocks.reserve(500);
    const size_t before = test::LiveAllocations();
    for (size_t build = 0; build < kBuilds; ++build) {
        const BuildArenaScope scope;
        blocks.clear();
        AllocateMarked(blocks, blocks.capacity(), {704, 48});
        kept.push_back(blocks[build]);
        for (const Block& block : blocks) {
            if (block.bytes != kept.back().bytes) {
                BuildArena::Free(block.bytes);
            }
        }
    }
    EXPECT_EQ(test::LiveAllocations(), before + kept.size());
    EXPECT_TRUE(HoldTheirMarks(kept));
    // The last references to COM objects may be dropped on any thread.
    std::thread([&] {
        for (const Block& block : kept) {
            BuildArena::Free(block.bytes);
        }
    }).join();
    EXPECT_EQ(test::LiveAllocations(), before);
}

TEST(BuildArena, WithoutABuildEachBlockIsTheHeaps) {
    std::vector<Block> blocks;
    blocks.reserve(3);
    const size_t before = test::LiveAllocations();
    AllocateMarked(blocks, 3, {704});
    EXPECT_EQ(test::LiveAllocations(), before + 3);
    for (const Block& block : blocks) {
        BuildArena::Free(block.bytes);
    }
    EXPECT_EQ(test::LiveAllocations(), before);
}

TEST(BuildArena, AllocatorServesContainers) {
    const BuildArenaScope build;
    std::vector<int, BuildArenaAllocator<int>> numbers;
    for (int number = 0; number < 10'000; ++number) {
        numbers.push_back(number);
    }
    EXPECT_EQ(numbers[9'999], 9'999);
    EXPECT_THROW(numbers.reserve(numbers.max_size() + 1), std::length_error);
    // A size that the header would wrap round.
    EXPECT_THROW(BuildArena::Allocate(std::numeric_limits<size_t>::max() - 8), std::bad_alloc);
}

}  // namespace
}  // namespace qzdom
