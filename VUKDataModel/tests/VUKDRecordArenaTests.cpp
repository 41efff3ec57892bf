#include "internal/VUKDRecordArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

// A block and the byte it was filled with.
struct Block {
    unsigned char *bytes;
    std::size_t size;
    unsigned char fill;

    bool intact() const
    {
        return std::all_of(bytes, bytes + size, [this](unsigned char byte) { return byte == fill; });
    }
};

enum class FreeOrder { AsMade, Reversed, Shuffled };

struct ArenaCase {
    const char *name;
    std::size_t size; // of each block
    int count;
    bool arenaOpen; // blocks made while an arena is open on the thread
    bool closeBeforeFreeing; // the arena closes before the blocks go
    bool freeOnAnotherThread;
    FreeOrder order;
};

class VUKDRecordArenaTest : public testing::TestWithParam<ArenaCase> { };

// However blocks are made and let go of, each keeps its own bytes until it is
// freed, and every block and slab is freed exactly once (which the address
// sanitizer build checks: a slab kept or freed twice is reported).
TEST_P(VUKDRecordArenaTest, EveryBlockKeepsItsBytesUntilItIsFreed)
{
    const ArenaCase &c = GetParam();
    std::vector<Block> blocks;
    std::optional<VUKDRecordArena> arena;
    if (c.arenaOpen)
        arena.emplace();
    for (int i = 0; i < c.count; ++i) {
        auto *bytes = static_cast<unsigned char *>(VUKDRecordArena::allocate(c.size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % VUKDRecordArena::Alignment, 0u);
        const auto fill = static_cast<unsigned char>(i * 7 + 1);
        std::memset(bytes, fill, c.size);
        blocks.push_back({bytes, c.size, fill});
    }
    if (c.closeBeforeFreeing)
        arena.reset();
    switch (c.order) {
    case FreeOrder::AsMade: break;
    case FreeOrder::Reversed: std::reverse(blocks.begin(), blocks.end()); break;
    case FreeOrder::Shuffled: std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7)); break;
    }
    // Every other block first: those left must be untouched by it.
    const auto freeAll = [&blocks] {
        std::vector<Block> kept;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i % 2 == 0)
                VUKDRecordArena::deallocate(blocks[i].bytes);
            else
                kept.push_back(blocks[i]);
        }
        const auto damaged
            = std::count_if(kept.begin(), kept.end(), [](const Block &block) { return !block.intact(); });
        for (const Block &block : kept)
            VUKDRecordArena::deallocate(block.bytes);
        return int(damaged);
    };
    int damaged = 0;
    if (c.freeOnAnotherThread)
        std::thread([&] { damaged = freeAll(); }).join();
    else
        damaged = freeAll();
    EXPECT_EQ(damaged, 0);
}

// 2000 blocks of 120 bytes fill several slabs.
const ArenaCase kCases[] = {
    {"HeapBlocks", 120, 200, false, false, false, FreeOrder::AsMade},
    {"CarvedFreedInOrder", 120, 2000, true, false, false, FreeOrder::AsMade},
    {"CarvedFreedBackwards", 120, 2000, true, false, false, FreeOrder::Reversed},
    {"CarvedFreedShuffledAfterTheArenaClosed", 120, 2000, true, true, false, FreeOrder::Shuffled},
    {"CarvedFreedOnAnotherThread", 120, 2000, true, true, true, FreeOrder::Shuffled},
    {"CarvedFreedOnAnotherThreadWhileTheArenaIsOpen", 120, 2000, true, false, true, FreeOrder::AsMade},
    {"LargerThanCarvedGoToTheHeap", VUKDRecordArena::LargestCarved + 1, 20, true, false, false, FreeOrder::Shuffled},
    {"AsLargeAsCarved", VUKDRecordArena::LargestCarved, 200, true, true, false, FreeOrder::Reversed},
};

INSTANTIATE_TEST_SUITE_P(Blocks, VUKDRecordArenaTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ArenaCase> &info) { return std::string(info.param.name); });

// Arenas nest: the inner one carves while it is open, the outer one again
// once it closes, and each block survives the other arena's closing.
TEST(VUKDRecordArenaNestingTest, TheOuterArenaCarvesAgainOnceTheInnerOneCloses)
{
    std::vector<void *> blocks;
    {
        const VUKDRecordArena outer;
        blocks.push_back(VUKDRecordArena::allocate(64));
        {
            const VUKDRecordArena inner;
            blocks.push_back(VUKDRecordArena::allocate(64));
        }
        blocks.push_back(VUKDRecordArena::allocate(64));
    }
    const auto distance = [](void *a, void *b) { return std::abs(static_cast<char *>(a) - static_cast<char *>(b)); };
    // The outer arena's two blocks lie next to each other in its slab (a
    // block of the heap would lie further away, past the heap's own words).
    EXPECT_LT(distance(blocks[0], blocks[2]), std::ptrdiff_t(64 + 2 * VUKDRecordArena::Alignment));
    for (void *block : blocks) {
        std::memset(block, 0x5A, 64);
        VUKDRecordArena::deallocate(block);
    }
}

} // namespace
