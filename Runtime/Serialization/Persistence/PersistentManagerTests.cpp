/*
 * Exercises the persistent manager with paths that open no file, so that path registration, ID
 * mapping, hooks and failure answers are seen without any real loading. The fixture tests count on
 * a fresh manager: the first registered path gets index 0, and the first resolved pair gets
 * instance ID 2, with later pairs rising by 2. The order of calls inside a test therefore decides
 * the numbers it expects. LoadProgress and PendingObjectTable also have tests of their own that
 * need no manager.
 */
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectHooks.h"
#include "Runtime/Serialization/Persistence/Internal/PendingObjectTable.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace PersistenceTest;

// ---- Path table ------------------------------------------------------------------------------------------

TEST_F(PersistentManagerTest, PathsDifferingInLetterCaseShareOneIndexAndKeepTheFirstForm)
{
    PathNamePersistentManager& manager = PathManager();
    // The first registration fixes the spelling that FileIndexToPath answers; later spellings only
    // find the same index.
    const SInt32 first = manager.PathToFileIndex("Assets/Level.Data", true);
    EXPECT_EQ(0, first);
    EXPECT_EQ(first, manager.PathToFileIndex("assets/level.data", true));
    // With create off, a hit shows that the lookup itself folds case.
    EXPECT_EQ(first, manager.PathToFileIndex("ASSETS/LEVEL.DATA", false));
    EXPECT_EQ("Assets/Level.Data", manager.FileIndexToPath(first));

    FileIdentifier identifier;
    identifier.pathName = "assets/LEVEL.data";
    identifier.type = 3;
    identifier.guid.data[0] = 77;  // only the path identifies a file
    EXPECT_EQ(first, manager.FileIdentifierToFileIndex(identifier, false));

    // The entry was made from a path alone, so type and guid are zero; the lookup with 3 and 77
    // must not have written into it.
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
    // Asked twice, because a first miss that registered the path would show up as a hit on the
    // second.
    EXPECT_EQ(-1, manager.PathToFileIndex("nowhere/file", false));
    EXPECT_EQ(-1, manager.PathToFileIndex("nowhere/file", false));
    // No slot was taken: the next registered path still gets index 0, and stays unopened.
    EXPECT_EQ(0, manager.PathToFileIndex("somewhere/file", true));
    EXPECT_EQ(1, manager.PathToFileIndex("nowhere/file", true));
    // Registering a path makes an entry without a reader; one appears only when a stream is
    // opened.
    EXPECT_EQ(nullptr, manager.GetStreamEntry(1).reader);
    EXPECT_FALSE(manager.IsStreamLoaded("nowhere/file"));
    EXPECT_FALSE(manager.IsStreamLoaded("never/registered"));
    // Asking IsStreamLoaded about an unregistered path must not register it as a side effect.
    EXPECT_EQ(-1, manager.PathToFileIndex("never/registered", false));
}

TEST_F(PersistentManagerTest, MapPathKeepsTheFirstTargetAndAnEmptyTargetRemovesIt)
{
    PersistentManager& manager = Manager();
    manager.MapPath("library/vexil default resources", "/data/first");
    // The key folds case, so this call meets the existing mapping and is ignored.
    manager.MapPath("Library/Vexil Default Resources", "/data/second");
    EXPECT_EQ("/data/first", manager.RemapPath("LIBRARY/vexil default resources"));

    manager.MapPath("library/VEXIL default resources", "");
    // With the mapping gone, RemapPath falls back to the absolute form of the path it was given.
    EXPECT_EQ(ToAbsolutePath("library/vexil default resources"), manager.RemapPath("library/vexil default resources"));

    // Removing what is not mapped changes nothing; a new mapping after a removal is taken.
    manager.MapPath("other", "");
    // Accepted only because the removal cleared the key; otherwise "/data/first" would still win.
    manager.MapPath("library/vexil default resources", "/data/third");
    EXPECT_EQ("/data/third", manager.RemapPath("library/vexil default resources"));
}

// ---- References ------------------------------------------------------------------------------------------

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
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starting at -1, which no case expects, catches a call that leaves the output unwritten.
        SInt32 instanceID = -1;
        manager.FileAndPathIDToInstanceIDForFile(file, {c.fileID, c.pathID}, instanceID);
        // A new pair takes the next even ID, 2 and then 4, and a repeated pair gets its old one.
        // Path ID 0 means null whatever the file ID says.
        EXPECT_EQ(c.expected, instanceID);
    }
    FileObjectID object;
    // The reverse lookup: 4 went to the second pair, so it must lead back to path ID 9.
    ASSERT_TRUE(manager.InstanceIDToFileObject(4, object));
    EXPECT_EQ(file, object.fileIndex);
    EXPECT_EQ(9, object.pathID);

    // Outside a read there is no loading file: the transfers' translation answers 0, creating nothing.
    EXPECT_EQ(-1, manager.GetLoadingFileIndex());
    EXPECT_EQ(0, GetSerializationHooks().fileAndPathIDToInstanceID(0, 11));
    EXPECT_EQ(0, GetSerializationHooks().fileAndPathIDToInstanceID(1, 11));
    // 6 follows 2 and 4 directly, so the null and unknown cases above used up no ID.
    EXPECT_EQ(6, manager.ResolveFileObjectID("a.data", 11));
}

TEST_F(PersistentManagerTest, WritingAReferenceWithNoFileBeingWrittenAnswersNullAndLogsOnce)
{
    PersistentManager& manager = Manager();
    // The ID must have a mapping, since only a mapped ID gets as far as the message about the
    // missing write target.
    const SInt32 known = manager.ResolveFileObjectID("a.data", 3);
    LogCapture capture;
    // The nines show that the zeros checked below are written by the call and are not left over.
    LocalSerializedObjectIdentifier reference = {9, 9};
    manager.InstanceIDToFileAndPathID(0, reference);
    EXPECT_EQ(0, reference.m_FileID);
    EXPECT_EQ(0, reference.m_PathID);
    reference = {9, 9};
    manager.InstanceIDToFileAndPathID(12345, reference);  // unknown: no message either
    EXPECT_EQ(0, reference.m_FileID);
    EXPECT_EQ(0, reference.m_PathID);
    // The null ID and an unmapped ID are ordinary null references, so neither is reported.
    EXPECT_EQ("", capture.Stop());

    LogCapture second;
    for (int i = 0; i < 3; ++i) {
        SInt32 fileID = 9;
        SInt64 pathID = 9;
        // The hook takes two separate outputs instead of the struct, but must give the same null
        // answer.
        GetSerializationHooks().instanceIDToFileAndPathID(known, fileID, pathID);
        EXPECT_EQ(0, fileID);
        EXPECT_EQ(0, pathID);
    }
    // Three failed writes share one message, so saving many references does not flood the log.
    EXPECT_EQ(1u, CountOccurrences(second.Stop(), "no serialized file is being written"));
}

TEST_F(PersistentManagerTest, ResolvedIDsAndTheStartUpFloors)
{
    PersistentManager& manager = Manager();
    // The manager-loading seam reaches the manager.
    const ManagerLoadingHooks& hooks = GetManagerLoadingHooks();
    EXPECT_EQ(2, hooks.resolveFileObjectID("globalgamemanagers", 1));
    // The hook registered the file in this very manager, as its first path, and another spelling
    // finds it.
    EXPECT_EQ(0, PathManager().PathToFileIndex("GlobalGameManagers", false));
    EXPECT_EQ(2, manager.ResolveFileObjectID("globalgamemanagers", 1));
    std::vector<SInt64> pathIDs;
    std::vector<SInt32> classIDs;
    // True means that a manager handled the request, not that the file exists; with no manager the
    // same hook answers false.
    EXPECT_TRUE(hooks.loadFileObjectIDs("missing/file", pathIDs, classIDs));  // served, nothing to list
    EXPECT_TRUE(pathIDs.empty());

    // Moves both counters away from zero: the next mapped ID becomes 10002 instead of 4, and the
    // next run-time ID becomes -10002.
    hooks.reserveManagerInstanceIDs();
    EXPECT_EQ(10002, manager.ResolveFileObjectID("globalgamemanagers", 2));
    // Passing 0 as the ID lets creation choose one from the negative run-time range.
    Object* runtime = CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, runtime);
    EXPECT_EQ(-10002, runtime->GetInstanceID());
    // Raising again changes nothing.
    manager.RaiseInstanceIDFloors();
    // A floor is only a minimum. The counter already stands at 10002, so the second raise leaves
    // it alone and 10004 comes next.
    EXPECT_EQ(10004, manager.ResolveFileObjectID("globalgamemanagers", 3));
}

TEST_F(PersistentManagerTest, DestroyingTheManagerResetsEverySeam)
{
    // A nonzero answer first, so that the 0 from the same call after destruction proves the hook
    // was reset.
    EXPECT_EQ(2, GetManagerLoadingHooks().resolveFileObjectID("x", 1));
    DestroyPersistentManager();
    EXPECT_EQ(nullptr, PersistentManager::Instance());
    // The hooks stay callable without a manager and give null answers, so callers need no check of
    // their own.
    EXPECT_EQ(0, GetManagerLoadingHooks().resolveFileObjectID("x", 1));
    EXPECT_EQ(nullptr, GetPersistentManagerHooks().loadObjectByInstanceID(2));
    EXPECT_FALSE(GetPersistentManagerHooks().canLoadObject(2));
    std::vector<SInt64> pathIDs;
    std::vector<SInt32> classIDs;
    EXPECT_FALSE(GetManagerLoadingHooks().loadFileObjectIDs("x", pathIDs, classIDs));
    // A second manager starts from nothing.
    CreatePersistentManager();
    // Neither paths nor the ID counter outlive the old manager: "x" is unknown again and numbering
    // restarts at 2.
    EXPECT_EQ(-1, PathManager().PathToFileIndex("x", false));
    EXPECT_EQ(2, Manager().ResolveFileObjectID("y", 1));
}

// ---- Objects without files -------------------------------------------------------------------------------

TEST_F(PersistentManagerTest, QueriesOfIDsThatNameNoReadableObject)
{
    PersistentManager& manager = Manager();
    // Unlike the other IDs in the loop, this one has a mapping; it fails only because its file
    // does not open.
    const SInt32 missingFileObject = manager.ResolveFileObjectID("missing/file.data", 1);
    // 0 is the null reference, while 777 and -12 are mapped to nothing. All four must fail alike
    // in every query.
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
    // -1 is what PathToFileIndex answers for an unknown path, so it can reach this call as an
    // index.
    EXPECT_EQ(nullptr, manager.GetStreamContainingObject(-1, 1));
    // The failed threaded loads must leave no half-made entries behind.
    EXPECT_EQ(0u, manager.GetPendingCount());
}

TEST_F(PersistentManagerTest, DetachForgetsTheMappingOfPersistentObjectsOnly)
{
    PersistentManager& manager = Manager();
    const SInt32 mapped = manager.ResolveFileObjectID("a.data", 5);
    // A run-time object is not persistent: detaching it leaves every mapping alone.
    Object* runtime = CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // The mapping of "a.data" is compared before and after, since a detach that ignored the
    // persistent flag could disturb it.
    manager.DetachObject(runtime->GetInstanceID(), 1);
    EXPECT_EQ(mapped, manager.ResolveFileObjectID("a.data", 5));

    // An ID with no object: the pair loses it and gets a new, larger one. The file does not open, so nothing
    // is recorded as destroyed.
    DestroyObjectByInstanceID(mapped);
    const SInt32 again = manager.ResolveFileObjectID("a.data", 5);
    // A dropped ID is not handed out again, so a stale copy of it cannot come to name the pair's
    // next object.
    EXPECT_GT(again, mapped);
    FileObjectID object;
    EXPECT_FALSE(manager.InstanceIDToFileObject(mapped, object));

    // A registered persistent object loses its flag with its mapping.
    Object* persistent = CreateObjectFromClassID(kLoadThingClassID, again, kMemBaseObject, kCreateObjectDefault);
    // Set by hand because detaching acts only on persistent objects; without the flag this object
    // would be left alone like the run-time one above.
    persistent->SetIsPersistent(true);
    manager.DetachObject(again, 0);
    EXPECT_FALSE(persistent->IsPersistent());
    EXPECT_FALSE(manager.InstanceIDToFileObject(again, object));
}

TEST_F(PersistentManagerTest, RereadOfAnObjectNotStoredOnDiskKeepsItsData)
{
    LoadThing* thing = static_cast<LoadThing*>(
        CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A marker value: a failed reread must not reset the live object's fields.
    thing->m_Value = 41;
    LogCapture capture;
    EXPECT_FALSE(Manager().RereadObject(*thing));
    const std::string log = capture.Stop();
    // The two failures have different messages: this one means the object has no mapping, the
    // later one that its mapping leads to nothing readable.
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
    // Registered but never opened, so it must not be counted as a loaded file.
    PathManager().PathToFileIndex("a.data", true);
    LogCapture capture;
    Manager().UnloadUnusedFiles();
    // The whole log is compared, so any additional message would fail the test too.
    EXPECT_EQ("Unloading 0 Unused Serialized files (Serialized files now loaded: 0)\n", capture.Stop());
}

TEST_F(PersistentManagerTest, AnExternalStreamThatIsNoFileIsRefusedQuietly)
{
    PersistentManager& manager = Manager();
    LogCapture capture;
    EXPECT_FALSE(manager.LoadExternalStream("archive/member", "/nonexistent/member.data", 256, 0, -1));
    // The false return is the only sign of the refusal; reporting it is left to the caller.
    EXPECT_EQ("", capture.Stop());
    EXPECT_FALSE(manager.IsStreamLoaded("archive/member"));
    EXPECT_FALSE(manager.IsFileOpen("archive/member"));
    // The path was registered on the way.
    EXPECT_EQ(0, PathManager().PathToFileIndex("archive/member", false));
    manager.UnloadStream("archive/member", true);  // closed: nothing to do
    // Unloading accepts a path the manager has never seen.
    manager.UnloadStream("never/registered", true);
}

// ---- Progress --------------------------------------------------------------------------------------------

TEST(LoadProgress, StepAdvancesUpToTheTotalAndScales)
{
    struct Case {
        float total;
        int steps;
        float done;
        float output;
    };
    // The output is 0.9 * done / total: one step of 4 gives 0.225, and five steps of 2 stop at 2
    // and give 0.9. A total of 0 keeps done at 0 and reports 1.0, which avoids a division by zero.
    const Case kCases[] = {{0, 1, 0, 1.0f}, {0, 3, 0, 1.0f}, {4, 1, 1, 0.225f}, {4, 4, 4, 0.9f}, {2, 5, 2, 0.9f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.total << " x" << c.steps);
        // -1 lies outside the reported range, so an output that is never written is noticed.
        float output = -1;
        LoadProgress progress;
        progress.progressOutput = &output;
        progress.total = c.total;
        for (int i = 0; i < c.steps; ++i)
            progress.Step();
        EXPECT_FLOAT_EQ(c.done, progress.done);
        EXPECT_FLOAT_EQ(c.output, output);
    }
    // progressOutput is null by default, and Step must not write through it.
    LoadProgress silent;  // no output: only the count moves
    silent.total = 3;
    silent.Step();
    EXPECT_FLOAT_EQ(1, silent.done);
}

TEST_F(PersistentManagerTest, LoadObjectsThreadedStepsOncePerListedIDEvenWhenNothingLoads)
{
    PersistentManager& manager = Manager();
    // Already in memory under ID 40, so the load below has nothing to read for it.
    Object* loaded = CreateObjectFromClassID(kLoadThingClassID, 40, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, loaded);
    const SInt32 unreadable = manager.ResolveFileObjectID("missing.data", 1);
    // Four ways to load nothing: already in memory, null, mapped to a file that does not open, and
    // not mapped at all.
    const SInt32 ids[] = {40, 0, unreadable, 999};
    float output = -1;
    LoadProgress progress;
    progress.progressOutput = &output;
    progress.total = 4;
    int callbacks = 0;
    progress.userData = &callbacks;
    // A lambda without captures converts to a plain function pointer, so the counter has to travel
    // through userData.
    progress.objectLoaded = [](Object*, void* count) { ++*static_cast<int*>(count); };
    manager.Lock();
    manager.LoadObjectsThreaded(ids, 4, &progress);
    manager.Unlock();
    // Every listed ID counts as a step whatever becomes of it; otherwise a list with bad IDs would
    // never reach its total.
    EXPECT_FLOAT_EQ(4, progress.done);
    EXPECT_FLOAT_EQ(0.9f, output);
    // The callback reports objects read by this call, so the one already in memory does not
    // trigger it.
    EXPECT_EQ(0, callbacks);
    EXPECT_EQ(0u, manager.GetPendingCount());

    LoadProgress empty;  // total 0 reports 1 at the first step
    empty.progressOutput = &output;
    output = -1;
    manager.LoadObjectsThreaded(ids, 1, &empty);
    EXPECT_FLOAT_EQ(1.0f, output);
    manager.LoadObjectsThreaded(ids, 0, &empty);  // nothing listed: no step
    EXPECT_FLOAT_EQ(0, empty.done);
}

// ---- Pending table ---------------------------------------------------------------------------------------

TEST(PendingObjectTable, GrowsUnderHalfShrinksUnderAFifthAndWalksEveryEntry)
{
    PendingObjectTable table;
    EXPECT_EQ(32u, table.BucketCount());
    // These two key values mark empty and deleted buckets, so they can never be stored as IDs;
    // Insert refuses them with null.
    EXPECT_EQ(nullptr, table.Insert({PendingObjectTable::kEmptyKey, nullptr, false, false}));
    EXPECT_EQ(nullptr, table.Insert({PendingObjectTable::kDeletedKey, nullptr, false, false}));
    EXPECT_EQ(nullptr, table.Find(PendingObjectTable::kEmptyKey));

    for (SInt32 id = 2; id <= 30; id += 2)  // 15 entries: still under half of 32
        ASSERT_NE(nullptr, table.Insert({id, nullptr, id % 4 == 0, false}));
    EXPECT_EQ(32u, table.BucketCount());
    // 16 * 2 equals 32, so the table doubles to 64 buckets. readRequested is set for the multiples
    // of 4, this one included, to check later that contents survive rehashing.
    table.Insert({32, nullptr, true, false});  // the 16th would reach half
    EXPECT_EQ(64u, table.BucketCount());
    EXPECT_EQ(16u, table.Size());

    // Inserting a present ID answers the stored entry unchanged.
    EXPECT_FALSE(table.Insert({2, nullptr, true, true})->readComplete);

    std::set<SInt32> walked;
    for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
        // A bucket without a live entry answers null, so a walk has to test each one.
        if (const PendingObject* entry = table.BucketAt(bucket))
            walked.insert(entry->instanceID);
    }
    EXPECT_EQ(16u, walked.size());
    EXPECT_EQ(2, *walked.begin());
    EXPECT_EQ(32, *walked.rbegin());

    // Down to 13 of 64 (above a fifth), then 12 (below): the table halves.
    for (SInt32 id = 2; id <= 6; id += 2)
        EXPECT_TRUE(table.Erase(id));
    // Three of 16 entries are gone: 13 * 5 is 65, not below 64, so the size holds.
    EXPECT_EQ(64u, table.BucketCount());
    // Erasing an absent ID answers false and must not lower the count, or the table would shrink
    // too early.
    EXPECT_FALSE(table.Erase(2));
    EXPECT_TRUE(table.Erase(8));
    // 12 * 5 is 60, below 64, so the table halves. The 12 entries are still under half of 32, so
    // it does not grow straight back.
    EXPECT_EQ(32u, table.BucketCount());
    EXPECT_EQ(12u, table.Size());
    for (SInt32 id = 10; id <= 32; id += 2) {
        // Shrinking rehashes every entry, so each survivor must be found again with its flag
        // intact.
        ASSERT_NE(nullptr, table.Find(id)) << id;
        EXPECT_EQ(id % 4 == 0, table.Find(id)->readRequested);
    }
    EXPECT_EQ(nullptr, table.Find(8));

    table.Clear();
    EXPECT_TRUE(table.Empty());
    // Clearing also gives up any growth and returns to the starting size.
    EXPECT_EQ(32u, table.BucketCount());
}

TEST(PendingObjectTable, DeletedMarkersAreReusedAndNeverEndAProbe)
{
    PendingObjectTable table;
    // Many inserts and erases at a steady size: the deleted markers must not fill the table, and every live
    // entry stays findable past them.
    for (SInt32 round = 0; round < 200; ++round) {
        // The IDs run 2, 4, up to 400 and none repeats, so each insert looks for a place of its
        // own.
        const SInt32 id = 2 * (round + 1);
        table.Insert({id, nullptr, false, false});
        // From round 5 on, the ID added five rounds earlier goes: round 5 adds 12 and erases 2,
        // leaving five live entries.
        if (round >= 5) {
            EXPECT_TRUE(table.Erase(id - 10));
        }
        // The second condition keeps early rounds from asking for IDs not yet added: round 0
        // checks only 2.
        for (SInt32 back = 0; back < 5 && back <= round; ++back)
            ASSERT_NE(nullptr, table.Find(id - 2 * back)) << round;
    }
    EXPECT_EQ(5u, table.Size());
    // 195 erasures in 32 buckets would use up every empty one if markers were not reclaimed. The
    // unchanged count shows that the table did not grow to make room, and that five entries do not
    // shrink it below 32.
    EXPECT_EQ(32u, table.BucketCount());
}
