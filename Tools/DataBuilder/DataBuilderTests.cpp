// The data builder: sources built into serialized files and read back through the persistent manager, the
// source errors it refuses, and the project's own built-in data.
#include "TestSupport/LogCapture.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Tessary/ParsedShader.h"
#include "Runtime/Shaders/Tessary/SubShader.h"
#include "Runtime/Serialization/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Persistence/ResourceManager.h"
#include "Runtime/Transil/TextAsset.h"
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace DataBuilderTest {
constexpr int kProbeClassID = 285;  // free in the engine's table

// One field of each kind a source can set, with defaults that are not zero so kept defaults show.
struct ProbePair {
    SInt32 first = 0;
    float second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

class BuilderProbe : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(BuilderProbe, Object)
public:
    BuilderProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.AlignTo4();
        transfer.Transfer(m_Small, "m_Small");
        transfer.AlignTo4();
        transfer.Transfer(m_Unsigned, "m_Unsigned");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Precise, "m_Precise");
        transfer.Transfer(m_Label, "m_Label");
        transfer.Transfer(m_Words, "m_Words");
        transfer.Transfer(m_Pairs, "m_Pairs");
        transfer.Transfer(m_Nested, "m_Nested");
        transfer.Transfer(m_Other, "m_Other");
        transfer.Transfer(m_Target, "m_Target");
    }

    bool m_Flag = true;
    UInt8 m_Byte = 7;
    SInt16 m_Small = -3;
    UInt32 m_Unsigned = 11;
    SInt64 m_Big = 5;
    float m_Scale = 2.5f;
    double m_Precise = 0.25;
    std::string m_Label = "default";
    std::vector<std::string> m_Words{"kept"};
    std::vector<ProbePair> m_Pairs;
    ProbePair m_Nested{9, 1.5f};
    PPtr<Object> m_Other;
    PPtr<Transform> m_Target;
};

VEXIL_IMPLEMENT_OBJECT_CLASS(BuilderProbe, kProbeClassID, false)
}  // namespace DataBuilderTest

namespace {
using DataBuilderTest::BuilderProbe;
using DataBuilderTest::kProbeClassID;

void DeleteEveryObject()
{
    std::vector<Object*> objects;
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    map->ForEachEntry(
        [](SInt32, Object* object, void* list) { static_cast<std::vector<Object*>*>(list)->push_back(object); },
        &objects);
    for (Object* object : objects)
        DeleteObject(object);
}

class DataBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPersistentManagerHooks();
        ResetSerializationHooks();
        ResetScriptBehaviourHooks();
        CreateFileSystemRegistry();
        ASSERT_TRUE(AsyncReadManager::Create());
        InitializeObjectSystem();
        InitializeObjectEventPool();
        RegisterDataBuilderClassLifecycles();
        SetClassLifecycleCallbacks(kProbeClassID, &BuilderProbe::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassRegistry();
        RunClassInitializeCallbacks();
        GetManagerContext().InitializeClassIDs();
        // The script manager of the project data opens the engine's assembly when it wakes.
        SetMainThreadID(CurrentThreadID());
        RegisterScriptingAPIClasses();
        ASSERT_TRUE(ScriptingRuntimeInitialize());
        CreatePersistentManager();
        std::string pattern = (std::filesystem::temp_directory_path() / "data-builder-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        m_Sources = m_Folder + "/sources";
        m_Output = m_Folder + "/Data";
        std::filesystem::create_directories(m_Sources);
    }

    void TearDown() override
    {
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            GetManagerContext().SetManager(slot, nullptr);
        DeleteEveryObject();
        DestroyPersistentManager();
        ScriptingRuntimeShutdown();
        RunClassCleanupCallbacks();
        CleanupObjectEventPool();
        CleanupObjectSystem();
        ResetScriptBehaviourHooks();
        DestroyFileSystemRegistry();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    void WriteSource(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Sources + "/" + name) << text;
    }
    std::string OutputPath(const std::string& name) const { return m_Output + "/" + name; }
    template <class T>
    T* Load(const std::string& path, SInt64 pathID)
    {
        Object* object = PPtrToObject(PersistentManager::Instance()->ResolveFileObjectID(path, pathID));
        EXPECT_NE(object, nullptr) << path << " " << pathID;
        return dynamic_cast<T*>(object);
    }

    std::string m_Folder, m_Sources, m_Output;
};

TEST_F(DataBuilderTest, ValuesReferencesAndHierarchyReadBackAsWritten)
{
    // "props" reaches "scene" through the path it is referenced by: the persistent manager opens it there.
    WriteSource("scene.json", R"({
      "output": "scene",
      "objects": [
        {"class": "BuilderProbe", "name": "Probe", "fields": {
          "m_Flag": false, "m_Byte": 255, "m_Small": -32768, "m_Unsigned": 4294967295,
          "m_Big": -9007199254740993, "m_Scale": -0.5, "m_Precise": 1e-300,
          "m_Label": "héllo", "m_Words": ["one", "", "three"],
          "m_Pairs": [{"first": 1, "second": 0.5}, {"second": 2}],
          "m_Nested": {"second": 4},
          "m_Other": {"ref": "Crate", "file": "props"},
          "m_Target": {"ref": "Child Transform"}}},
        {"class": "BuilderProbe", "name": "Untouched"},
        {"class": "BuilderProbe", "name": "Sparse", "pathID": 101, "fields": {
          "m_Small": 5, "m_Label": "x", "m_Nested": {"first": 2}}},
        {"class": "GameObject", "name": "Root", "fields": {
          "m_Name": "Root", "m_Component": [{"first": 4, "second": {"ref": "Root Transform"}}]}},
        {"class": "Transform", "name": "Root Transform", "fields": {
          "m_GameObject": {"ref": "Root"}, "m_LocalPosition": {"x": 1, "y": 2, "z": 3},
          "m_Children": [{"ref": "Child Transform"}]}},
        {"class": "GameObject", "name": "Child", "pathID": 100, "fields": {
          "m_Name": "Child", "m_Component": [{"first": 4, "second": {"ref": "Child Transform"}}]}},
        {"class": "Transform", "name": "Child Transform", "fields": {
          "m_GameObject": {"ref": "Child"}, "m_Father": {"ref": "Root Transform"},
          "m_LocalScale": {"x": 2, "y": 2, "z": 2}}}
      ]})");
    WriteSource("props.json", R"({"output": "props", "referencedAs": ")" + m_Folder + R"(/Data/props",
      "objects": [{"class": "BuilderProbe", "name": "Crate", "pathID": 7, "fields": {"m_Label": "crate"}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(GetInstanceIDMap()->Size(), 0u) << "the builder deletes what it made";

    const std::string scene = OutputPath("scene");
    BuilderProbe* probe = Load<BuilderProbe>(scene, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->m_Flag);
    EXPECT_EQ(probe->m_Byte, 255);
    EXPECT_EQ(probe->m_Small, -32768);
    EXPECT_EQ(probe->m_Unsigned, 4294967295u);
    EXPECT_EQ(probe->m_Big, -9007199254740993LL);
    EXPECT_EQ(probe->m_Scale, -0.5f);
    EXPECT_EQ(probe->m_Precise, 1e-300);
    EXPECT_EQ(probe->m_Label, "héllo");
    EXPECT_EQ(probe->m_Words, (std::vector<std::string>{"one", "", "three"}));
    ASSERT_EQ(probe->m_Pairs.size(), 2u);
    // Array elements start from zero; a record keeps the defaults of the fields the source leaves out.
    EXPECT_EQ(probe->m_Pairs[0].first, 1);
    EXPECT_EQ(probe->m_Pairs[0].second, 0.5f);
    EXPECT_EQ(probe->m_Pairs[1].first, 0);
    EXPECT_EQ(probe->m_Pairs[1].second, 2.0f);
    EXPECT_EQ(probe->m_Nested.first, 9);
    EXPECT_EQ(probe->m_Nested.second, 4.0f);

    const std::string props = m_Folder + "/Data/props";
    EXPECT_EQ(probe->m_Other.GetInstanceID(), PersistentManager::Instance()->ResolveFileObjectID(props, 7));
    BuilderProbe* crate = dynamic_cast<BuilderProbe*>(static_cast<Object*>(probe->m_Other));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->m_Label, "crate");

    BuilderProbe* untouched = Load<BuilderProbe>(scene, 2);
    ASSERT_NE(untouched, nullptr);
    EXPECT_TRUE(untouched->m_Flag);
    EXPECT_EQ(untouched->m_Small, -3);
    EXPECT_EQ(untouched->m_Label, "default");
    EXPECT_EQ(untouched->m_Words, std::vector<std::string>{"kept"});
    EXPECT_EQ(untouched->m_Other.GetInstanceID(), 0);

    // Fields between and around the given ones (aligned or not) keep their defaults.
    BuilderProbe* sparse = Load<BuilderProbe>(scene, 101);
    ASSERT_NE(sparse, nullptr);
    EXPECT_TRUE(sparse->m_Flag);
    EXPECT_EQ(sparse->m_Byte, 7);
    EXPECT_EQ(sparse->m_Small, 5);
    EXPECT_EQ(sparse->m_Unsigned, 11u);
    EXPECT_EQ(sparse->m_Scale, 2.5f);
    EXPECT_EQ(sparse->m_Label, "x");
    EXPECT_EQ(sparse->m_Words, std::vector<std::string>{"kept"});
    EXPECT_EQ(sparse->m_Nested.first, 2);
    EXPECT_EQ(sparse->m_Nested.second, 1.5f);

    // Path IDs: 1, 2, 3, ... in source order, passing over the explicit 100 and 101.
    auto* root = Load<Vexil::GameObject>(scene, 3);
    auto* rootTransform = Load<Transform>(scene, 4);
    auto* child = Load<Vexil::GameObject>(scene, 100);
    auto* childTransform = Load<Transform>(scene, 5);
    ASSERT_TRUE(root && rootTransform && child && childTransform);
    EXPECT_STREQ(root->GetName(), "Root");
    EXPECT_STREQ(child->GetName(), "Child");
    ASSERT_EQ(root->GetComponentCount(), 1);
    EXPECT_EQ(&root->GetComponentAtIndex(0), rootTransform);
    EXPECT_EQ(rootTransform->GetGameObjectPtr(), root);
    EXPECT_EQ(childTransform->GetGameObjectPtr(), child);
    ASSERT_EQ(rootTransform->GetChildrenCount(), 1);
    EXPECT_EQ(&rootTransform->GetChild(0), childTransform);
    EXPECT_EQ(childTransform->GetParent(), rootTransform);
    EXPECT_EQ(rootTransform->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(rootTransform->GetLocalScale().x, 1.0f) << "the class's own defaults (Reset)";
    EXPECT_EQ(rootTransform->GetLocalRotation().w, 1.0f);
    EXPECT_EQ(childTransform->GetLocalScale().z, 2.0f);
    EXPECT_EQ(probe->m_Target.GetInstanceID(), childTransform->GetInstanceID());
}

TEST_F(DataBuilderTest, SourceErrorsNameFileObjectAndFieldAndWriteNothing)
{
    struct Case {
        const char* what;
        std::string source;
        std::string message;
    };
    auto probe = [](const std::string& fields) {
        return R"({"output": "out", "objects": [{"class": "BuilderProbe", "name": "P", "fields": )" + fields +
               R"(}, {"class": "GameObject", "name": "Root"}]})";
    };
    const std::string prefix = "a.json: object 'P' (BuilderProbe): field ";
    const Case kCases[] = {
        {"unknown class", R"({"output": "out", "objects": [{"class": "NoSuchThing", "name": "X"}]})",
         "a.json: object 'X': unknown class 'NoSuchThing'"},
        {"abstract class", R"({"output": "out", "objects": [{"class": "GameManager", "name": "X"}]})",
         "a.json: object 'X': class 'GameManager' is abstract"},
        {"unknown field", probe(R"({"m_Nothing": 1})"), prefix + "'m_Nothing': BuilderProbe has no such field"},
        {"unknown nested field", probe(R"({"m_Pairs": [{"first": 1}, {"third": 2}]})"),
         prefix + "'m_Pairs[1].third': pair has no such field"},
        {"field given twice", probe(R"({"m_Nested": {"first": 1, "first": 2}})"),
         prefix + "'m_Nested.first': is given twice"},
        {"string for a number", probe(R"({"m_Scale": "big"})"),
         prefix + "'m_Scale': expects a number (float), not a string"},
        {"fraction for an integer", probe(R"({"m_Unsigned": 1.5})"),
         prefix + "'m_Unsigned': expects an integer (unsigned int), not a fraction"},
        {"integer out of range", probe(R"({"m_Small": 32768})"), prefix + "'m_Small': the value does not fit SInt16"},
        {"negative for unsigned", probe(R"({"m_Byte": -1})"), prefix + "'m_Byte': the value does not fit UInt8"},
        {"number for a bool", probe(R"({"m_Flag": 1})"), prefix + "'m_Flag': expects a bool (bool), not a number"},
        {"number for a string", probe(R"({"m_Label": 5})"),
         prefix + "'m_Label': expects a string (string), not a number"},
        {"object for an array", probe(R"({"m_Words": {}})"),
         prefix + "'m_Words': expects an array (vector), not an object"},
        {"dangling reference", probe(R"({"m_Other": {"ref": "Ghost"}})"),
         prefix + "'m_Other': no object 'Ghost' in out"},
        {"reference to a file no source makes", probe(R"({"m_Other": {"ref": "Root", "file": "elsewhere"}})"),
         prefix + "'m_Other': no source makes the file \"elsewhere\""},
        {"reference of the wrong class", probe(R"({"m_Target": {"ref": "Root"}})"),
         prefix + "'m_Target': 'Root' is a GameObject, not a Transform"},
        {"name for a reference", probe(R"({"m_Other": "Root"})"),
         prefix + "'m_Other': expects a reference {\"ref\": <name>} or null (PPtr<Object>), not a string"},
        {"malformed JSON", "{\"output\": \"out\",\n \"objects\": [}", "a.json:2: malformed JSON: "},
        {"no output", R"({"objects": []})", "a.json: 'output' must be a file name"},
        {"duplicate name",
         R"({"output": "out", "objects": [{"class": "GameObject", "name": "A"}, {"class": "Transform", "name": "A"}]})",
         "a.json: two objects are named 'A'"},
        // Nesting deep enough to exhaust a recursive parser's stack.
        {"deep nesting", probe(R"({"m_Words": )" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         "a.json: the JSON is nested deeper than 128 levels"},
        {"NUL in a name", R"({"output": "out", "objects": [{"class": "GameObject", "name": "A\u0000B"}]})",
         "a.json: objects[0]: 'name' holds a NUL character"},
        {"NUL in the output", R"({"output": "out\u0000x", "objects": []})", "a.json: 'output' must be a file name"},
        {"output naming the folder itself", R"({"output": "..", "objects": []})",
         "a.json: 'output' must be a file name"},
        {"invalid UTF-8", "{\"output\": \"out\", \"objects\": [{\"class\": \"GameObject\", \"name\": \"\xC3\x28\"}]}",
         "a.json:1: malformed JSON: "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_Sources);
        std::filesystem::remove_all(m_Output);
        std::filesystem::create_directories(m_Sources);
        WriteSource("a.json", c.source);
        LogCapture log;
        EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
        const std::string logged = log.Stop();
        EXPECT_NE(logged.find(m_Sources + "/" + c.message), std::string::npos) << logged;
        EXPECT_FALSE(std::filesystem::exists(OutputPath("out")));
        EXPECT_EQ(GetInstanceIDMap()->Size(), 0u);
    }
}

// An output that cannot take its place (a folder is in the way) fails the build before any other output is
// written or replaced.
TEST_F(DataBuilderTest, AnOutputThatCannotBeWrittenLeavesTheOthersUnwritten)
{
    WriteSource("a.json", R"({"output": "out", "objects": [{"class": "GameObject", "name": "A"}]})");
    WriteSource("b.json", R"({"output": "blocked", "objects": [{"class": "GameObject", "name": "B"}]})");
    std::filesystem::create_directories(OutputPath("blocked") + "/inside");
    LogCapture log;
    EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
    const std::string logged = log.Stop();
    EXPECT_NE(logged.find("b.json: could not write"), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(OutputPath("out")));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Output)) {
        EXPECT_EQ(entry.path().filename(), "blocked");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(DataBuilderTest, ProgramExitsNonZeroOnABadSourceAndBuildsTheProjectData)
{
    WriteSource("a.json", R"({"output": "out", "objects": [{"class": "NoSuchThing", "name": "X"}]})");
    const std::string program = VEXIL_DATA_BUILDER_PROGRAM;
    const std::string quiet = " > " + m_Folder + "/log.txt 2>&1";
    int status = std::system(("\"" + program + "\" \"" + m_Sources + "\" \"" + m_Output + "\"" + quiet).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    status = std::system(
        ("\"" + program + "\" \"" + VEXIL_BUILTIN_DATA_SOURCES + "\" \"" + m_Output + "\"" + quiet).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* name : {"mainData", "level0", "sharedassets0.assets", "vexil default resources"})
        EXPECT_TRUE(std::filesystem::exists(OutputPath(name))) << name;
}

// The headless player over a bundle of the project's data: its managers load, its script manager opens
// the engine's assembly (every class the engine looks up is found), its levels run.
TEST_F(DataBuilderTest, PlayerStartsAndRunsOnTheProjectData)
{
    const std::string bundle = m_Folder + "/Vexil.app";
    const std::string log = m_Folder + "/player.txt";
    std::string command = std::string("\"") + VEXIL_DATA_BUILDER_PROGRAM + "\" \"" + VEXIL_BUILTIN_DATA_SOURCES +
                          "\" \"" + bundle + "/Data\" > \"" + log + "\" 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    command =
        std::string("\"") + VEXIL_PLAYER_PROGRAM + "\" --bundle \"" + bundle + "\" --frames 5 > \"" + log + "\" 2>&1";
    status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("VexilPlayer: 5 frames"), std::string::npos) << output;
    EXPECT_EQ(output.find("Loading manager failed"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unable to find"), std::string::npos) << output;
}

TEST_F(DataBuilderTest, ProjectMainDataHoldsEveryRegisteredGlobalManagerAndItsScene)
{
    LogCapture buildLog;
    ASSERT_TRUE(BuildDataFolder(VEXIL_BUILTIN_DATA_SOURCES, m_Output)) << buildLog.Stop();
    EXPECT_EQ(buildLog.Stop(), "");
    // The player makes the data folder its current directory: the files reach each other by name there.
    GetFileSystem()->SetCurrentDirectory(m_Output.c_str());
    PersistentManager::Instance()->MapPath("library/vexil default resources", OutputPath("vexil default resources"));

    LogCapture log;
    // Start-up preloads six of them first, then loads them all.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    const std::string logged = log.Stop();
    EXPECT_EQ(logged.find("Loading manager failed"), std::string::npos) << logged;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot) {
        if (GetManagerContext().GetClassID(slot) == -1)
            continue;
        SCOPED_TRACE(ManagerContext::GetSlotClassName(slot));
        Object* manager = GetManagerContext().GetManager(slot);
        ASSERT_NE(manager, nullptr);
        FileObjectID where;
        ASSERT_TRUE(PersistentManager::Instance()->InstanceIDToFileObject(manager->GetInstanceID(), where));
    }

    // The build settings, whose binary data holds reserved bytes its tree does not describe, took their
    // levels and kept their other defaults.
    BuildSettings* build = GetBuildSettingsPtr();
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->levels.size(), 2u);
    EXPECT_EQ(build->GetLevelName(0), "Start");
    EXPECT_EQ(build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(build->GetLevelFileName(1), "level0");
    EXPECT_EQ(build->m_Version, "1.6.0");
    EXPECT_TRUE(build->isDebugBuild);
    EXPECT_TRUE(build->usesOnMouseEvents);

    // The script manager opened the engine's assembly, which the engine's class look-ups need.
    ASSERT_NE(GetTransilManagerPtr(), nullptr);
    EXPECT_NE(GetTransilManagerPtr()->GetAssemblyImage(0), nullptr);

    auto* player = dynamic_cast<PlayerSettings*>(GetManagerContext().GetManager(ManagerContext::kPlayerSettings));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->productName, "Vexil");

    // A reference across files: the resources' entry reaches the asset of "sharedassets0.assets".
    auto* resources = dynamic_cast<ResourceManager*>(GetManagerContext().GetManager(ManagerContext::kResourceManager));
    ASSERT_NE(resources, nullptr);
    const ResourceManager::Range credits = resources->GetPathRange("credits");
    ASSERT_NE(credits.first, credits.second);
    auto* creditsText = dynamic_cast<TextAsset*>(static_cast<Object*>(credits.first->second));
    ASSERT_NE(creditsText, nullptr);
    EXPECT_STREQ(creditsText->GetName(), "Credits");
    EXPECT_EQ(PersistentManager::Instance()->ResolveFileObjectID("sharedassets0.assets", 1),
              creditsText->GetInstanceID());

    // The first scene and level 0: named game objects under one root each.
    for (const char* level : {"mainData", "level0"}) {
        SCOPED_TRACE(level);
        std::vector<SInt64> pathIDs;
        std::vector<SInt32> classIDs;
        PersistentManager::Instance()->LoadFileObjectIDs(level, pathIDs, classIDs);
        int roots = 0, gameObjects = 0;
        for (size_t i = 0; i < pathIDs.size(); ++i) {
            if (classIDs[i] != Transform::GetClassIDStatic())
                continue;
            Transform* transform = Load<Transform>(level, pathIDs[i]);
            ASSERT_NE(transform, nullptr);
            ASSERT_NE(transform->GetGameObjectPtr(), nullptr);
            EXPECT_STRNE(transform->GetGameObject().GetName(), "");
            EXPECT_TRUE(transform->GetGameObject().IsActive());
            ++gameObjects;
            if (transform->GetParent() == nullptr)
                ++roots;
            for (int c = 0; c < transform->GetChildrenCount(); ++c)
                EXPECT_EQ(transform->GetChild(c).GetParent(), transform);
        }
        EXPECT_EQ(roots, 1);
        EXPECT_GE(gameObjects, 3);
    }
}

TEST_F(DataBuilderTest, TheBuiltinResourcesHoldTheErrorAndClearShaders)
{
    LogCapture buildLog;
    ASSERT_TRUE(BuildDataFolder(VEXIL_BUILTIN_DATA_SOURCES, m_Output)) << buildLog.Stop();
    GetFileSystem()->SetCurrentDirectory(m_Output.c_str());
    PersistentManager::Instance()->MapPath("library/vexil default resources", OutputPath("vexil default resources"));
    InitializeDefaultResourceRegistry();
    DefaultResourceRegistry::Instance().RegisterBuiltinResources();

    Shader* error = GetErrorShader();
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetName(), "Hidden/Vexil/ErrorShader");  // the name its source declares
    EXPECT_NE(error->GetParsedForm(), nullptr);
    EXPECT_FALSE(error->IsSupported());  // its form is the placeholder others fall back to
    Shader* clear = GetClearShader();
    ASSERT_NE(clear, nullptr);
    EXPECT_STREQ(clear->GetName(), "Hidden/Vexil/Clear");
    EXPECT_TRUE(clear->IsSupported());
    EXPECT_EQ(clear->GetParsedForm()->subShaders.size(), 1u);
    // The sources are the files' bytes as they are.
    std::ifstream source(std::string(VEXIL_BUILTIN_DATA_SOURCES) + "/Internal-Clear.shader", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(clear->GetScript().c_str(), clear->GetScript().size()), text);

    // The project's script mapper finds them by name.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    ASSERT_NE(ScriptMapper::Instance(), nullptr);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/Vexil/ErrorShader"), error);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/Vexil/Clear"), clear);

    DestroyShaderPlaceholder();
    CleanupDefaultResourceRegistry();
}

TEST_F(DataBuilderTest, AStringFieldTakesTheBytesOfASourcesFile)
{
    WriteSource("text.txt", std::string("two\0lines\n", 10));
    const struct {
        const char* value;
        bool builds;
    } cases[] = {{R"({"fromFile": "text.txt"})", true},
                 {R"({"fromFile": "missing.txt"})", false},
                 {R"({"fromFile": "../text.txt"})", false},
                 {R"({"fromFile": 3})", false},
                 {R"({"fromFile": "text.txt", "other": 1})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteSource("a.json", std::string(R"({"output": "a", "objects": [{"class": "TextAsset", "name": "T", )") +
                                  R"("fields": {"m_Script": )" + c.value + "}}]}");
        LogCapture log;
        ASSERT_EQ(BuildDataFolder(m_Sources, m_Output), c.builds) << log.Stop();
        if (!c.builds)
            continue;
        TextAsset* text = Load<TextAsset>(OutputPath("a"), 1);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetScript().c_str(), text->GetScript().size()), std::string("two\0lines\n", 10));
        DeleteObject(text);
    }
}

}  // namespace
