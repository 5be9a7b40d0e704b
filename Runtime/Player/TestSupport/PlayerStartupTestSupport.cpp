/*
 * Gives each test a bundle folder on disk, fills it with serialized files and runs the engine on
 * them. Writing and running take turns with one class registry: a writer registers the classes,
 * makes live objects, serializes and deletes them, then runs the class clean-up, which drops the
 * callbacks. StartEngine therefore registers the engine classes again when
 * m_EngineClassesRegistered says they are gone. That flag and m_Running are shared by the writers,
 * start and stop to tell which state the process is in. Fixture files come first, then
 * StartEngine; StopEngine may be called by the test or left to tear-down.
 */
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Transil/TransilEngineRegistration.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace PlayerStartupTest {

// QualitySettings (class 47) is the graphics device's and GraphicsSettings (class 30) the cameras', which the
// player's tests do not link: field-less managers stand in for them, so that start-up finds their classes.
namespace {
OBJECT_TEST_PLAIN_CLASS(QualitySettings, GlobalGameManager)
VEXIL_IMPLEMENT_OBJECT_CLASS(QualitySettings, 47, false)

OBJECT_TEST_PLAIN_CLASS(GraphicsSettings, GlobalGameManager)
VEXIL_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, 30, false)

void RegisterGraphicsManagerStandIns()
{
    SetClassLifecycleCallbacks(QualitySettings::GetClassIDStatic(), &QualitySettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}

// Null when no class of that name is registered. The lookup needs the registry that
// RegisterClassesForWriting builds, so call that first.
Object* Create(const char* className)
{
    const int classID = ClassNameToID(className);
    if (classID == -1)
        return nullptr;
    return CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

// The player's classes, registered only for writing the fixture files before the engine starts (the start-up
// registers them again itself).
void RegisterPlayerClassesForWriting()
{
    RegisterObjectModelClassLifecycles();
    RegisterPersistenceClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterPlayerClassLifecycles();
}

}  // namespace

void PlayerEngineTest::RegisterEngineClasses() { RegisterGraphicsManagerStandIns(); }

// Leaves m_EngineClassesRegistered as it finds it: the writers set it to false themselves once
// their clean-up has dropped the callbacks.
void PlayerEngineTest::RegisterClassesForWriting()
{
    RegisterPlayerClassesForWriting();
    if (!m_EngineClassesRegistered)
        RegisterEngineClasses();
    InitializeClassRegistry();
}

void PlayerEngineTest::SetUp()
{
    RegisterEngineClasses();
    m_EngineClassesRegistered = true;
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    EnginePreInit();
    // Other fixtures of this executable may have torn the object system down after the start-up hooks made it.
    InitializeObjectSystem();
    InitializeObjectEventPool();

    // mkdtemp writes the unique suffix into this buffer, so it has to be a modifiable array.
    char folderTemplate[] = "/tmp/vexil-player-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    ASSERT_NE(folder, nullptr);
    m_Root = folder;
    m_Bundle = m_Root + "/Vexil.app";
    m_Data = m_Bundle + "/Data";
    std::filesystem::create_directories(m_Data);
}

void PlayerEngineTest::TearDown()
{
    // Before the folder goes, as the engine was started on the files in it.
    StopEngine();
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

// Managers take path IDs from 1 and scene objects from 100, two per node: node 0 is game object
// 100 and transform 101, node 1 is 102 and 103. Reordering either list changes the IDs in the
// file.
void PlayerEngineTest::WriteDataFile(const std::string& name, const MainDataContents& contents)
{
    // The clean-up at the end drops every class's callbacks, which a running engine still needs.
    // The assertion returns from this function, not from the test.
    ASSERT_FALSE(m_Running) << "fixture files are written before the engine starts";
    RegisterClassesForWriting();

    SerializedFileBuilder builder;
    for (const std::string& external : contents.externals)
        builder.AddExternal(external);
    std::vector<Object*> made;
    SInt64 pathID = 1;
    if (contents.managers) {
        const char* const kManagers[] = {"PlayerSettings",   "InputManager",    "BuildSettings",
                                         "GraphicsSettings", "QualitySettings", "RuntimeInitializeOnLoadManager",
                                         "TagManager",       "TransilManager",  "TimeManager"};
        for (const char* className : kManagers) {
            Object* manager = Create(className);
            // A class that is not registered is left out without using up a path ID, so the IDs
            // stay consecutive.
            if (manager == nullptr)
                continue;
            manager->Reset();
            if (strcmp(className, "BuildSettings") == 0) {
                BuildSettings* settings = static_cast<BuildSettings*>(manager);
                // Cleared so that the file lists exactly the levels asked for, none when
                // contents.levels is empty.
                settings->levels.clear();
                for (const std::string& level : contents.levels)
                    settings->levels.push_back(level.c_str());
            }
            if (strcmp(className, "TransilManager") == 0) {
                TransilManager::AssemblyNames& names = static_cast<TransilManager*>(manager)->GetAssemblyNames();
                names.push_back("VexilEngine.dll");
                names.push_back("TestScripts.dll");
            }
            builder.AddObject(*manager, pathID++);
            made.push_back(manager);
        }
    }

    // Filled in step with contents.scene, so a node's parent has to come earlier in the list: with
    // parents -1, 0, 1 the second node hangs under the first and the third under the second.
    std::vector<Transform*> transforms;
    std::vector<Vexil::GameObject*> roots;
    SInt64 scenePathID = 100;
    for (const SceneNode& node : contents.scene) {
        auto* gameObject = static_cast<Vexil::GameObject*>(Create("GameObject"));
        auto* transform = static_cast<Transform*>(Create("Transform"));
        gameObject->SetName(node.name.c_str());
        gameObject->SetActiveFlagInternal(true);
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        if (node.parent >= 0)
            transform->SetParent(transforms[size_t(node.parent)], kDisableTransformMessage);
        else
            roots.push_back(gameObject);
        transforms.push_back(transform);
        builder.AddObject(*gameObject, scenePathID++);
        builder.AddObject(*transform, scenePathID++);
    }

    // EXPECT rather than ASSERT: after a failed write the deletions and the class clean-up below
    // still have to run.
    EXPECT_TRUE(builder.WriteToFile(m_Data + "/" + name));
    // Only the roots are listed for destruction, since each takes its whole hierarchy along.
    for (Vexil::GameObject* root : roots)
        DestroyGameObjectHierarchy(*root);
    for (Object* object : made)
        DeleteObject(object);
    // Drops the callbacks again, so the start-up's registration finds none.
    RunClassCleanupCallbacks();
    m_EngineClassesRegistered = false;
}

// Truncates a file already there, so a short buffer leaves no tail of a longer one. No classes are
// registered or dropped.
void PlayerEngineTest::WriteRawDataFile(const std::string& name, const std::vector<UInt8>& bytes)
{
    std::ofstream file(m_Data + "/" + name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A missing file gives an empty vector, the same as an empty file.
std::vector<UInt8> PlayerEngineTest::ReadDataFile(const std::string& name)
{
    std::ifstream file(m_Data + "/" + name, std::ios::binary);
    return std::vector<UInt8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool PlayerEngineTest::StartEngine(bool graphics)
{
    // A file written since set-up has dropped these callbacks; if none was written, those from
    // SetUp are still in place.
    if (!m_EngineClassesRegistered)
        RegisterEngineClasses();
    m_EngineClassesRegistered = true;
    if (!ScriptingRuntimeInitialize())
        return false;
    // Set before the first stage, so that StopEngine also shuts the script runtime down when a
    // stage fails. If the runtime itself does not start, the flag stays false and StopEngine does
    // nothing.
    m_Running = true;
    if (!PlayerInitEngineNoGraphics(m_Data, m_Bundle))
        return false;
    return !graphics || PlayerInitEngineGraphics();
}

void PlayerEngineTest::StopEngine()
{
    if (!m_Running)
        return;
    // Cleared first, so a second call, such as tear-down's after a test stopped the engine itself,
    // returns at once.
    m_Running = false;
    // The clean-up drops every class's callbacks, as writing a file does.
    m_EngineClassesRegistered = false;
    // Without a persistent manager the start stopped at the data check: only the script runtime runs.
    if (GetPersistentManagerPtr() != nullptr)
        EXPECT_TRUE(PlayerCleanup(true));
    else
        ScriptingRuntimeShutdown();
}

// Compares whole names, case-sensitively; among objects of the same name the first that
// FindObjectsOfType lists is returned.
Object* PlayerEngineTest::FindGameObject(const char* name)
{
    std::vector<Object*> gameObjects;
    FindObjectsOfType(Vexil::GameObject::GetClassIDStatic(), &gameObjects, false);
    for (Object* object : gameObjects) {
        if (strcmp(object->GetName(), name) == 0)
            return object;
    }
    return nullptr;
}

// Writes the same nine managers as WriteDataFile but no scene or externals, and a missing class is
// a fatal failure here instead of being skipped. The build settings keep what Reset gives them.
void PlayerEngineTest::WriteMainDataWithSettings(void (*customize)(PlayerSettings& settings))
{
    RegisterClassesForWriting();
    const char* const kManagers[] = {"PlayerSettings",   "InputManager",    "BuildSettings",
                                     "GraphicsSettings", "QualitySettings", "RuntimeInitializeOnLoadManager",
                                     "TagManager",       "TransilManager",  "TimeManager"};
    SerializedFileBuilder builder;
    std::vector<Object*> made;
    for (const char* className : kManagers) {
        const int classID = ClassNameToID(className);
        ASSERT_NE(classID, -1) << className;
        Object* manager = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        // After Reset, which would otherwise put the defaults back over the test's values.
        if (classID == PlayerSettings::GetClassIDStatic())
            customize(*static_cast<PlayerSettings*>(manager));
        if (classID == TransilManager::GetClassIDStatic()) {
            static_cast<TransilManager*>(manager)->GetAssemblyNames().push_back("VexilEngine.dll");
            static_cast<TransilManager*>(manager)->GetAssemblyNames().push_back("TestScripts.dll");
        }
        // The count is taken before push_back, so the first manager gets path ID 1 and the last 9.
        builder.AddObject(*manager, SInt64(made.size()) + 1);
        made.push_back(manager);
    }
    EXPECT_TRUE(builder.WriteToFile(m_Data + "/mainData"));
    for (Object* object : made)
        DeleteObject(object);
    RunClassCleanupCallbacks();
    m_EngineClassesRegistered = false;
}

}  // namespace PlayerStartupTest
