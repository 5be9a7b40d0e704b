/*
 * Exercises the pool through its public interface, using bubble counts and returned addresses to
 * reveal when it grows and in what order it serves blocks. The last test drives the process-wide
 * registry instead, so it ends with a clean-up that leaves no list behind.
 */
#include "Runtime/Foundation/FixedBlockPool.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

TEST(FixedBlockPool, RaisesTinyBlocksAndRoundsBubbles)
{
    FixedBlockPool pool(false, "Test", 4, 5000, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlockSize(), 8u);
    EXPECT_EQ(pool.GetBubbleSize(), 8192u);

    // One bubble holds 1024 blocks, handed out in address order, distinct and aligned to the block size.
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 1024; ++i)
        blocks.push_back(static_cast<uint8_t*>(pool.AllocateBlock()));
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    for (int i = 1; i < 1024; ++i)
        EXPECT_EQ(blocks[i], blocks[i - 1] + 8);
    // The 1024 blocks used up 8192 / 8 exactly, so this request has to add a bubble.
    pool.Allocate(8);
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
}

TEST(FixedBlockPool, ReusesTheMostRecentlyFreedBlockFirst)
{
    FixedBlockPool pool(true, "Test", 24, 4096, kMemPoolAlloc);
    void* a = pool.AllocateBlock();
    void* b = pool.AllocateBlock();
    void* c = pool.AllocateBlock();
    // Each free pushes onto the head, leaving the list as c, a, b; the null must not disturb it.
    pool.Free(b);
    pool.Free(a);
    pool.Free(c);
    pool.Free(nullptr);
    EXPECT_EQ(pool.AllocateBlock(), c);
    EXPECT_EQ(pool.AllocateBlock(), a);
    EXPECT_EQ(pool.AllocateBlock(), b);
}

TEST(FixedBlockPool, RefusesRequestsLargerThanABlock)
{
    FixedBlockPool pool(false, "Test", 32, 4096, kMemPoolAlloc);
    LogCapture capture;
    void* block = pool.Allocate(33);
    std::string output = capture.Stop();
    EXPECT_EQ(block, nullptr);
    EXPECT_NE(output.find("requested larger amount than block size! requested: 33, blocksize: 32"), std::string::npos);
    // The size check comes before growth, so a refused request allocates no bubble.
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_NE(pool.Allocate(32), nullptr);
}

TEST(FixedBlockPool, BlockLargerThanTheBubbleStillFitsInOne)
{
    // The 4096-byte bubble is too small, so the constructor raises it to 12288, which holds one
    // block.
    FixedBlockPool pool(false, "Test", 10000, 4096, kMemPoolAlloc);
    uint8_t* block = static_cast<uint8_t*>(pool.AllocateBlock());
    ASSERT_NE(block, nullptr);
    std::fill(block, block + 10000, 0x5A);  // all of it inside the bubble (ASan checks)
    EXPECT_GE(pool.GetBubbleSize(), 10000u);
}

TEST(FixedBlockPool, RegistryDestroysRegisteredPools)
{
    InitializeFixedBlockPoolRegistry();
    // Twenty pools push the registry array through capacities 8, 16 and 32, so earlier entries
    // must survive each reallocation.
    for (int i = 0; i < 20; ++i) {
        FixedBlockPool* pool =
            VexilNew<FixedBlockPool>(kMemPoolAlloc, false, "Registered", 16, 4096, kMemPoolAlloc, 16);
        pool->AllocateBlock();
        RegisterFixedBlockPool(pool);
    }
    CleanupFixedBlockPoolRegistry();  // LSan would report anything left
    CleanupFixedBlockPoolRegistry();  // nothing left to destroy
    // Registering again before the next initialisation creates the list on demand.
    RegisterFixedBlockPool(VexilNew<FixedBlockPool>(kMemPoolAlloc, false, "Late", 16, 4096, kMemPoolAlloc, 16));
    CleanupFixedBlockPoolRegistry();
}
