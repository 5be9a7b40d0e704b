// Level loads end to end: a level file and its shared-assets file written to disk, loaded through the preload
// manager and the persistent manager; and the load operation's integration slices.
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TestSupport/PersistenceTestModule.h"
#include "Runtime/Persistence/TestSupport/PreloadTestSupport.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Persistence/Internal/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace PreloadTest;

namespace LevelLoadTest {

constexpr int kSceneSettingsClassID = 298;
constexpr int kTestTextureClassID = 27;
constexpr int kTestTexture2DClassID = 28;

// A per-scene manager an additive level leaves out.
OBJECT_TEST_PLAIN_CLASS(SceneSettings, LevelGameManager)

// The one per-scene manager an additive level brings along, under its engine class ID.
OBJECT_TEST_PLAIN_CLASS(LightmapSettings, LevelGameManager)

// Stand-ins for the texture classes, whose objects enter the integration queue as soon as they are read.
OBJECT_TEST_PLAIN_CLASS(TestTexture, NamedObject)

OBJECT_TEST_PLAIN_CLASS(TestTexture2D, TestTexture)

VEXIL_IMPLEMENT_OBJECT_CLASS(SceneSettings, kSceneSettingsClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(LightmapSettings, 157, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestTexture, kTestTextureClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestTexture2D, kTestTexture2DClassID, false)

// Path IDs of the level file.
enum : SInt64 {
    kRootPathID = 1,   // game object "Root" and its transform (2)
    kChildPathID = 3,  // game object "Child" under it and its transform (4)
    kTagManagerPathID = 5,
    kSceneSettingsPathID = 6,
    kLightmapSettingsPathID = 7,
    kLevelTexturePathID = 8,
};
// Path IDs of the shared-assets file (1 is its PreloadData) and of the extra file its preload list names.
constexpr SInt64 kSharedTexturePathID = 2;
constexpr SInt64 kExtraAssetPathID = 5;

// What the player's hooks were handed.
struct HookRecord {
    std::vector<std::string> calls;
    std::vector<int> awakeClassIDs;  // every entry of the awake queue, sorted
};
HookRecord gHooks;

void RecordQueue(LoadedObjectQueue& queue)
{
    for (int i = 0; i < LoadedObjectQueue::kQueueCount; ++i) {
        for (const LoadedObjectEntry& entry : queue.GetQueue(i))
            gHooks.awakeClassIDs.push_back(entry.object->ClassIDQuery());
    }
    std::sort(gHooks.awakeClassIDs.begin(), gHooks.awakeClassIDs.end());
}

class LevelLoad : public ::testing::Test {
protected:
    // The scene and texture stand-ins, beside the object model's and the loading library's classes.
    static void RegisterStandIns()
    {
        SetClassLifecycleCallbacks(kSceneSettingsClassID, &SceneSettings::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(LightmapSettings::GetClassIDStatic(), &LightmapSettings::RegisterClass, nullptr,
                                   nullptr, nullptr);
        SetClassLifecycleCallbacks(kTestTextureClassID, &TestTexture::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(kTestTexture2DClassID, &TestTexture2D::RegisterClass, nullptr, nullptr, nullptr);
    }
    void SetUp() override
    {
        ResetLevelLoadHooks();
        ResetTextureLoadHooks();
        RegisterStandIns();
        m_Engine.Start({Module::Objects, Module::Persistence});
        if (HasFatalFailure())
            return;
        RegisterBasicTypeConverters();
        gHooks = HookRecord();
        SetLevelLoadHooks({
            .playerLoadLevelFromThread =
                [](int index, const std::string&, LoadedObjectQueue& queue) {
                    gHooks.calls.push_back("single " + std::to_string(index));
                    RecordQueue(queue);
                    RegisterAndAwakeLoadedObjects(queue);
                },
            .playerLoadAdditiveLevel =
                [](const std::string&, LoadedObjectQueue& queue, int mode) {
                    gHooks.calls.push_back("additive " + std::to_string(mode));
                    RecordQueue(queue);
                    RegisterAndAwakeLoadedObjects(queue);
                },
            .playerLoadMainData =
                [](LoadedObjectQueue& queue) {
                    gHooks.calls.push_back("main data");
                    RecordQueue(queue);
                    RegisterAndAwakeLoadedObjects(queue);
                },
            .playerAfterLevelLoad =
                [](const std::string& path) { gHooks.calls.push_back("after " + path.substr(path.rfind('/') + 1)); },
        });
        m_LevelPath = m_Folder.Join("level1");
        m_AssetPath = m_Folder.Join("sharedassets1.assets");
        m_ExtraPath = m_Folder.Join("extra.assets");
        WriteFiles();
    }
    void TearDown() override
    {
        PreloadManager::DestroyInstance();
        DestroyAllObjects();
        ClearTypeConverters();
        m_Engine.Stop();
        ResetLevelLoadHooks();
        ResetTextureLoadHooks();
    }

    template <class T>
    static T* Make(int classID)
    {
        return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Level: two game objects in a hierarchy, a global manager, two scene managers and a texture. Shared
    // assets: the preload list (naming the extra file's asset) and a texture. Extra: one asset.
    void WriteFiles()
    {
        std::vector<Object*> sources;
        auto* root = Make<Vexil::GameObject>(1);
        auto* rootTransform = Make<Transform>(4);
        auto* child = Make<Vexil::GameObject>(1);
        auto* childTransform = Make<Transform>(4);
        root->SetName("Root");
        child->SetName("Child");
        rootTransform->Reset();
        childTransform->Reset();
        root->AddComponentWithoutNotification(rootTransform);
        child->AddComponentWithoutNotification(childTransform);
        childTransform->SetFather(rootTransform);
        Object* tags = Make<Object>(TagManager::GetClassIDStatic());
        Object* sceneSettings = Make<Object>(kSceneSettingsClassID);
        Object* lightmaps = Make<Object>(157);
        auto* levelTexture = Make<NamedObject>(kTestTexture2DClassID);
        levelTexture->SetName("level texture");
        {
            SerializedFileBuilder level;
            level.AddObject(*root, kRootPathID);
            level.AddObject(*rootTransform, kRootPathID + 1);
            level.AddObject(*child, kChildPathID);
            level.AddObject(*childTransform, kChildPathID + 1);
            level.AddObject(*tags, kTagManagerPathID);
            level.AddObject(*sceneSettings, kSceneSettingsPathID);
            level.AddObject(*lightmaps, kLightmapSettingsPathID);
            level.AddObject(*levelTexture, kLevelTexturePathID);
            ASSERT_TRUE(level.WriteToFile(m_LevelPath));
        }

        auto* extraAsset = Make<NamedObject>(kTestTextureClassID);
        extraAsset->SetName("extra asset");
        {
            SerializedFileBuilder extra;
            extra.AddObject(*extraAsset, kExtraAssetPathID);
            ASSERT_TRUE(extra.WriteToFile(m_ExtraPath));
        }

        auto* preload = Make<PreloadData>(PreloadData::GetClassIDStatic());
        preload->m_Assets.push_back(PPtr<Object>(extraAsset));
        auto* sharedTexture = Make<NamedObject>(kTestTextureClassID);
        sharedTexture->SetName("shared texture");
        {
            SerializedFileBuilder shared;
            shared.AddObject(*preload, 1);
            shared.AddObject(*sharedTexture, kSharedTexturePathID);
            shared.MapInstanceID(extraAsset->GetInstanceID(), shared.AddExternal(m_ExtraPath), kExtraAssetPathID);
            ASSERT_TRUE(shared.WriteToFile(m_AssetPath));
        }
        // Only what the loads bring back is alive from here on.
        DestroyAllObjects();
    }

    // The loaded object of a file, or null.
    static Object* Loaded(const std::string& path, SInt64 pathID)
    {
        const SInt32 instanceID = GetPersistentManager().ResolveFileObjectID(path, pathID);
        return GetInstanceIDMap()->FindObject(instanceID);
    }
    static size_t CountOfClass(int classID) { return FindObjectIDsOfType(classID, nullptr, false); }
    // A level's objects get IDs of their own range: found by class and name.
    static Object* FindNamed(int classID, const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(classID, &objects, false);
        for (Object* object : objects) {
            if (strcmp(object->GetName(), name) == 0)
                return object;
        }
        return nullptr;
    }

    LoadLevelOperation* LoadAndComplete(int mode, const std::string& levelPath, const std::string& assetPath)
    {
        LoadLevelOperation* operation = LoadLevelOperation::Create(levelPath, assetPath, 1, mode, false);
        PreloadManager::Instance().CompleteAll();
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        return operation;
    }

    EngineTestScope m_Engine;
    TemporaryDirectory m_Folder;
    std::string m_LevelPath;
    std::string m_AssetPath;
    std::string m_ExtraPath;
};

std::vector<int> Sorted(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace LevelLoadTest

using namespace LevelLoadTest;

TEST_F(LevelLoad, SingleLoadQueuesAnUnloadBehindItAndTheOtherModesDoNot)
{
    struct Case {
        int mode;
        bool unloadQueued;
    };
    const Case kCases[] = {{LoadLevelOperation::kLoadLevelSingle, true},
                           {LoadLevelOperation::kLoadLevelAdditive, false},
                           {LoadLevelOperation::kLoadMainData, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        PreloadManager& manager = PreloadManager::Instance();
        LoadLevelOperation* operation = LoadLevelOperation::Create("", "", 4, c.mode, false);
        EXPECT_EQ(operation->GetLevelIndex(), 4);
        EXPECT_EQ(operation->GetMode(), c.mode);
        ASSERT_EQ(manager.GetLoadQueueSize(), c.unloadQueued ? 2u : 1u);
        EXPECT_EQ(manager.GetQueuedOperation(0), operation);
        if (c.unloadQueued) {
            auto* unload = dynamic_cast<UnloadUnusedAssetsOperation*>(manager.GetQueuedOperation(1));
            ASSERT_NE(unload, nullptr);
            EXPECT_TRUE(unload->GetIncludeScripts());
            EXPECT_FALSE(unload->CanContinueBeforeFinish());  // the loading thread waits for the sweep
            EXPECT_EQ(unload->GetReferenceCount(), 1);        // the queue's alone
        }
        // Both paths empty: every status is still passed.
        manager.CompleteAll();
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        operation->Release();
        PreloadManager::DestroyInstance();
    }
    EXPECT_EQ(gHooks.calls,
              (std::vector<std::string>{"single 4", "after ", "additive 1", "after ", "main data", "after "}));
}

TEST_F(LevelLoad, LevelAndSharedAssetsLoadWithThePreloadListAndWithoutGlobalManagers)
{
    LoadLevelOperation* operation = LoadAndComplete(LoadLevelOperation::kLoadMainData, m_LevelPath, m_AssetPath);
    EXPECT_EQ(gHooks.calls, (std::vector<std::string>{"main data", "after level1"}));
    // The scene objects and the scene managers go through the awake queue; the texture is an asset.
    EXPECT_EQ(gHooks.awakeClassIDs, Sorted({1, 1, 4, 4, kSceneSettingsClassID, 157}));

    auto* root = static_cast<Vexil::GameObject*>(FindNamed(1, "Root"));
    auto* child = static_cast<Vexil::GameObject*>(FindNamed(1, "Child"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransformPtr()->GetParent(), root->GetTransformPtr());
    EXPECT_EQ(CountOfClass(TagManager::GetClassIDStatic()), 0u);
    EXPECT_NE(FindNamed(kTestTexture2DClassID, "level texture"), nullptr);
    // The whole shared-assets file and what its preload list names in another file.
    EXPECT_NE(Loaded(m_AssetPath, 1), nullptr);
    EXPECT_NE(Loaded(m_AssetPath, kSharedTexturePathID), nullptr);
    Object* extra = Loaded(m_ExtraPath, kExtraAssetPathID);
    ASSERT_NE(extra, nullptr);
    EXPECT_STREQ(extra->GetName(), "extra asset");
    EXPECT_EQ(GetPersistentManager().GetPendingCount(), 0u);
    // Both level files are closed again; the objects read stay.
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded(m_LevelPath));
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded(m_AssetPath));
    EXPECT_TRUE(operation->GetPreloadInstanceIDs().empty());
    EXPECT_EQ(operation->GetAwakeQueue().Size(), 0u);
    operation->Release();
}

TEST_F(LevelLoad, AdditiveLoadLeavesOutSceneManagersExceptLightmapSettings)
{
    LoadLevelOperation* operation = LoadAndComplete(LoadLevelOperation::kLoadLevelAdditive, m_LevelPath, "");
    EXPECT_EQ(gHooks.calls, (std::vector<std::string>{"additive 1", "after level1"}));
    EXPECT_EQ(gHooks.awakeClassIDs, Sorted({1, 1, 4, 4, 157}));
    EXPECT_EQ(CountOfClass(kSceneSettingsClassID), 0u);
    EXPECT_EQ(CountOfClass(TagManager::GetClassIDStatic()), 0u);
    EXPECT_EQ(CountOfClass(157), 1u);
    EXPECT_NE(FindNamed(1, "Child"), nullptr);
    EXPECT_EQ(Loaded(m_AssetPath, kSharedTexturePathID), nullptr);  // no shared assets asked for
    operation->Release();
}

TEST_F(LevelLoad, SharedAssetsWithoutAPreloadListStillLoad)
{
    // The extra file's object at path 1 does not exist; its only object is not a preload list either way.
    LoadLevelOperation* operation = LoadAndComplete(LoadLevelOperation::kLoadLevelAdditive, "", m_ExtraPath);
    EXPECT_NE(Loaded(m_ExtraPath, kExtraAssetPathID), nullptr);
    EXPECT_TRUE(gHooks.awakeClassIDs.empty());
    operation->Release();
}

TEST_F(LevelLoad, SceneActivationDisallowedStopsAtNinetyPercentAndHoldsLaterOperations)
{
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(m_LevelPath, m_AssetPath, 1, LoadLevelOperation::kLoadLevelAdditive, false);
    operation->SetAllowSceneActivation(false);
    LoadLevelOperation* later = LoadLevelOperation::Create("", "", 2, LoadLevelOperation::kLoadLevelAdditive, false);
    PreloadManager& manager = PreloadManager::Instance();
    for (int i = 0; i < 2000 && later->GetStatus() != PreloadManagerOperation::kStatusLoaded; ++i) {
        manager.Update();
        SleepSeconds(0.001);
    }
    for (int i = 0; i < 5; ++i)
        manager.Update();
    EXPECT_EQ(operation->GetStatus(), PreloadManagerOperation::kStatusLoaded);
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FALSE(later->IsDone());
    EXPECT_TRUE(gHooks.calls.empty());
    EXPECT_EQ(FindNamed(1, "Root"), nullptr);  // the scene waits in the awake queue

    operation->SetAllowSceneActivation(true);
    manager.Update();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_NE(FindNamed(1, "Root"), nullptr);
    // The later load queued what was still pending when it ran: it drains that first.
    for (int i = 0; i < 10 && !later->IsDone(); ++i)
        manager.Update();
    EXPECT_TRUE(later->IsDone());
    operation->Release();
    later->Release();
}

TEST_F(LevelLoad, MustFinishNowCompletesInTheFirstUpdate)
{
    LoadLevelOperation* operation =
        LoadLevelOperation::Create(m_LevelPath, m_AssetPath, 0, LoadLevelOperation::kLoadMainData, true);
    PreloadManager::Instance().Update();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(PreloadManager::Instance().IsLoadingOrQueued());
    EXPECT_NE(FindNamed(1, "Root"), nullptr);
    operation->Release();
}

TEST_F(LevelLoad, SingleLoadIsFollowedByTheUnloadOfUnusedAssets)
{
    LoadLevelOperation* operation = LoadAndComplete(LoadLevelOperation::kLoadLevelSingle, m_LevelPath, m_AssetPath);
    EXPECT_FALSE(PreloadManager::Instance().IsLoadingOrQueued());
    EXPECT_EQ(gHooks.calls, (std::vector<std::string>{"single 1", "after level1"}));
    // The scene survives the sweep; the shared texture nothing references does not.
    EXPECT_NE(FindNamed(1, "Root"), nullptr);
    EXPECT_EQ(Loaded(m_AssetPath, kSharedTexturePathID), nullptr);
    operation->Release();
}

namespace {
class LoadOperationSlices : public LevelLoad {};
}  // namespace

TEST_F(LoadOperationSlices, TexturesEnterTheQueueWhenReadAndBudgetsSliceTheIntegration)
{
    EXPECT_EQ(PersistentManager::Instance(), GetPersistentManagerPtr());
    InstanceIDQueue queue(kMemSerialization);
    Object* texture = Make<Object>(kTestTexture2DClassID);
    Object* other = Make<Object>(PreloadData::GetClassIDStatic());
    LoadOperation::OnObjectLoaded(texture, &queue);
    LoadOperation::OnObjectLoaded(other, &queue);
    EXPECT_EQ(queue.GetUsedBytes(), 4u);
    SInt32 pushed = 0;
    ASSERT_TRUE(queue.Pop(pushed));
    EXPECT_EQ(pushed, texture->GetInstanceID());

    // The shared texture is read first, then queued again with every pending object: integrating it twice
    // does nothing the second time.
    LoadOperation* load = new LoadOperation();
    load->GetObjectIDs().push_back(GetPersistentManager().ResolveFileObjectID(m_AssetPath, kSharedTexturePathID));
    load->GetObjectIDs().push_back(GetPersistentManager().ResolveFileObjectID(m_AssetPath, 1));
    load->RunOnLoadingThread();
    EXPECT_TRUE(load->GetObjectIDs().empty());
    EXPECT_EQ(load->GetProgress(), 1.0f);
    EXPECT_EQ(load->GetIntegrationQueue().GetUsedBytes(), 3u * 4u);

    // No budget, or the integration mutex held elsewhere: nothing is integrated and the frame goes on.
    EXPECT_FALSE(load->IntegrateWithBudget(0));
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        GetPersistentManager().GetIntegrationMutex().Lock();
        held.store(true);
        while (!release.load())
            std::this_thread::yield();
        GetPersistentManager().GetIntegrationMutex().Unlock();
    });
    while (!held.load())
        std::this_thread::yield();
    EXPECT_FALSE(load->IntegrateWithBudget(50));
    release.store(true);
    holder.join();
    EXPECT_EQ(load->GetIntegrationQueue().GetUsedBytes(), 3u * 4u);
    EXPECT_EQ(Loaded(m_AssetPath, kSharedTexturePathID), nullptr);

    // The call that drains the queue answers false, the next one true.
    EXPECT_FALSE(load->IntegrateWithBudget(1000));
    EXPECT_EQ(load->GetIntegrationQueue().GetUsedBytes(), 0u);
    EXPECT_TRUE(load->IntegrateWithBudget(1000));
    EXPECT_NE(Loaded(m_AssetPath, kSharedTexturePathID), nullptr);
    EXPECT_NE(Loaded(m_AssetPath, 1), nullptr);
    load->FinishOnMainThread();
    EXPECT_EQ(load->GetIntegrationQueue().GetBlockCount(), 0u);
    load->Release();

    // Nothing to load: the progress still ends at 1.
    LoadOperation* empty = new LoadOperation();
    empty->RunOnLoadingThread();
    EXPECT_EQ(empty->GetProgress(), 1.0f);
    EXPECT_TRUE(empty->IntegrateWithBudget(4));
    empty->Release();
}
