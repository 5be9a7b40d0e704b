// The integration queue: growth by doubling the chain, ring reuse, the size limit, and one producer with one
// consumer on two threads.
#include "Runtime/Persistence/InstanceIDQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <thread>

namespace {

void PushRange(InstanceIDQueue& queue, SInt32 first, SInt32 count)
{
    for (SInt32 i = 0; i < count; ++i)
        ASSERT_TRUE(queue.Push(first + i));
}

void ExpectPopsRange(InstanceIDQueue& queue, SInt32 first, SInt32 count)
{
    for (SInt32 i = 0; i < count; ++i) {
        SInt32 value = 0;
        ASSERT_TRUE(queue.Pop(value)) << "item " << i;
        ASSERT_EQ(value, first + i);
    }
}

}  // namespace

TEST(InstanceIDQueue, GrowsByTheSizeOfTheWholeChainWhenABlockFills)
{
    InstanceIDQueue queue(kMemSerialization);
    EXPECT_EQ(queue.GetCapacity(), 4096u);
    EXPECT_EQ(queue.GetBlockCount(), 1u);

    struct Step {
        SInt32 pushedSoFar;
        size_t blocks;
        UInt32 capacity;
    };
    // The 1024th ID fills the first block and adds one of 4096 bytes; the 2048th fills that one and adds one
    // of 8192 bytes, which takes the 2049th.
    const Step kSteps[] = {{1023, 1, 4096},  {1024, 2, 8192},  {2047, 2, 8192},
                           {2048, 3, 16384}, {2049, 3, 16384}, {4096, 4, 32768}};
    SInt32 pushed = 0;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.pushedSoFar);
        PushRange(queue, pushed + 1, step.pushedSoFar - pushed);
        pushed = step.pushedSoFar;
        EXPECT_EQ(queue.GetBlockCount(), step.blocks);
        EXPECT_EQ(queue.GetCapacity(), step.capacity);
        EXPECT_EQ(queue.GetUsedBytes(), UInt32(pushed) * 4);
    }

    // Items come back in order across the blocks; each drained block is freed once the next one follows,
    // the last one stays.
    ExpectPopsRange(queue, 1, 1024);
    EXPECT_EQ(queue.GetBlockCount(), 3u);
    EXPECT_EQ(queue.GetCapacity(), 32768u - 4096u);
    ExpectPopsRange(queue, 1025, pushed - 1024);
    EXPECT_EQ(queue.GetBlockCount(), 1u);
    EXPECT_EQ(queue.GetCapacity(), 16384u);
    EXPECT_EQ(queue.GetUsedBytes(), 0u);
    SInt32 value = 0;
    EXPECT_FALSE(queue.Pop(value));
}

TEST(InstanceIDQueue, ABlockTheConsumerKeepsUpWithIsReusedAsARing)
{
    InstanceIDQueue queue(kMemSerialization);
    // Every lap wraps the write offset round the 4096-byte buffer several times.
    SInt32 next = 1;
    for (int lap = 0; lap < 20; ++lap) {
        PushRange(queue, next, 1000);
        ExpectPopsRange(queue, next, 1000);
        next += 1000;
    }
    EXPECT_EQ(queue.GetBlockCount(), 1u);
    EXPECT_EQ(queue.GetCapacity(), 4096u);

    // Filled exactly to the brim after wrapping: only then does it grow.
    PushRange(queue, next, 1023);
    EXPECT_EQ(queue.GetBlockCount(), 1u);
    PushRange(queue, next + 1023, 1);
    EXPECT_EQ(queue.GetBlockCount(), 2u);
    ExpectPopsRange(queue, next, 1024);
}

TEST(InstanceIDQueue, SizeLimitRefusesItemsUntilTheConsumerMakesRoom)
{
    InstanceIDQueue queue(kMemSerialization, 8);
    EXPECT_TRUE(queue.Push(1));
    EXPECT_TRUE(queue.Push(2));
    EXPECT_FALSE(queue.Push(3));
    EXPECT_EQ(queue.GetUsedBytes(), 8u);
    SInt32 value = 0;
    EXPECT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(queue.Push(3));
    ExpectPopsRange(queue, 2, 2);
    EXPECT_EQ(queue.GetBlockCount(), 1u);
}

TEST(InstanceIDQueue, FreedQueueRefusesBothSides)
{
    InstanceIDQueue queue(kMemSerialization);
    PushRange(queue, 1, 2000);
    queue.FreeBlocks();
    EXPECT_EQ(queue.GetBlockCount(), 0u);
    EXPECT_EQ(queue.GetCapacity(), 0u);
    EXPECT_EQ(queue.GetUsedBytes(), 0u);
    SInt32 value = 0;
    EXPECT_FALSE(queue.Pop(value));
    EXPECT_FALSE(queue.Push(1));
    queue.FreeBlocks();  // twice is harmless; so is the destructor after it
}

// The consumer stays close behind the producer, so blocks are drained right as their successors appear:
// the window in which a consumer that only moves on after a read would stop seeing items for good.
TEST(InstanceIDQueue, OneProducerAndOneConsumerOnTwoThreadsKeepOrderAndLoseNothing)
{
    constexpr SInt32 kCount = 300000;
    InstanceIDQueue queue(kMemSerialization);
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (SInt32 i = 1; i <= kCount; ++i) {
            while (!queue.Push(i))
                sched_yield();
            if ((i & 4095) == 0)
                sched_yield();
        }
        producerDone.store(true);
    });

    SInt32 expected = 1;
    bool inOrder = true;
    while (expected <= kCount) {
        SInt32 value = 0;
        if (queue.Pop(value)) {
            inOrder = inOrder && value == expected;
            ++expected;
        } else if (producerDone.load()) {
            // Everything is published: an item that does not come out now never will (a consumer stuck
            // behind a drained block).
            if (!queue.Pop(value))
                break;
            inOrder = inOrder && value == expected;
            ++expected;
        } else {
            sched_yield();
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kCount + 1);
    EXPECT_EQ(queue.GetUsedBytes(), 0u);
}
