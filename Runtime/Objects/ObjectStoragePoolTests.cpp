// Object storage pools: packing, ownership, chunk release, threads, and the transforms made through them.
#include "Runtime/Objects/Internal/ObjectStoragePool.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

TEST(ObjectStoragePool, PacksBlocksSideBySideAndKnowsOnlyItsOwn)
{
    ObjectStoragePool pool(200);
    EXPECT_EQ(pool.GetObjectSize(), 208u);
    const size_t perChunk = ObjectStoragePool::kChunkBytes / 208;
    std::vector<char*> blocks;
    for (size_t i = 0; i < perChunk + 3; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
        if (i > 0 && i != perChunk) {
            EXPECT_EQ(blocks[i] - blocks[i - 1], 208) << i;
        }
    }
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetLiveCount(), perChunk + 3);

    int onTheStack = 0;
    void* onTheHeap = std::malloc(208);
    EXPECT_FALSE(pool.Free(&onTheStack));
    EXPECT_FALSE(pool.Free(onTheHeap));
    EXPECT_FALSE(pool.Free(blocks[0] + 16));  // inside a block, not one
    EXPECT_FALSE(pool.Free(nullptr));
    std::free(onTheHeap);
    EXPECT_EQ(pool.GetLiveCount(), perChunk + 3);

    // A place freed in the chunk being filled is the next one handed out; one freed in a full chunk waits
    // until the chunks being filled have no room.
    ASSERT_TRUE(pool.Free(blocks[perChunk + 1]));
    EXPECT_EQ(pool.Allocate(), blocks[perChunk + 1]);
    ASSERT_TRUE(pool.Free(blocks[5]));
    std::vector<char*> rest;
    while (rest.empty() || rest.back() != blocks[5]) {
        rest.push_back(static_cast<char*>(pool.Allocate()));
        ASSERT_LE(rest.size(), perChunk);
    }
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    rest.pop_back();
    for (char* block : rest)
        EXPECT_TRUE(pool.Free(block));
    for (char* block : blocks)
        EXPECT_TRUE(pool.Free(block));
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}

TEST(ObjectStoragePool, AnEmptiedChunkHandsOutItsPlacesInAddressOrderAgain)
{
    ObjectStoragePool pool(64);
    std::vector<char*> first;
    for (int i = 0; i < 6; ++i)
        first.push_back(static_cast<char*>(pool.Allocate()));
    // Freed out of order: while the chunk holds objects, the last place freed comes back first.
    for (int i : {3, 0, 5, 1})
        ASSERT_TRUE(pool.Free(first[size_t(i)]));
    EXPECT_EQ(pool.Allocate(), first[1]);
    for (int i : {1, 2, 4})
        ASSERT_TRUE(pool.Free(first[size_t(i)]));
    // Empty now: the next objects lie side by side from the chunk's start.
    std::vector<char*> second;
    for (int i = 0; i < 6; ++i)
        second.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(second[0], first[0]);
    for (size_t i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i] - second[i - 1], 64) << i;
    for (char* block : second)
        EXPECT_TRUE(pool.Free(block));
}

TEST(ObjectStoragePool, EmptiedChunksGoBackButOne)
{
    ObjectStoragePool pool(64);
    const size_t perChunk = ObjectStoragePool::kChunkBytes / 64;
    std::vector<void*> blocks;
    for (size_t i = 0; i < 4 * perChunk; ++i)
        blocks.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetChunkCount(), 4u);
    // Empty the chunks in an order unrelated to their making.
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_TRUE(pool.Free(blocks[i]));
        if (i + 1 < blocks.size()) {
            EXPECT_GE(pool.GetChunkCount(), 1u);
        }
    }
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    // The spare chunk serves again, from its start.
    void* again = pool.Allocate();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_TRUE(pool.Free(again));
}

// The first chunk to empty is kept, whichever it is; the second to empty goes back, and the kept one serves
// the next objects instead of a new chunk. The pool's destruction frees the kept chunk (the sanitizer's leak
// check sees it otherwise).
TEST(ObjectStoragePool, TheFirstEmptiedChunkIsKeptAndTheSecondReleased)
{
    const size_t perChunk = ObjectStoragePool::kChunkBytes / 64;
    for (bool laterChunkFirst : {false, true}) {
        SCOPED_TRACE(laterChunkFirst);
        ObjectStoragePool pool(64);
        std::vector<char*> chunks[2];
        for (size_t i = 0; i < 2 * perChunk; ++i)
            chunks[i / perChunk].push_back(static_cast<char*>(pool.Allocate()));
        ASSERT_EQ(pool.GetChunkCount(), 2u);
        std::vector<char*>& first = chunks[laterChunkFirst ? 1 : 0];
        std::vector<char*>& second = chunks[laterChunkFirst ? 0 : 1];
        for (char* block : first)
            ASSERT_TRUE(pool.Free(block));
        EXPECT_EQ(pool.GetChunkCount(), 2u);
        for (char* block : second)
            ASSERT_TRUE(pool.Free(block));
        EXPECT_EQ(pool.GetChunkCount(), 1u);
        EXPECT_EQ(pool.GetLiveCount(), 0u);
        char* again = static_cast<char*>(pool.Allocate());
        EXPECT_EQ(pool.GetChunkCount(), 1u);
        const auto inFirst = [&](const char* block) {
            return std::find(first.begin(), first.end(), block) != first.end();
        };
        EXPECT_TRUE(inFirst(again));  // the kept chunk's memory
        EXPECT_TRUE(pool.Free(again));
    }
}

// Made on some threads, freed on others, while a thread reads the counts.
TEST(ObjectStoragePool, ThreadsShareOnePool)
{
    ObjectStoragePool pool(48);
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::vector<std::vector<void*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                void* block = pool.Allocate();
                *static_cast<int*>(block) = t;
                made[size_t(t)].push_back(block);
                if (i % 3 == 0) {
                    EXPECT_TRUE(pool.Free(made[size_t(t)].back()));
                    made[size_t(t)].pop_back();
                }
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_LE(pool.GetLiveCount(), size_t(kThreads * kRounds));
    });
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    // Each thread frees another's blocks.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (void* block : made[size_t((t + 1) % kThreads)])
                EXPECT_TRUE(pool.Free(block));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

#if !VEXIL_MALLOC_PASSTHROUGH
// Transforms made among other objects still lie side by side.
class PooledTransformTest : public SceneTest::SceneGraphTest {};

TEST_F(PooledTransformTest, TransformsMadeAmongGameObjectsAreNeighbours)
{
    std::vector<Vexil::GameObject*> gameObjects;
    for (int i = 0; i < 16; ++i)
        gameObjects.push_back(&MakeGameObject("Node", i > 0 ? gameObjects.back() : nullptr));
    const ptrdiff_t stride = ptrdiff_t((sizeof(Transform) + 15) / 16 * 16);
    int neighbours = 0;
    for (size_t i = 1; i < gameObjects.size(); ++i) {
        const char* previous = reinterpret_cast<const char*>(gameObjects[i - 1]->FindTransform());
        const char* current = reinterpret_cast<const char*>(gameObjects[i]->FindTransform());
        neighbours += current - previous == stride ? 1 : 0;
    }
    // A chunk boundary or a place freed by an earlier test may break one pair, not the run.
    EXPECT_GE(neighbours, 13);
}
#endif
