/*
 * Checks the persistent manager through its own methods and the hooks it installs, first with
 * names and IDs alone, then with small serialized files written to a test folder. A path becomes a
 * file index, an index and a path ID become an instance ID, and a load follows that chain back to
 * the file. Many expected numbers depend on allocation order: indices count up from 0 and IDs of
 * stored objects from 2 in steps of two, so an extra registration or resolve early in a test
 * shifts the later ones. Failed calls are also checked by what they leave behind.
 */
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ManagerLoadingHooks.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Persistence/Internal/PendingObjectTable.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/ResourceImage.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

using namespace PersistenceTest;

// ---- Path table ----

TEST_F(PersistentManagerTest, PathsDifferingInLetterCaseShareOneIndexAndKeepTheFirstForm)
{
    // The lookup key is the path with its ASCII letters folded, while the entry keeps the spelling
    // it was registered with. The three spellings therefore answer index 0, and the path read back
    // is still "Assets/Level.Data".
    PathNamePersistentManager& manager = PathManager();
    const SInt32 first = manager.PathToFileIndex("Assets/Level.Data", true);
    EXPECT_EQ(0, first);
    EXPECT_EQ(first, manager.PathToFileIndex("assets/level.data", true));
    EXPECT_EQ(first, manager.PathToFileIndex("ASSETS/LEVEL.DATA", false));
    EXPECT_EQ("Assets/Level.Data", manager.FileIndexToPath(first));

    FileIdentifier identifier;
    identifier.pathName = "assets/LEVEL.data";
    identifier.type = 3;
    identifier.guid.data[0] = 77;  // only the path identifies a file
    EXPECT_EQ(first, manager.FileIdentifierToFileIndex(identifier, false));

    // The lookup must not overwrite the entry. Type and guid still hold the zeros left by
    // registering from a bare path, not the 3 and 77 of the identifier just passed in.
    const FileIdentifier stored = manager.FileIndexToFileIdentifier(first);
    EXPECT_EQ(std::string("Assets/Level.Data"), std::string(stored.pathName.c_str()));
    EXPECT_EQ(0, stored.type);
    EXPECT_EQ(0u, stored.guid.data[0]);

    // Only ASCII letters fold: a byte above 127 is part of the key as it stands.
    EXPECT_EQ(-1, manager.PathToFileIndex("assets/l\xC3\x89vel.data", false));
}

TEST_F(PersistentManagerTest, UnknownPathWithoutCreateAddsNothing)
{
    PathNamePersistentManager& manager = PathManager();
    // Asked twice, because a lookup that registered the path by mistake would answer an index the
    // second time.
    EXPECT_EQ(-1, manager.PathToFileIndex("nowhere/file", false));
    EXPECT_EQ(-1, manager.PathToFileIndex("nowhere/file", false));
    // No slot was taken: the next registered path still gets index 0, and stays unopened.
    EXPECT_EQ(0, manager.PathToFileIndex("somewhere/file", true));
    EXPECT_EQ(1, manager.PathToFileIndex("nowhere/file", true));
    // Having an index does not mean that a file is there: the entry exists, with a null reader.
    EXPECT_EQ(nullptr, manager.GetStreamEntry(1).reader);
    EXPECT_FALSE(manager.IsStreamLoaded("nowhere/file"));
    // Asking about a path must not register it either, which the lookup after this one confirms by
    // still answering -1.
    EXPECT_FALSE(manager.IsStreamLoaded("never/registered"));
    EXPECT_EQ(-1, manager.PathToFileIndex("never/registered", false));
}

TEST_F(PersistentManagerTest, MapPathKeepsTheFirstTargetAndAnEmptyTargetRemovesIt)
{
    PersistentManager& manager = Manager();
    // Both spellings fold to one key, so the second call finds the first mapping and is ignored.
    // Changing a target therefore takes two steps, an empty target to remove the old mapping and
    // then the new one, as the end of this test does.
    manager.MapPath("library/vexil default resources", "/data/first");
    manager.MapPath("Library/Vexil Default Resources", "/data/second");
    EXPECT_EQ("/data/first", manager.RemapPath("LIBRARY/vexil default resources"));

    manager.MapPath("library/VEXIL default resources", "");
    // With no mapping left, RemapPath falls back to the absolute form of the path instead of
    // answering an empty string.
    EXPECT_EQ(ToAbsolutePath("library/vexil default resources"), manager.RemapPath("library/vexil default resources"));

    // Removing what is not mapped changes nothing; a new mapping after a removal is taken.
    manager.MapPath("other", "");
    manager.MapPath("library/vexil default resources", "/data/third");
    EXPECT_EQ("/data/third", manager.RemapPath("library/vexil default resources"));
}

// ---- References ----

TEST_F(PersistentManagerTest, ReferenceTranslationOfOneFile)
{
    PersistentManager& manager = Manager();
    const SInt32 file = manager.PathToFileIndex("a.data", true);
    struct Case {
        const char* name;
        SInt32 fileID;
        SInt64 pathID;
        SInt32 expected;
    };
    // The file is not open, so it has no externals: only local file ID 0 names anything.
    const Case kCases[] = {
        {"first pair", 0, 7, 2},
        {"second pair", 0, 9, 4},
        {"first pair again", 0, 7, 2},
        {"null path ID", 0, 0, 0},
        {"null path ID with an unknown file ID", 5, 0, 0},
        {"unknown file ID", 1, 7, 0},
        {"negative file ID", -3, 7, 0},
    };
    // The cases run in order against one manager, so their order matters: path ID 7 takes ID 2,
    // path ID 9 takes 4, and asking for 7 again answers 2 without using up another ID.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that an expected 0 proves the call wrote its output and did not just
        // leave it alone.
        SInt32 instanceID = -1;
        manager.FileAndPathIDToInstanceIDForFile(file, {c.fileID, c.pathID}, instanceID);
        EXPECT_EQ(c.expected, instanceID);
    }
    FileObjectID object;
    // The mapping also runs backwards: ID 4 was allotted to path ID 9 in the cases above.
    ASSERT_TRUE(manager.InstanceIDToFileObject(4, object));
    EXPECT_EQ(file, object.fileIndex);
    EXPECT_EQ(9, object.pathID);

    // Outside a read there is no loading file: the transfers' translation answers 0, creating nothing.
    EXPECT_EQ(-1, manager.GetLoadingFileIndex());
    // If these refused calls had used up IDs for some other pair, the resolve at the end would
    // answer more than 6, the next ID after 2 and 4.
    EXPECT_EQ(0, GetSerializationHooks().fileAndPathIDToInstanceID(0, 11));
    EXPECT_EQ(0, GetSerializationHooks().fileAndPathIDToInstanceID(1, 11));
    EXPECT_EQ(6, manager.ResolveFileObjectID("a.data", 11));
}

TEST_F(PersistentManagerTest, WritingAReferenceWithNoFileBeingWrittenAnswersNullAndLogsOnce)
{
    PersistentManager& manager = Manager();
    const SInt32 known = manager.ResolveFileObjectID("a.data", 3);
    LogCapture capture;
    // Filled with nines so that the zeros checked below can come from nothing but the call.
    LocalSerializedObjectIdentifier reference = {9, 9};
    manager.InstanceIDToFileAndPathID(0, reference);
    EXPECT_EQ(0, reference.m_FileID);
    EXPECT_EQ(0, reference.m_PathID);
    reference = {9, 9};
    manager.InstanceIDToFileAndPathID(12345, reference);  // unknown: no message either
    EXPECT_EQ(0, reference.m_FileID);
    EXPECT_EQ(0, reference.m_PathID);
    EXPECT_EQ("", capture.Stop());

    LogCapture second;
    // Three writes each answer the null reference, yet the message appears once. The ID has to be
    // a known one here, since null and unknown IDs are answered without a message, as checked
    // above.
    for (int i = 0; i < 3; ++i) {
        SInt32 fileID = 9;
        SInt64 pathID = 9;
        GetSerializationHooks().instanceIDToFileAndPathID(known, fileID, pathID);
        EXPECT_EQ(0, fileID);
        EXPECT_EQ(0, pathID);
    }
    EXPECT_EQ(1u, CountOccurrences(second.Stop(), "no serialized file is being written"));
}

TEST_F(PersistentManagerTest, ResolvedIDsAndTheStartUpFloors)
{
    PersistentManager& manager = Manager();
    // The manager-loading seam reaches the manager.
    const ManagerLoadingHooks& hooks = GetManagerLoadingHooks();
    // The first pair resolved gets ID 2. Resolving through the hook also registers the path, which
    // the next check finds at index 0 under another letter case.
    EXPECT_EQ(2, hooks.resolveFileObjectID("globalgamemanagers", 1));
    EXPECT_EQ(0, PathManager().PathToFileIndex("GlobalGameManagers", false));
    EXPECT_EQ(2, manager.ResolveFileObjectID("globalgamemanagers", 1));
    std::vector<SInt64> pathIDs;
    std::vector<SInt32> classIDs;
    EXPECT_TRUE(hooks.loadFileObjectIDs("missing/file", pathIDs, classIDs));  // served, nothing to list
    EXPECT_TRUE(pathIDs.empty());

    // Moves both ID counters away from zero: the next stored object gets 10002 instead of 4, and
    // the next run-time object, whose IDs are negative, gets -10002.
    hooks.reserveManagerInstanceIDs();
    EXPECT_EQ(10002, manager.ResolveFileObjectID("globalgamemanagers", 2));
    Object* runtime = CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, runtime);
    EXPECT_EQ(-10002, runtime->GetInstanceID());
    // Raising again changes nothing.
    manager.RaiseInstanceIDFloors();
    // 10002 is already in use, so raising the floors a second time must not pull the counter back
    // to it. The next ID is 10004.
    EXPECT_EQ(10004, manager.ResolveFileObjectID("globalgamemanagers", 3));
}

TEST_F(PersistentManagerTest, DestroyingTheManagerResetsEverySeam)
{
    // Answered by the live manager first, so that the 0 after the destroy shows that the hook
    // changed and not that the pair cannot be resolved.
    EXPECT_EQ(2, GetManagerLoadingHooks().resolveFileObjectID("x", 1));
    DestroyPersistentManager();
    EXPECT_EQ(nullptr, PersistentManager::Instance());
    // The hooks stay callable after the manager is gone. Those used here answer 0, null or false
    // instead of reaching the destroyed manager.
    EXPECT_EQ(0, GetManagerLoadingHooks().resolveFileObjectID("x", 1));
    EXPECT_EQ(nullptr, GetPersistentManagerHooks().loadObjectByInstanceID(2));
    EXPECT_FALSE(GetPersistentManagerHooks().canLoadObject(2));
    std::vector<SInt64> pathIDs;
    std::vector<SInt32> classIDs;
    // False means that no manager served the request. With a manager the same hook answers true
    // even for a file that does not exist, so a caller can tell the two cases apart.
    EXPECT_FALSE(GetManagerLoadingHooks().loadFileObjectIDs("x", pathIDs, classIDs));
    // A second manager starts from nothing.
    CreatePersistentManager();
    EXPECT_EQ(-1, PathManager().PathToFileIndex("x", false));
    // ID numbering restarts too: this pair gets 2, the ID that another pair had under the first
    // manager. Instance IDs of stored objects must not be carried over from one manager to the
    // next.
    EXPECT_EQ(2, Manager().ResolveFileObjectID("y", 1));
}

TEST_F(PersistentManagerTest, ResourceImagesAreReadWholeIntoAlignedBlocks)
{
    // Since 7 is odd, the pattern repeats only after 256 bytes and neighbours differ (3, 10, 17,
    // ...). A read shifted by a few bytes would not match.
    std::vector<UInt8> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = UInt8(i * 7 + 3);
    const std::string full = FolderPath("level0.resS");
    const std::string empty = FolderPath("level1.res");
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), full.c_str()));
    ASSERT_TRUE(WriteBytesToFile(nullptr, 0, empty.c_str()));

    ResourceImage image(full.c_str(), false);
    ASSERT_EQ(bytes.size(), image.GetSize());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(image.GetData()) % 16);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.GetData()));
    ResourceImage nothing(empty.c_str(), false);
    EXPECT_EQ(0u, nothing.GetSize());
    // A missing file reports size 0 just as the empty one does, so the size alone does not tell
    // them apart.
    ResourceImage missing(FolderPath("level2.res").c_str(), false);
    EXPECT_EQ(nullptr, missing.GetData());
    EXPECT_EQ(0u, missing.GetSize());

    // Without the manager no file is read.
    DestroyPersistentManager();
    ResourceImage unread(full.c_str(), false);
    EXPECT_EQ(nullptr, unread.GetData());
    // Puts a manager back in place of the destroyed one, so that whatever runs after this test
    // body still finds one.
    CreatePersistentManager();
}

// ---- Objects without files ----

TEST_F(PersistentManagerTest, QueriesOfIDsThatNameNoReadableObject)
{
    PersistentManager& manager = Manager();
    // The manager knows this ID, unlike 777 and -12, yet it gets the same answers because its file
    // does not open. Having a mapping does not mean that the object can be read.
    const SInt32 missingFileObject = manager.ResolveFileObjectID("missing/file.data", 1);
    for (SInt32 id : {0, 777, -12, missingFileObject}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(-1, manager.GetSerializedClassID(id));
        EXPECT_FALSE(manager.CanLoadObject(id));
        EXPECT_FALSE(IsObjectAvailable(id));
        EXPECT_EQ(nullptr, manager.ReadObject(id));
        EXPECT_EQ(nullptr, manager.LoadObjectThreaded(id));
        EXPECT_EQ(nullptr, PPtrToObject(id));
        EXPECT_EQ(nullptr, manager.FindPendingObject(id));
    }
    EXPECT_EQ(nullptr, manager.GetStreamContainingObject(-1, 1));
    // The threaded loads above failed, so none of them may leave an entry behind in the pending
    // table.
    EXPECT_EQ(0u, manager.GetPendingCount());
}

TEST_F(PersistentManagerTest, DetachForgetsTheMappingOfPersistentObjectsOnly)
{
    PersistentManager& manager = Manager();
    const SInt32 mapped = manager.ResolveFileObjectID("a.data", 5);
    // A run-time object is not persistent: detaching it leaves every mapping alone.
    Object* runtime = CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    manager.DetachObject(runtime->GetInstanceID(), 1);
    EXPECT_EQ(mapped, manager.ResolveFileObjectID("a.data", 5));

    // An ID with no object: the pair loses it and gets a new, larger one. The file does not open, so nothing
    // is recorded as destroyed.
    DestroyObjectByInstanceID(mapped);
    const SInt32 again = manager.ResolveFileObjectID("a.data", 5);
    // An abandoned ID is not handed out again for the pair: it had 2 and now gets 4. A reference
    // that still holds 2 finds no mapping, as the next check shows.
    EXPECT_GT(again, mapped);
    FileObjectID object;
    EXPECT_FALSE(manager.InstanceIDToFileObject(mapped, object));

    // A registered persistent object loses its flag with its mapping.
    Object* persistent = CreateObjectFromClassID(kLoadThingClassID, again, kMemBaseObject, kCreateObjectDefault);
    persistent->SetIsPersistent(true);
    // Detaching does not destroy: the object is still in memory to be asked for its flag
    // afterwards.
    manager.DetachObject(again, 0);
    EXPECT_FALSE(persistent->IsPersistent());
    EXPECT_FALSE(manager.InstanceIDToFileObject(again, object));
}

TEST_F(PersistentManagerTest, RereadOfAnObjectNotStoredOnDiskKeepsItsData)
{
    LoadThing* thing =
        static_cast<LoadThing*>(CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
    thing->m_Value = 41;
    LogCapture capture;
    // Two failures are told apart by their message. This object has no mapping to a file, while
    // the second one below has a mapping whose file does not open. Both answer false, and the
    // value 41 survives, so the object is not reset before the reread is known to be possible.
    EXPECT_FALSE(Manager().RereadObject(*thing));
    const std::string log = capture.Stop();
    EXPECT_EQ(1u, CountOccurrences(log, "Trying to reload asset from disk that is not stored on disk"));
    EXPECT_EQ(41, thing->m_Value);

    // Mapped, but its file does not open.
    Object* mapped = CreateObjectFromClassID(kLoadThingClassID, Manager().ResolveFileObjectID("gone.data", 1),
                                             kMemBaseObject, kCreateObjectDefault);
    LogCapture second;
    EXPECT_FALSE(Manager().RereadObject(*mapped));
    EXPECT_EQ(1u, CountOccurrences(second.Stop(), "Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, NothingOpenUnloadsNothing)
{
    // Registering a path is not opening it, so this one counts neither as unloaded nor as still
    // loaded in the message.
    PathManager().PathToFileIndex("a.data", true);
    LogCapture capture;
    Manager().UnloadUnusedFiles();
    EXPECT_EQ("Unloading 0 Unused Serialized files (Serialized files now loaded: 0)\n", capture.Stop());
}

TEST_F(PersistentManagerTest, AnExternalStreamThatIsNoFileIsRefusedQuietly)
{
    PersistentManager& manager = Manager();
    LogCapture capture;
    // The path gets its index although the open fails, so a refused stream leaves an entry that is
    // registered but closed. The caller learns of the failure from the return value alone.
    EXPECT_FALSE(manager.LoadExternalStream("archive/member", "/nonexistent/member.data", 256, 0, -1));
    EXPECT_EQ("", capture.Stop());
    EXPECT_FALSE(manager.IsStreamLoaded("archive/member"));
    EXPECT_FALSE(manager.IsFileOpen("archive/member"));
    // The path was registered on the way.
    EXPECT_EQ(0, PathManager().PathToFileIndex("archive/member", false));
    manager.UnloadStream("archive/member", true);  // closed: nothing to do
    manager.UnloadStream("never/registered", true);
}

// ---- Progress ----

TEST(LoadProgress, StepAdvancesUpToTheTotalAndScales)
{
    struct Case {
        float total;
        int steps;
        float done;
        float output;
    };
    // The output is 0.9 * done / total: one step of 4 gives 0.9 * 1 / 4 = 0.225. Steps past the
    // total are not counted, so five steps with a total of 2 stop at done = 2 and an output of
    // 0.9. A total of 0 leaves nothing to divide by; it reports 1 and done stays 0.
    const Case kCases[] = {{0, 1, 0, 1.0f}, {0, 3, 0, 1.0f}, {4, 1, 1, 0.225f}, {4, 4, 4, 0.9f}, {2, 5, 2, 0.9f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.total << " x" << c.steps);
        float output = -1;
        LoadProgress progress;
        progress.progressOutput = &output;
        progress.total = c.total;
        for (int i = 0; i < c.steps; ++i)
            progress.Step();
        EXPECT_FLOAT_EQ(c.done, progress.done);
        EXPECT_FLOAT_EQ(c.output, output);
    }
    LoadProgress silent;  // no output: only the count moves
    silent.total = 3;
    silent.Step();
    EXPECT_FLOAT_EQ(1, silent.done);
}

TEST_F(PersistentManagerTest, LoadObjectsThreadedStepsOncePerListedIDEvenWhenNothingLoads)
{
    PersistentManager& manager = Manager();
    Object* loaded = CreateObjectFromClassID(kLoadThingClassID, 40, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, loaded);
    const SInt32 unreadable = manager.ResolveFileObjectID("missing.data", 1);
    // Four IDs that give no new object, each for its own reason: 40 is already in memory, 0 is
    // null, the third maps to a file that does not open, and 999 has no mapping. Each must still
    // take a step, or progress would never reach the total of 4.
    const SInt32 ids[] = {40, 0, unreadable, 999};
    float output = -1;
    LoadProgress progress;
    progress.progressOutput = &output;
    progress.total = 4;
    int callbacks = 0;
    progress.userData = &callbacks;
    // The lambda captures nothing; the counter reaches it through userData, which is passed back
    // as the second argument.
    progress.objectLoaded = [](Object*, void* count) { ++*static_cast<int*>(count); };
    manager.Lock();
    manager.LoadObjectsThreaded(ids, 4, &progress);
    manager.Unlock();
    EXPECT_FLOAT_EQ(4, progress.done);
    EXPECT_FLOAT_EQ(0.9f, output);
    // The callback does not announce objects that were there before: object 40 counts as progress
    // but was not loaded by this call.
    EXPECT_EQ(0, callbacks);
    EXPECT_EQ(0u, manager.GetPendingCount());

    LoadProgress empty;  // total 0 reports 1 at the first step
    empty.progressOutput = &output;
    output = -1;
    manager.LoadObjectsThreaded(ids, 1, &empty);
    EXPECT_FLOAT_EQ(1.0f, output);
    manager.LoadObjectsThreaded(ids, 0, &empty);  // nothing listed: no step
    // The step taken by the call before this one did not move the count either, because a total of
    // 0 caps it at 0.
    EXPECT_FLOAT_EQ(0, empty.done);
}

// ---- Pending table ----

TEST(PendingObjectTable, GrowsUnderHalfShrinksUnderAFifthAndWalksEveryEntry)
{
    PendingObjectTable table;
    EXPECT_EQ(32u, table.BucketCount());
    // Two key values are reserved to mark buckets as empty or deleted. An entry stored under one
    // of them would look like a free bucket, so Insert refuses both with null.
    EXPECT_EQ(nullptr, table.Insert({PendingObjectTable::kEmptyKey, nullptr, false, false}));
    EXPECT_EQ(nullptr, table.Insert({PendingObjectTable::kDeletedKey, nullptr, false, false}));
    EXPECT_EQ(nullptr, table.Find(PendingObjectTable::kEmptyKey));

    // IDs divisible by four are stored with readRequested set. The same pattern is checked again
    // after the table has grown and shrunk, so a rehash that lost or mixed up flags would show.
    for (SInt32 id = 2; id <= 30; id += 2)  // 15 entries: still under half of 32
        ASSERT_NE(nullptr, table.Insert({id, nullptr, id % 4 == 0, false}));
    EXPECT_EQ(32u, table.BucketCount());
    table.Insert({32, nullptr, true, false});  // the 16th would reach half
    EXPECT_EQ(64u, table.BucketCount());
    EXPECT_EQ(16u, table.Size());

    // Inserting a present ID answers the stored entry unchanged.
    EXPECT_FALSE(table.Insert({2, nullptr, true, true})->readComplete);

    // BucketAt answers null for a bucket without a live entry. The set drops repeats, so a size of
    // 16 means 16 different IDs were met and not one entry seen twice.
    std::set<SInt32> walked;
    for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
        if (const PendingObject* entry = table.BucketAt(bucket))
            walked.insert(entry->instanceID);
    }
    EXPECT_EQ(16u, walked.size());
    EXPECT_EQ(2, *walked.begin());
    EXPECT_EQ(32, *walked.rbegin());

    // Down to 13 of 64 (above a fifth), then 12 (below): the table halves.
    for (SInt32 id = 2; id <= 6; id += 2)
        EXPECT_TRUE(table.Erase(id));
    // A fifth of 64 is 12.8, so 13 entries keep the size and 12 halve it. The halved table then
    // holds 12 of 32, below the growth limit of 16, so the next insert does not make it grow
    // straight back.
    EXPECT_EQ(64u, table.BucketCount());
    // Erasing an absent ID must not lower the count, or the table would shrink one erase too
    // early.
    EXPECT_FALSE(table.Erase(2));
    EXPECT_TRUE(table.Erase(8));
    EXPECT_EQ(32u, table.BucketCount());
    EXPECT_EQ(12u, table.Size());
    for (SInt32 id = 10; id <= 32; id += 2) {
        ASSERT_NE(nullptr, table.Find(id)) << id;
        EXPECT_EQ(id % 4 == 0, table.Find(id)->readRequested);
    }
    EXPECT_EQ(nullptr, table.Find(8));

    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(32u, table.BucketCount());
}

TEST(PendingObjectTable, DeletedMarkersAreReusedAndNeverEndAProbe)
{
    PendingObjectTable table;
    // Many inserts and erases at a steady size: the deleted markers must not fill the table, and every live
    // entry stays findable past them.
    for (SInt32 round = 0; round < 200; ++round) {
        // The IDs run 2, 4, 6 up to 400. From round 5 on, the ID inserted five rounds earlier is
        // erased: when 12 goes in, 2 comes out. Five entries stay live while 195 are erased.
        const SInt32 id = 2 * (round + 1);
        table.Insert({id, nullptr, false, false});
        if (round >= 5) {
            EXPECT_TRUE(table.Erase(id - 10));
        }
        // Looks up the newest five IDs, or fewer in the first rounds. A probe that stopped at a
        // deleted marker would miss an entry stored beyond it.
        for (SInt32 back = 0; back < 5 && back <= round; ++back)
            ASSERT_NE(nullptr, table.Find(id - 2 * back)) << round;
    }
    EXPECT_EQ(5u, table.Size());
    // Five entries are less than a fifth of 32, yet the table keeps its starting size, so 32
    // buckets is also the lower limit for shrinking.
    EXPECT_EQ(32u, table.BucketCount());
}

// ---- Files ----

TEST_F(PersistentManagerTest, ReferencesThroughTheExternalsOfAFile)
{
    // The file lists b.data, then itself (in another letter case); local file ID 9 names nothing.
    const std::string path = FolderPath("a.data");
    // Only the last six characters, the file name, change case. The second external is then the
    // same file in another spelling and must resolve to the same index.
    std::string upper = path;
    upper.replace(upper.size() - 6, 6, "A.DATA");
    // Each object is given as path ID, value and two references, each a pair of local file ID and
    // path ID. Local file ID 0 would be the file itself and higher ones count through the
    // externals from 1, so {1, 7} names object 7 of b.data and {2, 3} names object 3 of this same
    // file.
    WriteThings("a.data", {{1, 11, {1, 7}, {2, 3}}, {2, 22, {9, 4}, {2, 0}}, {3, 33, {}, {}}},
                {FolderPath("b.data"), upper});
    LoadThing* first = Load(path, 1);
    ASSERT_NE(nullptr, first);
    const SInt32 self = PathManager().PathToFileIndex(path, false);
    const SInt32 external = PathManager().PathToFileIndex(FolderPath("b.data"), false);
    EXPECT_NE(-1, external);  // registered when a.data opened, not opened itself
    EXPECT_FALSE(Manager().IsStreamLoaded(FolderPath("b.data")));

    FileObjectID object;
    // This test never writes b.data, yet the reference into it gets an ID: translating a reference
    // needs the file's index, not the file.
    ASSERT_TRUE(Manager().InstanceIDToFileObject(first->m_Other.GetInstanceID(), object));
    EXPECT_EQ(external, object.fileIndex);
    EXPECT_EQ(7, object.pathID);
    ASSERT_TRUE(Manager().InstanceIDToFileObject(first->m_Second.GetInstanceID(), object));
    EXPECT_EQ(self, object.fileIndex);
    EXPECT_EQ(3, object.pathID);
    // Naming the file directly and going through its externals must give the same ID, or object 3
    // could be loaded twice as two separate objects.
    EXPECT_EQ(IDOf(path, 3), first->m_Second.GetInstanceID());

    LoadThing* second = Load(path, 2);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, second->m_Other.GetInstanceID());   // unknown local file ID
    EXPECT_EQ(0, second->m_Second.GetInstanceID());  // null path ID
}

TEST_F(PersistentManagerTest, MappedPathsOpenTheirTargetAndUnmappedOnesTheirAbsoluteForm)
{
    const std::string physical = WriteThings("stored.data", {{1, 11, {}, {}}});
    PersistentManager& manager = Manager();
    // The mapping decides where the bytes come from, while objects stay known under the virtual
    // path.
    manager.MapPath("virtual/level", physical);
    ASSERT_NE(nullptr, Load("Virtual/Level", 1));
    EXPECT_EQ(11, Load("virtual/level", 1)->m_Value);

    // A registered path mapped away to nothing does not open; without the mapping it opens where it is.
    manager.MapPath(physical, FolderPath("missing.data"));
    // GetStreamEntry opens the file on demand. The physical path has an index of its own, apart
    // from the virtual one, and now leads to a file that does not exist, so the reader stays null.
    EXPECT_EQ(nullptr, manager.GetStreamEntry(PathManager().PathToFileIndex(physical, true)).reader);
    EXPECT_EQ(nullptr, Load(physical, 1));
    manager.MapPath(physical, "");
    // The failed open is not remembered: with the mapping gone, asking for the entry tries again
    // and succeeds.
    EXPECT_NE(nullptr, manager.GetStreamEntry(PathManager().PathToFileIndex(physical, false)).reader);
    ASSERT_NE(nullptr, Load(physical, 1));
}

TEST_F(PersistentManagerTest, ObjectsOfTheBuiltInResourcesGetEveryHideFlag)
{
    const std::string physical = WriteThings("resources.data", {{1, 11, {}, {}}});
    Manager().MapPath("library/vexil default resources", physical);
    // The path an object is loaded under decides whether it gets the flags, whatever its letter
    // case. The contents do not matter: the same bytes loaded by their physical path get no flags.
    LoadThing* builtin = Load("Library/Vexil Default Resources", 1);
    ASSERT_NE(nullptr, builtin);
    EXPECT_EQ(Object::kHideFlagsMask >> Object::kHideFlagsShift, builtin->GetHideFlags());  // all six
    EXPECT_EQ(0u, Load(physical, 1)->GetHideFlags());  // the same file under another path
}

TEST_F(PersistentManagerTest, ListingsLeaveOutDestroyedObjectsAndAppend)
{
    // Path ID 2 has a class that is not registered, and the listings below skip it.
    const std::string path = WriteThings(
        "list.data",
        {{3, 0, {}, {}}, {1, 0, {}, {}, kLateThingClassID}, {2, 0, {}, {}, kUnregisteredClassID}, {5, 0, {}, {}}});
    std::vector<SInt64> pathIDs = {100};
    std::vector<SInt32> classIDs = {100};
    Manager().LoadFileObjectIDs(path, pathIDs, classIDs);
    std::vector<std::pair<SInt64, SInt32>> listed;
    for (size_t i = 1; i < pathIDs.size(); ++i)
        listed.push_back({pathIDs[i], classIDs[i]});
    // Sorted before comparing, so the test does not depend on the order in which objects are
    // listed.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::pair<SInt64, SInt32>>{
                  {1, kLateThingClassID}, {3, kLoadThingClassID}, {5, kLoadThingClassID}}),
              listed);
    EXPECT_EQ(100, pathIDs[0]);

    // The file is open, so this destroy is recorded against path ID 3.
    DeleteObject(Load(path, 3));
    std::vector<SInt64> loadable;
    Manager().ListLoadableFileIDs(path, loadable);
    std::sort(loadable.begin(), loadable.end());
    EXPECT_EQ((std::vector<SInt64>{1, 5}), loadable);
    EXPECT_TRUE(Manager().CanLoadObject(IDOf(path, 5)));
    // The stored class is known from the open file; object 1 has not been loaded in this test.
    EXPECT_EQ(kLateThingClassID, Manager().GetSerializedClassID(IDOf(path, 1)));
    // The pair has a new instance ID after the destroy, but the record goes by the pair, so a
    // fresh ID does not bring the object back.
    EXPECT_FALSE(Manager().CanLoadObject(IDOf(path, 3)));
}

TEST_F(PersistentManagerTest, ADestroyedObjectStaysUnloadableUntilItsFileForgetsIt)
{
    const std::string scene = WriteThings("scene.data", {{1, 11, {}, {}}, {2, 22, {}, {}}});
    const std::string assets = WriteThings("assets.data", {{1, 33, {}, {}}, {2, 44, {}, {}}});
    const std::string archive = WriteThings("archive.data", {{1, 55, {}, {}}});
    PersistentManager& manager = Manager();
    ASSERT_TRUE(manager.LoadExternalStream("archive/member", archive, 256, 0, -1));
    EXPECT_TRUE(manager.IsFileOpen("archive/member"));
    EXPECT_FALSE(manager.IsFileOpen("Archive/Member"));  // exact comparison
    // Taken before the destroy, because afterwards the same pair resolves to a different ID.
    const SInt32 destroyedID = IDOf(scene, 1);
    DeleteObject(Load(scene, 1));
    LoadThing* kept = Load(assets, 1);
    ASSERT_NE(nullptr, kept);

    LogCapture capture;
    manager.UnloadUnusedFiles();
    // Three files are open at this point. The assets file closes, the scene file stays because it
    // holds the record of a destroyed object, and the external archive stays too, which leaves
    // two.
    EXPECT_EQ("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)\n", capture.Stop());
    EXPECT_TRUE(manager.IsStreamLoaded(scene));
    EXPECT_FALSE(manager.IsStreamLoaded(assets));

    // The closed file's loaded object is untouched; an object not loaded yet reopens the file.
    EXPECT_EQ(kept, Load(assets, 1));
    ASSERT_NE(nullptr, Load(assets, 2));
    EXPECT_EQ(44, Load(assets, 2)->m_Value);
    EXPECT_TRUE(manager.IsStreamLoaded(assets));

    // The destroyed object's pair gets a new ID, which never loads while its file keeps the list.
    const SInt32 newID = IDOf(scene, 1);
    EXPECT_NE(destroyedID, newID);
    EXPECT_EQ(nullptr, PPtrToObject(newID));
    EXPECT_EQ(22, Load(scene, 2)->m_Value);
    // The second argument says whether the record of destroyed objects goes as well. With false
    // the stream closes but the object stays unloadable; with true the record is dropped, and the
    // same ID then loads the object from disk with its stored value 11.
    manager.UnloadStream(scene, false);
    EXPECT_FALSE(manager.IsStreamLoaded(scene));
    EXPECT_EQ(nullptr, PPtrToObject(newID));
    manager.UnloadStream(scene, true);
    LoadThing* again = static_cast<LoadThing*>(PPtrToObject(newID));
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(11, again->m_Value);

    manager.UnloadStream("archive/member", true);
    EXPECT_FALSE(manager.IsFileOpen("archive/member"));
    EXPECT_FALSE(manager.IsStreamLoaded("archive/member"));
}

TEST_F(PersistentManagerTest, LoadingAnOpenStreamAgainIsRefusedEachTime)
{
    const std::string archive = WriteThings("archive.data", {{1, 55, {}, {}}});
    PersistentManager& manager = Manager();
    ASSERT_TRUE(manager.LoadExternalStream("archive/member", archive, 256, 0, -1));
    LogCapture capture;
    EXPECT_FALSE(manager.LoadExternalStream("archive/member", archive, 256, 0, -1));
    EXPECT_FALSE(manager.LoadExternalStream("ARCHIVE/MEMBER", archive, 256, 0, -1));
    // The exact path and the one in capitals find the same open entry, so each attempt adds a
    // message. A refusal leaves the first stream in use, and its object still loads afterwards.
    EXPECT_EQ(2u, CountOccurrences(capture.Stop(), "Tryng to load a stream which is already loaded."));
    EXPECT_TRUE(manager.IsStreamLoaded("archive/member"));
    EXPECT_EQ(55, Load("archive/member", 1)->m_Value);
}
