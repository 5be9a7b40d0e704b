/*
 * Checks the hash map and the collision cache through their public calls, mostly by pinning bucket
 * counts at the points where a table grows or shrinks. The integer map tests set an empty and a
 * deleted key before inserting and use non-negative keys, so neither marker meets a real one. One
 * test replays random operations against std::unordered_map, which catches errors the hand-picked
 * sequences miss. The cache tests derive cells and direction classes from positions and
 * directions, then check which queries share an entry.
 */
#include "Runtime/Foundation/DenseHashMap.h"
#include "Runtime/Foundation/ParticleCollisionCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

namespace {
// Using the key as its own hash lets a test choose collisions: 0, 32, 64 and so on up to 480 all
// have their low five bits clear.
struct IdentityHash {
    size_t operator()(int32_t key) const { return static_cast<size_t>(key); }
};
// Everything lands in a handful of home buckets: long probe chains through deleted markers.
struct ClusteringHash {
    // The result is 0 to 3, so the 200 keys of the random test fall into four groups of 50.
    size_t operator()(int32_t key) const { return static_cast<size_t>(key & 3); }
};
struct StringHash {
    size_t operator()(const std::string& key) const
    {
        uint64_t hash = 5381;
        // Going through signed char fixes the result whether plain char is signed or not; bytes
        // from 0x80 up are sign-extended and flip the high bits too. For "a": 5381 * 33 = 177573,
        // and XOR with 97 gives 177604.
        for (char c : key)
            hash = (hash * 33) ^ static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        return static_cast<size_t>(hash);
    }
};

typedef DenseHashMap<int32_t, int32_t, IdentityHash> IntMap;

void MakeIntMap(IntMap& map)
{
    map.SetEmptyKey(-1);
    map.SetDeletedKey(-2);
}
}  // namespace

TEST(DenseHashMap, GrowsAtHalfLoadAndKeepsEntries)
{
    IntMap map;
    MakeIntMap(map);
    EXPECT_EQ(map.BucketCount(), 32u);
    for (int32_t key = 0; key < 16; ++key)
        EXPECT_TRUE(map.Insert({key * 32, key}).second);  // all on one home bucket
    // Sixteen entries in 32 buckets is exactly half, which is still allowed; the 17th passes half
    // and doubles the table.
    EXPECT_EQ(map.BucketCount(), 32u);
    map.Insert({1000, 1000});
    EXPECT_EQ(map.BucketCount(), 64u);
    for (int32_t key = 0; key < 16; ++key) {
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(map.Find(key * 32), nullptr);
        EXPECT_EQ(map.Find(key * 32)->second, key);
    }
    EXPECT_EQ(map.Find(7), nullptr);

    // Inserting a present key returns the entry already there with false, so the value 5 is
    // dropped and the size stays at 16 + 1.
    std::pair<IntMap::Entry*, bool> again = map.Insert({1000, 5});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 1000);  // an existing entry stays unchanged
    EXPECT_EQ(map.Size(), 17u);
}

TEST(DenseHashMap, SizingFollowsTheMinimumAndComingInsertions)
{
    struct Case {
        size_t minimum;
        size_t coming;
        size_t buckets;
    };
    // Buckets are a power of two, at least 32, with room for the coming entries at half load: 33
    // rounds up to 64, 17 entries need 34 and so 64, and 1000 need 2000 and so 2048.
    const Case kCases[] = {{0, 0, 32}, {33, 0, 64}, {0x20000, 0, 0x20000}, {0, 16, 32}, {0, 17, 64}, {0, 1000, 2048}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.minimum << "/" << c.coming);
        IntMap map(c.minimum);
        MakeIntMap(map);
        // The argument counts insertions, not buckets: 16 leaves an empty map at 32.
        map.Resize(c.coming);
        EXPECT_EQ(map.BucketCount(), c.buckets);
    }
}

TEST(DenseHashMap, ErasedBucketsAreReusedAndTheTableShrinks)
{
    IntMap map;
    MakeIntMap(map);
    for (int32_t key = 0; key < 1000; ++key)
        map.Insert({key, key});
    // Half of 1024 is 512, so the 513th insertion moves to 2048, whose half, 1024, covers all
    // 1000.
    EXPECT_EQ(map.BucketCount(), 2048u);
    for (int32_t key = 0; key < 990; ++key)
        EXPECT_TRUE(map.Erase(key));
    // A second erase of the same key reports false and must not lower the size again.
    EXPECT_FALSE(map.Erase(5));
    EXPECT_EQ(map.Size(), 10u);
    EXPECT_EQ(map.BucketCount(), 2048u);  // erasing alone never moves anything
    EXPECT_EQ(map.Find(3), nullptr);

    map.Insert({5000, 1});  // the next insertion shrinks first
    // Ten survivors and the new key make 11 entries, within half of 32, so the table drops
    // straight to the minimum.
    EXPECT_EQ(map.BucketCount(), 32u);
    EXPECT_EQ(map.Size(), 11u);
    for (int32_t key = 990; key < 1000; ++key)
        EXPECT_NE(map.Find(key), nullptr);
    size_t visited = 0;
    // Iteration must pass over unused buckets: 11 visits in a table of 32.
    for (IntMap::Entry& entry : map) {
        EXPECT_TRUE(entry.first >= 990 || entry.first == 5000);
        ++visited;
    }
    EXPECT_EQ(visited, 11u);
}

// Random inserts, erases and finds on a small key space with a clustering hash, checked against a reference.
TEST(DenseHashMap, MatchesAReferenceMapUnderRandomOperations)
{
    DenseHashMap<int32_t, int32_t, ClusteringHash> map;
    map.SetEmptyKey(-1);
    map.SetDeletedKey(-2);
    std::unordered_map<int32_t, int32_t> reference;
    // The fixed seed makes a failure recur at the same step, since the standard defines this
    // generator's output.
    std::mt19937 random(12345);
    for (int step = 0; step < 20000; ++step) {
        // Few keys over many steps means each is inserted, erased and inserted again repeatedly.
        int32_t key = static_cast<int32_t>(random() % 200);
        switch (random() % 3) {
        case 0: {
            bool inserted = map.Insert({key, step}).second;
            // Like Insert, emplace leaves an existing value alone, so both maps keep the step of
            // the first insertion since the last erase.
            EXPECT_EQ(inserted, reference.emplace(key, step).second);
            break;
        }
        case 1:
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
            break;
        default: {
            auto* found = map.Find(key);
            auto expected = reference.find(key);
            ASSERT_EQ(found != nullptr, expected != reference.end());
            if (found) {
                EXPECT_EQ(found->second, expected->second);
            }
        }
        }
        // Comparing after each step stops the test at the operation that broke the count.
        ASSERT_EQ(map.Size(), reference.size());
    }
    size_t visited = 0;
    for (auto& entry : map) {
        // A key the reference lacks makes at() throw; the count below catches entries that
        // iteration skips.
        EXPECT_EQ(reference.at(entry.first), entry.second);
        ++visited;
    }
    EXPECT_EQ(visited, reference.size());
}

TEST(DenseHashMap, StringKeysSwapAndReset)
{
    DenseHashMap<std::string, std::string, StringHash, kMemFile> a, b;
    a.SetEmptyKey("");
    a.SetDeletedKey("<>");
    b.SetEmptyKey("");
    // Long strings live on the heap, so growth, swap and destruction all handle entries that own
    // memory.
    for (int i = 0; i < 100; ++i)
        a.Insert({"key number " + std::to_string(i),
                  "a long enough target path to leave the inline buffer " + std::to_string(i)});
    a.Erase("key number 7");
    a.Swap(b);
    EXPECT_EQ(a.Size(), 0u);
    EXPECT_EQ(b.Size(), 99u);
    ASSERT_NE(b.Find("key number 42"), nullptr);
    EXPECT_EQ(b.Find("key number 42")->second, "a long enough target path to leave the inline buffer 42");
    EXPECT_EQ(b.Find("key number 7"), nullptr);

    b.ResetTable();
    EXPECT_EQ(b.Size(), 0u);
    EXPECT_EQ(b.BucketCount(), 32u);
    EXPECT_EQ(b.Find("key number 42"), nullptr);
    // The reset map takes insertions again without its marker keys being set a second time.
    b.Insert({"again", "x"});
    EXPECT_NE(b.Find("again"), nullptr);
    b.Destroy();
    EXPECT_EQ(b.Size(), 0u);
}

TEST(ParticleCollisionCache, SharesEntriesPerCellAndDirectionClass)
{
    ParticleCollisionCache cache;
    EXPECT_EQ(cache.BucketCount(), 32u);
    // Cells are s wide in x and 4 x s tall in y. The base point is in x cell 2 (1.1 / 0.5 = 2.2)
    // and y cell 0 (1.1 / 2 = 0.55); y = 2.1 gives 1.05, which is cell 1.
    const float s = 0.5f;
    const float base[3] = {1.1f, 1.1f, 1.1f};
    const float plusX[3] = {1.0f, 0.2f, -0.3f};
    ASSERT_TRUE(cache.InsertOrAssign(base, plusX, ParticleCollisionCacheRecord{{1, 2, 3, 4}}, 10, 20, s));

    struct Case {
        float position[3];
        float direction[3];
        bool shared;
        const char* what;
    };
    const Case kCases[] = {
        {{1.4f, 1.1f, 1.1f}, {2.0f, -1.0f, 1.0f}, true, "same cell, direction classed +x"},
        {{1.1f, 1.9f, 1.1f}, {1.0f, 1.0f, 0.0f}, true, "y within the tall cell; equal |dx| and |dy| is classed by x"},
        {{1.1f, 2.1f, 1.1f}, {1.0f, 0.0f, 0.0f}, false, "y in the next cell (4 x s tall)"},
        {{1.6f, 1.1f, 1.1f}, {1.0f, 0.0f, 0.0f}, false, "x in the next cell (s wide)"},
        {{1.1f, 1.1f, 0.9f}, {1.0f, 0.0f, 0.0f}, false, "z in the previous cell"},
        {{1.1f, 1.1f, 1.1f}, {-1.0f, 0.0f, 0.0f}, false, "opposite direction"},
        {{1.1f, 1.1f, 1.1f}, {0.0f, 1.0f, 0.5f}, false, "+y"},
        {{1.1f, 1.1f, 1.1f}, {0.0f, 0.1f, -1.0f}, false, "-z"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ParticleCollisionCacheRecord value{};
        // Zeroed before each lookup, so 10 and 20 can only have come from the cached entry.
        int32_t a = 0, b = 0;
        bool found = cache.Lookup(c.position, c.direction, value, a, b, s);
        EXPECT_EQ(found, c.shared);
        if (found) {
            EXPECT_EQ(value.data[3], 4.0f);
            EXPECT_EQ(a, 10);
            EXPECT_EQ(b, 20);
        }
    }

    // Assigning again overwrites the one entry.
    cache.InsertOrAssign(base, plusX, ParticleCollisionCacheRecord{{5, 6, 7, 8}}, 30, 40, s);
    // Six of the lookups above missed, so a size of 1 also shows that a miss adds nothing.
    EXPECT_EQ(cache.Size(), 1u);
    ParticleCollisionCacheRecord value{};
    int32_t a = 0, b = 0;
    EXPECT_TRUE(cache.Lookup(base, plusX, value, a, b, s));
    EXPECT_EQ(value.data[0], 5.0f);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 40);
}

TEST(ParticleCollisionCache, CellOfTheDeletedKeyIsAnOrdinaryEntry)
{
    ParticleCollisionCache cache;
    const float origin[3] = {0.1f, 0.1f, 0.1f};
    const float plusX[3] = {1.0f, 0.0f, 0.0f};
    // With s = 1 each coordinate 0.1 lies in cell 0, and the +x class leaves the bare cell hash
    // unchanged.
    EXPECT_EQ(ParticleCollisionCache::ComputeKey(origin, plusX, 1.0f), ParticleCollisionCache::HashCell(0, 0, 0));
    cache.InsertOrAssign(origin, plusX, ParticleCollisionCacheRecord{{9, 9, 9, 9}}, 1, 2, 1.0f);
    ParticleCollisionCacheRecord value{};
    int32_t a = 0, b = 0;
    EXPECT_TRUE(cache.Lookup(origin, plusX, value, a, b, 1.0f));
    EXPECT_EQ(a, 1);

    // The 17th distinct cell doubles the table, and every cell stays reachable.
    for (int i = 1; i <= 16; ++i) {
        // Half-way positions keep x clear of cell borders: 1.5 to 16.5 give cells 1 to 16.
        const float position[3] = {static_cast<float>(i) + 0.5f, 0.0f, 0.0f};
        cache.InsertOrAssign(position, plusX, ParticleCollisionCacheRecord{}, i, i, 1.0f);
        // The origin's entry counts too: i = 15 makes 16 entries, still half of 32, and i = 16
        // makes the 17th.
        EXPECT_EQ(cache.BucketCount(), i < 16 ? 32u : 64u);
    }
    EXPECT_TRUE(cache.Lookup(origin, plusX, value, a, b, 1.0f));
    EXPECT_EQ(cache.Size(), 17u);
}
