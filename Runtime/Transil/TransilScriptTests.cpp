// TransilScript and its shared cache: script kinds, the method table built from the lifecycle names and the
// message table, sharing and release, the stored form, and the manager's set of scripts.
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include "Platform/Transil/Collections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace TransilScriptTestsFile {

using namespace TransilTest;
using ManagerTest::StreamBuilder;
using ObjectTest::LogCapture;

namespace {

// Fixture that gives each test a fresh manager and clears up the scripts it makes. NewScript
// records what it creates in m_Scripts, Delete takes a script out of that list before destroying
// it, and TearDown destroys whatever is left. MessageSlot turns a message name into its index in a
// cache's method table, so the tests need no fixed message numbers.
class TransilScriptTest : public TransilEngineTest {
protected:
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        // The base set-up has to come first. The manager made here owns the registry and the
        // script set that the tests count, so those counts start from nothing in each test.
        MakeManager();
    }
    void TearDown() override
    {
        // Scripts go before the base tear-down, because destroying one releases its cache into the
        // registry of a manager that must still exist.
        for (TransilScript* script : m_Scripts)
            DeleteObject(script);
        m_Scripts.clear();
        TransilEngineTest::TearDown();
    }
    // The returned script stays owned by the fixture. A test that wants it gone early has to call
    // Delete, since a plain DeleteObject would leave a dangling pointer for TearDown to delete
    // again.
    TransilScript* NewScript(Transil::Class* klass)
    {
        TransilScript* script = CreateTransilScriptForClass(klass);
        m_Scripts.push_back(script);
        return script;
    }
    void Delete(TransilScript* script)
    {
        // The script must be in m_Scripts: erasing the end iterator that find returns for an
        // unknown pointer is undefined behaviour.
        m_Scripts.erase(std::find(m_Scripts.begin(), m_Scripts.end(), script));
        DeleteObject(script);
    }
    // Message j sits after the 28 named slots, so message 0 is slot 28 and message 3 is slot 31.
    // An unknown name records a test failure and gives -1, which is not a valid slot.
    static int MessageSlot(const char* name)
    {
        const MessageHandlerTable* table = GetMessageHandlerTable();
        for (int j = 0; j < table->GetMessageCount(); ++j)
            if (std::strcmp(table->GetMessageName(j), name) == 0)
                return kScriptMethodCount + j;
        ADD_FAILURE() << name;
        return -1;
    }

    // Scripts still to be destroyed by TearDown. A test that makes a script without NewScript must
    // either push it here or delete it itself.
    std::vector<TransilScript*> m_Scripts;
};

// Finds a method by name, with index choosing among overloads in the order the class lists them.
// Null when there are not that many.
ScriptingMethodPtr Declared(Transil::Class* klass, const char* name, int index = 0)
{
    int seen = 0;
    // seen++ runs only after the name has matched, so it counts overloads and not methods: index 1
    // skips the first match and returns the second.
    for (const Transil::Method* method : klass->Methods())
        if (std::strcmp(method->m_Name, name) == 0 && seen++ == index)
            return method;
    return nullptr;
}

}  // namespace

// A class that cannot be a script still gets a cache, and so does a null class; the reason is the
// negative scriptType, not a null result. The test depends on this, as it reads the cache without
// a null check.
TEST_F(TransilScriptTest, ScriptKindsSayWhyAClassCannotRunAsAScript)
{
    struct Case {
        const char* what;
        Transil::Class* klass;
        int type;
    };
    const Case kCases[] = {
        {"behaviour", Walker::StaticClass(), kScriptTypeTransilBehaviourDerived},
        {"asset", Settings::StaticClass(), kScriptTypeScriptableObjectDerived},
        {"abstract", AbstractWalker::StaticClass(), kScriptTypeClassIsAbstract},
        {"generic", Transil::ClassOf<Transil::List<int32_t>>(), kScriptTypeClassIsGeneric},
        {"other base", NotAScript::StaticClass(), kScriptTypeClassNotDerived},
        {"missing", nullptr, kScriptTypeScriptMissing},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TransilScriptCache* cache = AcquireScriptCache(c.klass, nullptr);
        EXPECT_EQ(cache->scriptType, c.type);
        EXPECT_EQ(IsValidScriptType(cache->scriptType), c.type >= 0);
        // Only the valid kinds, 0 and above, carry a method table. For a negative kind the table
        // is empty, so there is no slot to index.
        EXPECT_EQ(cache->methods.empty(), c.type < 0);
        // Each case gives back its hold before the next, which is why the registry must be empty
        // after the loop: no kind, valid or not, may leave a cache behind.
        TransilScriptCache::Release(cache);
    }
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);
    EXPECT_EQ(GetScriptTypeErrorMessage(-3, "Foo"), "The class named 'Foo' does not exist!");
    EXPECT_EQ(GetScriptTypeErrorMessage(-1, ""), "The class named 'Unknown' is not yet initialized!");
    // The message for kind -7 has no place for the class name, so "Foo" does not appear in it.
    EXPECT_EQ(GetScriptTypeErrorMessage(-7, "Foo"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(GetScriptTypeErrorMessage(2, "Foo"), "");
    EXPECT_EQ(GetScriptTypeErrorMessage(-9, "Foo"), "");
}

TEST_F(TransilScriptTest, MethodTableTakesLifecycleMethodsWithTheirRequiredSignatures)
{
    // The capture must start before the script is made. Script errors are logged while a cache is
    // being built, and a cache found in the registry would log nothing.
    LogCapture log;
    TransilScript* script = NewScript(Walker::StaticClass());
    const std::string text = log.Stop();
    TransilScriptCache* cache = script->GetScriptCache();
    ASSERT_NE(cache, nullptr);
    Transil::Class* walker = Walker::StaticClass();
    // An assertion, not an expectation, because the loop below indexes this table up to the
    // message slots.
    ASSERT_EQ(cache->methods.size(), size_t(kScriptMethodCount + GetMessageHandlerTable()->GetMessageCount()));
    struct Slot {
        int index;
        ScriptingMethodPtr method;
    };
    // Methods are compared by pointer, so an overload or a base method of the same name would not
    // pass. Null means the class's method was refused for its signature or that the slot is not
    // filled for scripts.
    const Slot kSlots[] = {
        {kScriptUpdate, Declared(walker, "Update")},
        {kScriptLateUpdate, nullptr},   // takes a parameter
        {kScriptFixedUpdate, nullptr},  // a coroutine
        {kScriptAwake, nullptr},        // static
        {kScriptStart, nullptr},        // a coroutine Start goes to the coroutine slot only
        {kScriptCoroutineStart, Declared(walker, "Start")},
        {kScriptOnRenderImage, nullptr},  // (RenderTexture, int)
        {MessageSlot("OnParticleCollision"), Declared(walker, "OnParticleCollision", 0)},
        {MessageSlot("OnBecameVisible"), nullptr},
        {MessageSlot("OnApplicationPause"), Declared(walker, "OnApplicationPause")},
        {MessageSlot("OnLevelWasLoaded"), nullptr},
        {MessageSlot("OnApplicationQuit"), Declared(walker, "OnApplicationQuit")},
        {MessageSlot("OnTransformChanged"), nullptr},  // not for scripts
    };
    for (const Slot& s : kSlots) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(cache->GetMethod(s.index).method, s.method);
    }
    const char* kLogged[] = {
        "Script error (Walker): LateUpdate() can not take parameters.",
        "Script error (Walker): FixedUpdate() can not be a coroutine.",
        ("Script error(Walker): OnRenderImage.\nThe function parameters have to be of type: RenderTexture and "
         "RenderTexture.\nThe function will be ignored."),
        "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
        "Script error: OnLevelWasLoaded\nThis message parameter has to be of type: \nThe message will be ignored.",
    };
    for (const char* logged : kLogged)
        EXPECT_TRUE(Contains(text, logged)) << logged << "\n" << text;
    // A coroutine Start is legal and has its own slot, so unlike the coroutine FixedUpdate it must
    // not be reported.
    EXPECT_FALSE(Contains(text, "Start()"));
    EXPECT_FALSE(cache->isStateMachineBehaviour);
}

TEST_F(TransilScriptTest, DerivedMethodsReplaceTheirBasesAndParametersFollowEngineClasses)
{
    TransilScriptCache* fast = NewScript(FastWalker::StaticClass())->GetScriptCache();
    EXPECT_EQ(fast->GetMethod(kScriptUpdate).method, Declared(FastWalker::StaticClass(), "Update"));
    // FastWalker's table also holds what it inherits: the slot for a message it does not replace
    // points to Walker's own method.
    EXPECT_EQ(fast->GetMethod(MessageSlot("OnApplicationQuit")).method,
              Declared(Walker::StaticClass(), "OnApplicationQuit"));
    EXPECT_EQ(fast->GetMethod(MessageSlot("OnAnimatorIK")).method, Declared(FastWalker::StaticClass(), "OnAnimatorIK"));

    // Started after FastWalker's cache is built, so that the text holds only the errors of
    // ParticleWatcher.
    LogCapture log;
    TransilScriptCache* watcher = NewScript(ParticleWatcher::StaticClass())->GetScriptCache();
    EXPECT_TRUE(watcher->GetMethod(MessageSlot("OnParticleCollision")).IsEmpty());
    EXPECT_TRUE(Contains(log.Stop(), "This message parameter has to be of type: GameObject\n"));
}

TEST_F(TransilScriptTest, ScriptsOfOneClassShareOneCacheUntilTheLastReleasesIt)
{
    TransilScript* first = NewScript(Walker::StaticClass());
    TransilScript* second = NewScript(Walker::StaticClass());
    TransilScriptCache* cache = first->GetScriptCache();
    EXPECT_EQ(second->GetScriptCache(), cache);
    // One hold for the registry and one for each of the two scripts.
    EXPECT_EQ(cache->refCount.load(), 3);
    // The key uses the image name without ".dll", while GetAssemblyName returns it with the
    // extension.
    EXPECT_EQ(m_Manager->FindScriptCache("TestScripts:Game:Walker"), cache);
    // The count goes from 3 to 2 and back to 3. The second script's hold keeps the cache alive in
    // between, so the pointer stays the same.
    first->RebuildFromClass(Walker::StaticClass());  // a rebuild releases before it takes again
    EXPECT_EQ(first->GetScriptCache(), cache);
    EXPECT_EQ(cache->refCount.load(), 3);
    Delete(first);
    EXPECT_EQ(cache->refCount.load(), 2);
    Delete(second);
    // The last script's release takes the count from 2 to 1. Only the registry's own hold is then
    // left, and that does not keep a cache: it leaves the registry.
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);

    TransilScript* third = NewScript(Walker::StaticClass());
    EXPECT_EQ(third->GetScriptCache()->refCount.load(), 2);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 1u);
    // Cleanup drops the cache but leaves the script object alive, so TearDown later destroys a
    // script whose cache is already null.
    third->MainThreadCleanup();
    EXPECT_EQ(third->GetScriptCache(), nullptr);
    EXPECT_EQ(third->GetScriptType(), kScriptTypeNotInitialized);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);
}

TEST_F(TransilScriptTest, ScriptsAreMadeForClassesAndFoundByClassAndName)
{
    TransilScript* walker = NewScript(Walker::StaticClass());
    EXPECT_EQ(walker->GetClassID(), 115);
    EXPECT_EQ(GetBaseClassID(115), TextAsset::GetClassIDStatic());
    EXPECT_EQ(walker->GetScriptClassName(), "Walker");
    EXPECT_EQ(walker->GetNamespace(), "Game");
    EXPECT_EQ(walker->GetAssemblyName(), "TestScripts.dll");
    EXPECT_EQ(walker->GetScriptFullClassName(), "Game.Walker");
    EXPECT_EQ(walker->GetClass(), Walker::StaticClass());
    EXPECT_EQ(walker->GetScriptType(), kScriptTypeTransilBehaviourDerived);

    TransilScript* loose = NewScript(Loose::StaticClass());
    EXPECT_EQ(loose->GetScriptFullClassName(), "Loose");
    // An empty namespace keeps its separator in the key, hence the two colons, whereas the full
    // class name drops the dot.
    EXPECT_EQ(loose->GetScriptCache()->classKey, "TestScripts::Loose");

    EXPECT_EQ(FindScriptByClassName("Walker"), walker);
    EXPECT_EQ(FindScriptByClassName("walker"), nullptr);
    EXPECT_EQ(FindScriptByClass(Loose::StaticClass()), loose);
    EXPECT_EQ(FindScriptByClass(nullptr), nullptr);
    EXPECT_EQ(m_Manager->GetScripts().size(), 2u);
    // A script that is gone leaves the set at the next search.
    Delete(walker);
    // This search also does the clean-up: it meets the entry of the deleted script and drops it,
    // taking the set from 2 to 1. The size check has to follow it, because deleting alone is not
    // what the test relies on to shrink the set.
    EXPECT_EQ(FindScriptByClassName("Walker"), nullptr);
    EXPECT_EQ(m_Manager->GetScripts().size(), 1u);
}

TEST_F(TransilScriptTest, StoresVersionFourWithoutTheTextAssetFields)
{
    TransilScript* script = NewScript(Walker::StaticClass());
    script->SetName("Walker");
    script->SetExecutionOrder(-5);
    // Gives the script a text that would show up in the bytes if the text asset's fields were
    // stored.
    script->SetScriptText("ignored");
    const std::vector<UInt8> bytes = ManagerTest::WriteObject(*script);
    // Builds the expected bytes by hand: name 12, order 4, hash 16, then strings of 12, 8 and 20,
    // and 1 for the flag, 73 in all. A string is a 4-byte length and its characters, padded to a
    // multiple of 4, so "Walker" takes 4 + 6 + 2.
    auto stored = [](bool swapped, bool editor) {
        StreamBuilder builder(swapped);
        builder.String("Walker").Int(UInt32(-5));
        std::vector<UInt8> out = builder.Bytes();
        out.insert(out.end(), 16, 0);  // the cleared properties hash
        // A second builder starts again at offset 0. Its padding still agrees with the whole
        // stream because the part before it is 32 bytes, a multiple of 4.
        const std::vector<UInt8> strings =
            StreamBuilder(swapped).String("Walker").String("Game").String("TestScripts.dll").Bytes();
        out.insert(out.end(), strings.begin(), strings.end());
        out.push_back(editor ? 1 : 0);
        return out;
    };
    EXPECT_EQ(bytes, stored(false, false));

    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        TransilScript* read = Make<TransilScript>();
        std::vector<UInt8> input = stored(swapped, true);
        // The same offset serves both byte orders, since the hash is stored as single bytes that
        // swapping leaves in place.
        input[16] = 0xAB;  // hash byte 0, after the name (12 bytes) and the order
        // The returned count must equal the input size, which shows that the read ends exactly
        // after the one-byte flag.
        EXPECT_EQ(ManagerTest::ReadObject(*read, input, swapped), SInt64(input.size()));
        EXPECT_EQ(read->GetExecutionOrder(), -5);
        EXPECT_EQ(read->GetPropertiesHash().bytes[0], 0xAB);
        EXPECT_EQ(read->GetScriptClassName(), "Walker");
        EXPECT_EQ(read->GetAssemblyName(), "TestScripts.dll");
        EXPECT_TRUE(read->IsEditorScript());
        EXPECT_EQ(read->GetScript().size(), 0u);
        DeleteObject(read);
    }

    TypeTree tree;
    GenerateTypeTreeForObject(*script, tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "TransilScript");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
    EXPECT_EQ(ManagerTest::ChildNames(tree, ""),
              (std::vector<std::string>{"m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace",
                                        "m_AssemblyName", "m_IsEditorScript"}));
    const std::vector<std::string> hashBytes = ManagerTest::ChildNames(tree, "m_PropertiesHash");
    ASSERT_EQ(hashBytes.size(), 16u);
    EXPECT_EQ(hashBytes[15], "bytes[15]");
    EXPECT_STREQ(tree.Root().FindByPath("m_PropertiesHash").GetTypeName(), "Hash128");
    EXPECT_STREQ(tree.Root().FindByPath("m_PropertiesHash.bytes[0]").GetTypeName(), "UInt8");
    EXPECT_STREQ(tree.Root().FindByPath("m_IsEditorScript").GetTypeName(), "bool");
    EXPECT_EQ(tree.Root().FindByPath("m_ExecutionOrder").GetNode().m_MetaFlag & 0x10u, 0x10u);

    TransilScript* checked = Make<TransilScript>();
    // Reads the bytes with the tree of the current version as their description; writing the
    // result again must give the same bytes.
    ManagerTest::ReadObjectChecked(*checked, bytes, tree);
    EXPECT_EQ(ManagerTest::WriteObject(*checked), bytes);
    DeleteObject(checked);
}

namespace {

// The stored layout of a version 1 script: the assembly named by an identifier.
struct VersionOneScript {
    std::string name, className, nameSpace, identifier;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The declared version goes into the type tree, which is how the reading script can tell
        // this old layout from version 4. The fields below must keep the order in which the test
        // writes its bytes.
        transfer.DeclareVersion(1);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(className, "m_ClassName");
        transfer.Transfer(nameSpace, "m_Namespace");
        transfer.Transfer(identifier, "m_AssemblyIdentifier");
    }
};

}  // namespace

// The two special identifiers replace the stored namespace as well as naming the assembly, so
// "Kept" is lost there. Any other identifier is wrapped, "Game" becoming "Assembly - Game.dll",
// and the namespace stays.
TEST_F(TransilScriptTest, VersionOneAssemblyIdentifiersAreConverted)
{
    struct Case {
        const char* identifier;
        const char* assembly;
        const char* nameSpace;
    };
    const Case kCases[] = {
        {"Vexil Engine Special", "VexilEngine.dll", "VexilEngine"},
        {"Vexil Editor Special", "VexilEditor.dll", "VexilEditor"},
        {"Game", "Assembly - Game.dll", "Kept"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.identifier);
        VersionOneScript old{"Old", "Walker", "Kept", c.identifier};
        TypeTree tree;
        TypeTreeTransfer declare(tree, 0, &old, sizeof(old));
        declare.TransferRoot(old, "TransilScript");
        // Written in the order of VersionOneScript::Transfer, because the tree declared above is
        // what describes these bytes to the reader.
        const std::vector<UInt8> bytes = StreamBuilder(false)
                                             .String(old.name)
                                             .String(old.className)
                                             .String(old.nameSpace)
                                             .String(old.identifier)
                                             .Bytes();
        TransilScript* read = Make<TransilScript>();
        ManagerTest::ReadObjectChecked(*read, bytes, tree);
        EXPECT_STREQ(read->GetName(), "Old");
        EXPECT_EQ(read->GetScriptClassName(), "Walker");
        EXPECT_EQ(read->GetAssemblyName(), c.assembly);
        EXPECT_EQ(read->GetNamespace(), c.nameSpace);
        DeleteObject(read);
    }
}

TEST_F(TransilScriptTest, TheLoadingThreadBuildsTheCacheAndTheMainThreadKeepsIt)
{
    // Made without a class, unlike NewScript, so that Init sets only the names and the cache is
    // still null when the loader thread starts.
    TransilScript* script = Make<TransilScript>();
    m_Scripts.push_back(script);
    script->Init("", "Walker", "Game", "TestScripts.dll", false);
    EXPECT_EQ(script->GetScriptCache(), nullptr);
    std::thread loader([&] {
        // The thread must be attached to the runtime before it looks up a class, and detached
        // before it ends. A failed assertion here only leaves the lambda; the null check after the
        // join then stops the test.
        ASSERT_NE(AttachScriptingThread(ScriptingGetRootDomain()), nullptr);
        script->AwakeFromLoadThreaded();
        DetachScriptingThread();
    });
    // The join orders the loader's write of the cache pointer before the main thread's reads of
    // it.
    loader.join();
    TransilScriptCache* cache = script->GetScriptCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->klass, Walker::StaticClass());
    script->AwakeFromLoad(kDidLoadFromDisk);  // the threaded step already ran
    EXPECT_EQ(script->GetScriptCache(), cache);
    EXPECT_EQ(cache->refCount.load(), 2);
    script->AwakeFromLoad(kDefaultAwakeFromLoad);  // rebuilt: its only holder released it first
    ASSERT_NE(script->GetScriptCache(), nullptr);
    // Checks the class and not the pointer: the script was the only holder, so the old cache was
    // freed and the new one may lie at another address.
    EXPECT_EQ(script->GetScriptCache()->klass, Walker::StaticClass());
    EXPECT_EQ(script->GetScriptCache()->refCount.load(), 2);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 1u);
}

// Covers both paths of the registry under contention. Walker's cache is held throughout, so it is
// found again each time, while the Settings cache has no lasting holder and can be freed and
// rebuilt whenever both threads have let go.
TEST_F(TransilScriptTest, CachesTakenAndReleasedOnTwoThreadsAtOnceStayShared)
{
    constexpr int kRounds = 300;
    TransilScriptCache* held = AcquireScriptCache(Walker::StaticClass(), nullptr);
    // Takes and releases in equal numbers, so after both threads finish the counts must be back
    // where they began.
    auto churn = [] {
        for (int i = 0; i < kRounds; ++i) {
            TransilScriptCache* walker = AcquireScriptCache(Walker::StaticClass(), nullptr);
            TransilScriptCache* settings = AcquireScriptCache(Settings::StaticClass(), nullptr);
            TransilScriptCache::Release(walker);
            TransilScriptCache::Release(settings);
        }
    };
    std::thread worker([&] {
        AttachScriptingThread(ScriptingGetRootDomain());
        churn();
        DetachScriptingThread();
    });
    churn();
    worker.join();
    // The registry's hold and the one in held. A lost or doubled count over the 600 rounds of the
    // two threads would show here.
    EXPECT_EQ(held->refCount.load(), 2);
    EXPECT_EQ(m_Manager->FindScriptCache("TestScripts:Game:Walker"), held);
    // Only Walker's cache remains; the last release of the Settings cache, on whichever thread it
    // fell, removed it.
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 1u);
    TransilScriptCache::Release(held);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), 0u);
}

}  // namespace TransilScriptTestsFile
