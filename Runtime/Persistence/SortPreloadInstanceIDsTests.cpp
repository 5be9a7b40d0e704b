/*
 * Checks the order and the filtering that SortPreloadInstanceIDs applies to a list of instance
 * IDs. The first fixture hands it two query functions that answer from a fixed table, so class,
 * file and position can be chosen freely. The second leaves the queries out and lets the
 * persistent manager answer from files written for the test. Both need the registry of loaded
 * bundles before the first sort, since it is passed to each call.
 */
#include "Runtime/Persistence/LoadedBundleRegistry.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace SortPreloadTest {

// What the table knows of an instance ID. Class 115 is the one the sort takes for a script.
struct Stored {
    SInt32 classID;
    SInt32 fileIndex;
    SInt64 localID;
};
// IDs missing here have no place in any file (the persistent manager knows nothing of them).
const std::map<SInt32, Stored> kStored = {
    {1, {28, 2, 5}}, {2, {115, 3, 1}}, {3, {28, 1, 9}}, {4, {21, 1, 2}}, {5, {115, 0, 7}}, {7, {115, 0, -3}},
};
// Counts class queries but not place queries. It is a global because the queries are plain
// functions without state, and SetUp must clear it for each test.
int g_Queries = 0;

SInt32 StoredClass(SInt32 instanceID)
{
    ++g_Queries;
    const auto found = kStored.find(instanceID);
    return found != kStored.end() ? found->second.classID : -1;
}

// Answers false and leaves the result untouched for an ID without a place, such as 6.
bool StoredPlace(SInt32 instanceID, FileObjectID& result)
{
    const auto found = kStored.find(instanceID);
    if (found == kStored.end())
        return false;
    result.fileIndex = found->second.fileIndex;
    result.pathID = found->second.localID;
    return true;
}

const PreloadOrderQueries kQueries = {StoredClass, StoredPlace};

class SortPreloadInstanceIDsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeLoadedBundleRegistry();
        g_Queries = 0;
    }
    void TearDown() override { CleanupLoadedBundleRegistry(); }

    // The sort works in place and may shorten the array, so the IDs are copied in and the
    // remaining ones copied out.
    static std::vector<SInt32> Sorted(std::vector<SInt32> ids, bool scriptsOnly,
                                      const std::vector<ConstantString>& dependencies = {})
    {
        dynamic_array<SInt32> array(kMemDynamicArray);
        for (SInt32 id : ids)
            array.push_back(id);
        SortPreloadInstanceIDs(GetLoadedBundleRegistry(), dependencies, array, scriptsOnly, kQueries);
        return std::vector<SInt32>(array.begin(), array.end());
    }
};

// Scripts load first, then objects by file and position in the file; objects the persistent manager has no
// place for count as file 0, position 0.
TEST_F(SortPreloadInstanceIDsTest, ScriptsFirstThenFileThenPosition)
{
    struct Case {
        const char* what;
        std::vector<SInt32> ids;
        bool scriptsOnly;
        std::vector<SInt32> expected;
    };
    // In the first case the scripts are 7 at (0, -3), 5 at (0, 7) and 2 at (3, 1); script 2
    // precedes the rest despite its high file index. Then come 6, counted as (0, 0), 4 at (1, 2),
    // 3 at (1, 9) and 1 at (2, 5).
    const Case kCases[] = {
        {"all", {1, 2, 3, 4, 5, 6, 7}, false, {7, 5, 2, 6, 4, 3, 1}},
        {"scripts only", {1, 2, 3, 4, 5, 6, 7}, true, {7, 5, 2}},
        {"no scripts among them", {1, 3, 6}, true, {}},
        {"duplicates kept", {3, 1, 3}, false, {3, 3, 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Sorted(c.ids, c.scriptsOnly));
    }
}

// With dependency names the list becomes a set first (no bundle is loaded, so nothing joins it).
TEST_F(SortPreloadInstanceIDsTest, DependencyNamesMakeTheListASet)
{
    const std::vector<ConstantString> dependencies = {ConstantString("shared", kMemString), ConstantString()};
    // The repeated 1 and 3 collapse, leaving script 2, then 3 in file 1 and 1 in file 2.
    EXPECT_EQ((std::vector<SInt32>{2, 3, 1}), Sorted({1, 3, 1, 2, 3}, false, dependencies));
    EXPECT_EQ((std::vector<SInt32>{2}), Sorted({1, 3, 1, 2, 3}, true, dependencies));
}

TEST_F(SortPreloadInstanceIDsTest, EmptyListAsksNothing)
{
    EXPECT_TRUE(Sorted({}, false).empty());
    EXPECT_EQ(0, g_Queries);
}

// Through the persistent manager: classes and places come from the files, nothing is loaded.
class SortPreloadWithFilesTest : public PersistenceTest::PersistentManagerTest {
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        InitializeLoadedBundleRegistry();
    }
    void TearDown() override
    {
        CleanupLoadedBundleRegistry();
        PersistentManagerTest::TearDown();
    }
};

TEST_F(SortPreloadWithFilesTest, StoredClassesAndFilePositionsOrderTheList)
{
    // Class 115 is not one of the loadable test classes, so WriteThings stores that object as raw
    // zero bytes; its class ID is what matters here.
    const std::string first = WriteThings("first", {{1, 0}, {2, 0, {}, {}, 115}, {3, 0}});
    const std::string second = WriteThings("second", {{1, 0}});
    const SInt32 a1 = IDOf(first, 1);
    const SInt32 aScript = IDOf(first, 2);
    const SInt32 a3 = IDOf(first, 3);
    const SInt32 b1 = IDOf(second, 1);
    const SInt32 noFile = -10;

    dynamic_array<SInt32> ids(kMemDynamicArray);
    for (SInt32 id : {b1, a3, aScript, noFile, a1})
        ids.push_back(id);
    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), {}, ids, false);
    EXPECT_EQ((std::vector<SInt32>{aScript, noFile, a1, a3, b1}), std::vector<SInt32>(ids.begin(), ids.end()));
    // Sorting must not load: the instance-ID map stays empty.
    EXPECT_EQ(0u, GetInstanceIDMap()->Size());

    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), {}, ids, true);
    EXPECT_EQ((std::vector<SInt32>{aScript}), std::vector<SInt32>(ids.begin(), ids.end()));
}

}  // namespace SortPreloadTest
