// TransilBehaviour: a behaviour read from a file gets its script object and fields, binding refuses unusable
// scripts, the script object is bound before its constructor runs, clones keep script and fields, and the
// object model's hooks answer for behaviours.
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Persistence/ObjectSerialization.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include "Platform/Transil/Exception.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

// The fixture's own stand-in class of the same name is not the one under test.
using ObjectTest::LogCapture;
using TransilTest::AbstractWalker;
using TransilTest::Contains;
using TransilTest::Loose;
using TransilTest::NotAScript;
using TransilTest::Settings;
using TransilTest::TransilEngineTest;

namespace BehaviourTest {

// A script with two serialized fields whose constructor records whether it found its engine object.
struct Mover : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Mover);
    int32_t m_Speed;
    Transil::String* m_Label;
    void Ctor()
    {
        ++s_Constructed;
        s_BoundInConstructor = ScriptingObjectGetCachedPtr(this) != nullptr && ScriptingObjectGetInstanceID(this) != 0;
        m_Speed = 3;
    }
    static int s_Constructed;
    static bool s_BoundInConstructor;
};
int Mover::s_Constructed = 0;
bool Mover::s_BoundInConstructor = false;

TRANSIL_DEFINE_CLASS(Mover, "Game", "Mover", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Speed);
    TRANSIL_FIELD(m_Label);
    TRANSIL_CONSTRUCTOR(Ctor);
}

struct Refuser : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Refuser);
    void Ctor() { Transil::Raise<Transil::InvalidOperationException>("refused to start"); }
};

TRANSIL_DEFINE_CLASS(Refuser, "Game", "Refuser", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

}  // namespace BehaviourTest

using BehaviourTest::Mover;

namespace {

// Little-endian bytes of a stored object, written field by field.
struct Bytes {
    std::vector<UInt8> data;
    void Int(SInt32 value) { Raw(&value, 4); }
    void Long(SInt64 value) { Raw(&value, 8); }
    void Byte(UInt8 value) { data.push_back(value); }
    void Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
    void String(const char* text)
    {
        Int(SInt32(std::strlen(text)));
        Raw(text, std::strlen(text));
        Align();
    }
    void Reference(SInt32 fileID, SInt64 pathID) { Int(fileID), Long(pathID); }
    void Raw(const void* bytes, size_t size)
    {
        const UInt8* p = static_cast<const UInt8*>(bytes);
        data.insert(data.end(), p, p + size);
    }
};

class TransilBehaviourTest : public TransilEngineTest {
protected:
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        CreateFileSystemRegistry();
        ASSERT_TRUE(AsyncReadManager::Create());
        CreatePersistentManager();
        TransilBehaviour::InitializeClass();
        MakeManager();
        Mover::s_Constructed = 0;
        Mover::s_BoundInConstructor = false;
    }
    void TearDown() override
    {
        // Everything but the script manager, which the base fixture drops.
        ObjectTest::DeleteEveryObject(m_Manager);
        LoadedObjectQueue pending(kMemTempAlloc);
        PersistentManager::Instance()->MovePendingToQueue(pending);
        for (int group = 0; group < LoadedObjectQueue::kQueueCount; ++group)
            for (const LoadedObjectEntry& entry : pending.GetQueue(group))
                DeleteObjectBackgroundPart(entry.object);
        DestroyPersistentManager();
        TransilBehaviour::CleanupClass();
        DestroyFileSystemRegistry();
        TransilEngineTest::TearDown();
    }

    TransilBehaviour* NewBehaviour() { return Make<TransilBehaviour>(); }
    static Mover* MoverOf(const TransilBehaviour& behaviour)
    {
        return static_cast<Mover*>(static_cast<Transil::Object*>(behaviour.GetInstance()));
    }
    SInt32 IDOf(const std::string& path, SInt64 pathID)
    {
        return PersistentManager::Instance()->ResolveFileObjectID(path, pathID);
    }

    // A file whose path ID 2 is a Mover behaviour named `name` (m_Speed 42, m_Label "hello") with m_Script path
    // ID 1 of the same file, which holds the script when one is given. The behaviour is stored as the engine
    // stores it: Behaviour part, m_Script, m_Name, then the script's fields.
    static ::testing::AssertionResult WriteMoverFile(const std::string& path, const char* name, TransilScript* script)
    {
        Bytes stored;
        stored.Reference(0, 0);  // m_GameObject
        stored.Byte(1);          // m_Enabled
        stored.Align();
        stored.Reference(0, 1);  // m_Script
        stored.String(name);
        stored.Int(42);          // m_Speed
        stored.String("hello");  // m_Label
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        SerializedFileBuilder builder(options);
        if (script != nullptr)
            builder.AddObject(*script, 1);
        const SInt16 scriptIndex = builder.AddScriptReference(0, 1);
        builder.AddRawObject(2, 114, 114, stored.data, nullptr, scriptIndex);
        if (!builder.WriteToFile(path))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess();
    }

    TemporaryFolder m_TemporaryFolder;
    const std::string m_Folder = m_TemporaryFolder.GetPath();
};

}  // namespace

TEST_F(TransilBehaviourTest, ABehaviourReadFromAFileGetsItsScriptObjectAndItsFields)
{
    TransilScript* script = CreateTransilScriptForClass(Mover::StaticClass());
    ASSERT_NE(script, nullptr);
    script->SetExecutionOrder(-20);

    const std::string path = m_Folder + "/behaviour.data";
    ASSERT_TRUE(WriteMoverFile(path, "lonely", script));
    DeleteObject(script);

    ASSERT_NE(PPtrToObject(IDOf(path, 1)), nullptr);
    LogCapture log;
    auto* behaviour = static_cast<TransilBehaviour*>(PPtrToObject(IDOf(path, 2)));
    const std::string text = log.Stop();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(text, "");

    EXPECT_EQ(behaviour->GetScriptInstanceID(), IDOf(path, 1));
    EXPECT_EQ(behaviour->GetClass(), Mover::StaticClass());
    EXPECT_EQ(behaviour->GetScriptType(), kScriptTypeTransilBehaviourDerived);
    EXPECT_NE(behaviour->GetMethods(), nullptr);
    EXPECT_STREQ(behaviour->GetName(), "lonely");
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Game.Mover");
    Mover* mover = MoverOf(*behaviour);
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(behaviour->IsInstanceAlive());
    EXPECT_EQ(ScriptingObjectGetCachedPtr(mover), behaviour);
    EXPECT_EQ(ScriptingObjectGetInstanceID(mover), behaviour->GetInstanceID());
    // Constructed once, before the fields were read into it.
    EXPECT_EQ(Mover::s_Constructed, 1);
    EXPECT_EQ(mover->m_Speed, 42);
    EXPECT_EQ(ScriptingStringToUtf8(mover->m_Label), "hello");

    // Reading the same data again keeps the script object and reads the fields into it.
    dynamic_array<UInt8> data(kMemTempAlloc);
    WriteObjectToMemory(*behaviour, data, 0);
    mover->m_Speed = 7;
    ReadObjectFromMemory(*behaviour, data, 0);
    EXPECT_EQ(MoverOf(*behaviour), mover);
    EXPECT_EQ(mover->m_Speed, 42);
    EXPECT_EQ(Mover::s_Constructed, 1);

    // What the awake queue and the unused-asset sweep ask.
    const ScriptBehaviourHooks& hooks = GetScriptBehaviourHooks();
    EXPECT_EQ(hooks.scriptExecutionOrder(behaviour), -20);
    EXPECT_EQ(hooks.scriptInstanceID(behaviour), IDOf(path, 1));
    std::vector<ScriptingObjectPtr> visited;
    hooks.visitScriptObjects(
        behaviour,
        [](ScriptingObjectPtr object, void* list) {
            static_cast<std::vector<ScriptingObjectPtr>*>(list)->push_back(object);
        },
        &visited);
    EXPECT_EQ(visited, std::vector<ScriptingObjectPtr>{behaviour->GetInstance()});
    EXPECT_TRUE(hooks.callDisableBeforeUnload(behaviour));
}

// A behaviour asked for by reference while its file is not loaded whole (a resource loaded by path from the
// first level's shared assets while another level plays), or listed for a threaded load before its script: its
// script asset is read first, and the behaviour gets its class and fields, or, when the file lacks the script,
// says once that it is missing.
TEST_F(TransilBehaviourTest, ABehaviourAskedForBeforeItsScriptIsReadGetsItsClass)
{
    for (const bool threaded : {false, true})
        for (const bool scriptStored : {true, false}) {
            SCOPED_TRACE(threaded ? "listed for a threaded load" : "asked for by reference");
            SCOPED_TRACE(scriptStored ? "its script in the file" : "its script missing from the file");
            Mover::s_Constructed = 0;
            TransilScript* script = CreateTransilScriptForClass(Mover::StaticClass());
            ASSERT_NE(script, nullptr);
            const std::string path =
                m_Folder + (threaded ? "/threaded-" : "/") + (scriptStored ? "stored.data" : "missing.data");
            ASSERT_TRUE(WriteMoverFile(path, "alone", scriptStored ? script : nullptr));
            DeleteObject(script);

            LogCapture log;
            if (threaded) {
                const SInt32 id = IDOf(path, 2);
                PersistentManager::Instance()->LoadObjectsThreaded(&id, 1, nullptr);
                PersistentManager::Instance()->IntegrateAllPendingObjects();
            }
            auto* behaviour = static_cast<TransilBehaviour*>(PPtrToObject(IDOf(path, 2)));
            const std::string text = log.Stop();
            ASSERT_NE(behaviour, nullptr);
            EXPECT_EQ(behaviour->GetScriptInstanceID(), IDOf(path, 1));
            if (scriptStored) {
                EXPECT_EQ(text, "");
                EXPECT_EQ(behaviour->GetClass(), Mover::StaticClass());
                Mover* mover = MoverOf(*behaviour);
                ASSERT_NE(mover, nullptr);
                EXPECT_EQ(Mover::s_Constructed, 1);
                EXPECT_EQ(mover->m_Speed, 42);
                EXPECT_EQ(ScriptingStringToUtf8(mover->m_Label), "hello");
            } else {
                EXPECT_EQ(LogCapture::CountOccurrences(text, "The referenced script on this Behaviour is missing!"), 1)
                    << text;
                EXPECT_EQ(behaviour->GetClass(), nullptr);
                EXPECT_EQ(behaviour->GetInstance(), nullptr);
            }
            EXPECT_STREQ(behaviour->GetName(), "alone");
            DeleteObject(behaviour);
        }
}

TEST_F(TransilBehaviourTest, UnusableScriptsLeaveTheBehaviourWithoutScriptObject)
{
    struct Case {
        const char* what;
        Transil::Class* klass;
        const char* warning;
    };
    const Case kCases[] = {
        {"missing", nullptr, "The referenced script on this Behaviour is missing!"},
        {"abstract", AbstractWalker::StaticClass(),
         "The class named 'Game.AbstractWalker' is abstract. The script class can't be abstract!"},
        {"other kind", NotAScript::StaticClass(),
         "The class named 'Game.NotAScript' is not derived from TransilBehaviour or ScriptableObject!"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TransilBehaviour* behaviour = NewBehaviour();
        LogCapture log;
        behaviour->SetScript(c.klass, nullptr, nullptr);
        const std::string text = log.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(text, c.warning), 1) << text;
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        EXPECT_EQ(behaviour->GetMethods(), nullptr);
        EXPECT_FALSE(IsValidScriptType(behaviour->GetScriptType()));
        EXPECT_FALSE(behaviour->GetMethod(kScriptUpdate).method != nullptr);
        // Without a script object only the native fields are stored: 12 + 4 + 12 + 4 bytes.
        dynamic_array<UInt8> data(kMemTempAlloc);
        WriteObjectToMemory(*behaviour, data, 0);
        EXPECT_EQ(data.size(), 32u);
        DeleteObject(behaviour);
    }

    // A script asset class is a valid kind.
    TransilBehaviour* asset = NewBehaviour();
    asset->SetScript(Settings::StaticClass(), nullptr, nullptr);
    EXPECT_EQ(asset->GetScriptType(), kScriptTypeScriptableObjectDerived);
    EXPECT_NE(asset->GetInstance(), nullptr);

    // A registered script of an unusable class is refused by name, then the class alone is tried.
    CreateTransilScriptForClass(AbstractWalker::StaticClass());
    TransilBehaviour* behaviour = NewBehaviour();
    LogCapture log;
    behaviour->SetScriptClass(AbstractWalker::StaticClass());
    const std::string text = log.Stop();
    EXPECT_TRUE(Contains(text,
                         "Instance of AbstractWalker couldn't be created. The the script class needs to derive "
                         "from ScriptableObject."))
        << text;
    EXPECT_TRUE(Contains(text, "is abstract")) << text;
    EXPECT_EQ(behaviour->GetScriptInstanceID(), 0);
    EXPECT_EQ(behaviour->GetInstance(), nullptr);

    // An unchanged (empty) reference on a behaviour without class only reports the missing script.
    TransilBehaviour* empty = NewBehaviour();
    LogCapture again;
    empty->AssignScript(PPtr<TransilScript>());
    EXPECT_EQ(LogCapture::CountOccurrences(again.Stop(), "The referenced script on this Behaviour is missing!"), 1);
}

TEST_F(TransilBehaviourTest, TheScriptObjectIsBoundBeforeItsConstructorRuns)
{
    TransilBehaviour* behaviour = NewBehaviour();
    behaviour->SetScriptClass(Mover::StaticClass());  // no registered script: from the class alone
    EXPECT_TRUE(Mover::s_BoundInConstructor);
    ASSERT_NE(MoverOf(*behaviour), nullptr);
    EXPECT_EQ(MoverOf(*behaviour)->m_Speed, 3);
    EXPECT_EQ(behaviour->GetScriptClassName(), "Mover");

    // A constructor that throws is logged; the binding stays.
    TransilBehaviour* refusing = NewBehaviour();
    LogCapture log;
    refusing->SetScriptClass(BehaviourTest::Refuser::StaticClass());
    EXPECT_TRUE(Contains(log.Stop(), "refused to start"));
    EXPECT_NE(refusing->GetInstance(), nullptr);
    EXPECT_TRUE(refusing->IsInstanceAlive());

    // Rebinding unbinds the old script object: it no longer points at the behaviour.
    ScriptingObjectPtr old = behaviour->GetInstance();
    behaviour->SetScript(Loose::StaticClass(), nullptr, nullptr);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(old), nullptr);
    EXPECT_NE(behaviour->GetInstance(), old);
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Loose");
}

TEST_F(TransilBehaviourTest, ACloneKeepsTheScriptAndTheFields)
{
    // First with no script registered for the class (the source has a class but no m_Script), then with one.
    TransilScript* script = nullptr;
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "through its script" : "from its class alone");
        if (registered)
            script = CreateTransilScriptForClass(Mover::StaticClass());
        TransilBehaviour* source = NewBehaviour();
        source->SetScriptClass(Mover::StaticClass());
        EXPECT_EQ(source->GetScriptInstanceID(), registered ? script->GetInstanceID() : 0);
        MoverOf(*source)->m_Speed = 9;
        MoverOf(*source)->m_Label = Transil::String::New("cloned");

        auto* copy = static_cast<TransilBehaviour*>(ProduceClone(*source));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetClass(), Mover::StaticClass());
        CopySerializedState(*source, *copy);
        EXPECT_EQ(copy->GetScriptInstanceID(), source->GetScriptInstanceID());
        ASSERT_NE(MoverOf(*copy), nullptr);
        EXPECT_NE(MoverOf(*copy), MoverOf(*source));
        EXPECT_EQ(MoverOf(*copy)->m_Speed, 9);
        EXPECT_EQ(ScriptingStringToUtf8(MoverOf(*copy)->m_Label), "cloned");
        EXPECT_EQ(ScriptingObjectGetCachedPtr(MoverOf(*copy)), copy);
    }
}

TEST_F(TransilBehaviourTest, HooksAnswerForBehavioursWithoutScript)
{
    TransilBehaviour* behaviour = NewBehaviour();
    const ScriptBehaviourHooks& hooks = GetScriptBehaviourHooks();
    EXPECT_EQ(hooks.scriptExecutionOrder(behaviour), 0);
    EXPECT_EQ(hooks.scriptInstanceID(behaviour), 0);
    int visits = 0;
    hooks.visitScriptObjects(
        behaviour, [](ScriptingObjectPtr, void* count) { ++*static_cast<int*>(count); }, &visits);
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(hooks.callDisableBeforeUnload(behaviour));

    // The loader's step: a script that is not there (or not read yet) leaves the reference and the behaviour
    // unbound; the behaviour's read that follows says a missing script is missing.
    LogCapture log;
    hooks.setScriptFromLoad(behaviour, 1234, nullptr);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(behaviour->GetScriptInstanceID(), 1234);
    EXPECT_EQ(behaviour->GetScriptClassName(), "");

    EXPECT_FALSE(hooks.willDestroyHasRun(*behaviour));
    EXPECT_TRUE(hooks.assignScript(*behaviour, Mover::StaticClass()));
    EXPECT_EQ(hooks.scriptClassName(*behaviour), "Mover");

    // Without a game object the name is the behaviour's own.
    behaviour->SetName("alone");
    EXPECT_STREQ(behaviour->GetName(), "alone");
}

TEST_F(TransilBehaviourTest, TheStoredLayoutPutsTheScriptFieldsAfterTheBehavioursOwn)
{
    TransilBehaviour* behaviour = NewBehaviour();
    TypeTree bare;
    GenerateTypeTreeForObject(*behaviour, bare, 0);
    EXPECT_STREQ(bare.Root().GetName(), "Base");
    EXPECT_STREQ(bare.Root().GetTypeName(), "TransilBehaviour");
    EXPECT_EQ(ManagerTest::ChildNames(bare, ""),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Script", "m_Name"}));
    EXPECT_STREQ(bare.Root().FindByPath("m_Script").GetTypeName(), "PPtr<TransilScript>");
    EXPECT_EQ(ManagerTest::ChildNames(bare, "m_Script"), (std::vector<std::string>{"m_FileID", "m_PathID"}));
    EXPECT_STREQ(bare.Root().FindByPath("m_Name").GetTypeName(), "string");
    EXPECT_EQ(bare.Root().FindByPath("m_Name").GetNode().m_MetaFlag & 1u, 1u);

    behaviour->SetScriptClass(Mover::StaticClass());
    TypeTree withScript;
    GenerateTypeTreeForObject(*behaviour, withScript, 0);
    EXPECT_EQ(ManagerTest::ChildNames(withScript, ""),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Script", "m_Name", "m_Speed", "m_Label"}));
}

namespace {
// Replaces one instance ID by another, as cloning and the remapper do.
class SwapID : public GenerateIDFunctor {
public:
    SwapID(SInt32 from, SInt32 to) : m_From(from), m_To(to) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32) override
    {
        return oldInstanceID == m_From ? m_To : oldInstanceID;
    }
    SInt32 m_From, m_To;
};
}  // namespace

TEST_F(TransilBehaviourTest, ARemappedScriptReferenceRebindsTheBehaviour)
{
    TransilScript* mover = CreateTransilScriptForClass(Mover::StaticClass());
    TransilScript* loose = CreateTransilScriptForClass(Loose::StaticClass());
    TransilBehaviour* behaviour = NewBehaviour();
    behaviour->AssignScript(PPtr<TransilScript>(mover));
    ScriptingObjectPtr before = behaviour->GetInstance();
    ASSERT_NE(before, nullptr);

    // A walk that does not write back leaves the binding alone.
    SwapID swap(mover->GetInstanceID(), loose->GetInstanceID());
    PPtrRemapTransfer look(0, false);
    look.SetGenerateIDFunctor(&swap);
    behaviour->VirtualRedirectTransfer(look);
    EXPECT_EQ(behaviour->GetInstance(), before);

    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&swap);
    behaviour->VirtualRedirectTransfer(remap);
    EXPECT_EQ(behaviour->GetScriptInstanceID(), loose->GetInstanceID());
    EXPECT_EQ(behaviour->GetClass(), Loose::StaticClass());
    EXPECT_NE(behaviour->GetInstance(), before);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(before), nullptr);
}
