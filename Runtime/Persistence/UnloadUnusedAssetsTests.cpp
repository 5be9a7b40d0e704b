#include "Runtime/Persistence/UnloadUnusedAssets.h"

#include "Platform/Transil/Object.h"
#include "Platform/Transil/ClassRecord.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Persistence/ResourceManager.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace SweepTest {

// An asset that may reference another object.
class SweepAsset : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(SweepAsset, Object)
public:
    SweepAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> m_Ref;
    // Set: the next reference walk makes a new object, as a walk that loads something would.
    static bool s_CreateDuringWalk;
};
bool SweepAsset::s_CreateDuringWalk = false;

template <class TransferFunction>
void SweepAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        if (s_CreateDuringWalk) {
            s_CreateDuringWalk = false;
            CreateObjectFromClassID(GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        }
    }
    transfer.Transfer(m_Ref, "m_Ref");
}

// A scene component holding a reference.
class SweepReferrer : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(SweepReferrer, Vexil::Component)
public:
    SweepReferrer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Target, "m_Target");
    }
    PPtr<Object> m_Target;
};

// Stands in for the script behaviour class: its script and script object reach the sweep through the hooks.
class SweepBehaviour : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(SweepBehaviour, Vexil::Component)
public:
    SweepBehaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~SweepBehaviour() override { ScriptingGCHandleFree(m_Instance); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Script, "m_Script");
    }
    PPtr<Object> m_Script;
    ScriptingGCHandle m_Instance = 0;
};

// Stands in for the asset bundle class.
OBJECT_TEST_PLAIN_CLASS(SweepBundle, Object)

VEXIL_IMPLEMENT_OBJECT_CLASS(SweepAsset, 280, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(SweepReferrer, 281, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(SweepBehaviour, 114, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(SweepBundle, 142, false)

// The script side: the wrapper class of engine objects and a class whose static field holds one.
struct SweepEngineObject : Transil::Object {
    TRANSIL_CLASS(SweepEngineObject);
    int32_t m_InstanceID;
    void* m_CachedPtr;
};
TRANSIL_DEFINE_CLASS(SweepEngineObject, "VexilEngine", "Object", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID);
    TRANSIL_FIELD(m_CachedPtr);
}

struct SweepHolder : Transil::Object {
    TRANSIL_CLASS(SweepHolder);
    static Transil::Object* s_Held;
};
Transil::Object* SweepHolder::s_Held = nullptr;
TRANSIL_DEFINE_CLASS(SweepHolder, "SweepScripts", "Holder", "SweepScripts", Transil::Object)
{
    TRANSIL_STATIC_FIELD(s_Held);
}

std::vector<SInt32> g_Disabled;

bool RecordDisable(Object* behaviour)
{
    g_Disabled.push_back(behaviour->GetInstanceID());
    return true;
}
SInt32 BehaviourScript(Object* behaviour) { return static_cast<SweepBehaviour*>(behaviour)->m_Script.GetInstanceID(); }
void VisitBehaviourInstance(Object* behaviour, void (*visit)(ScriptingObjectPtr, void*), void* userData)
{
    if (ScriptingObjectPtr instance = ScriptingGCHandleGetTarget(static_cast<SweepBehaviour*>(behaviour)->m_Instance))
        visit(instance, userData);
}

class UnloadUnusedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        SetClassLifecycleCallbacks(SweepAsset::GetClassIDStatic(), &SweepAsset::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SetClassLifecycleCallbacks(SweepReferrer::GetClassIDStatic(), &SweepReferrer::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SetClassLifecycleCallbacks(SweepBehaviour::GetClassIDStatic(), &SweepBehaviour::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SetClassLifecycleCallbacks(SweepBundle::GetClassIDStatic(), &SweepBundle::RegisterClass, nullptr, nullptr,
                                   nullptr);
        m_Engine.Start({Module::Objects});
        if (HasFatalFailure())
            return;
        SetMainThreadID(CurrentThreadID());

        SetScriptBehaviourHooks({.callDisableBeforeUnload = &RecordDisable,
                                 .scriptInstanceID = &BehaviourScript,
                                 .visitScriptObjects = &VisitBehaviourInstance});
        g_Disabled.clear();
        m_Console.emplace();
        SweepAsset::s_CreateDuringWalk = false;
    }

    void TearDown() override
    {
        m_Console.reset();
        for (SInt32 id : m_GameObjects) {
            if (auto* gameObject = static_cast<Vexil::GameObject*>(GetInstanceIDMap()->FindObject(id)))
                DeleteGameObject(*gameObject);
        }
        ObjectTest::DeleteEveryObject();
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            GetManagerContext().SetManager(slot, nullptr);
        ResetScriptBehaviourHooks();
        m_Engine.Stop();
    }

    template <class T>
    T* Make(bool persistent = false)
    {
        T* object =
            static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        object->SetIsPersistent(persistent);
        return object;
    }

    // A scene game object (not persistent) with a transform and the component, under the parent.
    Vexil::GameObject& MakeGameObject(Vexil::Component* component, Vexil::GameObject* parent = nullptr,
                                      bool persistent = false)
    {
        auto* gameObject = Make<Vexil::GameObject>(persistent);
        Transform* transform = Make<Transform>(persistent);
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        if (component != nullptr)
            gameObject->AddComponentInternal(component);
        if (parent != nullptr)
            transform->SetParent(parent->FindTransform(), kDisableTransformMessage);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    static void DeleteGameObject(Vexil::GameObject& gameObject)
    {
        ObjectTest::UnlinkTransform(gameObject);
        ObjectTest::DeleteGameObjectWithComponents(gameObject);
    }

    // A script manager, installed, whose table gives class 0 its wrapper class: answers that class.
    ScriptingClassPtr InstallScriptManager()
    {
        auto* scripts = Make<TransilManager>();
        scripts->GetAssemblyNames().push_back("VexilEngine.dll");
        scripts->AwakeFromLoad(kDidLoadFromDisk);
        GetManagerContext().SetManager(ManagerContext::kTransilManager, scripts);
        return scripts->GetClassForClassID(Object::GetClassIDStatic());
    }

    static bool Alive(const Object* object) { return Alive(object->GetInstanceID()); }
    static bool Alive(SInt32 id) { return GetInstanceIDMap()->FindObject(id) != nullptr; }

    std::vector<SInt32> m_GameObjects;
    EngineTestScope m_Engine;
    std::optional<ConsoleCapture> m_Console;  // what the sweeps log
};

// The resource manager lists assets without keeping them: only what the scene reaches stays, with everything
// reached from it, however deep.
TEST_F(UnloadUnusedAssetsTest, AssetsListedOnlyByTheResourceManagerGoThoseTheSceneReachesStay)
{
    auto* resources = Make<ResourceManager>(true);
    GetManagerContext().SetManager(ManagerContext::kResourceManager, resources);
    SweepAsset* listedOnly = Make<SweepAsset>(true);
    SweepAsset* behindListed = Make<SweepAsset>(true);
    listedOnly->m_Ref = behindListed;
    SweepAsset* used = Make<SweepAsset>(true);
    SweepAsset* usedDeep = Make<SweepAsset>(true);
    SweepAsset* usedDeeper = Make<SweepAsset>(true);
    used->m_Ref = usedDeep;
    usedDeep->m_Ref = usedDeeper;
    resources->GetContainer().insert({"textures/listed", PPtr<Object>(listedOnly)});
    resources->GetContainer().insert({"textures/used", PPtr<Object>(used)});
    auto* referrer = Make<SweepReferrer>();
    referrer->m_Target = used;
    Vexil::GameObject& scene = MakeGameObject(referrer);

    const SInt32 listedID = listedOnly->GetInstanceID();
    const SInt32 behindID = behindListed->GetInstanceID();
    UnloadUnusedAssets(true);

    EXPECT_FALSE(Alive(listedID));
    EXPECT_FALSE(Alive(behindID));
    EXPECT_TRUE(Alive(used));
    EXPECT_TRUE(Alive(usedDeep));
    EXPECT_TRUE(Alive(usedDeeper));
    EXPECT_TRUE(Alive(resources));
    EXPECT_TRUE(Alive(&scene));
    EXPECT_TRUE(Alive(referrer));
    EXPECT_TRUE(Alive(scene.FindTransform()));
}

// Who is a candidate: run-time objects that are not components are; objects flagged to stay, scene game
// objects and transforms, and asset bundles never are. A persistent game object keeps its components.
TEST_F(UnloadUnusedAssetsTest, CandidatesAndObjectsThatAlwaysStay)
{
    SweepAsset* runtimeUnused = Make<SweepAsset>();
    SweepAsset* dontUnload = Make<SweepAsset>();
    dontUnload->SetHideFlags(Object::kDontUnloadUnusedAsset);
    SweepAsset* keptByFlagged = Make<SweepAsset>(true);
    dontUnload->m_Ref = keptByFlagged;
    SweepAsset* hiddenOtherwise = Make<SweepAsset>();
    hiddenOtherwise->SetHideFlags(Object::kHideInHierarchy | Object::kDontSaveInEditor);
    SweepBundle* runtimeBundle = Make<SweepBundle>();
    SweepBundle* storedBundle = Make<SweepBundle>(true);
    Vexil::GameObject& parent = MakeGameObject(nullptr);
    Vexil::GameObject& child = MakeGameObject(nullptr, &parent);
    // A prefab: its game object and transform are persistent, so candidates, and nothing reaches them.
    Vexil::GameObject& prefab = MakeGameObject(Make<SweepReferrer>(true), nullptr, true);
    Transform* prefabTransform = prefab.FindTransform();

    const SInt32 unusedID = runtimeUnused->GetInstanceID();
    const SInt32 hiddenID = hiddenOtherwise->GetInstanceID();
    const SInt32 prefabID = prefab.GetInstanceID();
    const SInt32 prefabTransformID = prefabTransform->GetInstanceID();
    // The prefab leaves the scene bookkeeping to the sweep.
    m_GameObjects.pop_back();
    UnloadUnusedAssets(true);

    EXPECT_FALSE(Alive(unusedID));
    EXPECT_FALSE(Alive(hiddenID));
    EXPECT_TRUE(Alive(dontUnload));
    EXPECT_TRUE(Alive(keptByFlagged));
    EXPECT_TRUE(Alive(runtimeBundle));
    EXPECT_TRUE(Alive(storedBundle));
    EXPECT_TRUE(Alive(&parent));
    EXPECT_TRUE(Alive(&child));
    EXPECT_TRUE(Alive(parent.FindTransform()));
    EXPECT_TRUE(Alive(child.FindTransform()));
    EXPECT_FALSE(Alive(prefabID));
    EXPECT_FALSE(Alive(prefabTransformID));
}

// A persistent game object reached from the scene keeps its components, and a transform keeps its parent
// and children.
TEST_F(UnloadUnusedAssetsTest, PersistentHierarchiesAreFollowedThroughTheirLinks)
{
    Vexil::GameObject& root = MakeGameObject(Make<SweepReferrer>(true), nullptr, true);
    Vexil::GameObject& leaf = MakeGameObject(Make<SweepReferrer>(true), &root, true);
    SweepAsset* usedByLeaf = Make<SweepAsset>(true);
    static_cast<SweepReferrer&>(leaf.GetComponentAtIndex(1)).m_Target = usedByLeaf;
    // The scene reaches the prefab root's game object only.
    auto* referrer = Make<SweepReferrer>();
    referrer->m_Target = &root;
    MakeGameObject(referrer);

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(&root));
    EXPECT_TRUE(Alive(root.FindTransform()));
    EXPECT_TRUE(Alive(&leaf));
    EXPECT_TRUE(Alive(leaf.FindTransform()));
    EXPECT_TRUE(Alive(&leaf.GetComponentAtIndex(1)));
    EXPECT_TRUE(Alive(usedByLeaf));
}

// A behaviour without a game object that nothing references gets its disable call, then goes; one in the
// scene is a root whose script and script object keep what they reach.
TEST_F(UnloadUnusedAssetsTest, BehavioursGetTheirDisableCallAndKeepTheirScripts)
{
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    {
        SweepBehaviour* detached = Make<SweepBehaviour>();
        auto* attached = Make<SweepBehaviour>();
        MakeGameObject(attached);
        SweepAsset* script = Make<SweepAsset>(true);
        attached->m_Script = script;
        SweepAsset* heldByInstance = Make<SweepAsset>(true);
        SweepAsset* behindHeld = Make<SweepAsset>(true);
        heldByInstance->m_Ref = behindHeld;
        SweepAsset* unused = Make<SweepAsset>(true);

        ScriptingClassPtr wrapperClass = InstallScriptManager();
        ASSERT_NE(nullptr, wrapperClass);
        ScriptingObjectPtr wrapper = ScriptingObjectNew(wrapperClass);
        ScriptingObjectSetInstanceID(wrapper, heldByInstance->GetInstanceID());
        // The behaviour's script instance is an array holding the wrapper.
        ScriptingArrayPtr instance = ScriptingArrayNew(Transil::Object::StaticClass(), 1);
        ScriptingArraySetObject(instance, 0, wrapper);
        attached->m_Instance = ScriptingGCHandleNew(instance);

        const SInt32 detachedID = detached->GetInstanceID();
        const SInt32 unusedID = unused->GetInstanceID();
        UnloadUnusedAssets(true);

        EXPECT_EQ(std::vector<SInt32>{detachedID}, g_Disabled);
        EXPECT_FALSE(Alive(detachedID));
        EXPECT_FALSE(Alive(unusedID));
        EXPECT_TRUE(Alive(attached));
        EXPECT_TRUE(Alive(script));
        EXPECT_TRUE(Alive(heldByInstance));
        // Reached through an object the runtime reported: its own references are followed too.
        EXPECT_TRUE(Alive(behindHeld));
    }
    for (SInt32 id : m_GameObjects)
        DeleteGameObject(*static_cast<Vexil::GameObject*>(GetInstanceIDMap()->FindObject(id)));
    m_GameObjects.clear();
    DeleteObject(GetTransilManagerPtr());
    ScriptingRuntimeShutdown();
}

// With scripts included, an object a static script field reaches stays; without, it goes.
TEST_F(UnloadUnusedAssetsTest, ObjectsReachedFromStaticScriptFieldsStayWhenScriptsAreIncluded)
{
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    {
        ScriptingClassPtr wrapperClass = InstallScriptManager();
        ASSERT_NE(nullptr, wrapperClass);

        SweepAsset* held = Make<SweepAsset>(true);
        SweepAsset* behindHeld = Make<SweepAsset>(true);
        held->m_Ref = behindHeld;
        ScriptingObjectPtr wrapper = ScriptingObjectNew(wrapperClass);
        ScriptingObjectSetInstanceID(wrapper, held->GetInstanceID());
        ScriptingObjectNew(SweepHolder::StaticClass());  // the class is initialised: its statics count
        SweepHolder::s_Held = static_cast<Transil::Object*>(wrapper);

        UnloadUnusedAssets(true);
        EXPECT_TRUE(Alive(held));
        EXPECT_TRUE(Alive(behindHeld));

        const SInt32 heldID = held->GetInstanceID();
        UnloadUnusedAssets(false);
        EXPECT_FALSE(Alive(heldID));
        SweepHolder::s_Held = nullptr;
    }
    DeleteObject(GetTransilManagerPtr());
    ScriptingRuntimeShutdown();
}

// The console reports how many objects went and how many are left, then the timings.
TEST_F(UnloadUnusedAssetsTest, ConsoleReportsTheCountsAndTimings)
{
    for (int i = 0; i < 5; ++i)
        Make<SweepAsset>(true);
    MakeGameObject(Make<SweepReferrer>());
    const size_t before = GetInstanceIDMap()->Size();
    ASSERT_EQ(8u, before);

    UnloadUnusedAssets(true);

    const std::string counts = "\nUnloading 5 unused Assets to reduce memory usage. Loaded Objects now: 3.\n";
    ASSERT_EQ(counts, m_Console->Text().substr(0, counts.size()));
    const std::regex timings(
        "Total: [0-9]+\\.[0-9]{6} ms \\(FindLiveObjects: [0-9]+\\.[0-9]{6} ms CreateObjectMapping: "
        "[0-9]+\\.[0-9]{6} ms MarkObjects: [0-9]+\\.[0-9]{6} ms  DeleteObjects: [0-9]+\\.[0-9]{6} "
        "ms\\)\n\n");
    EXPECT_TRUE(std::regex_match(m_Console->Text().substr(counts.size()), timings)) << m_Console->Text();
}

// An object made while marking is logged as an error; it was not in the list, so it stays.
TEST_F(UnloadUnusedAssetsTest, ObjectsLoadedWhileMarkingAreReportedAndKept)
{
    SweepAsset* used = Make<SweepAsset>(true);
    auto* referrer = Make<SweepReferrer>();
    referrer->m_Target = used;
    MakeGameObject(referrer);
    const size_t before = GetInstanceIDMap()->Size();
    SweepAsset::s_CreateDuringWalk = true;

    UnloadUnusedAssets(true);

    EXPECT_NE(std::string::npos,
              m_Console->Text().find("UnloadUnusedAssets incorrect caused some assets to load. This can "
                                     "easily cause deadlocks or crashes."))
        << m_Console->Text();
    EXPECT_EQ(before + 1, GetInstanceIDMap()->Size());
}

}  // namespace SweepTest
