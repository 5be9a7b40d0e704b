#include "Runtime/Foundation/CommandStreamBuffer.h"

#include "Runtime/Foundation/Internal/CommandStreamGrowth.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {
std::atomic<int> s_WriterSleeps{0};
std::atomic<int> s_ReaderSleeps{0};
void CountWriterSleeps(bool sleeping)
{
    if (sleeping)
        s_WriterSleeps.fetch_add(1);
}
void CountReaderSleeps(bool sleeping)
{
    if (sleeping)
        s_ReaderSleeps.fetch_add(1);
}
void WaitForCount(const std::atomic<int>& counter, int count)
{
    while (counter.load() < count)
        std::this_thread::yield();
}

// Deterministic item sizes for the two sides of a stress run: both must ask for the same sequence.
uint32_t ItemSize(uint32_t index) { return 4 + (index * 2654435761u >> 24) % 61; }
uint32_t ItemAlignment(uint32_t index) { return 1u << (index % 4); }
}  // namespace

TEST(CommandStreamBuffer, ItemPastTheEndWrapsToTheStartOnBothSides)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 16);
    uint8_t* buffer = static_cast<uint8_t*>(stream.GetBuffer());
    for (uint32_t i = 0; i < 3; ++i)
        stream.WriteValueType<uint32_t>(i);
    stream.WriteSubmit();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), i);
    stream.ReadRelease();

    // Would end at 20: placed at 0, where the reader has already released.
    void* item = stream.GetWriteDataPointer(8, 4);
    EXPECT_EQ(item, buffer);
    uint64_t value = 0x1122334455667788ull;
    std::memcpy(item, &value, 8);
    stream.WriteSubmit();

    EXPECT_EQ(stream.GetReadDataPointer(8, 4), buffer);
    stream.ReadRelease();
    EXPECT_EQ(std::memcmp(buffer, &value, 8), 0);
}

TEST(CommandStreamBuffer, WriterSleepsOnUnreleasedDataUntilTheReaderReleases)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 64);
    s_WriterSleeps = 0;
    stream.SetWriterWaitHook(CountWriterSleeps);
    for (uint32_t i = 0; i < 16; ++i)
        stream.WriteValueType<uint32_t>(i);
    stream.WriteSubmit();

    std::thread writer([&] {
        stream.WriteValueType<uint32_t>(16);  // the ring is full: must wait for the release below
        stream.WriteSubmit();
    });
    while (s_WriterSleeps.load() == 0)
        std::this_thread::yield();
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), i);
    stream.ReadRelease();
    writer.join();

    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 16u);
    EXPECT_GE(s_WriterSleeps.load(), 1);
    EXPECT_GT(stream.GetWriterWaitTime(), 0.0);
}

// Every round lets one side fall asleep, then feeds it just as it goes to sleep (the hook runs right
// before the semaphore wait): the wake-up must never be lost, or the round hangs.
TEST(CommandStreamBuffer, SleepingSideIsWokenEveryRound)
{
    const int kRounds = 300;
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 64);
    s_ReaderSleeps = 0;
    s_WriterSleeps = 0;
    stream.SetReaderWaitHook(CountReaderSleeps);
    stream.SetWriterWaitHook(CountWriterSleeps);

    std::thread reader([&] {
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(stream.ReadValueType<int32_t>(), round);
            stream.ReadRelease();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        WaitForCount(s_ReaderSleeps, round + 1);
        stream.WriteValueType<int32_t>(round);
        stream.WriteSubmit();
    }
    reader.join();

    std::thread writer([&] {
        // One ring-full more than the rounds, so that the writer sleeps once in every round.
        for (int32_t i = 0; i < (kRounds + 1) * 16; ++i) {
            stream.WriteValueType<int32_t>(i);
            stream.WriteSubmit();
        }
    });
    for (int round = 0; round <= kRounds; ++round) {
        if (round < kRounds)
            WaitForCount(s_WriterSleeps, round + 1);
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(stream.ReadValueType<int32_t>(), round * 16 + i);
        stream.ReadRelease();
    }
    writer.join();
}

// A million items of varied sizes and alignments through a small ring: both sides must stall and sleep
// often, and a lost wake-up would hang the test.
TEST(CommandStreamBuffer, CarriesAMillionItemsBetweenTwoThreads)
{
    const uint32_t kItems = 1000000;
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 1024);

    std::thread writer([&] {
        for (uint32_t i = 0; i < kItems; ++i) {
            uint32_t size = ItemSize(i);
            uint8_t* item = static_cast<uint8_t*>(stream.GetWriteDataPointer(size, ItemAlignment(i)));
            std::memcpy(item, &i, 4);
            std::memset(item + 4, static_cast<int>(i & 0xFF), size - 4);
            if (i % 7 == 0)
                stream.WriteSubmit();
        }
        stream.WriteSubmit();
    });

    uint32_t mismatches = 0;
    for (uint32_t i = 0; i < kItems; ++i) {
        uint32_t size = ItemSize(i);
        const uint8_t* item = static_cast<const uint8_t*>(stream.GetReadDataPointer(size, ItemAlignment(i)));
        uint32_t index;
        std::memcpy(&index, item, 4);
        if (index != i || (size > 4 && item[size - 1] != static_cast<uint8_t>(i & 0xFF)))
            ++mismatches;
        if (i % 5 == 0)
            stream.ReadRelease();
    }
    stream.ReadRelease();
    writer.join();
    EXPECT_EQ(mismatches, 0u);
}

TEST(CommandStreamBuffer, BlocksLargerThanTheRingArriveWhole)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 4096);
    const uint32_t kSize = 300001;
    std::vector<uint8_t> source(kSize);
    for (uint32_t i = 0; i < kSize; ++i)
        source[i] = static_cast<uint8_t>(i * 31 + 7);

    struct Case {
        uint32_t alignment;
        bool skip;
    };
    const Case kCases[] = {{1, false}, {16, false}, {64, true}};
    std::thread writer([&] {
        for (const Case& c : kCases) {
            stream.WriteBlock(source.data(), kSize, c.alignment, stream.HalfSize());
            stream.WriteValueType<uint32_t>(0xC0FFEE);  // whatever follows a block stays in step
            stream.WriteSubmit();
        }
    });
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.alignment);
        std::vector<uint8_t> destination(kSize, 0);
        stream.ReadBlock(c.skip ? nullptr : destination.data(), kSize, c.alignment, stream.HalfSize());
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), 0xC0FFEEu);
        stream.ReadRelease();
        if (!c.skip) {
            EXPECT_EQ(destination, source);
        }
    }
    writer.join();
}

TEST(CommandStreamBuffer, EmptyBlockWritesOnlyItsSizeAndSubmits)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 64);
    stream.WriteBlock(nullptr, 0, 16, 32);
    // Would wait forever had the block not been submitted.
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 0u);
    stream.WriteValueType<uint32_t>(5);
    stream.WriteSubmit();
    EXPECT_EQ(stream.GetReadDataPointer(4, 4), static_cast<uint8_t*>(stream.GetBuffer()) + 4);
}

TEST(CommandStreamBuffer, RecordingGrowsToHoldEveryItem)
{
    struct Case {
        uint32_t initialSize, firstItem, secondItem, secondAlignment, expectedSize;
    };
    const Case kCases[] = {
        {0, 100, 0, 1, 8192},          // a small item grows by the grow step
        {0, 10000, 0, 1, 10000},       // a large item grows by its own size
        {0, 10000, 10000, 64, 30000},  // aligned start past the old size: one step of 10000 would fall short
        {100, 90, 10000, 64, 20100},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.initialSize << "/" << c.firstItem << "/" << c.secondItem);
        CommandStreamBuffer stream(CommandStreamMode::Growable, c.initialSize);
        std::memset(stream.GetWriteDataPointer(c.firstItem, 1), 0xAB, c.firstItem);
        uint32_t end = c.firstItem;
        if (c.secondItem != 0) {
            uint8_t* second = static_cast<uint8_t*>(stream.GetWriteDataPointer(c.secondItem, c.secondAlignment));
            EXPECT_EQ(static_cast<uint32_t>(second - static_cast<uint8_t*>(stream.GetBuffer())) % c.secondAlignment,
                      0u);
            std::memset(second, 0xCD, c.secondItem);  // the whole item lies inside the buffer (ASan checks)
            end = (c.firstItem + c.secondAlignment - 1) / c.secondAlignment * c.secondAlignment + c.secondItem;
        }
        EXPECT_EQ(stream.GetDataSize(), end);
        EXPECT_EQ(stream.HalfSize(), c.expectedSize / 2);
        const uint8_t* data = static_cast<const uint8_t*>(stream.GetBuffer());
        EXPECT_EQ(data[0], 0xAB);
        EXPECT_EQ(data[c.firstItem - 1], 0xAB);
    }
}

namespace {
// Grows as the stream normally does while allowed, and refuses when not, as an exhausted heap does.
std::atomic<bool> s_GrowthAllowed{true};
void* ReallocateWhenAllowed(void* buffer, size_t newSize)
{
    if (!s_GrowthAllowed.load())
        return nullptr;
    return ReallocWithLabel(buffer, newSize, 16, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory);
}

class RefusedGrowth : public ::testing::Test {
protected:
    RefusedGrowth() { SetCommandStreamReallocateFunction(&ReallocateWhenAllowed); }
    ~RefusedGrowth() override
    {
        s_GrowthAllowed = true;
        SetCommandStreamReallocateFunction(nullptr);
    }
};
}  // namespace

// A recording that cannot grow refuses the write that needed the room, and every write after it, with one
// logged error; what it had recorded stays readable, and recording from the start works again.
TEST_F(RefusedGrowth, FailsTheWriteAndKeepsTheRecording)
{
    CommandStreamBuffer stream(CommandStreamMode::Growable, 0);
    for (uint32_t i = 0; i < 2048; ++i)  // exactly the first step of 8192 bytes
        ASSERT_TRUE(stream.WriteValueType<uint32_t>(i));
    EXPECT_EQ(stream.HalfSize(), 4096u);
    void* buffer = stream.GetBuffer();

    s_GrowthAllowed = false;
    ConsoleCapture console;
    EXPECT_FALSE(stream.WriteValueType<uint32_t>(2048));
    EXPECT_EQ(stream.GetWriteDataPointer(1, 1), nullptr);
    const uint32_t block[3] = {1, 2, 3};
    EXPECT_FALSE(stream.WriteBlock(block, sizeof block, 4, 1024));
    s_GrowthAllowed = true;
    // Still refused, though memory is back: an item missing in the middle would put the rest out of step.
    EXPECT_FALSE(stream.WriteValueType<uint32_t>(2048));
    EXPECT_EQ(console.Count("Command stream could not grow from 8192 to 16384 bytes"), 1);

    EXPECT_EQ(stream.GetBuffer(), buffer);
    EXPECT_EQ(stream.GetDataSize(), 8192u);
    CommandStreamBuffer view;
    view.InitReadOnly(stream.GetBuffer(), stream.GetDataSize());
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < 2048; ++i)
        wrong += view.ReadValueType<uint32_t>() != i;
    EXPECT_EQ(wrong, 0u);

    stream.ResetPositions();
    EXPECT_TRUE(stream.WriteBlock(block, sizeof block, 4, 1024));
    EXPECT_EQ(stream.GetDataSize(), 4u + sizeof block + 4u);
}

// A first buffer that cannot be had, or a size past what the stream can count, is refused the same way.
TEST_F(RefusedGrowth, RefusesWhatCannotBeHeldAtAll)
{
    {
        s_GrowthAllowed = false;
        ConsoleCapture console;
        CommandStreamBuffer stream(CommandStreamMode::Growable, 0);
        EXPECT_FALSE(stream.WriteValueType<uint64_t>(1));
        EXPECT_EQ(stream.GetBuffer(), nullptr);
        EXPECT_EQ(stream.GetDataSize(), 0u);
        EXPECT_EQ(console.Count("out of memory; the write is refused"), 1);
        s_GrowthAllowed = true;
        stream.Destroy();
        stream.Create(CommandStreamMode::Growable, 0);
        EXPECT_TRUE(stream.WriteValueType<uint64_t>(1));
    }
    ConsoleCapture console;
    CommandStreamBuffer stream(CommandStreamMode::Growable, 64);
    ASSERT_TRUE(stream.WriteValueType<uint32_t>(5));
    EXPECT_EQ(stream.GetWriteDataPointer(UINT32_MAX - 40, 4), nullptr);  // the buffer would pass 4 GiB
    EXPECT_EQ(console.Count("out of memory; the write is refused"), 1);
    EXPECT_EQ(stream.GetDataSize(), 4u);
    EXPECT_EQ(*static_cast<const uint32_t*>(stream.GetBuffer()), 5u);
}

TEST(CommandStreamBuffer, RecordedStreamPlaysBackThroughAReadOnlyView)
{
    CommandStreamBuffer recording(CommandStreamMode::Growable, 0);
    for (uint32_t i = 0; i < 5000; ++i) {
        recording.WriteValueType<uint16_t>(static_cast<uint16_t>(i));
        recording.WriteValueType<uint64_t>(i * 3ull);
    }
    const uint32_t recorded = recording.GetDataSize();

    CommandStreamBuffer view;
    view.InitReadOnly(recording.GetBuffer(), recorded);
    EXPECT_EQ(view.GetDataSize(), recorded);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < 5000; ++i) {
            wrong += view.ReadValueType<uint16_t>() != static_cast<uint16_t>(i);
            wrong += view.ReadValueType<uint64_t>() != i * 3ull;
        }
        EXPECT_EQ(wrong, 0u);
        view.ResetPositions();  // plays again from the start
    }
    view.Destroy();  // leaves the recording's memory alone
    EXPECT_EQ(view.GetBuffer(), nullptr);
    EXPECT_EQ(view.GetMode(), CommandStreamMode::SingleThreaded);

    recording.ResetPositions();  // records again from the start
    EXPECT_EQ(recording.GetDataSize(), 0u);
    recording.WriteValueType<uint32_t>(7);
    EXPECT_EQ(recording.GetDataSize(), 4u);
}

TEST(CommandStreamBuffer, DestroyReturnsToTheDefaultStateAndCanCreateAgain)
{
    CommandStreamBuffer stream(CommandStreamMode::Threaded, 256);
    stream.SetReaderWaitHook(CountWriterSleeps);
    stream.Destroy();
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetDataSize(), 0u);
    EXPECT_EQ(stream.GetMode(), CommandStreamMode::SingleThreaded);
    stream.Destroy();  // nothing left to free

    stream.Create(CommandStreamMode::Threaded, 128);
    stream.WriteValueType<uint32_t>(42);
    stream.WriteSubmit();
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 42u);
}
