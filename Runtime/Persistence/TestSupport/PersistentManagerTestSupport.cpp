/*
 * Writes small serialized files and runs the environment in which the persistent manager loads
 * them back. WriteThings stores objects whose references are given as file and path ID pairs; when
 * such a file is loaded, Transfer reads them and treats the references as s_ReferenceMode says,
 * and the awake methods then leave their marks in static counters and a trace. Those statics are
 * shared by all test things, so SetUp resets them for each test. SetUp and TearDown depend on
 * their order: classes come before the manager, and objects go before it.
 */
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <cstdlib>
#include <filesystem>

#include <type_traits>

namespace PersistenceTest {

ReferenceReadMode LoadThing::s_ReferenceMode = ReferenceReadMode::kKeepIDs;
std::vector<std::string> LoadThing::s_Trace;
// The counters are atomic because awaking can run on the loading thread; the trace has no such
// protection, so a test that loads there turns s_RecordTrace off and relies on the counters.
std::atomic<int> LoadThing::s_ThreadedCount{0};
std::atomic<int> LoadThing::s_AwakeCount{0};
bool LoadThing::s_RecordTrace = true;

void LoadThing::AwakeFromLoad(int awakeMode)
{
    ++s_AwakeCount;
    if (s_RecordTrace)
        s_Trace.push_back("awake " + std::to_string(GetInstanceID()) + " " + std::to_string(awakeMode));
}

void LoadThing::AwakeFromLoadThreaded()
{
    ++s_ThreadedCount;
    if (s_RecordTrace)
        s_Trace.push_back("threaded " + std::to_string(GetInstanceID()));
}

// The order of the transfers is the stored layout. WriteThings stores no type trees, so a read
// finds the fields by this order alone, and changing it changes both sides together.
template <class TransferFunction>
void LoadThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Other, "m_Other");
    transfer.Transfer(m_Second, "m_Second");
    // Only the binary read looks at the references; writing and other transfers just pass the
    // fields through.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>) {
        const bool threaded = transfer.HasFlag(kReadWriteFromSerializedFile) && transfer.HasFlag(kLoadingThreadRead);
        // Cleared first so that a result from an earlier read cannot remain. If both references
        // are set, the second one's result is kept.
        m_DereferencedWhileReading = nullptr;
        const SInt32 ids[2] = {m_Other.GetInstanceID(), m_Second.GetInstanceID()};
        for (SInt32 id : ids) {
            if (id == 0)
                continue;
            if (s_ReferenceMode == ReferenceReadMode::kResolve)
                ResolveInstanceIDForRead(id, threaded);
            else if (s_ReferenceMode == ReferenceReadMode::kDereference)
                m_DereferencedWhileReading = PPtrToObject(id);
        }
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(LoadThing, kLoadThingClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(LateThing, kLateThingClassID, false)

namespace {
// Objects a test left pending were never registered: nothing else frees them.
void DeletePendingObjects()
{
    LoadedObjectQueue queue(kMemTempAlloc);
    PersistentManager::Instance()->MovePendingToQueue(queue);
    for (int group = 0; group < LoadedObjectQueue::kQueueCount; ++group) {
        for (const LoadedObjectEntry& entry : queue.GetQueue(group))
            DeleteObjectBackgroundPart(entry.object);
    }
}
}  // namespace

void PersistentManagerTest::SetUp()
{
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    ResetScriptBehaviourHooks();
    CreateFileSystemRegistry();
    // Real files are read through it; destroying the manager destroys it too.
    ASSERT_TRUE(AsyncReadManager::Create());
    InitializeObjectSystem();
    InitializeObjectEventPool();
    // The callbacks are set before InitializeClassRegistry, and the manager is created once the
    // classes are registered.
    SetClassLifecycleCallbacks(kLoadThingClassID, &LoadThing::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(kLateThingClassID, &LateThing::RegisterClass, nullptr, nullptr, nullptr);
    // Bundles hold test things in the bundle tests.
    SetClassLifecycleCallbacks(AssetBundle::GetClassIDStatic(), &AssetBundle::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
    LoadThing::s_ReferenceMode = ReferenceReadMode::kKeepIDs;
    LoadThing::s_Trace.clear();
    LoadThing::s_ThreadedCount = 0;
    LoadThing::s_AwakeCount = 0;
    LoadThing::s_RecordTrace = true;
    CreatePersistentManager();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. Each test thus gets a folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "persistent-manager-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    m_Folder = pattern;
}

void PersistentManagerTest::TearDown()
{
    // Registered objects go first, then pending ones, while the manager and the classes still
    // exist.
    ObjectTest::DeleteEveryObject();
    DeletePendingObjects();
    DestroyPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetScriptBehaviourHooks();
    DestroyFileSystemRegistry();
    // With an error code remove_all reports a failure there instead of throwing, so a leftover
    // folder does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

std::string PersistentManagerTest::WriteThings(const std::string& name, const std::vector<StoredThing>& things,
                                               const std::vector<std::string>& externals)
{
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    // Added in list order, so the first external gets file ID 1, the number a StoredReference uses
    // for it.
    for (const std::string& external : externals)
        builder.AddExternal(external);
    // Stored references go through stand-in instance IDs (odd, so never a real object's) mapped to the pairs.
    SInt32 nextStandIn = 1000001;
    // Each non-null reference gets an ID of its own, even when two name the same target. If the
    // first is {1, 5}, the object holds 1000001, mapped to file 1, path 5; the next gets 1000003.
    // A path ID of 0 gives the null ID whatever the file ID.
    auto standIn = [&](const StoredReference& reference) {
        if (reference.pathID == 0)
            return SInt32(0);
        const SInt32 id = nextStandIn;
        nextStandIn += 2;
        builder.MapInstanceID(id, reference.fileID, reference.pathID);
        return id;
    };
    std::vector<LoadThing*> made;
    for (const StoredThing& thing : things) {
        if (thing.classID != kLoadThingClassID && thing.classID != kLateThingClassID) {
            builder.AddRawObject(thing.pathID, thing.classID, SInt16(thing.classID), std::vector<UInt8>(12, 0));
            continue;
        }
        LoadThing* object =
            static_cast<LoadThing*>(CreateObjectFromClassID(thing.classID, 0, kMemBaseObject, kCreateObjectDefault));
        object->m_Value = thing.value;
        object->m_Other.SetInstanceID(standIn(thing.other));
        object->m_Second.SetInstanceID(standIn(thing.second));
        builder.AddObject(*object, thing.pathID);
        made.push_back(object);
    }
    const std::string path = FolderPath(name);
    // An ASSERT cannot be used in a function that returns a value. After a failed write the
    // objects are still deleted and the path is still answered.
    EXPECT_TRUE(builder.WriteToFile(path));
    // The builder was given references to these objects, so they are deleted only after the write.
    // Removing them also leaves the instance-ID map to what a test loads itself.
    for (LoadThing* object : made)
        DeleteObject(object);
    return path;
}

}  // namespace PersistenceTest
