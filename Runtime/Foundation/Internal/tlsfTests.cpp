/*
 * Exercises the heap through its public calls on pools held in a vector. The fixture formats a
 * fresh pool for a test, and the helpers turn a pool walk into a block list or a count of free
 * blocks. Tests allocate, resize and free, then compare addresses, sizes and that count with what
 * splitting and merging should leave. One free block after the last free means everything merged
 * back, and tlsf_check confirms the control structure agrees.
 */
#include "Runtime/Foundation/Internal/tlsf.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {
struct BlockInfo {
    void* pointer;
    size_t size;
    bool used;
};

// The walker is a plain function pointer, so the lambda captures nothing and gets the vector
// through the user argument. The result is a snapshot in pool order, out of date after the next
// allocation or free.
std::vector<BlockInfo> Blocks(tlsf_t tlsf)
{
    std::vector<BlockInfo> blocks;
    tlsf_walk_pool(
        tlsf,
        [](void* p, size_t size, int used, void* user) {
            static_cast<std::vector<BlockInfo>*>(user)->push_back({p, size, used != 0});
        },
        &blocks);
    return blocks;
}

int CountFree(tlsf_t tlsf)
{
    std::vector<BlockInfo> blocks = Blocks(tlsf);
    return int(std::count_if(blocks.begin(), blocks.end(), [](const BlockInfo& b) { return !b.used; }));
}

// A pool in 8-byte aligned memory of its own.
class TlsfPool : public ::testing::Test {
protected:
    void Create(size_t bytes)
    {
        // Rounds up to whole words: 6,575 bytes would need 822 words and gets 822, while 6,576
        // gets one spare. Reassigning the vector invalidates any heap created in it before.
        m_Memory.assign(bytes / 8 + 1, 0);
        m_Tlsf = tlsf_create(m_Memory.data(), bytes);
        ASSERT_NE(m_Tlsf, nullptr);
    }
    std::vector<uint64_t> m_Memory;
    tlsf_t m_Tlsf = nullptr;
};
}  // namespace

TEST_F(TlsfPool, CreateNeedsRoomForOneSmallestBlock)
{
    std::vector<uint64_t> memory(1024);
    LogCapture output;
    EXPECT_EQ(tlsf_create(memory.data(), 6575), nullptr);
    EXPECT_EQ(output.Stop(), "tlsf_create: Pool size must be at least 6576 bytes.\n");

    Create(6576);
    std::vector<BlockInfo> blocks = Blocks(m_Tlsf);
    ASSERT_EQ(blocks.size(), 1u);
    // The sentinel is not reported, so the one block is all usable space: 6,576 bytes less 24
    // leaves 6,552 of overhead.
    EXPECT_EQ(blocks[0].size, 24u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, RequestsAreRoundedToTheMinimumAndTo8)
{
    Create(64 * 1024);
    struct Case {
        size_t request, blockSize;
    };
    // 1 is raised to the 24-byte minimum, 25 goes up to 32 and 100 to 104; 24 and 1,000 are
    // multiples of 8 already and stay.
    const Case kCases[] = {{1, 24}, {24, 24}, {25, 32}, {100, 104}, {1000, 1000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.request);
        void* p = tlsf_memalign(m_Tlsf, 8, c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(tlsf_block_size(p), c.blockSize);
        tlsf_free(m_Tlsf, p);
    }
    EXPECT_EQ(tlsf_block_size(nullptr), 0u);
    EXPECT_EQ(tlsf_memalign(m_Tlsf, 8, 0), nullptr);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

// A 1,000-byte free block sits in the list of 992..1,007 bytes; a 1,000-byte request is only looked for from
// the next list up, while a 992-byte request takes it.
TEST_F(TlsfPool, SearchSkipsTheListThatMayHoldTooSmallBlocks)
{
    Create(64 * 1024);
    void* hole = tlsf_memalign(m_Tlsf, 8, 1000);
    // Keeps the freed hole from merging with the large free space behind it, which would leave no
    // 1,000-byte block to skip.
    void* separator = tlsf_memalign(m_Tlsf, 8, 64);
    tlsf_free(m_Tlsf, hole);
    void* request1000 = tlsf_memalign(m_Tlsf, 8, 1000);
    EXPECT_NE(request1000, hole);
    void* request992 = tlsf_memalign(m_Tlsf, 8, 992);
    EXPECT_EQ(request992, hole);
    tlsf_free(m_Tlsf, request1000);
    tlsf_free(m_Tlsf, request992);
    tlsf_free(m_Tlsf, separator);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    EXPECT_EQ(CountFree(m_Tlsf), 1);
}

TEST_F(TlsfPool, AlignedRequestsLeaveUsableGaps)
{
    Create(64 * 1024);
    for (size_t alignment : {16, 64, 256, 4096}) {
        SCOPED_TRACE(alignment);
        void* shift = tlsf_memalign(m_Tlsf, 8, 40);  // moves the free space off any natural alignment
        void* p = tlsf_memalign(m_Tlsf, alignment, 64);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_GE(tlsf_block_size(p), 64u);
        // The walk includes the gaps cut off in front of aligned blocks: each must be a full block
        // of its own, or it could never be handed out.
        for (const BlockInfo& block : Blocks(m_Tlsf))
            EXPECT_GE(block.size, 24u);
        EXPECT_EQ(tlsf_check(m_Tlsf), 0);
        tlsf_free(m_Tlsf, p);
        tlsf_free(m_Tlsf, shift);
    }
    EXPECT_EQ(CountFree(m_Tlsf), 1);
}

// Blocks taken at 16-byte alignment are sized so that the next one starts aligned too: no gaps between them.
TEST_F(TlsfPool, SixteenByteAlignedBlocksPackWithoutGaps)
{
    Create(64 * 1024);
    std::vector<void*> blocks;
    // With its 8-byte header a block must fill a multiple of 16: a request of 64 needs 72 bytes
    // (80 with the header), while 40 fits as it is (48).
    for (size_t size : {1, 24, 40, 64, 100, 1000})
        blocks.push_back(tlsf_memalign(m_Tlsf, 16, size));
    for (void* p : blocks)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // Only the space behind the last block is free; a gap would count as a second free block.
    EXPECT_EQ(CountFree(m_Tlsf), 1);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, AdjacentFreesMergeInAnyOrder)
{
    Create(64 * 1024);
    // All six orders, so a block is freed with a free neighbour before it, after it, on both sides
    // (0, 2, 1) or on neither.
    const int kOrders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : kOrders) {
        void* blocks[3];
        for (void*& b : blocks)
            b = tlsf_memalign(m_Tlsf, 8, 200);
        void* guard = tlsf_memalign(m_Tlsf, 8, 200);
        for (int i : order)
            tlsf_free(m_Tlsf, blocks[i]);
        EXPECT_EQ(CountFree(m_Tlsf), 2);  // the three merged, and the space after the guard
        EXPECT_EQ(tlsf_check(m_Tlsf), 0);
        tlsf_free(m_Tlsf, guard);
        EXPECT_EQ(CountFree(m_Tlsf), 1);
    }
}

TEST_F(TlsfPool, ReallocGrowsInPlaceIntoAFreeNeighbour)
{
    Create(8192);
    void* a = tlsf_memalign(m_Tlsf, 8, 100);
    memset(a, 0x5A, 100);
    // Merging also gains the neighbour's 8-byte header. In this pool: 104 for the block, 1,528
    // behind it and 8 make 1,640.
    const size_t available = Blocks(m_Tlsf).back().size + tlsf_block_size(a) + 8;
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, 8, 1000), a);
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, 8, available), a);
    EXPECT_EQ(static_cast<unsigned char*>(a)[99], 0x5A);
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, 8, available + 8), nullptr);  // nowhere to go; the block stays
    EXPECT_EQ(tlsf_block_size(a), available);
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, 8, 50), a);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, ReallocToAMissingAlignmentMoves)
{
    Create(64 * 1024);
    void* p = tlsf_memalign(m_Tlsf, 8, 40);
    if (reinterpret_cast<uintptr_t>(p) % 64 == 0) {  // make sure the block is not 64-aligned by chance
        // Taken before p is freed, so it cannot land on the same address. It starts 48 bytes
        // further on (40 plus a header), which is never a multiple of 64 from an aligned p.
        void* q = tlsf_memalign(m_Tlsf, 8, 40);
        tlsf_free(m_Tlsf, p);
        p = q;
    }
    memset(p, 0x33, 40);
    void* moved = tlsf_realloc(m_Tlsf, p, 64, 40);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, p);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    EXPECT_EQ(static_cast<unsigned char*>(moved)[39], 0x33);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

// A request of 4 GiB or more cannot be served; it must not be answered with the old small block.
TEST_F(TlsfPool, FourGiBRequestsFail)
{
    Create(64 * 1024);
    void* p = tlsf_memalign(m_Tlsf, 8, 64);
    // Cut to 32 bits, the first and last sizes would become 0, and the middle one would wrap to 0
    // when rounded up to 8.
    for (uint64_t size : {uint64_t(1) << 32, (uint64_t(1) << 32) - 1, uint64_t(1) << 40}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(tlsf_memalign(m_Tlsf, 8, size), nullptr);
        EXPECT_EQ(tlsf_realloc(m_Tlsf, p, 8, size), nullptr);
        EXPECT_EQ(tlsf_block_size(p), 64u);
    }
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, RandomTrafficKeepsBlocksApartAndTheHeapConsistent)
{
    Create(256 * 1024);
    // A fixed seed repeats the same sequence, so a failing step can be reproduced.
    std::mt19937 random(1234);
    struct Live {
        unsigned char* pointer;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step) {
        // 0 allocates, 1 frees and 2 resizes; with nothing live, the step allocates whatever was
        // drawn.
        const int action = int(random() % 3);
        if (action == 0 || live.empty()) {
            const size_t size = 1 + random() % 2000;
            const size_t alignment = size_t(8) << (random() % 5);
            auto* p = static_cast<unsigned char*>(tlsf_memalign(m_Tlsf, alignment, size));
            if (p == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
            // The step modulo 256 (step 300 gives 44), so blocks made close together in time carry
            // different bytes and an overlap shows.
            const unsigned char fill = static_cast<unsigned char>(step);
            memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t index = random() % live.size();
            Live& block = live[index];
            for (size_t i = 0; i < block.size; ++i)
                ASSERT_EQ(block.pointer[i], block.fill);
            if (action == 1) {
                tlsf_free(m_Tlsf, block.pointer);
                live.erase(live.begin() + ptrdiff_t(index));
            } else {
                const size_t size = 1 + random() % 3000;
                auto* moved = static_cast<unsigned char*>(tlsf_realloc(m_Tlsf, block.pointer, 8, size));
                // A failed resize leaves the old block valid, so its entry stays as it was.
                if (moved == nullptr)
                    continue;
                for (size_t i = 0; i < std::min(size, block.size); ++i)
                    ASSERT_EQ(moved[i], block.fill);
                // Refills the whole new size, since bytes gained by growing hold no known value
                // and the next check reads them all.
                memset(moved, block.fill, size);
                block.pointer = moved;
                block.size = size;
            }
        }
    }
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    for (const Live& block : live)
        tlsf_free(m_Tlsf, block.pointer);
    EXPECT_EQ(CountFree(m_Tlsf), 1);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}
