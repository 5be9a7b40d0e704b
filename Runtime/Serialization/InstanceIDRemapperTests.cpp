#include "Runtime/Serialization/InstanceIDRemapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

FileObjectID Lookup(const InstanceIDRemapper& remapper, SInt32 instanceID, bool& found)
{
    FileObjectID result{7, 7};
    found = remapper.InstanceIDToFileObject(instanceID, result);
    return result;
}

}  // namespace

TEST(InstanceIDRemapper, HandsOutEvenIDsOncePerPairBothWays)
{
    InstanceIDRemapper remapper;
    EXPECT_EQ(2, remapper.IDForFileObject(0, 1));
    EXPECT_EQ(4, remapper.IDForFileObject(0, 2));
    EXPECT_EQ(6, remapper.IDForFileObject(1, 1));   // another file, the same path ID
    EXPECT_EQ(8, remapper.IDForFileObject(0, -5));  // any path ID is a pair of its own
    EXPECT_EQ(10, remapper.IDForFileObject(0, INT64_MAX));
    EXPECT_EQ(2, remapper.IDForFileObject(0, 1));
    EXPECT_EQ(0, remapper.IDForFileObject(-1, 1));  // a null reference
    EXPECT_EQ(0, remapper.IDForFileObject(-1, 0));
    EXPECT_EQ(10, remapper.GetCounter());

    struct Case {
        SInt32 instanceID;
        bool found;
        FileObjectID pair;
    };
    const Case kCases[] = {
        {2, true, {0, 1}},    {6, true, {1, 1}},   {8, true, {0, -5}},  {10, true, {0, INT64_MAX}},
        {12, false, {-1, 0}}, {3, false, {-1, 0}}, {0, false, {-1, 0}}, {-12, false, {-1, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.instanceID);
        bool found = false;
        const FileObjectID pair = Lookup(remapper, c.instanceID, found);
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(c.pair, pair);
    }
}

TEST(InstanceIDRemapper, RemovedIDsAreForgottenAndTheirPairsGetNewOnes)
{
    InstanceIDRemapper remapper;
    const SInt32 first = remapper.IDForFileObject(3, 10);
    const SInt32 second = remapper.IDForFileObject(3, 11);
    remapper.Remove(first);
    remapper.Remove(first);  // again: nothing left to remove
    remapper.Remove(99);     // unknown
    bool found = true;
    Lookup(remapper, first, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(second, remapper.IDForFileObject(3, 11));
    const SInt32 again = remapper.IDForFileObject(3, 10);
    EXPECT_GT(again, second);
    EXPECT_EQ(FileObjectID({3, 10}), Lookup(remapper, again, found));
    EXPECT_TRUE(found);
}

TEST(InstanceIDRemapper, CounterFloorOnlyRaises)
{
    struct Case {
        int pairsBefore;
        SInt32 nextID;
    };
    // 20 pairs leave the counter at 40; 6000 leave it at 12000, above the floor.
    const Case kCases[] = {{0, 10002}, {20, 10002}, {6000, 12002}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pairsBefore);
        InstanceIDRemapper remapper;
        for (int i = 0; i < c.pairsBefore; ++i)
            remapper.IDForFileObject(0, i);
        remapper.RaiseCounterTo(10000);
        EXPECT_EQ(c.nextID, remapper.IDForFileObject(1, 1));
    }
}

TEST(InstanceIDRemapper, DirectMappedRangeMapsAFileByArithmeticWhileItIsOpen)
{
    InstanceIDRemapper remapper;
    remapper.RaiseCounterTo(10000);
    EXPECT_EQ(10002, remapper.IDForFileObject(0, 1));  // counter 10002
    const std::vector<SInt64> pathIDs = {1, 5, 2, 0};
    SInt32 base = 0;
    ASSERT_TRUE(remapper.OpenDirectMappedRange(4, pathIDs.data(), pathIDs.size(), base));
    EXPECT_EQ(10004, base);
    EXPECT_EQ(10014, remapper.GetCounter());
    EXPECT_TRUE(remapper.HasDirectMappedRange());
    EXPECT_EQ(10006, remapper.IDForFileObject(4, 1));
    EXPECT_EQ(10014, remapper.IDForFileObject(4, 5));
    EXPECT_EQ(10010, remapper.IDForFileObject(4, 3));  // a reference resolved during the reads
    EXPECT_EQ(10002, remapper.IDForFileObject(0, 1));  // other files keep their map
    bool found = false;
    EXPECT_EQ(FileObjectID({4, 2}), Lookup(remapper, 10009, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(FileObjectID({4, 0}), Lookup(remapper, 10004, found));
    EXPECT_TRUE(found);
    remapper.Remove(10006);  // range IDs are in no map: left alone
    EXPECT_EQ(10006, remapper.IDForFileObject(4, 1));

    // A reference into the file beyond the listed objects must not land on IDs the counter hands out next.
    const SInt32 beyond = remapper.IDForFileObject(4, 9);
    EXPECT_EQ(10016, beyond);
    EXPECT_EQ(FileObjectID({4, 9}), Lookup(remapper, beyond, found));
    const SInt32 negative = remapper.IDForFileObject(4, -1);
    EXPECT_EQ(10018, negative);

    remapper.CloseDirectMappedRange();
    EXPECT_FALSE(remapper.HasDirectMappedRange());
    Lookup(remapper, 10009, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(10020, remapper.IDForFileObject(4, 1));  // an ordinary new ID now
    EXPECT_EQ(10016, remapper.IDForFileObject(4, 9));  // mapped during the load: kept
}

TEST(InstanceIDRemapper, DirectMappedRangeOfAnEmptyListHoldsOneID)
{
    InstanceIDRemapper remapper;
    SInt32 base = 0;
    ASSERT_TRUE(remapper.OpenDirectMappedRange(0, nullptr, 0, base));
    EXPECT_EQ(2, base);
    EXPECT_EQ(2, remapper.GetCounter());
    remapper.CloseDirectMappedRange();
    EXPECT_EQ(4, remapper.IDForFileObject(0, 0));
}

// Path IDs come from files, downloaded ones too: ranges that would give IDs below the range or past the
// int32 limit (wrapping onto run-time IDs) are refused, and the remapper stays as it was.
TEST(InstanceIDRemapper, DirectMappedRangeRefusesPathIDsItCannotMap)
{
    struct Case {
        const char* what;
        std::vector<SInt64> pathIDs;
        bool accepted;
    };
    const Case kCases[] = {
        {"negative", {3, -1}, false},
        {"past the int32 range", {SInt64(1) << 32}, false},
        {"one past the largest ID", {(SInt64(INT32_MAX) - 102) / 2 + 1}, false},
        {"the largest ID", {(SInt64(INT32_MAX) - 102) / 2}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        InstanceIDRemapper remapper;
        for (int i = 0; i < 50; ++i)
            remapper.IDForFileObject(0, i);  // counter 100
        SInt32 base = -7;
        EXPECT_EQ(c.accepted, remapper.OpenDirectMappedRange(1, c.pathIDs.data(), c.pathIDs.size(), base));
        EXPECT_EQ(c.accepted, remapper.HasDirectMappedRange());
        if (c.accepted) {
            EXPECT_EQ(102, base);
            EXPECT_EQ(INT32_MAX - 1, remapper.GetCounter());
        } else {
            EXPECT_EQ(-7, base);
            EXPECT_EQ(100, remapper.GetCounter());
            EXPECT_EQ(102, remapper.IDForFileObject(1, c.pathIDs.back()));
        }
    }
}
