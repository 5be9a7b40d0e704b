// The script manager's look-ups: the common classes and methods found by name when it awakes, the script
// class of every engine class and the engine class of script classes, wrappers, the shared cache registry
// and the attachment of foreign threads.
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/RuntimeApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <atomic>
#include <thread>

namespace ScriptingManagerLookupTestsFile {

using namespace TransilTest;
using ObjectTest::LogCapture;

namespace {

// Reads the slot at the entry's byte offset. The slots are declared with different pointer types,
// so the bytes are copied into a plain pointer instead of being read through a cast.
const void* SlotOf(const CommonScriptingClasses& common, const CommonScriptingEntry& entry)
{
    const void* slot;
    std::memcpy(&slot, reinterpret_cast<const char*>(&common) + entry.offset, sizeof(slot));
    return slot;
}

}  // namespace

TEST_F(TransilEngineTest, EveryCommonEntryOfTheEngineAssemblyIsFound)
{
    LogCapture log;
    TransilManager& manager = MakeManager();
    const std::string text = log.Stop();
    EXPECT_FALSE(Contains(text, "Unable to find")) << text;
    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    // The table size is pinned, so adding or removing an entry means changing this number too.
    ASSERT_EQ(count, 143u);
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(entries[i].name);
        // An optional entry may be null without failing the test; only the required ones must be
        // filled.
        if (entries[i].required) {
            EXPECT_NE(SlotOf(common, entries[i]), nullptr);
        }
    }
    // A slot that is filled could still hold the wrong class, so a few are compared with the class
    // they should have: engine types, a core library type, attributes, the image and an array
    // class.
    EXPECT_EQ(common.m_Vector3, VexilEngine::Vector3::StaticClass());
    EXPECT_EQ(common.m_System_Single, Transil::ClassOf<float>());
    EXPECT_EQ(common.m_SerializePrivateVariables, VexilEngine::SerializePrivateVariables::StaticClass());
    EXPECT_EQ(common.m_FormerlySerializedAsAttribute, VexilEngine::FormerlySerializedAsAttribute::StaticClass());
    EXPECT_EQ(common.m_EngineImage, VexilEngine::Object::StaticClass()->GetImage());
    EXPECT_EQ(common.m_FloatArray, Transil::Class::ArrayClassOf(Transil::ClassOf<float>(), 1));
    // The parameter count tells whether the intended method was found, as the look-up goes by
    // name.
    EXPECT_EQ(ScriptingMethodGetParamCount(common.m_StackTraceUtility_ExtractStringFromExceptionInternal), 3);
    EXPECT_EQ(manager.GetExtractStringFromExceptionMethod(),
              common.m_StackTraceUtility_ExtractStringFromExceptionInternal);
}

TEST_F(TransilEngineTest, MissingRequiredEntriesAreLoggedAndOptionalOnesAreNot)
{
    // Set up by hand instead of with `MakeManager`, because the assembly list has to lack the
    // engine assembly before `AwakeFromLoad` does its look-ups.
    m_Manager = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
    m_Manager->GetAssemblyNames().push_back("TestScripts.dll");  // no engine assembly
    LogCapture log;
    m_Manager->AwakeFromLoad(kDidLoadFromDisk);
    const std::string text = log.Stop();
    EXPECT_TRUE(Contains(text, "Unable to find type [VexilEngine.dll]VexilEngine.TransilBehaviour")) << text;
    EXPECT_TRUE(
        Contains(text, "Unable to find method InvokeTextureRebuilt_Internal in [VexilEngine.dll]VexilEngine.Font"));
    // These two entries are just as absent as the ones above, but they are optional and so must
    // stay out of the log.
    EXPECT_FALSE(Contains(text, "ADBannerView"));
    EXPECT_FALSE(Contains(text, "RaycastHit"));
    EXPECT_FALSE(Contains(text, "System.String"));  // the core library is always searched
    // A missing type leaves its slot null, and the core library types are still filled in the same
    // pass.
    EXPECT_EQ(m_Manager->GetCommonClasses().m_TransilBehaviour, nullptr);
    EXPECT_NE(m_Manager->GetCommonClasses().m_System_String, nullptr);
}

TEST_F(TransilEngineTest, EngineClassesMapToTheirNearestScriptClassAndBack)
{
    TransilManager& manager = MakeManager();
    struct Case {
        int classID;
        Transil::Class* klass;
        int reverse;  // ClassIDForClass of klass
    };
    // The mapping is not one to one: class 116 has no script class of its own and gets the one of
    // Object, which maps back to 0 and not to 116.
    const Case kCases[] = {
        {1, VexilEngine::GameObject::StaticClass(), 1},  {2, VexilEngine::Component::StaticClass(), 2},
        {8, VexilEngine::Behaviour::StaticClass(), 8},   {114, VexilEngine::TransilBehaviour::StaticClass(), 114},
        {49, VexilEngine::TextAsset::StaticClass(), 49}, {116, VexilEngine::Object::StaticClass(), 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.classID);
        ASSERT_NE(GetClassRecord(c.classID), nullptr);
        EXPECT_EQ(manager.GetClassForClassID(c.classID), c.klass);
        EXPECT_EQ(manager.ClassIDForClass(c.klass), c.reverse);
    }
    // Settings is a class of the test scripts, not an engine class, so this exact look-up gives
    // -1; `ClassIDForScriptingClass` in the next test gives 114 for the same class.
    EXPECT_EQ(manager.ClassIDForClass(Settings::StaticClass()), -1);
    EXPECT_EQ(manager.ClassIDForClass(nullptr), -1);
}

TEST_F(TransilEngineTest, ScriptClassesAreMadeOfTheirEngineClass)
{
    MakeManager();
    struct Case {
        const char* what;
        Transil::Class* klass;
        int classID;
    };
    // The two Transform rows show that the name does not decide: the test script's class counts as
    // a behaviour, 114, and the engine's own as 4.
    const Case kCases[] = {
        {"script asset", Settings::StaticClass(), 114},
        {"script behaviour", Walker::StaticClass(), 114},
        {"behaviour named like an engine class", TransilTest::Transform::StaticClass(), 114},
        {"engine component", VexilEngine::Component::StaticClass(), 2},
        {"engine transform", VexilEngine::Transform::StaticClass(), 4},
        {"unrelated class", NotAScript::StaticClass(), -1},
        {"null", nullptr, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClassIDForScriptingClass(c.klass), c.classID);
    }
}

TEST_F(TransilEngineTest, WrappersAreMadeOnceAndNeverForScriptBehaviours)
{
    MakeManager();
    Object* component = Make<Vexil::Component>();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingObject(component);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), VexilEngine::Component::StaticClass());
    // The link runs both ways: the wrapper holds the native pointer and instance ID, and the
    // native object leads back to the same wrapper on the next request.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), component);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), component->GetInstanceID());
    EXPECT_EQ(GetOrCreateScriptingObject(component), wrapper);
    EXPECT_EQ(GetOrCreateScriptingObject(nullptr), nullptr);

    Object* behaviour = Make<::TransilBehaviour>();
    // A native behaviour without a script instance gets null, where a plain component would get a
    // new wrapper.
    EXPECT_EQ(GetOrCreateScriptingObject(behaviour), nullptr);
    DeleteObject(behaviour);
    DeleteObject(component);

    int record = 0;
    // Zero means that no wrapper exists yet. The first call fills the handle in, and the second
    // finds the wrapper through it and makes no new one.
    ScriptingGCHandle handle = 0;
    ScriptingObjectPtr handleWrapper = GetOrCreateHandleWrapper(&record, handle, VexilEngine::Coroutine::StaticClass());
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(static_cast<VexilEngine::Coroutine*>(handleWrapper)->m_Ptr, &record);
    EXPECT_EQ(GetOrCreateHandleWrapper(&record, handle, VexilEngine::Coroutine::StaticClass()), handleWrapper);
    // The handle belongs to the holder of the record, here the test, which has to free it.
    ScriptingGCHandleFree(handle);
}

TEST_F(TransilEngineTest, CacheRegistryKeysByTheFullClassKeyNotItsHash)
{
    MakeManager();
    const std::string keyA = MakeScriptClassKey(Collide89262::StaticClass());
    const std::string keyB = MakeScriptClassKey(Collide197103::StaticClass());
    EXPECT_EQ(keyA, "TestScripts:Game:Collide89262");
    // The rest of the test means something only while these two names share a hash, so it stops
    // here if they no longer do.
    ASSERT_EQ(MurmurHash2(keyA.data(), keyA.size(), 0xD00DD00D), MurmurHash2(keyB.data(), keyB.size(), 0xD00DD00D));

    TransilScriptCache* a = AcquireScriptCache(Collide89262::StaticClass(), nullptr);
    TransilScriptCache* b = AcquireScriptCache(Collide197103::StaticClass(), nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->classKeyHash, b->classKeyHash);
    EXPECT_EQ(a->klass, Collide89262::StaticClass());
    EXPECT_EQ(b->klass, Collide197103::StaticClass());
    // One class has an Update method and the other has none, so a registry that confused the two
    // keys would show up in their method tables.
    EXPECT_FALSE(a->GetMethod(kScriptUpdate).IsEmpty());
    EXPECT_TRUE(b->GetMethod(kScriptUpdate).IsEmpty());
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 2u);
    EXPECT_EQ(m_Manager->FindScriptCache(keyA), a);
    EXPECT_EQ(m_Manager->FindScriptCache(keyB), b);
    TransilScriptCache::Release(a);
    TransilScriptCache::Release(b);
    // The registry's own reference does not keep a cache listed: once the last outside user
    // releases it, the entry goes too.
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);
}

TEST_F(TransilEngineTest, AnAttachedSecondThreadSharesTheCachesOfTheMainThread)
{
    MakeManager();
    TransilScriptCache* mainCache = AcquireScriptCache(Walker::StaticClass(), nullptr);
    TransilScriptCache* threadCaches[2] = {};
    // Both flags start with the value that fails the checks below, so a worker that returns early
    // cannot pass unnoticed.
    bool attachedTwice = false;
    bool detachedWithoutAttach = true;
    std::thread worker([&] {
        ASSERT_NE(AttachScriptingThread(ScriptingGetRootDomain()), nullptr);
        // Attaching again gives the same thread and adds to a count. Two attaches therefore need
        // two detaches, and the third detach reports false.
        attachedTwice = AttachScriptingThread(ScriptingGetRootDomain()) == ScriptingThreadCurrent();
        threadCaches[0] = AcquireScriptCache(Walker::StaticClass(), nullptr);
        threadCaches[1] = AcquireScriptCache(FastWalker::StaticClass(), nullptr);
        EXPECT_NE(FindScriptingClass("TestScripts.dll", "Game", "Walker"), nullptr);
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_NE(ScriptingThreadCurrent(), nullptr);  // one attach left
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_EQ(ScriptingThreadCurrent(), nullptr);
        detachedWithoutAttach = DetachScriptingThread();
    });
    worker.join();
    EXPECT_TRUE(attachedTwice);
    EXPECT_FALSE(detachedWithoutAttach);
    // The cache is shared by class and not by thread, and it stays valid after the worker has
    // detached and ended.
    EXPECT_EQ(threadCaches[0], mainCache);
    EXPECT_EQ(mainCache->refCount.load(), 3);  // the registry, the main thread, the worker
    // Walker and FastWalker have one cache each, although Walker's was acquired twice.
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 2u);
    TransilScriptCache::Release(threadCaches[0]);
    TransilScriptCache::Release(threadCaches[1]);
    // Three acquires are paired with three releases, made here on the main thread even for the two
    // that the worker acquired.
    TransilScriptCache::Release(mainCache);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);
}

TEST_F(TransilEngineTest, ManyForeignThreadsMayBeAttachedAtOnce)
{
    MakeManager();
    constexpr int kThreads = 6;  // more than a fixed table of four would take
    std::atomic<int> attached{0};
    std::atomic<int> release{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            if (AttachScriptingThread(ScriptingGetRootDomain()) != nullptr)
                ++attached;
            // Each worker stays attached until the main thread lets go, so that the attachments
            // overlap instead of following one another.
            while (release.load() == 0)
                std::this_thread::yield();
            DetachScriptingThread();
        });
    }
    while (attached.load() < kThreads)
        std::this_thread::yield();
    // Set only after the count has reached six, the moment at which all workers are known to be
    // attached together.
    release = 1;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(attached.load(), kThreads);
}

TEST_F(TransilEngineTest, TwoThreadsWrappingOneObjectEndWithOneWrapper)
{
    MakeManager();
    Object* component = Make<Vexil::Component>();
    ScriptingObjectPtr wrappers[2] = {};
    std::atomic<int> ready{0};
    // A small barrier: each side counts itself in and spins until both have arrived, so the two
    // calls start as close together as possible.
    auto wrap = [&](int index) {
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        wrappers[index] = GetOrCreateScriptingObject(component);
    };
    std::thread worker([&] {
        // The worker must be attached before it makes a script object, and it stays attached until
        // `wrap` has returned. The main thread takes the other side of the race.
        AttachScriptingThread(ScriptingGetRootDomain());
        wrap(1);
        DetachScriptingThread();
    });
    wrap(0);
    worker.join();
    ASSERT_NE(wrappers[0], nullptr);
    // Whichever thread comes second must return the wrapper of the first, and the object's cached
    // wrapper has to be that same one.
    EXPECT_EQ(wrappers[0], wrappers[1]);
    EXPECT_EQ(component->GetCachedScriptingObject(), wrappers[0]);
    DeleteObject(component);
}

}  // namespace ScriptingManagerLookupTestsFile
