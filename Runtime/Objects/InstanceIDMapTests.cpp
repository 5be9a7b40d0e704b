#include "Runtime/Objects/InstanceIDMap.h"

#include "Runtime/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace {
// The map never dereferences its values: distinct fake pointers stand for objects.
Object* FakeObject(SInt32 id) { return reinterpret_cast<Object*>(uintptr_t(0x100000) + uintptr_t(UInt32(id)) * 16); }

// Keys of the given count whose home bucket in a table of `buckets` is the same.
std::vector<SInt32> CollidingKeys(size_t buckets, size_t count)
{
    std::vector<SInt32> keys;
    const UInt32 shift = InstanceIDMap::BucketShift(buckets);
    const size_t home = InstanceIDMap::HomeBucket(-12, shift);
    for (SInt32 id = -12; keys.size() < count; id -= 2) {
        if (InstanceIDMap::HomeBucket(id, shift) == home)
            keys.push_back(id);
    }
    return keys;
}
}  // namespace

TEST(InstanceIDMap, InsertKeepsTheFirstObjectAndRefusesReservedKeys)
{
    InstanceIDMap map;
    EXPECT_EQ(map.BucketCount(), 32u);
    EXPECT_TRUE(map.Insert(-12, FakeObject(1)));
    EXPECT_FALSE(map.Insert(-12, FakeObject(2)));
    EXPECT_EQ(map.FindObject(-12), FakeObject(1));
    EXPECT_EQ(map.Size(), 1u);

    Object* object = FakeObject(3);
    EXPECT_FALSE(map.Find(-14, object));
    EXPECT_EQ(object, nullptr);
    // Found with a null object is still found.
    EXPECT_TRUE(map.Insert(-16, nullptr));
    EXPECT_TRUE(map.Find(-16, object));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(map.Find(InstanceIDMap::kEmptyKey, object));
    EXPECT_FALSE(map.Find(InstanceIDMap::kDeletedKey, object));
}

TEST(InstanceIDMap, DeletedMarkersKeepProbesGoingAndAreReused)
{
    InstanceIDMap map;
    const std::vector<SInt32> keys = CollidingKeys(32, 4);
    for (int i = 0; i < 3; ++i)
        map.Insert(keys[i], FakeObject(keys[i]));
    EXPECT_TRUE(map.Erase(keys[0]));
    EXPECT_FALSE(map.Erase(keys[0]));
    EXPECT_EQ(map.DeletedCount(), 1u);
    // Keys that probed past the erased one are still found.
    EXPECT_EQ(map.FindObject(keys[1]), FakeObject(keys[1]));
    EXPECT_EQ(map.FindObject(keys[2]), FakeObject(keys[2]));
    EXPECT_EQ(map.FindObject(keys[0]), nullptr);
    // A colliding insert takes the first deleted bucket on its path.
    map.Insert(keys[3], FakeObject(keys[3]));
    EXPECT_EQ(map.DeletedCount(), 0u);
    EXPECT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.FindObject(keys[3]), FakeObject(keys[3]));
}

TEST(InstanceIDMap, GrowsAtHalfLoad)
{
    InstanceIDMap map;
    for (SInt32 i = 0; i < 16; ++i)
        map.Insert(-12 - 2 * i, FakeObject(i));
    EXPECT_EQ(map.BucketCount(), 32u);
    map.Insert(-100, FakeObject(100));
    EXPECT_EQ(map.BucketCount(), 64u);
    for (SInt32 i = 0; i < 16; ++i)
        EXPECT_EQ(map.FindObject(-12 - 2 * i), FakeObject(i));
    // Single-threaded, nothing keeps the replaced bucket array alive.
    EXPECT_EQ(map.RetiredTableCount(), 0u);
}

TEST(InstanceIDMap, ShrinksOnlyOnTheInsertAfterAnErase)
{
    InstanceIDMap map(0x20000);
    EXPECT_EQ(map.BucketCount(), 0x20000u);
    for (SInt32 i = 0; i < 1001; ++i)
        map.Insert(i + 1, FakeObject(i + 1));
    map.Erase(1);
    EXPECT_EQ(map.BucketCount(), 0x20000u);  // erasing alone never shrinks
    map.Insert(5000, FakeObject(5000));      // 1,000 live entries: 4,096 buckets
    EXPECT_EQ(map.BucketCount(), 4096u);
    EXPECT_EQ(map.Size(), 1001u);
    EXPECT_EQ(map.DeletedCount(), 0u);
    for (SInt32 i = 2; i <= 1001; ++i)
        ASSERT_EQ(map.FindObject(i), FakeObject(i));

    for (SInt32 i = 2; i <= 1001; ++i)
        map.Erase(i);
    map.Insert(6000, FakeObject(6000));
    EXPECT_EQ(map.BucketCount(), 32u);  // never below 32
    EXPECT_EQ(map.Size(), 2u);

    map.Erase(5000);
    map.Erase(6000);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.FindObject(5000), nullptr);
}

TEST(InstanceIDMap, WalksLiveEntriesOnASnapshotThatSurvivesARebuild)
{
    InstanceIDMap map;
    for (SInt32 i = 1; i <= 10; ++i)
        map.Insert(i, FakeObject(i));
    map.Erase(3);
    struct Walk {
        InstanceIDMap* map;
        std::vector<SInt32> seen;
        size_t retiredDuringWalk = 0;
    } walk{&map, {}, 0};
    map.ForEachEntry(
        [](SInt32 id, Object* object, void* userData) {
            Walk& w = *static_cast<Walk*>(userData);
            EXPECT_EQ(object, FakeObject(id));
            w.seen.push_back(id);
            if (w.seen.size() == 1) {
                // Rebuild the table under the walk: the walk keeps reading the array it started on,
                // which must not be freed until it ends.
                for (SInt32 i = 100; i < 200; ++i)
                    w.map->Insert(i, FakeObject(i));
                w.retiredDuringWalk = w.map->RetiredTableCount();
                EXPECT_EQ(w.map->FindObject(150), FakeObject(150));  // nested look-up
            }
        },
        &walk);
    // Every entry live when the walk began is seen once, the erased one never; entries added under the
    // walk may show until the rebuild, never after it.
    std::sort(walk.seen.begin(), walk.seen.end());
    const std::vector<SInt32> original(
        walk.seen.begin(), std::find_if(walk.seen.begin(), walk.seen.end(), [](SInt32 id) { return id >= 100; }));
    EXPECT_EQ(original, (std::vector<SInt32>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(std::adjacent_find(walk.seen.begin(), walk.seen.end()) == walk.seen.end());
    EXPECT_GE(walk.retiredDuringWalk, 1u);
    EXPECT_TRUE(map.ReleaseRetiredTables());
    EXPECT_EQ(map.RetiredTableCount(), 0u);
}

// Readers look up, without any lock, IDs the writer has published, while the writer keeps inserting (and
// erasing scratch IDs) so that the table is rebuilt, grown and shrunk many times under them.
TEST(InstanceIDMap, ReadersNeverSeeARebuildInProgress)
{
    InstanceIDMap map;
    constexpr SInt32 kCount = 40000;
    std::atomic<SInt32> published{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> done{false};

    std::thread writer([&] {
        for (SInt32 i = 1; i <= kCount; ++i) {
            map.Insert(2 * i, FakeObject(2 * i));
            if (i % 64 == 0) {
                // A burst of scratch entries, then their erasure: deleted markers, shrinks and regrowth.
                for (SInt32 j = 0; j < 32; ++j)
                    map.Insert(-2 * (i + j) - 1000000, FakeObject(j));
                for (SInt32 j = 0; j < 32; ++j)
                    map.Erase(-2 * (i + j) - 1000000);
            }
            published.store(i, std::memory_order_release);
        }
        done.store(true, std::memory_order_release);
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            std::mt19937 random(1234 + r);
            size_t lookups = 0;
            while (!done.load(std::memory_order_acquire) || lookups < 10000) {
                const SInt32 limit = published.load(std::memory_order_acquire);
                if (limit == 0)
                    continue;
                const SInt32 i = SInt32(random() % UInt32(limit)) + 1;
                Object* object = nullptr;
                if (!map.Find(2 * i, object) || object != FakeObject(2 * i))
                    failed.store(true);
                if (map.FindObject(2 * i + 1) != nullptr)  // never inserted
                    failed.store(true);
                ++lookups;
            }
        });
    }
    writer.join();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(map.Size(), size_t(kCount));
    EXPECT_TRUE(map.ReleaseRetiredTables());
}

// The main thread reads without announcing itself, so the tables another thread's growth retires must wait
// for the main thread's next change of a map: freeing them earlier could pull a table from under its reads
// (the address sanitizer sees that).
TEST(InstanceIDMap, TablesRetiredWhileTheMainThreadReadsWaitForItsNextChange)
{
    ASSERT_TRUE(CurrentThreadIsMainThread());
    InstanceIDMap map;
    constexpr SInt32 kCount = 20000;
    std::atomic<SInt32> published{0};
    std::thread writer([&] {
        for (SInt32 i = 1; i <= kCount; ++i) {
            map.Insert(2 * i, FakeObject(2 * i));
            published.store(i, std::memory_order_release);
        }
    });
    std::mt19937 random(99);
    bool failed = false;
    for (SInt32 limit = 0; limit < kCount; limit = published.load(std::memory_order_acquire)) {
        if (limit == 0)
            continue;
        const SInt32 i = SInt32(random() % UInt32(limit)) + 1;
        failed |= map.FindObject(2 * i) != FakeObject(2 * i);
        failed |= map.FindObject(2 * i + 1) != nullptr;
    }
    writer.join();
    EXPECT_FALSE(failed);
    EXPECT_GT(map.BucketCount(), 2 * size_t(kCount));
    EXPECT_GT(map.RetiredTableCount(), 0u);
    EXPECT_TRUE(map.ReleaseRetiredTables());
    EXPECT_EQ(map.RetiredTableCount(), 0u);
}
