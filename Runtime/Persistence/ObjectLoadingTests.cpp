/*
 * Checks how stored objects become live ones through the persistent manager. A test writes a small
 * file, asks for objects by path ID and follows them through two stages: reading, which leaves
 * them pending, and integration, which puts them in the ID map and awakes them. An on-demand load
 * runs both stages at once; the threaded calls stop after the first, so a test can look at the
 * state in between. The static switches, trace and counters of LoadThing are the shared state: the
 * reference mode must be set before the load it is meant to affect. The last test runs the stages
 * on two threads.
 */
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Persistence/InstanceIDQueue.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace PersistenceTest;

namespace {
// Looks in the map only and so never starts a load. PPtrToObject would load or integrate the
// object and destroy the state a test wants to see.
bool InIDMap(SInt32 instanceID) { return GetInstanceIDMap()->FindObject(instanceID) != nullptr; }

// The awake lines of the trace in the order they happened; the "threaded" lines between them are
// left out. Tests compare the result whole, so it checks order and count together.
std::vector<std::string> Awakes()
{
    std::vector<std::string> awakes;
    for (const std::string& line : LoadThing::s_Trace) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that does not scan the rest of the line.
        if (line.rfind("awake ", 0) == 0)
            awakes.push_back(line);
    }
    return awakes;
}
}  // namespace

// ---- On demand ----

TEST_F(PersistentManagerTest, OnDemandLoadIntegratesTheObjectAndWhatItReferencesInGroupOrder)
{
    // 1 refers to 2 and 3; 3 refers to 2 again. 2 is awoken after the assets whatever its ID.
    const std::string path = WriteThings(
        "scene.data", {{1, 11, {0, 2}, {0, 3}}, {2, 22, {0, 1}, {}, kLateThingClassID}, {3, 33, {0, 2}, {}}});
    // In this mode a reference met during the read is resolved to an object, so loading 1 alone
    // brings in 2 and 3.
    LoadThing::s_ReferenceMode = ReferenceReadMode::kResolve;
    const SInt32 first = IDOf(path, 1);
    LoadThing* thing = Load(path, 1);
    ASSERT_NE(nullptr, thing);
    EXPECT_EQ(first, thing->GetInstanceID());
    EXPECT_EQ(11, thing->m_Value);
    EXPECT_TRUE(thing->IsPersistent());

    const SInt32 second = thing->m_Other.GetInstanceID();
    const SInt32 third = thing->m_Second.GetInstanceID();
    EXPECT_EQ(IDOf(path, 2), second);
    EXPECT_EQ(IDOf(path, 3), third);
    EXPECT_TRUE(InIDMap(second));
    EXPECT_TRUE(InIDMap(third));
    EXPECT_EQ(0u, Manager().GetPendingCount());

    // Two references to 2, one placeholder, read once; each read ran its threaded step before any awake.
    EXPECT_EQ(3, LoadThing::s_ThreadedCount.load());
    // The order is 1, 3, 2: thing 2 has the late class and waits for both others, though 1 names
    // it before 3.
    const std::vector<std::string> expected = {"awake " + std::to_string(first) + " 3",
                                               "awake " + std::to_string(third) + " 3",
                                               "awake " + std::to_string(second) + " 3"};
    EXPECT_EQ(expected, Awakes());
    EXPECT_EQ(22, static_cast<LoadThing*>(PPtrToObject(second))->m_Value);
    EXPECT_EQ(first, static_cast<LoadThing*>(PPtrToObject(second))->m_Other.GetInstanceID());
}

// A reference followed in the middle of a read must yield null and a logged error, not a nested
// load; the read around it still has to finish with its own data intact.
TEST_F(PersistentManagerTest, DereferencingWhileReadingLogsTheRecursionAndTheOuterLoadCompletes)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {0, 2}, {}}, {2, 22, {}, {}}});
    LoadThing::s_ReferenceMode = ReferenceReadMode::kDereference;
    LogCapture capture;
    LoadThing* thing = Load(path, 1);
    const std::string log = capture.Stop();
    ASSERT_NE(nullptr, thing);
    EXPECT_EQ(11, thing->m_Value);
    EXPECT_EQ(nullptr, thing->m_DereferencedWhileReading);
    EXPECT_EQ(1u, CountOccurrences(log,
                                   "Recursive Serialization is not supported. You can't dereference a PPtr while "
                                   "loading. ("));
    EXPECT_EQ(1u, CountOccurrences(log, "See stacktrace."));
    // -1 means that no file is being read. A value left behind here would make later dereferences
    // look recursive.
    EXPECT_EQ(-1, Manager().GetLoadingFileIndex());

    // Outside a read the same reference loads.
    LoadThing::s_ReferenceMode = ReferenceReadMode::kKeepIDs;
    // The conversion to a pointer is itself the dereference, so this line performs the load of 2.
    LoadThing* other = thing->m_Other;
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(22, other->m_Value);
}

// Object 5 is stored under a class nobody registered. Whatever refers to it must still load, and
// the failure must leave no pending entry behind.
TEST_F(PersistentManagerTest, AnUnregisteredClassIsNeverProducedAndReferencesToItAreNull)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {0, 5}, {}}, {5, 0, {}, {}, kUnregisteredClassID}});
    LoadThing::s_ReferenceMode = ReferenceReadMode::kResolve;
    LogCapture capture;
    LoadThing* thing = Load(path, 1);
    ASSERT_NE(nullptr, thing);
    // The cast matters: it dereferences the reference and so makes the second attempt to produce
    // object 5. The direct lookup below makes the third, and the capture stops only after that.
    EXPECT_EQ(nullptr, static_cast<Object*>(thing->m_Other));
    EXPECT_EQ(nullptr, PPtrToObject(IDOf(path, 5)));
    const std::string log = capture.Stop();
    // The read's reference, the dereference and the direct load: each attempt logs again.
    EXPECT_EQ(3u, CountOccurrences(log, "Could not produce class with ID 999"));
    EXPECT_EQ(0u, Manager().GetPendingCount());
    // Not loadable is different from unknown: the ID keeps its place in the file, and its stored
    // class can still be asked for.
    EXPECT_FALSE(Manager().CanLoadObject(IDOf(path, 5)));
    EXPECT_EQ(999, Manager().GetSerializedClassID(IDOf(path, 5)));
}

TEST_F(PersistentManagerTest, RereadRestoresTheStoredDataAndAwakesAgain)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {}, {}}});
    LoadThing* thing = Load(path, 1);
    ASSERT_NE(nullptr, thing);
    // Changed in memory only. The file still holds 11, so getting 11 back proves that the data was
    // read again.
    thing->m_Value = 99;
    // Drops the lines of the first load, so that the comparison below sees just the steps of the
    // reread.
    LoadThing::s_Trace.clear();
    EXPECT_TRUE(Manager().RereadObject(*thing));
    EXPECT_EQ(11, thing->m_Value);
    const std::string id = std::to_string(thing->GetInstanceID());
    EXPECT_EQ((std::vector<std::string>{"threaded " + id, "awake " + id + " 3"}), LoadThing::s_Trace);
    EXPECT_EQ(-1, Manager().GetLoadingFileIndex());
}

// ---- The loading thread's half ----

TEST_F(PersistentManagerTest, AnObjectReadByTheLoadingThreadIsIntegratedAloneWithoutRereading)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {0, 2}, {}}, {2, 22, {}, {}}});
    LoadThing::s_ReferenceMode = ReferenceReadMode::kResolve;
    const SInt32 first = IDOf(path, 1);
    int reported = 0;
    LoadProgress progress;
    progress.total = 1;
    progress.userData = &reported;
    // The callback gets its state through userData as an untyped pointer, which must be cast back
    // to exactly the type stored above. It reports the listed object only: two objects are read
    // here, but the count ends at 1.
    progress.objectLoaded = [](Object*, void* count) { ++*static_cast<int*>(count); };
    Manager().Lock();
    Manager().LoadObjectsThreaded(&first, 1, &progress);
    Manager().Unlock();
    // The placeholder of 2 was read in the same batch; neither is registered.
    EXPECT_EQ(1, reported);
    EXPECT_EQ(2u, Manager().GetPendingCount());
    EXPECT_EQ(2, LoadThing::s_ThreadedCount.load());
    const SInt32 second = IDOf(path, 2);
    // Read but not integrated: the object exists in the pending set, while a lookup in the ID map
    // still misses it.
    EXPECT_FALSE(InIDMap(first));
    Object* pending = Manager().FindPendingObject(first);
    ASSERT_NE(nullptr, pending);
    EXPECT_TRUE(Awakes().empty());

    // Asking for a pending object integrates that very instance. The unchanged threaded count
    // shows that nothing was read a second time.
    EXPECT_EQ(pending, PPtrToObject(first));
    EXPECT_EQ(2, LoadThing::s_ThreadedCount.load());
    EXPECT_EQ((std::vector<std::string>{"awake " + std::to_string(first) + " 3"}), Awakes());
    EXPECT_EQ(1u, Manager().GetPendingCount());
    EXPECT_TRUE(InIDMap(first));
    // Has to be checked before the next line, whose lookup integrates object 2 and empties the
    // pending set.
    EXPECT_FALSE(InIDMap(second));
    ASSERT_NE(nullptr, PPtrToObject(second));
    EXPECT_EQ(0u, Manager().GetPendingCount());
}

// The list mixes the three possible states: 1 is loaded, 2 is pending, 3 is new. Only 3 is read
// and reported, but progress advances for all of them, or it would never reach its total.
TEST_F(PersistentManagerTest, LoadObjectsThreadedSkipsLoadedAndPendingIDsButCountsThem)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {}, {}}, {2, 22, {}, {}}, {3, 33, {}, {}}});
    ASSERT_NE(nullptr, Load(path, 1));
    const SInt32 pendingID = IDOf(path, 2);
    Manager().LoadObjectsThreaded(&pendingID, 1, nullptr);
    ASSERT_EQ(1u, Manager().GetPendingCount());
    // Taken after the setup loads, so the difference later is the work of the mixed list alone.
    const int threadedBefore = LoadThing::s_ThreadedCount.load();

    const SInt32 ids[] = {IDOf(path, 1), pendingID, IDOf(path, 3)};
    std::vector<Object*> reported;
    float output = 0;
    LoadProgress progress;
    progress.progressOutput = &output;
    progress.total = 3;
    progress.userData = &reported;
    progress.objectLoaded = [](Object* object, void* list) {
        static_cast<std::vector<Object*>*>(list)->push_back(object);
    };
    Manager().LoadObjectsThreaded(ids, 3, &progress);
    EXPECT_EQ(threadedBefore + 1, LoadThing::s_ThreadedCount.load());
    ASSERT_EQ(1u, reported.size());
    EXPECT_EQ(IDOf(path, 3), reported[0]->GetInstanceID());
    EXPECT_FLOAT_EQ(3, progress.done);
    // With 3 of 3 done the output is 0.9 and not 1: reading by itself does not fill the bar.
    EXPECT_FLOAT_EQ(0.9f, output);
    EXPECT_EQ(2u, Manager().GetPendingCount());
}

// A queue holds IDs, not objects, so an entry can outlive its pending object. The consumer must
// expect a null result for an ID that was integrated by another path in the meantime.
TEST_F(PersistentManagerTest, QueuedIDsIntegratedByAnOnDemandLoadAreFoundNoMore)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {0, 2}, {}}, {2, 22, {}, {}}, {3, 33, {}, {}}});
    LoadThing::s_ReferenceMode = ReferenceReadMode::kResolve;
    const SInt32 first = IDOf(path, 1);
    Manager().LoadObjectsThreaded(&first, 1, nullptr);
    InstanceIDQueue queue(kMemTempAlloc);
    Manager().QueuePendingForIntegration(queue);

    // Object 3 still has to be read, and such a load integrates everything pending along with it:
    // 1 and 2 as well as 3, hence three awakes. An object that was already read is integrated
    // alone instead.
    ASSERT_NE(nullptr, Load(path, 3));
    EXPECT_EQ(0u, Manager().GetPendingCount());
    EXPECT_TRUE(InIDMap(first));
    EXPECT_TRUE(InIDMap(IDOf(path, 2)));
    EXPECT_EQ(3u, Awakes().size());

    std::vector<SInt32> popped;
    SInt32 id;
    while (queue.Pop(id)) {
        popped.push_back(id);
        // IntegrateObject expects the caller to hold the integration mutex and releases it itself,
        // also when it returns null. That is why the loop never unlocks, and why the next try
        // succeeds.
        ASSERT_TRUE(Manager().GetIntegrationMutex().TryLock());
        EXPECT_EQ(nullptr, Manager().IntegrateObject(id));
    }
    // The order of popping is not what is tested. Object 1 got its ID before 2, so the ascending
    // list below is the expected one.
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ((std::vector<SInt32>{first, IDOf(path, 2)}), popped);
    EXPECT_EQ(3u, Awakes().size());
    // The integration mutex was released every time.
    std::thread other([this] {
        // Tried from a second thread because a recursive mutex would let its owner in again, which
        // would hide a lock that is still held.
        EXPECT_TRUE(Manager().GetIntegrationMutex().TryLock());
        Manager().GetIntegrationMutex().Unlock();
    });
    other.join();
}

TEST_F(PersistentManagerTest, TakePendingObjectsHandsTheListedEntriesToTheQueue)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {}, {}}, {2, 22, {}, {}, kLateThingClassID}});
    // 4242 belongs to no stored object. Both the load and the taking pass over it, so three IDs
    // give two entries.
    const SInt32 ids[] = {IDOf(path, 1), IDOf(path, 2), 4242};
    Manager().LoadObjectsThreaded(ids, 3, nullptr);
    ASSERT_EQ(2u, Manager().GetPendingCount());
    LoadedObjectQueue queue(kMemSerialization);
    Manager().TakePendingObjects(ids, 3, queue);
    EXPECT_EQ(0u, Manager().GetPendingCount());
    EXPECT_EQ(2u, queue.Size());
    // Once taken, the objects are the queue's concern: the manager no longer lists them, and they
    // reach the ID map and their awake only through these two calls, in this order.
    queue.RegisterAll();
    queue.AwakeAllSortedByID();
    EXPECT_EQ(2u, Awakes().size());
    EXPECT_TRUE(InIDMap(ids[0]));
}

// A placeholder whose mapping goes before it is read cannot be read by any pass: it is dropped, and the
// object produced for it deleted, instead of being collected forever.
TEST_F(PersistentManagerTest, AnUnreadablePlaceholderIsDroppedInsteadOfCollectedForever)
{
    const std::string path = WriteThings("scene.data", {{1, 11, {0, 2}, {}}, {2, 22, {}, {}}});
    const SInt32 second = IDOf(path, 2);
    ASSERT_NE(nullptr, Manager().LoadObjectThreaded(second));  // a placeholder
    // Peeking also shows an entry that has not been read yet, while finding returns read ones
    // only. Code that wants usable data must use the latter.
    ASSERT_NE(nullptr, Manager().PeekPendingObject(second));
    EXPECT_EQ(nullptr, Manager().FindPendingObject(second));  // not read
    Manager().DetachObject(second, 0);                        // the mapping goes
    Manager().LoadUnreadPendingObjects();
    EXPECT_EQ(0u, Manager().GetPendingCount());
    EXPECT_EQ(0, LoadThing::s_ThreadedCount.load());
    // The object can still be loaded, under a new ID.
    LoadThing* again = Load(path, 2);
    ASSERT_NE(nullptr, again);
    // Detaching removed the old mapping for good, so the same path ID is mapped afresh and does
    // not get its former instance ID back.
    EXPECT_NE(second, again->GetInstanceID());
}

// ---- Whole files ----

TEST_F(PersistentManagerTest, AWholeFileWithDirectIDsMapsEveryPathIDByArithmetic)
{
    const std::string path = WriteThings(
        "level.data", {{1, 10, {0, 5}, {}}, {2, 20, {}, {}}, {3, 30, {}, {}}, {4, 40, {}, {}}, {5, 50, {0, 1}, {}}});
    Manager().RaiseInstanceIDFloors();
    // Takes one ID, so the counter has visibly moved before the file reserves its range. The
    // file's IDs then follow 10004 + 2 * path ID: path ID 1 gives 10006 and path ID 5 gives 10014.
    EXPECT_EQ(10002, IDOf("elsewhere.data", 1));
    float output = 0;
    LoadProgress progress;
    progress.progressOutput = &output;
    progress.total = 1;  // what the operation listed before; the whole file adds its objects
    Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, true, &progress);
    // The 1 listed before plus the file's 5 objects. Only those 5 are done, as the earlier item is
    // not part of this call.
    EXPECT_FLOAT_EQ(6, progress.total);
    EXPECT_FLOAT_EQ(5, progress.done);
    EXPECT_EQ(5u, Manager().GetPendingCount());

    LoadThing* first = static_cast<LoadThing*>(Manager().FindPendingObject(10006));
    LoadThing* last = static_cast<LoadThing*>(Manager().FindPendingObject(10014));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(10, first->m_Value);
    EXPECT_EQ(50, last->m_Value);
    EXPECT_EQ(10014, first->m_Other.GetInstanceID());  // references inside the file map the same way
    EXPECT_EQ(10006, last->m_Other.GetInstanceID());
    // Objects with direct IDs have no lasting mapping to their file and are not persistent, unlike
    // those loaded with mapped IDs in the two tests below.
    EXPECT_FALSE(first->IsPersistent());
    // The range is closed: its IDs are unknown, the counter stays past it.
    FileObjectID object;
    EXPECT_FALSE(Manager().InstanceIDToFileObject(10009, object));
    EXPECT_EQ(10016, IDOf("elsewhere.data", 2));

    Manager().IntegratePendingObjects();
    for (SInt32 id = 10006; id <= 10014; id += 2)
        EXPECT_TRUE(InIDMap(id)) << id;
}

// Direct IDs need every path ID to fit the 32-bit arithmetic. Twice 2^40 is 2^41, whose low 32
// bits are all zero, so the ID would collapse onto the start of the range. The request for direct
// IDs is then dropped for the whole file, object 1 included.
TEST_F(PersistentManagerTest, DirectIDsThatWouldWrapFallBackToMappedIDs)
{
    const SInt64 huge = SInt64(1) << 40;
    const std::string path = WriteThings("level.data", {{1, 10, {0, huge}, {}}, {huge, 20, {}, {}}});
    Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, true, nullptr);
    ASSERT_EQ(2u, Manager().GetPendingCount());
    const SInt32 first = IDOf(path, 1);
    const SInt32 far = IDOf(path, huge);
    EXPECT_GT(first, 0);
    EXPECT_GT(far, 0);
    LoadThing* thing = static_cast<LoadThing*>(Manager().FindPendingObject(first));
    ASSERT_NE(nullptr, thing);
    // Tells which way was taken: a persistent object has a mapped ID.
    EXPECT_TRUE(thing->IsPersistent());
    EXPECT_EQ(far, thing->m_Other.GetInstanceID());
    ASSERT_NE(nullptr, Manager().FindPendingObject(far));
    EXPECT_EQ(20, static_cast<LoadThing*>(Manager().FindPendingObject(far))->m_Value);
}

TEST_F(PersistentManagerTest, AWholeFileWithoutDirectIDsSkipsWhatIsLoaded)
{
    const std::string path = WriteThings("level.data", {{1, 10, {}, {}}, {2, 20, {}, {}}});
    ASSERT_NE(nullptr, Load(path, 2));
    const SInt64 pathIDs[] = {1, 2};
    // Filled by the call, one slot for each path ID: the instance ID of an object that was read,
    // or 0 for one skipped because it was loaded already. The skipped one still counts as done.
    SInt32 ids[] = {0, 0};
    LoadProgress progress;
    progress.total = 2;
    Manager().LoadFileCompletelyThreaded(path, pathIDs, ids, 2, false, &progress);
    EXPECT_EQ(IDOf(path, 1), ids[0]);
    EXPECT_EQ(0, ids[1]);
    EXPECT_FLOAT_EQ(2, progress.done);
    EXPECT_EQ(1u, Manager().GetPendingCount());
    EXPECT_TRUE(static_cast<Object*>(Manager().FindPendingObject(IDOf(path, 1)))->IsPersistent());
}

// ---- Script behaviours ----

namespace PersistenceScriptTest {
constexpr int kBehaviourClassID = 114;
constexpr int kScriptClassID = 115;

OBJECT_TEST_PLAIN_CLASS(TestBehaviour, Object)

OBJECT_TEST_PLAIN_CLASS(TestScript, Object)

VEXIL_IMPLEMENT_OBJECT_CLASS(TestBehaviour, kBehaviourClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestScript, kScriptClassID, false)

struct SetScriptCall {
    Object* behaviour;
    SInt32 scriptID;
    Object* script;
};
// Global because the hook below captures nothing and has no other place to record to. It outlives
// a test, so it is cleared before use.
std::vector<SetScriptCall> s_SetScriptCalls;
}  // namespace PersistenceScriptTest

using namespace PersistenceScriptTest;

// Three objects carry the same script reference, but only the two of the behaviour class are bound
// to it: the class decides, not the presence of a reference.
TEST_F(PersistentManagerTest, ABehaviourLearnsItsScriptBeforeItsFieldsAreRead)
{
    // Both classes have to be registered before the file is read, since an object of an unknown
    // class is never produced.
    SetClassLifecycleCallbacks(kBehaviourClassID, &TestBehaviour::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(kScriptClassID, &TestScript::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
    s_SetScriptCalls.clear();
    SetScriptBehaviourHooks({.setScriptFromLoad = [](Object* behaviour, SInt32 scriptID, Object* script) {
        s_SetScriptCalls.push_back({behaviour, scriptID, script});
    }});

    SerializedFileWriteOptions options;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    // File index 0 is the file itself and 7 the script's path ID. The returned index is what ties
    // an object to this reference.
    const SInt16 script = builder.AddScriptReference(0, 7);
    builder.AddRawObject(1, kBehaviourClassID, kBehaviourClassID, {}, nullptr, script);
    builder.AddRawObject(2, kBehaviourClassID, kBehaviourClassID, {}, nullptr, script);
    // Added after the behaviours that use it, so a script that is bound in time cannot be owed to
    // the order of adding.
    builder.AddRawObject(7, kScriptClassID, kScriptClassID, {});
    builder.AddRawObject(3, kLoadThingClassID, kLoadThingClassID, std::vector<UInt8>(28, 0), nullptr, script);
    const std::string path = FolderPath("behaviours.data");
    ASSERT_TRUE(builder.WriteToFile(path));

    // Asked for alone (its file not loaded whole), the behaviour has its script, neither loaded nor pending,
    // read first: it is bound to it before its fields are read.
    Object* behaviour = PPtrToObject(IDOf(path, 1));
    ASSERT_NE(nullptr, behaviour);
    ASSERT_EQ(1u, s_SetScriptCalls.size());
    EXPECT_EQ(behaviour, s_SetScriptCalls[0].behaviour);
    EXPECT_EQ(IDOf(path, 7), s_SetScriptCalls[0].scriptID);
    Object* loadedScript = PPtrToObject(IDOf(path, 7));
    ASSERT_NE(nullptr, loadedScript);
    EXPECT_EQ(loadedScript, s_SetScriptCalls[0].script);

    // Loaded: the next behaviour gets it too. A class that is no behaviour is never given one.
    ASSERT_NE(nullptr, PPtrToObject(IDOf(path, 2)));
    ASSERT_NE(nullptr, PPtrToObject(IDOf(path, 3)));
    ASSERT_EQ(2u, s_SetScriptCalls.size());
    EXPECT_EQ(loadedScript, s_SetScriptCalls[1].script);
    // The hooks are set process-wide and would otherwise keep recording for tests that run later.
    ResetScriptBehaviourHooks();
}

// ---- Two threads ----

// The loading thread reads batches under the main mutex and queues what it read; the main thread integrates
// within its "budget", only ever trying the integration mutex. Every object ends up integrated exactly once.
TEST_F(PersistentManagerTest, TheLoadingThreadReadsWhileTheMainThreadIntegrates)
{
    constexpr int kCount = 300;
    std::vector<StoredThing> things;
    // The first reference goes to the next thing and closes the ring: 299 refers to 300, and 300
    // to 1. The second jumps: 2 refers to 15. Batches therefore pull in objects that other batches
    // list, which is where double reads would show.
    for (int i = 1; i <= kCount; ++i)
        things.push_back({i, i, {0, i % kCount + 1}, {0, (i * 7) % kCount + 1}});
    const std::string path = WriteThings("big.data", things);
    LoadThing::s_ReferenceMode = ReferenceReadMode::kResolve;
    // The order of events differs from run to run, so this test relies on the counters alone.
    LoadThing::s_RecordTrace = false;
    std::vector<SInt32> ids;
    for (int i = 1; i <= kCount; ++i)
        ids.push_back(IDOf(path, i));

    InstanceIDQueue queue(kMemTempAlloc);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        PersistentManager& manager = *PersistentManager::Instance();
        for (int start = 0; start < kCount; start += 25) {
            // Held over both calls, so a batch is read and queued as one step under the main
            // mutex.
            manager.Lock();
            manager.LoadObjectsThreaded(ids.data() + start, 25, nullptr);
            manager.QueuePendingForIntegration(queue);
            manager.Unlock();
        }
        // The release pairs with the acquire in the loop below: once the main thread sees true,
        // all the queueing done before is visible to it.
        done.store(true, std::memory_order_release);
    });

    std::vector<SInt32> retry;
    int integrated = 0;
    int busy = 0;
    auto integrateSome = [&] {
        SInt32 id;
        while (queue.Pop(id))
            retry.push_back(id);
        std::vector<SInt32> left;
        for (SInt32 each : retry) {
            if (!Manager().GetIntegrationMutex().TryLock()) {
                ++busy;
                // The ID has left the queue and will not be offered again. Without this list a
                // busy mutex would lose the object.
                left.push_back(each);
                continue;
            }
            // Null means that the object was integrated before, as an ID may turn up more than
            // once. Counting it would push the sum past 300. The call also gives the mutex back.
            if (Manager().IntegrateObject(each) != nullptr)
                ++integrated;
        }
        retry.swap(left);
    };
    while (!done.load(std::memory_order_acquire))
        integrateSome();
    loader.join();
    // The loop can end with the last batch still queued. With the loader joined nothing is added
    // any more, and these passes take what remains, including IDs put back earlier.
    integrateSome();
    integrateSome();

    EXPECT_EQ(kCount, integrated);
    // Counted by the objects themselves, so a second awake would show here even if the integration
    // results added up.
    EXPECT_EQ(kCount, LoadThing::s_AwakeCount.load());
    EXPECT_EQ(kCount, LoadThing::s_ThreadedCount.load());
    EXPECT_EQ(0u, Manager().GetPendingCount());
    for (SInt32 id : ids)
        ASSERT_TRUE(InIDMap(id)) << id;
    (void)busy;
}
