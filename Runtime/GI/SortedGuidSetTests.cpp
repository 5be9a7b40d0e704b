/*
 * Checks the sorted set through its public calls: records go in unsorted with push_back, reads
 * expect one record per key in key order, and Difference is expected to compare two sets by key.
 * The tests read the walk counter before calling Difference and compare it afterwards, so they
 * check that the call skipped or did the walk, not just its result. The counter is shared by all
 * sets, so only its change within a test means anything.
 */
#include "Runtime/GI/SortedGuidSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record with a payload beside its key, as the change lists carry whole records.
struct KeyedRecord {
    // Lookups and comparisons go by this hash; the payload tells which of several records with one
    // key was kept.
    Hash128 hash;
    int32_t payload;
};
SortedGuidKey GetSortedGuidKey(const KeyedRecord& record) { return ::GetSortedGuidKey(record.hash); }

Hash128 HashOf(uint64_t first, uint64_t second)
{
    Hash128 hash;
    memcpy(hash.bytes, &first, 8);
    memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

std::vector<uint64_t> FirstWords(const sorted_guid_set<KeyedRecord>& set)
{
    std::vector<uint64_t> words;
    for (const KeyedRecord& record : set)
        words.push_back(GetSortedGuidKey(record).first);
    return words;
}

TEST(SortedGuidSet, ReadsSeeOneRecordPerKeyInUnsignedKeyOrder)
{
    sorted_guid_set<KeyedRecord> set;
    set.push_back({HashOf(5, 0), 1});
    set.push_back({HashOf(0x8000000000000000ull, 0), 2});  // above every key with the top bit clear
    set.push_back({HashOf(1, 9), 3});
    set.push_back({HashOf(5, 0), 4});
    set.push_back({HashOf(1, 2), 5});
    EXPECT_EQ(set.size(), 4u);
    EXPECT_EQ(FirstWords(set), (std::vector<uint64_t>{1, 1, 5, 0x8000000000000000ull}));
    EXPECT_EQ(set.begin()[0].payload, 5);  // (1, 2) before (1, 9)
    // Key (5, 0) was pushed with payload 1 and later with 4; the earlier push must win.
    EXPECT_EQ(set.find(GetSortedGuidKey(HashOf(5, 0)))->payload, 1);
    EXPECT_EQ(set.find(GetSortedGuidKey(HashOf(5, 1))), nullptr);

    EXPECT_TRUE(set.erase(GetSortedGuidKey(HashOf(1, 2))));
    EXPECT_FALSE(set.erase(GetSortedGuidKey(HashOf(1, 2))));
    EXPECT_EQ(FirstWords(set), (std::vector<uint64_t>{1, 5, 0x8000000000000000ull}));
}

TEST(SortedGuidSet, EqualContentHashesAreNeverWalked)
{
    sorted_guid_set<KeyedRecord> a, b;
    SortedGuidSetChanges<KeyedRecord> changes;
    EXPECT_EQ(a.content_hash(), (SortedGuidKey{0, 0}));
    // Read before the first Difference, so the one check at the end covers both the empty pair and
    // the filled pair.
    const uint64_t walks = GetSortedGuidSetWalkCount();
    EXPECT_EQ(Difference(a, b, changes), 0u);

    // The same keys in another order, and a duplicate, hash alike.
    a.push_back({HashOf(3, 3), 0});
    a.push_back({HashOf(7, 1), 0});
    b.push_back({HashOf(7, 1), 0});
    b.push_back({HashOf(3, 3), 0});
    b.push_back({HashOf(3, 3), 0});
    EXPECT_EQ(Difference(a, b, changes), 0u);
    EXPECT_EQ(GetSortedGuidSetWalkCount(), walks);
    // A hash stuck at zero would pass the checks above, so a filled set must differ from the empty
    // value.
    EXPECT_FALSE(a.content_hash() == (SortedGuidKey{0, 0}));
}

TEST(SortedGuidSet, TheDifferenceListsWantedRecordsToAddAndCurrentOnesToRemove)
{
    sorted_guid_set<KeyedRecord> current, wanted;
    current.push_back({HashOf(1, 0), 10});
    current.push_back({HashOf(2, 0), 20});
    current.push_back({HashOf(4, 0), 40});
    wanted.push_back({HashOf(4, 0), 41});
    wanted.push_back({HashOf(3, 0), 31});
    wanted.push_back({HashOf(1, 0), 11});
    wanted.push_back({HashOf(9, 0), 91});
    SortedGuidSetChanges<KeyedRecord> changes;
    const uint64_t walks = GetSortedGuidSetWalkCount();
    // Keys 3 and 9 are to add and 2 is to remove. Keys 1 and 4 are on both sides and stay unlisted
    // although their payloads differ (10 and 11, 40 and 41).
    EXPECT_EQ(Difference(current, wanted, changes), 3u);
    EXPECT_EQ(GetSortedGuidSetWalkCount(), walks + 1);
    ASSERT_EQ(changes.toAdd.size(), 2u);
    EXPECT_EQ(changes.toAdd[0].payload, 31);
    EXPECT_EQ(changes.toAdd[1].payload, 91);
    ASSERT_EQ(changes.toRemove.size(), 1u);
    EXPECT_EQ(changes.toRemove[0].payload, 20);

    // Emptying one side lists the whole other side.
    SortedGuidSetChanges<KeyedRecord> all;
    wanted.clear();
    EXPECT_EQ(Difference(current, wanted, all), 3u);
    EXPECT_EQ(all.toRemove.size(), 3u);
}

}  // namespace
