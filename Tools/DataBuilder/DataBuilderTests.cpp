// The data builder: sources built into serialized files and read back through the persistent manager, the
// source errors it refuses, and the project's own built-in data.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/WebStream.h"
#include "TestSupport/LogCapture.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ClipSampling.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanSkeleton.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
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
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/ScriptingAPI/GUISkinClasses.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/ResourceManager.h"
#include "Runtime/Textures/ImageEncoding.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Transil/TextAsset.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TransilScript.h"
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Content/SceneTests/Scripts/SceneTestScripts.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace DataBuilderProbes {
// The number is used in two places that must agree: the class implementation macro at the end of
// this namespace and the SetClassLifecycleCallbacks call in SetUp. Pick another free number if an
// engine class ever takes this one, since the probe is registered beside the full list of engine
// classes.
constexpr int kProbeClassID = 285;  // free in the engine's table

// One field of each kind a source can set, with defaults that are not zero so kept defaults show.
struct ProbePair {
    // Zero is the right default here, because the array test relies on it: the element {"second":
    // 2} of m_Pairs reads back with first 0. The probe's m_Nested member overrides both defaults
    // with 9 and 1.5, so a record kept from the class can be told from a record started at zero.
    SInt32 first = 0;
    float second = 0;
    // This name reaches the user. The unknown nested field case expects "'m_Pairs[1].third': pair
    // has no such field", so renaming the type here changes that message.
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The quoted names, not the C++ member names, are what a source's JSON keys are matched
        // with. The path in an error message is built from them too, as in "m_Nested.first".
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// A stand-alone class that gives the builder one member of each basic shape: a bool, integers of
// 8, 16, 32 and 64 bits, both float widths, a string, arrays of strings and of records, a nested
// record and two references. The sources name it "BuilderProbe" like an engine class, which works
// because SetUp registers it before the class registry is built.
class BuilderProbe : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(BuilderProbe, Object)
public:
    BuilderProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The base class's data goes first, and the order below is the file layout. The same
        // function describes the layout for writing and reads the object back, so a field moved or
        // renamed here moves on both sides at once, but the JSON keys and expected messages in the
        // tests have to be changed by hand.
        Super::Transfer(transfer);
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Transfer(m_Byte, "m_Byte");
        // The bool and the byte before this do not fill four bytes, so padding follows before
        // m_Small. The builder has to carry the padding along even when neither field is given,
        // which the "Sparse" object of the first test checks: it sets m_Small to 5 and still
        // expects m_Byte 7 and m_Unsigned 11.
        transfer.AlignTo4();
        transfer.Transfer(m_Small, "m_Small");
        // A 16-bit value leaves two bytes open before the 32-bit m_Unsigned. Together with the
        // padding above, this puts aligned and unaligned fields side by side, so an error in
        // stepping over a field that the source leaves out would shift the values after it.
        transfer.AlignTo4();
        transfer.Transfer(m_Unsigned, "m_Unsigned");
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Precise, "m_Precise");
        transfer.Transfer(m_Label, "m_Label");
        transfer.Transfer(m_Words, "m_Words");
        transfer.Transfer(m_Pairs, "m_Pairs");
        transfer.Transfer(m_Nested, "m_Nested");
        // The two references differ in what they accept. m_Other takes an Object of whatever
        // class, here a BuilderProbe in another file, while m_Target takes a Transform: pointing
        // it at the game object 'Root' has to fail with "'Root' is a GameObject, not a Transform".
        transfer.Transfer(m_Other, "m_Other");
        transfer.Transfer(m_Target, "m_Target");
    }

    // The first test repeats these initial values in its expectations for the objects "Untouched"
    // and "Sparse". Changing one here means changing it there, and a new value should stay
    // different from zero, or a field lost by the builder would look like a field left at its
    // default.
    bool m_Flag = true;
    UInt8 m_Byte = 7;
    SInt16 m_Small = -3;
    UInt32 m_Unsigned = 11;
    SInt64 m_Big = 5;
    float m_Scale = 2.5f;
    double m_Precise = 0.25;
    std::string m_Label = "default";
    // The one initial element shows that an array from a source replaces the default instead of
    // adding to it: ["one", "", "three"] reads back as three strings without "kept", while an
    // object that does not mention m_Words still has "kept".
    std::vector<std::string> m_Words{"kept"};
    std::vector<ProbePair> m_Pairs;
    // Records merge by field, unlike arrays. With {"second": 4} the object reads back 9 and 4, and
    // with {"first": 2} it reads back 2 and 1.5, so both halves of the default are seen to
    // survive.
    ProbePair m_Nested{9, 1.5f};
    PPtr<Object> m_Other;
    PPtr<Transform> m_Target;
};

VEXIL_IMPLEMENT_OBJECT_CLASS(BuilderProbe, kProbeClassID, false)
}  // namespace DataBuilderProbes

namespace {
using DataBuilderProbes::BuilderProbe;
using DataBuilderProbes::kProbeClassID;

// Gives every test a started engine inside the test process and a temporary folder of its own.
// Sources are written to "sources", BuildDataFolder writes to "Data", and Load reads the results
// through the persistent manager, so the checks see what is in the file and not what the builder
// held in memory.
class DataBuilderTest : public ::testing::Test {
protected:
    // The order follows dependencies and mirrors StartDataBuilderEngine: file system, object
    // system and event pool, class callbacks, class registry, scripting, and at the end the
    // persistent manager that the tests read with. A failed ASSERT here ends SetUp, and the test
    // body is then not run.
    void SetUp() override
    {
        // The hooks are process-wide, so what an earlier test installed would still be in place.
        // They are cleared before anything below can call them or install its own.
        ResetPersistentManagerHooks();
        ResetSerializationHooks();
        ResetScriptBehaviourHooks();
        CreateFileSystemRegistry();
        ASSERT_TRUE(AsyncReadManager::Create());
        InitializeObjectSystem();
        InitializeObjectEventPool();
        // Registration has to be finished before InitializeClassRegistry, which builds the
        // registry from the callbacks known at that moment. A class added after that call would be
        // unknown to the sources of the test.
        RegisterDataBuilderClassLifecycles();
        // Adds the probe the way the engine's own lists add their classes. Its other three
        // callbacks are null, because the probe has nothing to do beyond registering its class.
        SetClassLifecycleCallbacks(kProbeClassID, &BuilderProbe::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassRegistry();
        RunClassInitializeCallbacks();
        // Gives the manager slots their class IDs, so it stands after the registry is built. The
        // main data test later walks the slots and passes over those whose class ID is -1.
        GetManagerContext().InitializeClassIDs();
        // The script manager of the project data opens the engine's assembly when it wakes.
        SetMainThreadID(CurrentThreadID());
        // Scripting comes after the class registry, as in StartDataBuilderEngine. The builder
        // needs it to find a script class by name and to make the script object whose fields a
        // source sets.
        ASSERT_TRUE(StartDataBuilderScripting());
        CreatePersistentManager();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer:
        // pattern.data() is passed and the string then holds the name of the folder made. The name
        // is unique, which keeps tests running at the same time out of each other's files.
        std::string pattern = (std::filesystem::temp_directory_path() / "data-builder-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        m_Folder = pattern;
        m_Sources = m_Folder + "/sources";
        m_Output = m_Folder + "/Data";
        // The sources folder is made here but the output folder is not: BuildDataFolder makes it
        // when missing, and a refused build can then be checked for having left no "out" behind.
        std::filesystem::create_directories(m_Sources);
    }

    // Takes things down in about the reverse order of SetUp. Objects go while the persistent
    // manager and the script runtime still exist, since script behaviours hold script objects, and
    // the object system itself goes after the last user of it.
    void TearDown() override
    {
        // The slots are emptied before the objects are deleted, so the manager context does not
        // keep pointers to managers that the next line destroys. Tests may therefore leave a
        // manager they made and registered to be deleted here.
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            GetManagerContext().SetManager(slot, nullptr);
        ObjectTest::DeleteEveryObject();
        DestroyPersistentManager();
        StopDataBuilderScripting();
        RunClassCleanupCallbacks();
        CleanupObjectEventPool();
        CleanupObjectSystem();
        ResetScriptBehaviourHooks();
        DestroyFileSystemRegistry();
        // The overload taking an error code does not throw, and the code is not looked at: a
        // folder that cannot be removed does not turn a passed test into a failed one.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // Puts one file into the sources folder, replacing a file of the same name, which tests use to
    // build a second version. The name may hold a subfolder such as "Prefabs/Button.json", but
    // that folder has to exist already, because opening a file does not make it.
    void WriteSource(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the builder, or a separate program, sees the complete file. The string is written by its
        // length, so text with a NUL inside arrives whole.
        std::ofstream(m_Sources + "/" + name) << text;
    }
    std::string OutputPath(const std::string& name) const { return m_Output + "/" + name; }
    // An empty sources folder and no output, for the next case of a table.
    void FreshSources()
    {
        // Every JSON file of the folder is a source, so a file left from the previous case would
        // be built along with the new one and could fail the build for the wrong reason. The
        // output goes as well, so that an "out" found afterwards can come from the current case
        // alone.
        std::filesystem::remove_all(m_Sources);
        std::filesystem::remove_all(m_Output);
        std::filesystem::create_directories(m_Sources);
    }
    // The build of the sources fails, logs the message (after the sources folder) and leaves nothing behind.
    void ExpectRefused(const std::string& message)
    {
        // The capture covers the build alone and is stopped before the checks, so the text printed
        // on a failure is what the builder logged.
        LogCapture log;
        EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
        const std::string logged = log.Stop();
        // The search is for a part of the log, so a case may give just the beginning of a message,
        // such as "a.json:2: malformed JSON: ", where the rest is the parser's wording. The
        // sources folder is put in front, which also checks that the builder names the full path
        // of the source.
        EXPECT_NE(logged.find(m_Sources + "/" + message), std::string::npos) << logged;
        // This check looks for the file "out", so a case passed through here has to name "out" as
        // its output; under another name the check would say nothing about it.
        EXPECT_FALSE(std::filesystem::exists(OutputPath("out")));
        // A refused build has to delete the objects it had made before it found the error. The
        // count covers the whole process, so this helper fits tests that have no loaded object at
        // this point; tests that still hold one check the log by themselves.
        EXPECT_EQ(GetInstanceIDMap()->Size(), 0u);
    }
    // Reads one object back by file and path ID and gives it as the class asked for. The result is
    // null both when the object is missing and when it is of another class, so callers assert on
    // the pointer before they use it.
    template <class T>
    T* Load(const std::string& path, SInt64 pathID)
    {
        // The file and path ID are first turned into the instance ID under which the object is
        // known, and the object is then fetched by that ID. Asking twice gives the same object,
        // which is why tests can compare pointers from Load with references found inside other
        // objects.
        Object* object = PPtrToObject(PersistentManager::Instance()->ResolveFileObjectID(path, pathID));
        // EXPECT is used since an ASSERT macro returns without a value and cannot stand in a
        // function that returns one. A wrong class is not reported here: the cast below gives null
        // and the caller's own assertion reports it.
        EXPECT_NE(object, nullptr) << path << " " << pathID;
        return dynamic_cast<T*>(object);
    }

    std::string m_Folder, m_Sources, m_Output;
};

// The probe's numbers sit on the edges of their types: 255 for UInt8, -32768 for SInt16 and
// 4294967295 for UInt32. "Untouched" gives no fields at all and "Sparse" gives three scattered
// ones, and the four remaining objects form a parent and child in the flat form, where the source
// has to write both ends of each link.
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
    // The raw string is closed and reopened to put the temporary folder into "referencedAs". That
    // is the path a reference to this file is stored with, whereas the scene source names the file
    // by its output name, "props". The explicit path ID 7 lets the test look the crate up
    // directly.
    WriteSource("props.json", R"({"output": "props", "referencedAs": ")" + m_Folder + R"(/Data/props",
      "objects": [{"class": "BuilderProbe", "name": "Crate", "pathID": 7, "fields": {"m_Label": "crate"}}]})");
    LogCapture log;
    // The streamed Stop is evaluated when the assertion fails and not otherwise. On success the
    // capture is still running, and the Stop on the next line returns the complete log, which has
    // to be empty: a good build says nothing.
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    // Has to be asked before the first Load, because loading makes objects again. From here on,
    // what the test finds comes from the files and not from objects left by the build.
    EXPECT_EQ(GetInstanceIDMap()->Size(), 0u) << "the builder deletes what it made";

    const std::string scene = OutputPath("scene");
    BuilderProbe* probe = Load<BuilderProbe>(scene, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->m_Flag);
    EXPECT_EQ(probe->m_Byte, 255);
    EXPECT_EQ(probe->m_Small, -32768);
    EXPECT_EQ(probe->m_Unsigned, 4294967295u);
    // This is minus (2 to the 53rd, plus 1), the first integer of that size a double cannot hold.
    // A builder that passed integers through a double would give back ...992 instead of ...993.
    EXPECT_EQ(probe->m_Big, -9007199254740993LL);
    EXPECT_EQ(probe->m_Scale, -0.5f);
    // A float would turn 1e-300 into zero, so this shows that the value stays a double from the
    // source to the file.
    EXPECT_EQ(probe->m_Precise, 1e-300);
    EXPECT_EQ(probe->m_Label, "héllo");
    // The empty string in the middle has to keep its place, and the default element "kept" has to
    // be gone.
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
    // Both sides are instance IDs, so this compares where the reference points before the object
    // is touched. It holds because the stored path, the "referencedAs" of the props source, is the
    // same path that is resolved here.
    EXPECT_EQ(probe->m_Other.GetInstanceID(), PersistentManager::Instance()->ResolveFileObjectID(props, 7));
    // The inner cast asks the reference for its object, which brings the crate in from the other
    // file. The test has not loaded that file itself, so the link alone must be enough to find it.
    BuilderProbe* crate = dynamic_cast<BuilderProbe*>(static_cast<Object*>(probe->m_Other));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->m_Label, "crate");

    // "Untouched" has no "fields" key, which is allowed and leaves the class defaults. A reference
    // nobody sets reads back as instance ID 0.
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
    // The numbering in full: Probe 1, Untouched 2, Sparse 101 as given, Root 3, Root Transform 4,
    // Child 100 as given, Child Transform 5. An explicit ID does not move the counter, so Child
    // Transform follows Root Transform with 5 and not with 101 or 102.
    auto* rootTransform = Load<Transform>(scene, 4);
    auto* child = Load<Vexil::GameObject>(scene, 100);
    auto* childTransform = Load<Transform>(scene, 5);
    ASSERT_TRUE(root && rootTransform && child && childTransform);
    EXPECT_STREQ(root->GetName(), "Root");
    EXPECT_STREQ(child->GetName(), "Child");
    ASSERT_EQ(root->GetComponentCount(), 1);
    // Compares addresses, so the game object must hold the very transform that Load returned and
    // not a second copy. The checks after it follow the links in the opposite direction, from the
    // transforms to their game objects and from child to parent.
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
    // The probe is the first object of the source and its target the last, so a reference may name
    // an object that comes later in the file.
    EXPECT_EQ(probe->m_Target.GetInstanceID(), childTransform->GetInstanceID());
}

// Each case is a complete source that is wrong in one way, together with the message expected
// after the sources folder. The lambdas below build the parts that repeat, so a case shows little
// more than its mistake, and the prefixes hold the start of the message that names file, object
// and class.
TEST_F(DataBuilderTest, SourceErrorsNameFileObjectAndFieldAndWriteNothing)
{
    struct Case {
        const char* what;
        std::string source;
        std::string message;
    };
    // Wraps a fields object into a source with the probe 'P' and a game object 'Root'. Root is
    // there for the reference cases: it exists, so a failing reference to it fails for its file,
    // its class or its form and not because the name is unknown.
    auto probe = [](const std::string& fields) {
        return R"({"output": "out", "objects": [{"class": "BuilderProbe", "name": "P", "fields": )" + fields +
               R"(}, {"class": "GameObject", "name": "Root"}]})";
    };
    const std::string prefix = "a.json: object 'P' (BuilderProbe): field ";
    // Takes the members without their braces, since the lambda supplies them, unlike the probe
    // lambda above, whose argument is the complete object.
    auto mesh = [](const std::string& fields) {
        return R"({"output": "out", "objects": [{"class": "Mesh", "name": "M", "fields": {)" + fields + "}}]}";
    };
    const std::string meshPrefix = "a.json: object 'M' (Mesh): field ";
    // The argument is the value of the "image" key and may be of any JSON type, so that a plain
    // string can be tried where an object is expected. The cubemap, shader and audio lambdas below
    // work in the same way for "image", "m_Script" and "audio".
    auto texture = [](const std::string& image) {
        return R"({"output": "out", "objects": [{"class": "Texture2D", "name": "T", "fields": {"image": )" + image +
               "}}]}";
    };
    const std::string texturePrefix = "a.json: object 'T' (Texture2D): field ";
    auto cube = [](const std::string& image) {
        return R"({"output": "out", "objects": [{"class": "Cubemap", "name": "K", "fields": {"image": )" + image +
               "}}]}";
    };
    const std::string cubePrefix = "a.json: object 'K' (Cubemap): field ";
    auto shader = [](const std::string& script) {
        return R"({"output": "out", "objects": [{"class": "Shader", "name": "S", "fields": {"m_Script": )" + script +
               "}}]}";
    };
    const std::string shaderPrefix = "a.json: object 'S' (Shader): field ";
    auto clip = [](const std::string& audio) {
        return R"({"output": "out", "objects": [{"class": "AudioClip", "name": "C", "fields": {"audio": )" + audio +
               "}}]}";
    };
    const std::string clipPrefix = "a.json: object 'C' (AudioClip): field ";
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
        {"vertex of two numbers", mesh(R"("vertices": [[0, 0, 0], [1, 0]])"),
         meshPrefix + "'vertices[1]': expects an array of 3 numbers"},
        {"vertex of a string", mesh(R"("vertices": [[0, "0", 0]])"),
         meshPrefix + "'vertices[0]': expects an array of 3 numbers"},
        {"vertices not an array", mesh(R"("vertices": {"x": 1})"),
         meshPrefix + "'vertices': expects an array of 3-number arrays, not an object"},
        {"fewer uvs than vertices", mesh(R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0]])"),
         meshPrefix + "'uv': has 2 elements for 3 vertices"},
        {"colours without vertices", mesh(R"("colors": [[1, 1, 1, 1]])"),
         meshPrefix + "'colors': has 1 elements for 0 vertices"},
        {"colour of three numbers", mesh(R"("vertices": [[0, 0, 0]], "colors": [[1, 1, 1]])"),
         meshPrefix + "'colors[0]': expects an array of 4 numbers"},
        {"triangles not in threes", mesh(R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2, 0])"),
         meshPrefix + "'triangles': has 4 indices, not a multiple of 3"},
        {"triangle past the vertices", mesh(R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3])"),
         meshPrefix + "'triangles[2]': expects a vertex index below 3"},
        {"negative triangle index", mesh(R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, -1, 2])"),
         meshPrefix + "'triangles[1]': expects a vertex index below 3"},
        {"bone weights for other vertices", mesh(R"("vertices": [[0, 0, 0], [1, 0, 0]], "m_BindPose": [{"e00": 1}],
          "boneWeights": [[1, 0, 0, 0, 0, 0, 0, 0]])"),
         meshPrefix + "'boneWeights': has 1 elements for 2 vertices"},
        {"bone index past the bind poses", mesh(R"("vertices": [[0, 0, 0]], "m_BindPose": [{"e00": 1}],
          "boneWeights": [[0.5, 0.5, 0, 0, 0, 1, 0, 0]])"),
         meshPrefix + "'boneWeights[0]': expects bone indices below the 1 bind poses"},
        {"bone weight of seven numbers", mesh(R"("vertices": [[0, 0, 0]], "boneWeights": [[1, 0, 0, 0, 0, 0, 0]])"),
         meshPrefix + "'boneWeights[0]': expects an array of 8 numbers"},
        {"a mesh field that is no field", mesh(R"("m_Vertices": [])"),
         meshPrefix + "'m_Vertices': Mesh has no such field"},
        {"an image that is no PNG", texture(R"({"fromFile": "bad.png"})"),
         texturePrefix + "'image': \"bad.png\" is not a PNG image"},
        {"an image file that is missing", texture(R"({"fromFile": "missing.png"})"),
         texturePrefix + "'image': names \"missing.png\", which cannot be read"},
        {"an image given as a name", texture(R"("bad.png")"),
         texturePrefix + "'image': expects {\"fromFile\": \"<file name>\"} and at most \"format\", not a string"},
        {"an image format other than Alpha8", texture(R"({"fromFile": "bad.png", "format": "RGB24"})"),
         texturePrefix + "'image': \"format\" can only be \"Alpha8\""},
        {"a made falloff too small", texture(R"({"softFalloff": 1})"),
         texturePrefix + "'image': \"softFalloff\" expects a size from 2 to 1024"},
        {"a made falloff too large", texture(R"({"softFalloff": 4096})"),
         texturePrefix + "'image': \"softFalloff\" expects a size from 2 to 1024"},
        {"a made falloff's size given as text", texture(R"({"softFalloff": "64"})"),
         texturePrefix + "'image': \"softFalloff\" expects a size from 2 to 1024"},
        {"a made falloff with a file", texture(R"({"softFalloff": 64, "fromFile": "bad.png"})"),
         texturePrefix + "'image': expects {\"fromFile\": \"<file name>\"} and at most \"format\", not an object"},
        {"a cubemap of one image", cube(R"({"fromFile": "bad.png"})"),
         cubePrefix + "'image': a cubemap expects {\"faces\": [six file names]}, not an object"},
        {"a cubemap of five faces", cube(R"({"faces": ["bad.png", "bad.png", "bad.png", "bad.png", "bad.png"]})"),
         cubePrefix + "'image': a cubemap expects {\"faces\": [six file names]}, not an object"},
        {"a cubemap face that is no PNG",
         cube(R"({"faces": ["bad.png", "bad.png", "bad.png", "bad.png", "bad.png", "bad.png"]})"),
         cubePrefix + "'image': face 0 is not a PNG image"},
        {"a cubemap face that is missing",
         cube(R"({"faces": ["bad.png", "bad.png", "bad.png", "bad.png", "bad.png", "missing.png"]})"),
         cubePrefix + "'image': names \"missing.png\", which cannot be read"},
        {"a sound file that is no sound", clip(R"({"fromFile": "bad.png"})"),
         clipPrefix + "'audio': \"bad.png\" is no sound the audio engine plays ("},
        {"a sound file that is missing", clip(R"({"fromFile": "missing.wav"})"),
         clipPrefix + "'audio': names \"missing.wav\", which cannot be read"},
        {"a sound given as a name", clip(R"("tone.wav")"),
         clipPrefix + "'audio': expects {\"fromFile\": \"<file name>\"}, not a string"},
        {"a shader source outside the sources folder", shader(R"({"fromFile": "/etc/hostname"})"),
         shaderPrefix + "'m_Script': names \"/etc/hostname\", not a file of the sources folder"},
        {"a font path that climbs out of the installed fonts",
         shader(R"({"fromFile": "/usr/share/fonts/../../../etc/hostname"})"),
         shaderPrefix +
             "'m_Script': names \"/usr/share/fonts/../../../etc/hostname\", not a file of the sources folder"},
        {"a font path that names the fonts folder itself", shader(R"({"fromFile": "/usr/share/fonts/truetype/.."})"),
         shaderPrefix + "'m_Script': names \"/usr/share/fonts/truetype/..\", not a file of the sources folder"},
        {"vertices on a class without them",
         R"({"output": "out", "objects": [{"class": "GameObject", "name": "G", "fields": {"vertices": []}}]})",
         "a.json: object 'G' (GameObject): field 'vertices': GameObject has no such field"},
    };
    // The cases share one engine, so each has to leave it as it found it; ExpectRefused checks
    // that by counting the live objects. The trace puts the description of the case into a
    // failure, which would otherwise show the same line for the whole table.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshSources();
        WriteSource("a.json", c.source);
        // The file starts with the first four bytes of a PNG signature and then goes wrong. It is
        // written for every case, also for those that do not use it: it is not a JSON file, so it
        // is not built as a source by itself.
        WriteSource("bad.png", "\x89PNG but nothing more");
        ExpectRefused(c.message);
    }
}

// Audio clips from a WAV and an Ogg Vorbis file: described by the files themselves, their bytes kept in the
// resource file beside the serialized one, each clip naming its own part of it.
TEST_F(DataBuilderTest, AudioClipsDescribeTheirSoundFilesAndKeepThemInTheResourceFile)
{
    // 4800 samples at 48000 a second make 0.1 seconds of sound, and 22050 at 44100 make 0.5
    // seconds. These are the lengths the table below expects. The source states neither length nor
    // rate nor channel count, so the builder has to take them from the sound files.
    const std::vector<uint8_t> wav =
        AudioKitTest::MakeWAVFile(AudioKitTest::SineSamples(440.0f, 0.5f, 4800, 48000), 1, 48000);
    const std::vector<uint8_t> ogg = AudioKitTest::MakeOggFile(660.0f, 22050, 44100);
    // The strings are made from a range of bytes and not from a C string, because sound data holds
    // zero bytes at which a C string would end.
    WriteSource("tone.wav", std::string(wav.begin(), wav.end()));
    WriteSource("tone.ogg", std::string(ogg.begin(), ogg.end()));
    WriteSource("sounds.json", R"({"output": "sounds.assets", "objects": [
      {"class": "AudioClip", "name": "Beep", "fields": {"m_Name": "Beep", "audio": {"fromFile": "tone.wav"}}},
      {"class": "AudioClip", "name": "Hum", "fields": {"m_Name": "Hum", "m_LoadType": 1,
        "audio": {"fromFile": "tone.ogg"}}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");

    // The sound bytes are expected next to "sounds.assets" in "sounds.resource": the same name
    // with another extension. It is read in binary as one string, so a clip's part can be cut out
    // by offset and size.
    std::ifstream in(OutputPath("sounds.resource"), std::ios::binary);
    const std::string resource((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One row per clip, in path ID order. Apart from the load type, which is 1 for "Hum" because
    // its source says so, the values describe the sound files made above. The pointer leads to the
    // bytes the clip's part of the resource file has to equal.
    struct Expected {
        SInt64 pathID;
        int channels, frequency, bits, compression, loadType;
        float length;
        const std::vector<uint8_t>* bytes;
    } const expected[] = {{1, 1, 48000, 16, 0, 0, 0.1f, &wav}, {2, 1, 44100, 16, 1, 1, 0.5f, &ogg}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pathID);
        AudioClip* clip = Load<AudioClip>(OutputPath("sounds.assets"), e.pathID);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->m_Channels, e.channels);
        EXPECT_EQ(clip->m_Frequency, e.frequency);
        EXPECT_EQ(clip->m_BitsPerSample, e.bits);
        EXPECT_EQ(clip->m_CompressionFormat, e.compression);
        EXPECT_EQ(clip->m_LoadType, e.loadType) << "the source's own fields stay";
        EXPECT_FLOAT_EQ(clip->m_Length, e.length);
        // The clip stores the bare file name and no folder, so the pair of files can be moved
        // together.
        EXPECT_STREQ(clip->m_Resource.m_Source.c_str(), "sounds.resource");
        // A part starts on a multiple of 16 bytes, so there may be a gap after the first clip, and
        // the second offset is not simply the first clip's size.
        EXPECT_EQ(clip->m_Resource.m_Offset % 16, 0u);
        ASSERT_EQ(clip->m_Resource.m_Size, e.bytes->size());
        // Asserted before the bytes are cut out: substr throws when the offset lies past the end
        // of the string, which would hide the real failure behind an exception.
        ASSERT_LE(clip->m_Resource.m_Offset + clip->m_Resource.m_Size, resource.size());
        EXPECT_EQ(resource.substr(size_t(clip->m_Resource.m_Offset), size_t(clip->m_Resource.m_Size)),
                  std::string(e.bytes->begin(), e.bytes->end()));
    }
}

// A mesh from vertex arrays and triangles (through the mesh's setters), a texture from a PNG file (through the
// engine's decoder), a material, a camera and renderers through their layouts: each reads back as given.
// A cubemap from six PNG faces: each face's pixels in its image, in the order the faces are listed; faces that
// are not squares of one size are refused.
TEST_F(DataBuilderTest, ACubemapTakesItsSixFacesInOrder)
{
    // Red tells the faces apart, from 0 to 200 in steps of 40, and green tells the four pixels of
    // a face apart, from 0 to 180 in steps of 60. Swapped faces, and pixels swapped or mirrored
    // within a face, thus give a different value somewhere.
    for (int face = 0; face < 6; ++face) {
        uint8_t pixels[16];
        for (int i = 0; i < 4; ++i) {
            pixels[i * 4] = uint8_t(40 * face);
            pixels[i * 4 + 1] = uint8_t(i * 60);
            pixels[i * 4 + 2] = 7;
            pixels[i * 4 + 3] = 255;
        }
        // The third number is the length of a row in bytes: two pixels of four bytes make 8. The 3
        // by 2 image below has 12 for the same reason, and 24 bytes in total.
        ASSERT_TRUE(StoreImageAsPNGFile(PixelImageView(2, 2, 8, kTexFormatRGBA32, pixels),
                                        (m_Sources + "/face" + std::to_string(face) + ".png").c_str()));
    }
    // This picture is written beside the six faces in the first build as well, where no object
    // names it. The build succeeds without a word, so pictures that nothing uses are no error.
    uint8_t wide[24] = {};
    ASSERT_TRUE(
        StoreImageAsPNGFile(PixelImageView(3, 2, 12, kTexFormatRGBA32, wide), (m_Sources + "/wide.png").c_str()));
    WriteSource("scene.json", R"({"output": "scene", "objects": [
      {"class": "Cubemap", "name": "Sky", "fields": {"m_Name": "Sky",
        "image": {"faces": ["face0.png", "face1.png", "face2.png", "face3.png", "face4.png", "face5.png"]}}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    auto* sky = Load<Cubemap>(OutputPath("scene"), 1);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetDataWidth(), 2);
    EXPECT_EQ(sky->GetImageCount(), 6);
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        for (int i = 0; i < 4; ++i) {
            // Pixel i lies at column i % 2 and row i / 2, so pixel 3 is at (1, 1). The colour
            // comes back as fractions of one, and multiplying by 255 and rounding gives the byte
            // that was written: 60/255 becomes 60 again.
            const ColorRGBAf texel = sky->GetPixel(face, i % 2, i / 2);
            EXPECT_EQ(std::lround(texel.r * 255.0f), 40 * face);
            EXPECT_EQ(std::lround(texel.g * 255.0f), i * 60);
            EXPECT_EQ(std::lround(texel.b * 255.0f), 7);
        }
    }

    FreshSources();
    // FreshSources has removed the first copy along with the whole folder, so the picture is
    // stored again.
    ASSERT_TRUE(
        StoreImageAsPNGFile(PixelImageView(3, 2, 12, kTexFormatRGBA32, wide), (m_Sources + "/wide.png").c_str()));
    WriteSource("a.json", R"({"output": "out", "objects": [{"class": "Cubemap", "name": "K", "fields": {"image":
      {"faces": ["wide.png", "wide.png", "wide.png", "wide.png", "wide.png", "wide.png"]}}}]})");
    LogCapture refused;
    // The log is checked by hand instead of through ExpectRefused, because the cubemap loaded
    // above is still alive and the helper expects a process without objects.
    EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
    EXPECT_NE(refused.Stop().find("a.json: object 'K' (Cubemap): field 'image': face 0 is 3x2: the faces are squares "
                                  "of one size"),
              std::string::npos);
}

// One source holds ten objects that refer to one another, numbered in source order: mesh 1,
// texture 2, shader 3, material 4, game object 5, transform 6, filter 7, renderer 8, camera 9 and
// the Alpha8 texture 10. Content keys such as "vertices" and "image" stand in it beside plain
// fields of the class's layout such as "m_BindPose".
TEST_F(DataBuilderTest, MeshesTexturesMaterialsCamerasAndRenderersReadBackAsGiven)
{
    // 2 x 2, bottom row first: red, green / blue, half-transparent white.
    uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(
        StoreImageAsPNGFile(PixelImageView(2, 2, 8, kTexFormatRGBA32, pixels), (m_Sources + "/tiles.png").c_str()));
    // The material needs a shader that declares the three properties it sets. Its source is a file
    // of the folder, taken in through "fromFile", and the shader gets its name from the text,
    // "Test/Props", not from the name "Props" that the JSON uses for references.
    WriteSource("props.shader", R"(Shader "Test/Props" { Properties { _MainTex ("Tex", 2D) = "white" {}
      _Color ("Tint", Color) = (1,1,1,1) _Glow ("Glow", Float) = 0 } SubShader { Pass { } } })");
    WriteSource("scene.json", R"({"output": "scene", "objects": [
      {"class": "Mesh", "name": "Strip", "fields": {"m_Name": "Strip",
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 2, 0], [1, 2, 0.5]],
        "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]],
        "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
        "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [1, 1, 1, 0.5]],
        "triangles": [0, 2, 3, 0, 3, 1],
        "m_BindPose": [{"e00": 1, "e11": 1, "e22": 1, "e33": 1}, {"e00": 1, "e11": 1, "e22": 1, "e33": 1, "e13": -2}],
        "boneWeights": [[1, 0, 0, 0, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0, 0, 0], [0.5, 0.5, 0, 0, 0, 1, 0, 0],
                        [0.25, 0.75, 0, 0, 1, 0, 0, 0]],
        "m_BoneNameHashes": [7, 4294967295], "m_RootBoneNameHash": 3735928559}},
      {"class": "Texture2D", "name": "Tiles", "fields": {"m_Name": "Tiles",
        "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}, "image": {"fromFile": "tiles.png"}}},
      {"class": "Shader", "name": "Props", "fields": {"m_Script": {"fromFile": "props.shader"}}},
      {"class": "Material", "name": "Tinted", "fields": {"m_Name": "Tinted", "m_Shader": {"ref": "Props"},
        "m_SavedProperties": {
          "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {"m_Texture": {"ref": "Tiles"}, "m_Scale": {"x": 2, "y": 3}}}],
          "m_Floats": [{"first": {"name": "_Glow"}, "second": 0.25}],
          "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 0.5, "g": 0.25, "b": 1, "a": 1}}]}}},
      {"class": "GameObject", "name": "Thing", "fields": {"m_Name": "Thing", "m_Component": [
        {"first": 4, "second": {"ref": "Thing Transform"}}, {"first": 33, "second": {"ref": "Thing Filter"}},
        {"first": 23, "second": {"ref": "Thing Renderer"}}, {"first": 20, "second": {"ref": "Thing Camera"}}]}},
      {"class": "Transform", "name": "Thing Transform", "fields": {"m_GameObject": {"ref": "Thing"}}},
      {"class": "MeshFilter", "name": "Thing Filter", "fields": {"m_GameObject": {"ref": "Thing"}, "m_Mesh": {"ref": "Strip"}}},
      {"class": "MeshRenderer", "name": "Thing Renderer", "fields": {"m_GameObject": {"ref": "Thing"},
        "m_Materials": [{"ref": "Tinted"}]}},
      {"class": "Camera", "name": "Thing Camera", "fields": {"m_GameObject": {"ref": "Thing"}, "m_ClearFlags": 2,
        "m_BackGroundColor": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1}, "orthographic": true, "orthographic size": 3}},
      {"class": "Texture2D", "name": "Field", "fields": {"m_Name": "Field",
        "image": {"fromFile": "tiles.png", "format": "Alpha8"}}}
    ]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    const std::string scene = OutputPath("scene");

    Mesh* mesh = Load<Mesh>(scene, 1);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "Strip");
    // Asserted and not merely expected, because the arrays below have room for exactly four
    // vertices and the getters fill them according to the mesh.
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    Vector3f positions[4];
    mesh->GetVertices(positions);
    EXPECT_EQ(positions[3], Vector3f(1, 2, 0.5f));
    Vector3f normals[4];
    mesh->GetNormals(normals);
    EXPECT_EQ(normals[2], Vector3f(0, 0, -1));
    float uvs[8];
    // Two floats for each of the four vertices fill the eight places. The flat list is then the
    // source's uv rows one after the other.
    mesh->GetUvs(0, uvs, 2);
    EXPECT_EQ(std::vector<float>(uvs, uvs + 8), (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
    float colors[16];
    mesh->GetColors(colors);
    // The third and fourth colours, floats 8 to 15 of the sixteen. The last of them, 0.5, shows
    // that alpha is kept.
    EXPECT_EQ(std::vector<float>(colors + 8, colors + 16), (std::vector<float>{0, 0, 1, 1, 1, 1, 1, 0.5f}));
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<SInt32>{0, 2, 3, 0, 3, 1}));
    // The source gives no bounds, so they have to come from the vertices: x from 0 to 1, y from 0
    // to 2 and z from 0 to 0.5, the last reached by the fourth vertex alone.
    EXPECT_EQ(mesh->GetBounds().GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().GetMax(), Vector3f(1, 2, 0.5f));
    // The weights after the vertices they belong to, their indices naming the bind poses of the field.
    ASSERT_EQ(mesh->GetBindPose().size(), 2u);
    // The source sets "e13", which is row 1 and column 3. The matrix is stored column by column,
    // so the element lies at 1 + 3 * 4 = 13.
    EXPECT_EQ(mesh->GetBindPose()[1].m_Data[13], -2.0f);
    // The bones' path hashes, which a mesh skinned from an animator's skeleton finds its bones by.
    EXPECT_EQ(std::vector<UInt32>(mesh->GetBoneNameHashes().begin(), mesh->GetBoneNameHashes().end()),
              (std::vector<UInt32>{7, 4294967295u}));
    // Like 4294967295 above, this value does not fit a signed 32-bit integer, so a hash that went
    // through one would be seen here.
    EXPECT_EQ(mesh->GetRootBoneNameHash(), 3735928559u);
    // The getter returns an untyped pointer, null when it has no weights to give, so it is
    // asserted before use. A source row is four weights followed by four bone indices: the third
    // vertex, [0.5, 0.5, 0, 0, 0, 1, 0, 0], puts 0.5 on bone 0 and 0.5 on bone 1.
    const auto* weights = static_cast<const BoneInfluence*>(mesh->GetBoneWeights(4));
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(weights[2].weight[1], 0.5f);
    EXPECT_EQ(weights[2].boneIndex[1], 1);
    EXPECT_EQ(weights[3].weight[0], 0.25f);
    EXPECT_EQ(weights[3].boneIndex[0], 1);

    Texture2D* tiles = Load<Texture2D>(scene, 2);
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->GetDataWidth(), 2);
    ASSERT_EQ(tiles->GetDataHeight(), 2);
    EXPECT_EQ(tiles->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(tiles->CountMipmaps(), 1);
    EXPECT_EQ(tiles->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(tiles->GetSettings().m_WrapMode, 1);
    ColorRGBA32 texels[4];
    // The texels come back bottom row first, as the pixel array was given to the PNG writer.
    // Storing the picture and decoding it therefore has to leave the rows the right way up: red
    // and green below, blue and white above.
    ASSERT_TRUE(tiles->GetPixels32(0, texels, 4));
    EXPECT_EQ(texels[0], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(texels[1], ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(texels[2], ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(texels[3], ColorRGBA32(255, 255, 255, 128));

    auto* material = Load<Vexil::Material>(scene, 4);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_STREQ(material->GetShader()->GetName(), "Test/Props");
    // The pointer is the texture that was loaded on its own above, so the material's reference and
    // the direct look-up end at one object. The scale checked after it shows that the nested
    // record beside the reference arrived too.
    EXPECT_EQ(material->GetTexture(FastPropertyName::FromString("_MainTex")), tiles);
    EXPECT_EQ(material->GetTextureScale(FastPropertyName::FromString("_MainTex")).y, 3.0f);
    EXPECT_EQ(material->GetFloat(FastPropertyName::FromString("_Glow")), 0.25f);
    EXPECT_EQ(material->GetColor(FastPropertyName::FromString("_Color")).g, 0.25f);

    auto* filter = Load<MeshFilter>(scene, 7);
    auto* renderer = Load<MeshRenderer>(scene, 8);
    auto* camera = Load<Camera>(scene, 9);
    ASSERT_TRUE(filter && renderer && camera);
    EXPECT_EQ(filter->GetMeshPPtr().GetInstanceID(), mesh->GetInstanceID());
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(camera->GetClearFlags(), UInt32(kClearSolidColor));
    EXPECT_EQ(camera->GetBackgroundColor().b, 0.6f);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetOrthographicSize(), 3.0f);
    // The source sets four fields of the camera and no field of view, so this value comes from the
    // class.
    EXPECT_EQ(camera->GetFieldOfView(), 60.0f) << "the class default";

    // The same picture as an Alpha8 texture: one byte a pixel, the image's red.
    Texture2D* field = Load<Texture2D>(scene, 10);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetTextureFormat(), kTexFormatAlpha8);
    ASSERT_EQ(field->GetDataWidth(), 2);
    EXPECT_EQ(field->CountMipmaps(), 1);
    ColorRGBA32 alphas[4];
    ASSERT_TRUE(field->GetPixels32(0, alphas, 4));
    EXPECT_EQ(alphas[0].a, 255);
    EXPECT_EQ(alphas[1].a, 0);
    EXPECT_EQ(alphas[2].a, 0);
    // The fourth pixel has red 255 and alpha 128. The expected 255 shows that the Alpha8 texture
    // takes its value from the red channel and not from the picture's own alpha.
    EXPECT_EQ(alphas[3].a, 255);
}

// An output that cannot take its place (a folder is in the way) fails the build before any other output is
// written or replaced.
TEST_F(DataBuilderTest, AnOutputThatCannotBeWrittenLeavesTheOthersUnwritten)
{
    WriteSource("a.json", R"({"output": "out", "objects": [{"class": "GameObject", "name": "A"}]})");
    WriteSource("b.json", R"({"output": "blocked", "objects": [{"class": "GameObject", "name": "B"}]})");
    // A folder of the output's name is in the way, and it is not empty, so it cannot be replaced
    // by a file. Both sources are correct: what fails is putting the result of the second in its
    // place.
    std::filesystem::create_directories(OutputPath("blocked") + "/inside");
    LogCapture log;
    EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
    const std::string logged = log.Stop();
    EXPECT_NE(logged.find("b.json: could not write"), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(OutputPath("out")));
    // Counting the entries checks more than the missing "out": a temporary file left in the output
    // folder by the failed build would be counted as well. The folder that stood in the way must
    // still be there.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Output)) {
        EXPECT_EQ(entry.path().filename(), "blocked");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// Runs the builder as a program of its own, first on a source with an unknown class and then on
// the project's data. This covers the way from the command line to BuildDataFolder and back to the
// exit status, which the tests inside this process do not touch.
TEST_F(DataBuilderTest, ProgramExitsNonZeroOnABadSourceAndBuildsTheProjectData)
{
    WriteSource("a.json", R"({"output": "out", "objects": [{"class": "NoSuchThing", "name": "X"}]})");
    const std::string program = VEXIL_DATA_BUILDER_PROGRAM;
    // Sends both output streams to a file in the temporary folder, so the expected error does not
    // show up among the results of the tests. The paths in the commands are quoted to allow for
    // spaces.
    const std::string quiet = " > " + m_Folder + "/log.txt 2>&1";
    int status = std::system(("\"" + program + "\" \"" + m_Sources + "\" \"" + m_Output + "\"" + quiet).c_str());
    // std::system returns a wait status and not the exit code. The exit code can be read out of it
    // once WIFEXITED says that the program ended by itself and was not killed by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Uses the same output folder as the refused run, this time with the project's sources in
    // place of the temporary ones.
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
    // The data goes into a "Data" folder inside a bundle folder that does not exist yet, so the
    // builder has to make both levels. The log starts with the builder's output and is overwritten
    // by the player's run below.
    std::string command = std::string("\"") + VEXIL_DATA_BUILDER_PROGRAM + "\" \"" + VEXIL_BUILTIN_DATA_SOURCES +
                          "\" \"" + bundle + "/Data\" > \"" + log + "\" 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    command =
        std::string("\"") + VEXIL_PLAYER_PROGRAM + "\" --bundle \"" + bundle + "\" --frames 5 > \"" + log + "\" 2>&1";
    status = std::system(command.c_str());
    // The log is read before the status is checked, so the player's own words can be printed with
    // a failure.
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The exit status is not taken as enough. The player has to report the five frames it was
    // asked for, and the two checks after this make sure that it did not complain about a manager
    // that failed to load or about a class it could not find.
    EXPECT_NE(output.find("VexilPlayer: 5 frames"), std::string::npos) << output;
    EXPECT_EQ(output.find("Loading manager failed"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unable to find"), std::string::npos) << output;
}

// Builds the project's data and then loads its managers in this process, in the order of the
// player's start: current folder, path of the built-in resources, preload, and then the full load.
// Reading them here lets the test look into the managers, which the test above, running the player
// as a program, cannot do.
TEST_F(DataBuilderTest, ProjectMainDataHoldsEveryRegisteredGlobalManagerAndItsScene)
{
    LogCapture buildLog;
    ASSERT_TRUE(BuildDataFolder(VEXIL_BUILTIN_DATA_SOURCES, m_Output)) << buildLog.Stop();
    EXPECT_EQ(buildLog.Stop(), "");
    // The player makes the data folder its current directory: the files reach each other by name there.
    GetFileSystem()->SetCurrentDirectory(m_Output.c_str());
    // References to the built-in resources are stored under this "library/..." path, and no such
    // folder exists in the output. The mapping sends them to the file that was just built, so it
    // has to be in place before the managers are loaded.
    PersistentManager::Instance()->MapPath("library/vexil default resources", OutputPath("vexil default resources"));

    LogCapture log;
    // Start-up preloads six of them first, then loads them all.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    // Both loading calls return a text that is empty on success, so a failure prints its reason.
    // The log is searched as well, for a manager whose loading failed.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    const std::string logged = log.Stop();
    EXPECT_EQ(logged.find("Loading manager failed"), std::string::npos) << logged;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot) {
        // A slot whose class is not registered has the ID -1 and cannot be filled, so it is passed
        // over. The test thus demands a manager for each class that is registered, and a newly
        // registered manager class has to be added to the project's main data.
        if (GetManagerContext().GetClassID(slot) == -1)
            continue;
        SCOPED_TRACE(ManagerContext::GetSlotClassName(slot));
        Object* manager = GetManagerContext().GetManager(slot);
        ASSERT_NE(manager, nullptr);
        // A manager that has a place in a file was loaded from it. One made on the spot from class
        // defaults would be in its slot too but would have no file object, and the look-up would
        // fail.
        FileObjectID where;
        ASSERT_TRUE(PersistentManager::Instance()->InstanceIDToFileObject(manager->GetInstanceID(), where));
    }

    // The build settings, whose binary data holds reserved bytes its tree does not describe, took their
    // levels and kept their other defaults.
    BuildSettings* build = GetBuildSettingsPtr();
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->levels.size(), 2u);
    EXPECT_EQ(build->GetLevelName(0), "Start");
    // File names lag one behind the level index: level 0 is stored in "mainData" together with the
    // managers, and level 1 is the file "level0".
    EXPECT_EQ(build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(build->GetLevelFileName(1), "level0");
    EXPECT_EQ(build->m_Version, "1.6.0");
    EXPECT_TRUE(build->isDebugBuild);
    EXPECT_TRUE(build->usesOnMouseEvents);

    // The script manager opened the engine's assembly, which the engine's class look-ups need.
    ASSERT_NE(GetTransilManagerPtr(), nullptr);
    EXPECT_NE(GetTransilManagerPtr()->GetAssemblyImage(0), nullptr);

    auto* player = dynamic_cast<PlayerSettings*>(GetManagerContext().GetManager(ManagerContext::kPlayerSettings));
    // Null would mean either an empty slot or an object of another class in it, since the cast is
    // a checked one.
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->productName, "Vexil");

    // A reference across files: the resources' entry reaches the asset of "sharedassets0.assets".
    auto* resources = dynamic_cast<ResourceManager*>(GetManagerContext().GetManager(ManagerContext::kResourceManager));
    ASSERT_NE(resources, nullptr);
    // The result is a pair of iterators over the entries of that path. Equal iterators mean that
    // there is no entry, so this is asserted before the first is followed to the asset in the
    // other file.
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
        // The two lists run in parallel: classIDs[i] is the class of the object pathIDs[i].
        // Choosing by class first means that just the transforms are loaded directly here.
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
            // The links have to agree in both directions. A transform without a parent counts as a
            // root, and together with the single root demanded below this makes the level one
            // connected tree of at least three game objects.
            for (int c = 0; c < transform->GetChildrenCount(); ++c)
                EXPECT_EQ(transform->GetChild(c).GetParent(), transform);
        }
        EXPECT_EQ(roots, 1);
        EXPECT_GE(gameObjects, 3);
    }
}

// Walks through the engine's built-in resources as the registry offers them: shaders, a material,
// meshes and the spot cookie. It then checks that the managers of "mainData" lead to the same
// shader objects.
TEST_F(DataBuilderTest, TheBuiltinResourcesHoldTheEnginesShadersMaterialAndMeshes)
{
    LogCapture buildLog;
    ASSERT_TRUE(BuildDataFolder(VEXIL_BUILTIN_DATA_SOURCES, m_Output)) << buildLog.Stop();
    GetFileSystem()->SetCurrentDirectory(m_Output.c_str());
    PersistentManager::Instance()->MapPath("library/vexil default resources", OutputPath("vexil default resources"));
    // The registry has to exist before its table can be filled, and the path has to be mapped
    // before that, since the registry's entries live in the mapped file.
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
    // The string is built with the script's size, so the comparison covers the complete text and
    // would not stop at a NUL.
    EXPECT_EQ(std::string(clear->GetScript().c_str(), clear->GetScript().size()), text);

    // The engine finds the others by the names of its table, each as the class the table gives.
    const DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();
    struct Builtin {
        const char* name;
        const char* declares;  // the shader's own name, or the material's shader's
    };
    // The order matters further down, where entries are used by position: found[0] is the blit
    // copy shader, found[1] the sprite shader, and found.back() the one that combines depth and
    // normals. A new shader therefore belongs between the second and the last row.
    const Builtin kShaders[] = {{"Internal-BlitCopy.shader", "Hidden/BlitCopy"},
                                {"Sprites-Default.shader", "Sprites/Default"},
                                {"Internal-GUITexture.shader", "Hidden/Internal-GUITexture"},
                                {"Internal-GUITextureClip.shader", "Hidden/Internal-GUITextureClip"},
                                {"Internal-GUITextureClipText.shader", "Hidden/Internal-GUITextureClipText"},
                                {"Internal-Flare.shader", "Hidden/Internal-Flare"},
                                {"Internal-Halo.shader", "Hidden/Internal-Halo"},
                                {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
                                {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"}};
    std::vector<Shader*> found;
    for (const Builtin& builtin : kShaders) {
        SCOPED_TRACE(builtin.name);
        // The registry is asked with a class and a name, and the cast then confirms that the
        // object is of that class. A null here means that the name is unknown, that it belongs to
        // another class or that the object did not load.
        auto* shader = dynamic_cast<Shader*>(registry.Find(Shader::GetClassIDStatic(), builtin.name));
        ASSERT_NE(shader, nullptr);
        EXPECT_STREQ(shader->GetName(), builtin.declares);
        EXPECT_TRUE(shader->IsSupported());
        found.push_back(shader);
    }
    auto* sprites =
        dynamic_cast<Vexil::Material*>(registry.Find(Vexil::Material::GetClassIDStatic(), "Sprites-Default.mat"));
    ASSERT_NE(sprites, nullptr);
    // The sprite material has to use the very shader found by name above, not another copy of it.
    EXPECT_EQ(sprites->GetShader(), found[1]);
    // The quad has two triangles, thus 6 indices over 4 vertices. The cube has 6 faces with 4
    // vertices each, 24 in total, and 2 triangles a face, thus 36 indices: the corners are not
    // shared between faces, which lets each face have its own normals.
    const struct {
        const char* name;
        UInt32 vertices, indices;
    } kMeshes[] = {{"Quad.fbx", 4, 6}, {"Cube.fbx", 24, 36}};
    for (const auto& builtin : kMeshes) {
        SCOPED_TRACE(builtin.name);
        auto* mesh = dynamic_cast<Mesh*>(registry.Find(Mesh::GetClassIDStatic(), builtin.name));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetVertexCount(), builtin.vertices);
        std::vector<SInt32> triangles;
        mesh->GetTriangles(triangles);
        EXPECT_EQ(triangles.size(), builtin.indices);
        // A unit shape about the origin, with normals and texture coordinates.
        EXPECT_EQ(mesh->GetBounds().GetMax().x, 0.5f);
        EXPECT_EQ(mesh->GetBounds().GetMin().y, -0.5f);
        // The buffer is sized by the vertex count because the getter writes one normal per vertex.
        // Both meshes start with a face that looks along negative z, so one expectation serves the
        // two.
        std::vector<Vector3f> normals(mesh->GetVertexCount());
        mesh->GetNormals(normals.data());
        EXPECT_EQ(normals[0], Vector3f(0, 0, -1));
    }

    // The deferred paths' light volumes enclose the unit sphere (the two spheres) and the unit spot pyramid
    // (apex at the origin, base at z = 1 of half-width 1): every triangle's plane keeps the shape inside.
    const struct {
        const char* name;
        bool sphere;
    } kVolumes[] = {{"icosahedron.fbx", true}, {"icosphere.fbx", true}, {"pyramid.fbx", false}};
    for (const auto& volume : kVolumes) {
        SCOPED_TRACE(volume.name);
        auto* mesh = dynamic_cast<Mesh*>(registry.Find(Mesh::GetClassIDStatic(), volume.name));
        ASSERT_NE(mesh, nullptr);
        std::vector<Vector3f> vertices(mesh->GetVertexCount());
        mesh->GetVertices(vertices.data());
        std::vector<SInt32> triangles;
        mesh->GetTriangles(triangles);
        ASSERT_FALSE(triangles.empty());
        // A point known to lie within the shape, from which outward can be judged. The origin will
        // do for the spheres but not for the pyramid, where it is the apex and lies on the side
        // planes; at z = 0.75 the pyramid still reaches 0.75 to each side.
        const Vector3f inside = volume.sphere ? Vector3f(0, 0, 0) : Vector3f(0, 0, 0.75f);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vector3f a = vertices[size_t(triangles[t])], b = vertices[size_t(triangles[t + 1])],
                           c = vertices[size_t(triangles[t + 2])];
            // The cross product's sign follows from the order of the corners, so the check below
            // tests the winding too. A triangle given the other way round would have its normal
            // turned inwards and a negative product.
            const Vector3f normal = Normalize(Cross(b - a, c - a));
            // Clockwise seen from outside: the normal points away from the inside.
            EXPECT_GT(Dot(normal, a - inside), 0.0f) << t;
            if (volume.sphere) {
                // With a unit normal, this product is the distance of the triangle's plane from
                // the origin. It has to be 1 or more for the plane to stay clear of the unit
                // sphere, and 0.9999 leaves room for rounding. Checking the corners alone would
                // not be enough, because the middle of a flat triangle lies closer to the centre
                // than its corners.
                EXPECT_GE(Dot(normal, a), 0.9999f) << t;
            }
        }
    }

    // The default spot cookie: a 64 x 64 Alpha8 round falloff, full at the centre, falling without a rise along
    // every row and column away from it, and out at the rim and in the corners. A new render settings takes it
    // as the cookie of the spot lights that have none.
    auto* soft = dynamic_cast<Texture2D*>(registry.Find(Texture2D::GetClassIDStatic(), "Soft.psd"));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetTextureFormat(), kTexFormatAlpha8);
    ASSERT_EQ(soft->GetDataWidth(), 64);
    ASSERT_EQ(soft->GetDataHeight(), 64);
    EXPECT_EQ(soft->CountMipmaps(), 1);
    PixelImageView softTexels;
    ASSERT_TRUE(soft->GetWritableImage(softTexels, 0, 0));
    // An Alpha8 row holds one byte per texel, so x is the byte offset itself. The result is made
    // an int so that the differences taken below can be negative. The lambda refers to softTexels
    // and needs the texture to stay loaded.
    auto texel = [&](int x, int y) { return int(softTexels.GetRow(y)[x]); };
    // With 64 texels a side there is no single middle one: the centre falls between 31 and 32, and
    // the four texels around it are the brightest.
    for (int x : {31, 32})
        for (int y : {31, 32})
            EXPECT_EQ(texel(x, y), 255) << x << "," << y;
    for (int x : {0, 63})
        for (int y : {0, 63})
            EXPECT_EQ(texel(x, y), 0) << x << "," << y;
    EXPECT_EQ(texel(0, 32), 0);  // the rim, left and right
    EXPECT_EQ(texel(63, 31), 0);
    // Texel 16 is 15.5 texels from the centre at 31.5, about half way to the edge. Excluding both
    // 0 and 255 rules out a hard-edged disc, which would also pass the checks at the centre and at
    // the rim.
    EXPECT_GT(texel(16, 32), 0);  // half way out: lit, but not full
    EXPECT_LT(texel(16, 32), 255);
    for (int i = 0; i < 64; ++i) {
        for (int j = 1; j < 64; ++j) {
            // Towards the middle texels (31, 32) the value never falls, away from them it never rises.
            const bool outwards = j > 32;
            // The step from 31 to 32 crosses the centre and is neither inwards nor outwards. It is
            // left to the symmetry check after this loop, which demands that the two values are
            // equal.
            if (j == 32)
                continue;
            // The change from the texel before, once along row i and once along column i. For j up
            // to 31 the step leads towards the centre and must not fall, from 33 on it leads away
            // and must not rise. At j = 33 the texels compared are 33 and 32.
            const int alongRow = texel(j, i) - texel(j - 1, i), alongColumn = texel(i, j) - texel(i, j - 1);
            EXPECT_TRUE(outwards ? alongRow <= 0 : alongRow >= 0) << "row " << i << " at " << j;
            EXPECT_TRUE(outwards ? alongColumn <= 0 : alongColumn >= 0) << "column " << i << " at " << j;
        }
        EXPECT_EQ(texel(i, 31), texel(i, 32));  // symmetric about the centre
        // Turning the picture by half a turn takes texel (i, 20) to (63 - i, 43), since 20 + 43 =
        // 63. The falloff is round, so the two have to be equal.
        EXPECT_EQ(texel(i, 20), texel(63 - i, 43));
    }
    EXPECT_EQ(soft->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(registry.GetInstanceID(Texture2D::GetClassIDStatic(), "Soft.psd"), soft->GetInstanceID());
    // Made outside a file, so that Reset, and not stored data, fills it. The cookie it then holds
    // must be the texture found in the registry, which works because the registry has been filled
    // earlier in this test.
    auto* renderSettings = static_cast<RenderSettings*>(
        CreateObjectFromClassID(RenderSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(renderSettings, nullptr);
    renderSettings->Reset();
    EXPECT_EQ(renderSettings->GetSpotCookie(), soft);
    // The settings object was made by hand and belongs to no file, so it is deleted as soon as the
    // check is done, before the managers of the project are loaded below.
    DeleteObject(renderSettings);

    // The project's script mapper finds the shaders by name; the graphics settings name the paths' lighting
    // shaders, each with the two passes the paths need.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    ASSERT_NE(GetGraphicsSettingsPtr(), nullptr);
    // Two shaders by their places in the graphics settings. They are read after the managers have
    // been loaded, because the settings object is one of those managers; the names on the right
    // are what the shader texts declare.
    const struct {
        Shader* shader;
        const char* declares;
    } kLighting[] = {{GetGraphicsSettingsPtr()->m_Deferred.shader, "Hidden/Internal-DeferredShading"},
                     {GetGraphicsSettingsPtr()->m_LegacyDeferred.shader, "Hidden/Internal-PrePassLighting"}};
    for (const auto& lighting : kLighting) {
        SCOPED_TRACE(lighting.declares);
        ASSERT_NE(lighting.shader, nullptr);
        EXPECT_STREQ(lighting.shader->GetName(), lighting.declares);
        EXPECT_TRUE(lighting.shader->IsSupported());
        ASSERT_NE(lighting.shader->GetParsedForm(), nullptr);
        // Lighting in these paths runs two passes from the first subshader, so a shader that
        // parses but has lost a pass is reported here.
        EXPECT_EQ(lighting.shader->GetParsedForm()->subShaders[0]->passCount, 2);
    }
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/Internal-CombineDepthNormals"), found.back());
    ASSERT_NE(ScriptMapper::Instance(), nullptr);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/Vexil/ErrorShader"), error);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/Vexil/Clear"), clear);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Hidden/BlitCopy"), found[0]);
    EXPECT_EQ(ScriptMapper::Instance()->ShaderByName("Sprites/Default"), found[1]);
    Shader* unlit = ScriptMapper::Instance()->ShaderByName("Vexil/Unlit");
    ASSERT_NE(unlit, nullptr);
    EXPECT_TRUE(unlit->IsSupported());

    // The placeholder and the registry are given up while the objects and the persistent manager
    // still exist. TearDown removes those afterwards.
    DestroyShaderPlaceholder();
    CleanupDefaultResourceRegistry();
}

// One good value and four wrong ones for the same string field. Besides the missing file, a path
// that leaves the sources folder, a file name that is not a string and an unknown second key have
// to fail the build.
TEST_F(DataBuilderTest, AStringFieldTakesTheBytesOfASourcesFile)
{
    // The length 10 is given because the text holds a NUL after "two": 3 + 1 + 5 letters and the
    // line break. Without the length the string would end after three characters, and the test
    // could not show that the builder keeps the bytes behind the NUL.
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
        // Compares the result with the expectation of the row, so a wrong value that is accepted
        // fails the test just as a right one that is refused. The wrong rows have no object to
        // look at and go on to the next row.
        ASSERT_EQ(BuildDataFolder(m_Sources, m_Output), c.builds) << log.Stop();
        if (!c.builds)
            continue;
        TextAsset* text = Load<TextAsset>(OutputPath("a"), 1);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetScript().c_str(), text->GetScript().size()), std::string("two\0lines\n", 10));
        // The loaded object is deleted before the next row runs the builder again in the same
        // process.
        DeleteObject(text);
    }
}

}  // namespace

namespace {

// The "archive" key changes what the output is: instead of a bare serialized file, the builder
// writes the packed form that a download has, and the test reads it through the stream and bundle
// classes instead of through Load.
TEST_F(DataBuilderTest, ASourceWithAnArchiveBecomesAnAssetBundleDownload)
{
    // The container maps the asset path "assets/notes.txt" to the text object, and its preload
    // range, index 0 and size 1, covers the single entry of the preload table, which is the same
    // object.
    WriteSource("bundle.json", R"({"output": "bundle.vexil", "archive": {"name": "CAB-built", "streamVersion": 2},
      "objects": [
        {"class": "AssetBundle", "name": "Bundle", "fields": {"m_AssetBundleName": "built",
          "m_PreloadTable": [{"ref": "Text"}],
          "m_Container": [{"first": "assets/notes.txt", "second": {"preloadIndex": 0, "preloadSize": 1,
                           "asset": {"ref": "Text"}}}]}},
        {"class": "TextAsset", "name": "Text", "fields": {"m_Name": "notes", "m_Script": "bundled text"}}]})");
    LogCapture log;
    const bool built = BuildDataFolder(m_Sources, m_Output);
    // The capture is stopped before the assertion, and the result is kept in a variable, so the
    // log is available for the message whatever the outcome.
    const std::string buildLog = log.Stop();
    ASSERT_TRUE(built) << buildLog;

    std::ifstream in(OutputPath("bundle.vexil"), std::ios::binary);
    const std::vector<UInt8> archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    // The reference taken here is the test's own and is paired with the Release further down,
    // after the last use of the bundle. In between, the bundle made from the stream and the assets
    // loaded from it need the stream's data.
    stream->Retain();
    stream->FeedData(archive.data(), archive.size(), true);
    // Feeding hands the bytes over, but unpacking may still be going on when the call returns. The
    // error state and the header are asked for after the wait, when they are final.
    stream->WaitForDecompression();
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    EXPECT_EQ(2u, stream->GetHeader().streamVersion);
    // The source does not mention compression, so a packed archive is compressed without being
    // asked.
    EXPECT_TRUE(stream->GetHeader().compressed);
    AssetBundle* bundle = CreateAssetBundleFromStream(*stream);
    ASSERT_NE(bundle, nullptr);
    EXPECT_STREQ(bundle->GetAssetBundleName(), "built");
    // The container holds "assets/notes.txt", and the look-up uses "Notes.txt": an asset is found
    // by its file name without the folder, and upper and lower case do not matter.
    auto* text = dynamic_cast<TextAsset*>(bundle->LoadAsset("Notes.txt", AssetBundle::TypeFilter()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetScript().c_str()), "bundled text");
    stream->Release();

    // The wrong forms in turn: a string instead of an object, a name with a path in it, a stream
    // version that is not accepted, an object without a name, and an object with an unknown key
    // beside a good name. They share the start of one message.
    for (const char* archiveKey : {R"("CAB")", R"({"name": "../escape"})", R"({"name": "a", "streamVersion": 4})",
                                   R"({"compressed": true})", R"({"name": "a", "other": 1})"}) {
        SCOPED_TRACE(archiveKey);
        WriteSource("bundle.json", std::string(R"({"output": "bad.vexil", "archive": )") + archiveKey +
                                       R"(, "objects": [{"class": "GameObject", "name": "G"}]})");
        LogCapture refused;
        // The output here is "bad.vexil" and the bundle from above is still loaded, so the checks
        // of ExpectRefused do not fit. The result and the log are looked at directly.
        EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
        EXPECT_NE(refused.Stop().find("bundle.json: 'archive' must be"), std::string::npos);
    }
}

}  // namespace

namespace {

// Gives the script object of a behaviour as a FieldProbe, or null when there is no behaviour. The
// cast is not a checked one, so the caller has to know that the behaviour carries that script; the
// tests here call it for objects whose source says so. A behaviour without a script object gives
// null too, which the callers assert against.
SceneTests::FieldProbe* ProbeOf(TransilBehaviour* behaviour)
{
    return behaviour != nullptr
               ? static_cast<SceneTests::FieldProbe*>(static_cast<Transil::Object*>(behaviour->GetInstance()))
               : nullptr;
}

}  // namespace

// A script behaviour named by its script class: the file holds the script asset the builder made (before the
// behaviours, one per class), each behaviour is typed by its own script, and the player's loader gives it its
// script object with the fields the source set: by name, by enum value name, references to the file's objects
// and to another script behaviour, a nested class array. Two scripts in one file keep two layouts.
TEST_F(DataBuilderTest, AScriptBehaviourLoadsWithItsScriptClassAndFields)
{
    // The two ways to write a script behaviour are both used: "script" alone, and "script"
    // together with the class TransilBehaviour. The fields cover a char outside ASCII, an enum by
    // its value name, a null inside an array of references, and a nested class with an enum of its
    // own.
    WriteSource("scene.json", R"({
      "output": "scene",
      "objects": [
        {"class": "GameObject", "name": "Holder", "fields": {"m_Name": "Holder",
          "m_Component": [{"first": 114, "second": {"ref": "Probe"}}, {"first": 114, "second": {"ref": "Partner"}}]}},
        {"script": "SceneTests.FieldProbe", "name": "Probe", "fields": {
          "m_GameObject": {"ref": "Holder"}, "m_Enabled": true,
          "m_Count": -7, "m_Flag": true, "m_Letter": "é", "m_Label": "text", "m_Mode": "Walk",
          "m_Marker": {"ref": "Holder"}, "m_Partner": {"ref": "Partner"}, "m_Targets": [null, {"ref": "Holder"}],
          "m_Items": [{"m_Title": "x", "m_Mode": "Run"}]}},
        {"class": "TransilBehaviour", "script": "SceneTests.ProbePartner", "name": "Partner", "fields": {
          "m_GameObject": {"ref": "Holder"}, "m_Id": 3}}
      ]
    })");
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output));
    // The build's own script manager is gone: the player's finds the classes through the data's assemblies.
    EXPECT_EQ(GetManagerContext().GetManager(ManagerContext::kTransilManager), nullptr);
    // Plays the part of the player's start: the manager is made, Reset gives it its defaults, the
    // assembly names are added, and it is put into its slot. AwakeFromLoad comes last because it
    // opens the assemblies that are listed by then.
    TransilManager* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("SceneTests.dll");
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->AwakeFromLoad(kDidLoadFromDisk);

    // Path IDs: the two scripts first (in the order the source names them), then the objects. The scripts are
    // loaded first, as a level's load reads its file in path ID order: a behaviour made before its script is in
    // memory is left without it.
    const std::string path = OutputPath("scene");
    // Path IDs 1 and 2 belong to scripts that the source never lists as objects: the builder made
    // them and put them before the game object, which therefore has 3. Their order is that of
    // first use, FieldProbe and then ProbePartner.
    TransilScript* probeScript = Load<TransilScript>(path, 1);
    TransilScript* partnerScript = Load<TransilScript>(path, 2);
    ASSERT_NE(probeScript, nullptr);
    ASSERT_NE(partnerScript, nullptr);
    EXPECT_EQ(partnerScript->GetScriptFullClassName(), "SceneTests.ProbePartner");
    EXPECT_EQ(probeScript->GetScriptFullClassName(), "SceneTests.FieldProbe");
    EXPECT_EQ(probeScript->GetAssemblyName(), "SceneTests.dll");
    EXPECT_STREQ(probeScript->GetName(), "FieldProbe");
    // The capture starts after the scripts are loaded and ends after the behaviours, so the empty
    // log shows that the behaviours found their scripts without a complaint.
    LogCapture log;
    auto* holder = Load<Vexil::GameObject>(path, 3);
    TransilBehaviour* probe = Load<TransilBehaviour>(path, 4);
    TransilBehaviour* partner = Load<TransilBehaviour>(path, 5);
    EXPECT_EQ(log.Stop(), "");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(partner, nullptr);
    // The behaviour's class is compared with the one linked into this program, so the name stored
    // in the script asset has led back to the same class.
    EXPECT_EQ(probe->GetClass(), SceneTests::FieldProbe::StaticClass());
    EXPECT_EQ(probe->GetScriptInstanceID(), probeScript->GetInstanceID());
    EXPECT_EQ(partner->GetClass(), SceneTests::ProbePartner::StaticClass());

    SceneTests::FieldProbe* fields = ProbeOf(probe);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->m_Count, -7);
    EXPECT_TRUE(fields->m_Flag);
    // The letter takes two bytes in the UTF-8 source but is a single script char, so the builder
    // must count characters and not bytes when it demands exactly one.
    EXPECT_EQ(fields->m_Letter, u'é');
    EXPECT_EQ(Transil::String::ToUtf8(fields->m_Label), "text");
    EXPECT_EQ(fields->m_Mode, SceneTests::ProbeMode::Walk);
    EXPECT_EQ(fields->m_Untouched, 99);  // left out: the script's own default
    ASSERT_NE(fields->m_Marker, nullptr);
    // A script object for an engine object is a wrapper, so it is the native pointer behind the
    // wrapper that is compared with the loaded game object.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(fields->m_Marker), holder);
    ASSERT_NE(fields->m_Partner, nullptr);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(fields->m_Partner), partner);
    // Reading the partner's own field through the reference shows that it leads to the live script
    // object with its fields set, not to an empty one of the same class.
    EXPECT_EQ(fields->m_Partner->m_Id, 3);
    ASSERT_EQ(Transil::ArrayBase::LengthOf(fields->m_Targets), 2);
    // The null keeps its place, so the game object is found at index 1 and the array has length 2.
    EXPECT_EQ((*fields->m_Targets)[0], nullptr);
    EXPECT_EQ(ScriptingObjectGetCachedPtr((*fields->m_Targets)[1]), holder);
    ASSERT_EQ(Transil::ArrayBase::LengthOf(fields->m_Items), 1);
    ASSERT_NE((*fields->m_Items)[0], nullptr);
    EXPECT_EQ(Transil::String::ToUtf8((*fields->m_Items)[0]->m_Title), "x");
    EXPECT_EQ((*fields->m_Items)[0]->m_Mode, SceneTests::ProbeMode::Run);
}

// A clip's curve of a script field names its script by the class of a behaviour in the same file (a script asset
// has no source of its own); a class no behaviour there uses is refused.
TEST_F(DataBuilderTest, AClipCurveNamesTheScriptOfABehaviourInItsFile)
{
    // Builds the same scene with a different script class named by the curve. The behaviour is a
    // FieldProbe in both scenes, so the first call below gives a reference that can be resolved
    // and the second one that cannot.
    auto scene = [](const char* script) {
        return std::string(R"({
      "output": "scene",
      "objects": [
        {"class": "GameObject", "name": "Holder", "fields": {"m_Name": "Holder",
          "m_Component": [{"first": 114, "second": {"ref": "Probe"}}]}},
        {"script": "SceneTests.FieldProbe", "name": "Probe", "fields": {"m_GameObject": {"ref": "Holder"}}},
        {"class": "AnimationClip", "name": "Clip", "fields": {"m_Name": "Clip", "m_Legacy": true,
          "m_FloatCurves": [{"curve": {"m_Curve": [{"time": 0, "value": 1, "inSlope": 0, "outSlope": 0}]},
            "attribute": "m_Count", "path": "", "classID": 114, "script": {"ref": ")") +
               script + R"("}}]}}
      ]
    })";
    };
    WriteSource("scene.json", scene("SceneTests.FieldProbe"));
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output));
    const std::string path = OutputPath("scene");
    // The script asset made for the behaviour has path ID 1, followed by Holder 2, Probe 3 and
    // Clip 4. It is loaded before the clip so that its instance ID can be compared.
    TransilScript* script = Load<TransilScript>(path, 1);
    ASSERT_NE(script, nullptr);
    // What loading the clip logs is caught and dropped, since this test is about the reference and
    // not about the clip's other data.
    LogCapture log;
    auto* clip = Load<AnimationClip>(path, 4);
    log.Stop();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->m_FloatCurves.size(), 1u);
    // The source wrote a class name where other references have an object name. In the file it has
    // become an ordinary reference to the script asset.
    EXPECT_EQ(clip->m_FloatCurves[0].script.GetInstanceID(), script->GetInstanceID());

    WriteSource("scene.json", scene("SceneTests.ProbePartner"));
    // Objects from the first build are still loaded, so the refusal is checked by hand and not
    // with ExpectRefused, which expects none. The message names both things that were looked for,
    // an object of that name and a behaviour of that class.
    LogCapture refused;
    EXPECT_FALSE(BuildDataFolder(m_Sources, m_Output));
    EXPECT_NE(refused.Stop().find("no object 'SceneTests.ProbePartner' in scene, nor a behaviour of that script class"),
              std::string::npos);
}

// The default GUI skin is a script asset of the built-in resources whose script sits where the engine's table
// names it: found first, it lets the skin, read alone, get its script object and its styles.
TEST_F(DataBuilderTest, TheBuiltinGUISkinLoadsAfterItsScriptWithItsStyles)
{
    LogCapture buildLog;
    const bool built = BuildDataFolder(VEXIL_BUILTIN_DATA_SOURCES, m_Output);
    const std::string buildText = buildLog.Stop();
    ASSERT_TRUE(built) << buildText;
    // The engine's assembly alone is enough here, because the skin's script is one of the engine's
    // classes. The manager is awake before the registry is used, since a behaviour that is loaded
    // needs its class to be found.
    TransilManager* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->AwakeFromLoad(kDidLoadFromDisk);
    GetFileSystem()->SetCurrentDirectory(m_Output.c_str());
    PersistentManager::Instance()->MapPath("library/vexil default resources", OutputPath("vexil default resources"));
    InitializeDefaultResourceRegistry();
    DefaultResourceRegistry::Instance().RegisterBuiltinResources();
    const DefaultResourceRegistry& registry = DefaultResourceRegistry::Instance();

    // The script is fetched before the skin on purpose. The registry reads a single object at a
    // time, so nothing else would have brought the script into memory when the skin looks for it.
    auto* script = dynamic_cast<TransilScript*>(registry.Find(TransilScript::GetClassIDStatic(), "GUISkin"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptFullClassName(), "VexilEngine.GUISkin");
    LogCapture log;
    auto* skin = dynamic_cast<TransilBehaviour*>(
        registry.Find(TransilBehaviour::GetClassIDStatic(), "GameSkin/GameSkin.guiskin"));
    // An empty log means that the skin loaded without a complaint about its script or its fields.
    EXPECT_EQ(log.Stop(), "");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetClass(), VexilEngine::GUISkin::StaticClass());
    auto* instance = static_cast<VexilEngine::GUISkin*>(static_cast<Transil::Object*>(skin->GetInstance()));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->m_box, nullptr);
    // The style keeps its background as an instance ID and not as a pointer, so the ID is turned
    // into a texture here. It has to be the same texture that the registry finds by name.
    Texture2D* box = PPtr<Texture2D>::FromInstanceID(instance->m_box->Native().m_Normal.background);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, registry.Find(Texture2D::GetClassIDStatic(), "GameSkin/box.png"));
    // This value and the ones below are those of the project's skin source, so a change of the
    // skin's look there has to be followed here. They come from two styles, the box and the label,
    // to show that styles are filled separately.
    EXPECT_EQ(instance->m_box->Native().m_Border.left, 6);
    ASSERT_NE(instance->m_label, nullptr);
    EXPECT_FLOAT_EQ(instance->m_label->Native().m_Normal.textColor.r, 0.9f);
    EXPECT_EQ(instance->m_label->Native().m_Padding.left, 0);
}

// A script asset the source places (for files read one object at a time, the built-in resources) may follow its
// behaviour; loaded first, it gives the behaviour its script and fields.
TEST_F(DataBuilderTest, APlacedScriptAssetMayFollowItsBehaviour)
{
    // "scriptPathID" places the script asset at 20, after the behaviour at 10. Without that key a
    // script that comes after its behaviour is refused, as the error cases below show.
    WriteSource("assets.json", R"({
      "output": "assets",
      "objects": [
        {"script": "SceneTests.ProbePartner", "name": "Partner", "pathID": 10, "scriptPathID": 20,
         "fields": {"m_Id": 8}},
        {"class": "GameObject", "name": "Other"}
      ]
    })");
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output));
    TransilManager* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("SceneTests.dll");
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->AwakeFromLoad(kDidLoadFromDisk);

    const std::string path = OutputPath("assets");
    // Loading the script first is what makes the reversed order work: when the behaviour is read,
    // its script is already in memory.
    TransilScript* script = Load<TransilScript>(path, 20);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptFullClassName(), "SceneTests.ProbePartner");
    EXPECT_NE(Load<Vexil::GameObject>(path, 1), nullptr);  // the first free path ID is the object's
    TransilBehaviour* partner = Load<TransilBehaviour>(path, 10);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetClass(), SceneTests::ProbePartner::StaticClass());
    auto* instance = static_cast<SceneTests::ProbePartner*>(partner->GetInstance());
    ASSERT_NE(instance, nullptr);
    // The field came through although the script stands behind the behaviour in the file, so the
    // layout of the behaviour's data does not depend on the order of the two.
    EXPECT_EQ(instance->m_Id, 8);
}

// Each wrong script source fails the build naming the file, the object, its script class and the field, and
// writes nothing: a class the program does not link, a class that is no script, a script on another class, a
// field the script does not serialize, a value of the wrong kind, an enum name, a char, references to objects
// the field cannot hold, and a script outside the assemblies the data's script manager opens.
TEST_F(DataBuilderTest, ScriptSourceErrorsNameObjectClassAndField)
{
    struct Case {
        const char* what;
        std::string source;
        std::string message;
    };
    // Besides the behaviour 'P', the source holds a game object 'G' and a behaviour 'Q' with
    // another script. The reference cases point at these: both exist, so the error has to be about
    // their class and not about a missing name.
    auto probe = [](const std::string& fields) {
        return R"({"output": "out", "objects": [{"script": "SceneTests.FieldProbe", "name": "P", "fields": )" + fields +
               R"(}, {"class": "GameObject", "name": "G"},
               {"script": "SceneTests.ProbePartner", "name": "Q"}]})";
    };
    const std::string prefix = "a.json: object 'P' (TransilBehaviour with the script SceneTests.FieldProbe): field ";
    // Some cases depend on numbering. A behaviour with the explicit path ID 1 leaves 2 as the
    // first free number for its script, which would then be read too late. In others two scripts,
    // or a script and an object, compete for path ID 50. The last case is about the data as a
    // whole: the script exists, but the list of assemblies in the source's own script manager
    // lacks the one that holds it.
    const Case kCases[] = {
        {"a class the program does not register",
         R"({"output": "out", "objects": [{"script": "SceneTests.NoSuchProbe", "name": "P"}]})",
         "a.json: object 'P': unknown script class 'SceneTests.NoSuchProbe'"},
        {"a class named without its namespace",
         R"({"output": "out", "objects": [{"script": "FieldProbe", "name": "P"}]})",
         "a.json: object 'P': unknown script class 'FieldProbe'"},
        {"a class that is no script",
         R"({"output": "out", "objects": [{"script": "SceneTests.ProbeItem", "name": "P"}]})",
         "a.json: object 'P': The class named 'SceneTests.ProbeItem' is not derived from TransilBehaviour or "
         "ScriptableObject!"},
        {"a behaviour numbered before its script",
         R"({"output": "out", "objects": [{"script": "SceneTests.FieldProbe", "name": "P", "pathID": 1}]})",
         "a.json: object 'P': its path ID 1 comes before that of its script asset (2)"},
        {"a script on a game object",
         R"({"output": "out", "objects": [{"class": "GameObject", "script": "SceneTests.FieldProbe", "name": "P"}]})",
         "a.json: object 'P': a script is carried by a TransilBehaviour, not by a GameObject"},
        {"an unknown field", probe(R"({"m_Cont": 1})"),
         prefix + "'m_Cont': TransilBehaviour with the script SceneTests.FieldProbe has no such field"},
        {"a private field", probe(R"({"m_Hidden": 1})"),
         prefix + "'m_Hidden': TransilBehaviour with the script SceneTests.FieldProbe has no such field"},
        {"an unknown field of a nested class", probe(R"({"m_Items": [{"m_Title": "a"}, {"m_Nope": 1}]})"),
         prefix + "'m_Items[1].m_Nope': Generic Transil has no such field"},
        {"a string for a number", probe(R"({"m_Count": "many"})"),
         prefix + "'m_Count': expects an integer (int), not a string"},
        {"a number out of range", probe(R"({"m_Byte": 256})"), prefix + "'m_Byte': the value does not fit UInt8"},
        {"a number for a bool", probe(R"({"m_Flag": 1})"),
         prefix + "'m_Flag': expects a bool (a script bool), not a number"},
        {"two characters for a char", probe(R"({"m_Letter": "QR"})"),
         prefix + "'m_Letter': expects one character (a script char), not \"QR\""},
        {"an enum value that does not exist", probe(R"({"m_Mode": "Sprint"})"),
         prefix + "'m_Mode': 'Sprint' is no value of the enum SceneTests.ProbeMode (Idle, Walk, Run)"},
        {"an enum name in a nested class", probe(R"({"m_Item": {"m_Mode": "Fly"}})"),
         prefix + "'m_Item.m_Mode': 'Fly' is no value of the enum SceneTests.ProbeMode (Idle, Walk, Run)"},
        {"a game object for a transform", probe(R"({"m_MarkerTransform": {"ref": "G"}})"),
         prefix + "'m_MarkerTransform': 'G' is a GameObject, not a VexilEngine.Transform"},
        {"another script for a script reference", probe(R"({"m_Partner": {"ref": "P"}})"),
         prefix + "'m_Partner': 'P' is a script SceneTests.FieldProbe, not a SceneTests.ProbePartner"},
        {"a script behaviour for a game object", probe(R"({"m_Targets": [{"ref": "Q"}]})"),
         prefix + "'m_Targets[0]': 'Q' is a script SceneTests.ProbePartner, not a VexilEngine.GameObject"},
        {"the script given as a field", probe(R"({"m_Script": null})"),
         prefix + "'m_Script': is set by the object's 'script' key (the script's class name)"},
        {"a script asset placed at two path IDs",
         R"({"output": "out", "objects": [{"script": "SceneTests.ProbePartner", "name": "P", "scriptPathID": 50},
             {"script": "SceneTests.ProbePartner", "name": "Q", "scriptPathID": 51}]})",
         "a.json: object 'Q': the script SceneTests.ProbePartner is placed at path ID 50 already"},
        {"a script asset placed on an object's path ID",
         R"({"output": "out", "objects": [{"class": "GameObject", "name": "G", "pathID": 50},
             {"script": "SceneTests.ProbePartner", "name": "P", "scriptPathID": 50}]})",
         "a.json: object 'P': path ID 50 is taken"},
        {"a placed script without a script",
         R"({"output": "out", "objects": [{"class": "GameObject", "name": "G", "scriptPathID": 50}]})",
         "a.json: object 'G': a 'scriptPathID' needs a 'script'"},
        {"a script outside the data's assemblies",
         R"({"output": "out", "objects": [
             {"class": "TransilManager", "name": "Scripts", "fields": {"m_AssemblyNames": ["VexilEngine.dll"]}},
             {"script": "SceneTests.FieldProbe", "name": "P"}]})",
         "a.json: the script class 'SceneTests.FieldProbe' is in the assembly SceneTests.dll, which the script "
         "manager of " +
             m_Sources + "/a.json does not list in m_AssemblyNames: the player would not find it"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshSources();
        // The table covers "a.json" alone, so a case with several objects has them in one source.
        // The check for leftovers in ExpectRefused includes the script assets that the builder
        // made on its own.
        WriteSource("a.json", c.source);
        ExpectRefused(c.message);
    }
}

namespace {

// The script manager the player would have for the scene tests' scripts, for reading behaviours back.
void OpenSceneTestScripts()
{
    // To be called after the build and before the first behaviour is loaded. The build leaves the
    // slot of the script manager empty, and without a manager there the script classes would not
    // be found. The manager stays in its slot until TearDown clears the slots and deletes it.
    TransilManager* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("SceneTests.dll");
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    // Has to follow the two names above, which it opens, and the entry into the slot.
    manager->AwakeFromLoad(kDidLoadFromDisk);
}

// A nested game object: its transform, its components (a class and a script) and its children are made and joined
// both ways, named by their place in the tree, and fields reach them by those names.
TEST_F(DataBuilderTest, AGameObjectTreeBecomesObjectsJoinedBothWays)
{
    // Names come from the place in the tree: "Hub/Shelf/Leaf" is a game object, and
    // "Hub/Shelf#Transform" is that game object's transform. The script's two references use one
    // form each, and both point to objects that are described later in the source.
    WriteSource("scene.json", R"({"output": "scene", "objects": [
      {"gameObject": "Hub", "fields": {"m_Layer": 5},
       "transform": {"m_LocalPosition": {"x": 1, "y": 2, "z": 3}},
       "components": [{"class": "Camera", "fields": {"orthographic": true}},
                      {"script": "SceneTests.FieldProbe", "fields": {"m_Count": 4, "m_Marker": {"ref": "Hub/Shelf/Leaf"},
                                                                     "m_MarkerTransform": {"ref": "Hub/Shelf#Transform"}}}],
       "children": [
         {"gameObject": "Shelf", "active": false, "transform": {"m_LocalScale": {"x": 2, "y": 2, "z": 2}},
          "children": [{"gameObject": "Leaf"}]},
         {"gameObject": "Lamp"}]}
    ]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    OpenSceneTestScripts();
    // Path IDs: the script asset, then depth first: each game object, its transform, its components.
    const std::string path = OutputPath("scene");
    ASSERT_NE(Load<TransilScript>(path, 1), nullptr);  // before the behaviour, as a level's load reads it
    // The numbers follow the tree downwards: Hub with its transform, camera and script take 2 to
    // 5, Shelf 6 and 7, its child Leaf 8 and 9, and Lamp comes after the whole of Shelf with 10
    // and 11.
    auto* hub = Load<Vexil::GameObject>(path, 2);
    auto* hubTransform = Load<Transform>(path, 3);
    auto* camera = Load<Camera>(path, 4);
    auto* probe = Load<TransilBehaviour>(path, 5);
    auto* shelf = Load<Vexil::GameObject>(path, 6);
    auto* shelfTransform = Load<Transform>(path, 7);
    auto* leaf = Load<Vexil::GameObject>(path, 8);
    auto* leafTransform = Load<Transform>(path, 9);
    auto* lamp = Load<Vexil::GameObject>(path, 10);
    auto* lampTransform = Load<Transform>(path, 11);
    ASSERT_TRUE(hub && hubTransform && camera && probe && shelf && shelfTransform && leaf && leafTransform && lamp &&
                lampTransform);
    EXPECT_STREQ(hub->GetName(), "Hub");
    EXPECT_STREQ(shelf->GetName(), "Shelf");
    EXPECT_STREQ(leaf->GetName(), "Leaf");
    EXPECT_TRUE(hub->IsActive());
    EXPECT_FALSE(shelf->IsActive());
    // Leaf hangs under the inactive Shelf and still reads active, so the flag checked here is the
    // object's own and "active": false is not passed down to the children.
    EXPECT_TRUE(leaf->IsActive());
    EXPECT_EQ(hub->GetLayer(), 5u);
    // Three components although the source lists two: the transform is added by the builder and
    // comes first, followed by the listed ones in their order.
    ASSERT_EQ(hub->GetComponentCount(), 3);
    EXPECT_EQ(&hub->GetComponentAtIndex(0), hubTransform);
    EXPECT_EQ(&hub->GetComponentAtIndex(1), camera);
    EXPECT_EQ(&hub->GetComponentAtIndex(2), probe);
    EXPECT_EQ(camera->GetGameObjectPtr(), hub);
    EXPECT_EQ(probe->GetGameObjectPtr(), hub);
    EXPECT_EQ(hubTransform->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(hubTransform->GetParent(), nullptr);
    ASSERT_EQ(hubTransform->GetChildrenCount(), 2);
    // The children keep the order of the source. Nothing in the source states a parent, so the
    // links checked here, from parent to child and back, have been made by the builder.
    EXPECT_EQ(&hubTransform->GetChild(0), shelfTransform);
    EXPECT_EQ(&hubTransform->GetChild(1), lampTransform);
    EXPECT_EQ(shelfTransform->GetParent(), hubTransform);
    EXPECT_EQ(shelfTransform->GetLocalScale().x, 2.0f);
    ASSERT_EQ(shelfTransform->GetChildrenCount(), 1);
    EXPECT_EQ(&shelfTransform->GetChild(0), leafTransform);
    EXPECT_EQ(leafTransform->GetParent(), shelfTransform);
    EXPECT_EQ(leafTransform->GetGameObjectPtr(), leaf);
    SceneTests::FieldProbe* fields = ProbeOf(probe);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->m_Count, 4);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(fields->m_Marker), leaf);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(fields->m_MarkerTransform), shelfTransform);
}

// A prefab file instantiated twice under a scene's game object: each instance has its own objects, the prefab's
// references to its own objects reach the instance's, and the overrides change one instance only (a part of a
// record merged into the prefab's, a script field, a child's active flag). The same prefab at the top of an asset
// file is the prefab asset scripts instantiate.
TEST_F(DataBuilderTest, APrefabInstanceTakesItsOwnObjectsAndOverrides)
{
    // The prefab lies in a subfolder and has no "output" key, which a source has to have. The
    // build still succeeds, so files in subfolders are read when something names them and are not
    // built as sources.
    std::filesystem::create_directories(m_Sources + "/Prefabs");
    WriteSource("Prefabs/Button.json", R"({"gameObject": "Button",
      "transform": {"m_LocalPosition": {"x": 1, "y": 2, "z": 3}},
      "components": [{"script": "SceneTests.FieldProbe", "fields": {"m_Count": 1, "m_Marker": {"ref": "Button/Label"}}}],
      "children": [{"gameObject": "Label"}]})");
    // The first instance is renamed to "Play" and overridden in two places: path "" is the root of
    // the prefab and "Label" its child. The second instance has no name of its own and takes the
    // prefab's, "Button", so the two can stand side by side under Hub.
    WriteSource("scene.json", R"({"output": "scene", "objects": [
      {"gameObject": "Hub", "children": [
        {"prefab": "Prefabs/Button.json", "name": "Play", "overrides": [
          {"path": "", "transform": {"m_LocalPosition": {"x": 5}}, "components": {"SceneTests.FieldProbe": {"m_Count": 9}}},
          {"path": "Label", "active": false}]},
        {"prefab": "Prefabs/Button.json"}]}]})");
    // A second source in the same build uses the prefab at the top of its own file, so the prefab
    // is expanded separately for each output.
    WriteSource("assets.json",
                R"({"output": "assets", "objects": [{"prefab": "Prefabs/Button.json", "active": false}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    OpenSceneTestScripts();
    // scene: script 1, Hub 2-3, Play 4-6, Play/Label 7-8, Button 9-11, Button/Label 12-13.
    const std::string path = OutputPath("scene");
    // One script asset serves both instances: it takes path ID 1, and the three objects at the
    // root of each instance begin at 4 and 9.
    ASSERT_NE(Load<TransilScript>(path, 1), nullptr);
    auto* hubTransform = Load<Transform>(path, 3);
    auto* play = Load<Vexil::GameObject>(path, 4);
    auto* playTransform = Load<Transform>(path, 5);
    auto* playProbe = Load<TransilBehaviour>(path, 6);
    auto* playLabel = Load<Vexil::GameObject>(path, 7);
    auto* button = Load<Vexil::GameObject>(path, 9);
    auto* buttonTransform = Load<Transform>(path, 10);
    auto* buttonProbe = Load<TransilBehaviour>(path, 11);
    auto* buttonLabel = Load<Vexil::GameObject>(path, 12);
    ASSERT_TRUE(hubTransform && play && playTransform && playProbe && playLabel && button && buttonTransform &&
                buttonProbe && buttonLabel);
    EXPECT_STREQ(play->GetName(), "Play");
    EXPECT_STREQ(button->GetName(), "Button");
    EXPECT_EQ(playTransform->GetParent(), hubTransform);
    EXPECT_EQ(buttonTransform->GetParent(), hubTransform);
    // The override gives {"x": 5} and the prefab (1, 2, 3), so the position becomes (5, 2, 3). The
    // other instance still has x = 1, which shows that the prefab's own data was not changed by
    // the first.
    EXPECT_EQ(playTransform->GetLocalPosition().x, 5.0f);
    EXPECT_EQ(playTransform->GetLocalPosition().y, 2.0f) << "the rest of the prefab's record stays";
    EXPECT_EQ(buttonTransform->GetLocalPosition().x, 1.0f);
    EXPECT_FALSE(playLabel->IsActive());
    EXPECT_TRUE(buttonLabel->IsActive());
    ASSERT_TRUE(ProbeOf(playProbe) && ProbeOf(buttonProbe));
    EXPECT_EQ(ProbeOf(playProbe)->m_Count, 9);
    EXPECT_EQ(ProbeOf(buttonProbe)->m_Count, 1);
    // The prefab refers to "Button/Label", but in the renamed instance that object is
    // "Play/Label". The reference therefore follows the instance and not the literal name, and
    // each probe finds the label of its own instance.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(ProbeOf(playProbe)->m_Marker), playLabel);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(ProbeOf(buttonProbe)->m_Marker), buttonLabel);

    ASSERT_NE(Load<TransilScript>(OutputPath("assets"), 1), nullptr);
    auto* asset = Load<Vexil::GameObject>(OutputPath("assets"), 2);
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->GetName(), "Button");
    // "active" beside the "prefab" key applies to the root of the instance. The file of the prefab
    // says nothing about it.
    EXPECT_FALSE(asset->IsActive());
}

// A text asset of a file of the sources folder (a subfolder's too): named after the file, its bytes as they are.
TEST_F(DataBuilderTest, ATextAssetHoldsAListFileOfTheSources)
{
    std::filesystem::create_directories(m_Sources + "/Lists");
    // This list is JSON, yet it is content and not a source: it lies in a subfolder and is taken
    // in as text. The line break at its end has to be kept as well.
    const std::string list = "[{\"Name\": \"Pyramid\", \"Level\": 1}]\n";
    WriteSource("Lists/Dungeons.json", list);
    // The text holds a Windows line ending, so a builder that read or wrote it with line ending
    // conversion would change it.
    WriteSource("Lists/Credits.txt", "made\r\nby us");
    WriteSource("assets.json", R"({"output": "assets", "objects": [
      {"textAsset": "Lists/Dungeons.json"},
      {"textAsset": "Lists/Credits.txt", "name": "Thanks", "pathID": 9}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    // The first entry has no path ID of its own and gets 1, the second asks for 9.
    TextAsset* dungeons = Load<TextAsset>(OutputPath("assets"), 1);
    TextAsset* credits = Load<TextAsset>(OutputPath("assets"), 9);
    ASSERT_TRUE(dungeons && credits);
    EXPECT_STREQ(dungeons->GetName(), "Dungeons");
    EXPECT_EQ(std::string(dungeons->GetScript().c_str(), dungeons->GetScript().size()), list);
    // The entry is named "Thanks" in the source, but the asset is called "Credits" after its file.
    // The entry's name therefore does not become the name of the asset.
    EXPECT_STREQ(credits->GetName(), "Credits");
    EXPECT_EQ(std::string(credits->GetScript().c_str(), credits->GetScript().size()), "made\r\nby us");
}

// Each wrong tree, prefab or text asset fails the build with a reason naming the source and the place, and
// writes nothing.
TEST_F(DataBuilderTest, WrongTreesPrefabsAndTextAssetsAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        std::string objects;
        std::string message;  // after "<sources>/a.json: "
    };
    // The messages lead from the outside in: the entry by its index, the game object or prefab it
    // holds, then the child, component or override by its index, and the reason at the end. For
    // the prefab that holds itself, the place is given within the prefab file, because the mistake
    // is there and not in "a.json".
    const Case kCases[] = {
        {"an unknown key", R"({"gameObject": "A", "colour": 1})", "objects[0]: unknown key 'colour' of a game object"},
        {"a name with a slash", R"({"gameObject": "A/B"})",
         "objects[0]: the game object name 'A/B' holds '/', '#' or a NUL"},
        {"two children of one name", R"({"gameObject": "A", "children": [{"gameObject": "B"}, {"gameObject": "B"}]})",
         "objects[0] (game object 'A'): children[1]: a second child named 'B'"},
        {"a parent set by hand", R"({"gameObject": "A", "transform": {"m_Father": null}})",
         "objects[0] (game object 'A'): 'm_Father' of the transform is set by the tree"},
        {"a component's game object set by hand", R"({"gameObject": "A", "components": [{"class": "Camera",
           "fields": {"m_GameObject": null}}]})",
         "objects[0] (game object 'A'): components[0]: 'm_GameObject' of the component is set by the tree"},
        {"a component without a class", R"({"gameObject": "A", "components": [{"fields": {}}]})",
         "objects[0] (game object 'A'): components[0]: needs a 'class' or a 'script'"},
        {"two components of one name",
         R"({"gameObject": "A", "components": [{"class": "Camera"}, {"class": "Camera"}]})",
         "objects[0] (game object 'A'): components[1]: a second component named 'Camera': give each its own 'name'"},
        {"an unknown component class", R"({"gameObject": "A", "components": [{"class": "Cmaera"}]})",
         "objects[0] (game object 'A'): unknown class 'Cmaera'"},
        {"a child that is no tree", R"({"gameObject": "A", "children": [{"class": "GameObject"}]})",
         "objects[0] (game object 'A'): children[0]: a child must be an object with \"gameObject\" or \"prefab\""},
        {"two top game objects of one name", R"({"gameObject": "A"}, {"gameObject": "A"})",
         "objects[1]: a second game object at the top named 'A'"},
        {"a missing prefab", R"({"prefab": "Prefabs/None.json"})",
         "objects[0] (prefab 'Prefabs/None.json'): cannot be read"},
        {"a prefab outside the sources", R"({"prefab": "../Button.json"})",
         "objects[0] (prefab '../Button.json'): names no file of the sources folder"},
        {"a prefab that holds itself", R"({"prefab": "Prefabs/Loop.json"})",
         "Prefabs/Loop.json (game object 'Loop'): children[0] (prefab 'Prefabs/Loop.json'): the prefab holds an "
         "instance of itself"},
        {"a malformed prefab", R"({"prefab": "Prefabs/Broken.json"})",
         "objects[0] (prefab 'Prefabs/Broken.json'): malformed JSON at line 2: "},
        {"a prefab file that is no game object", R"({"prefab": "Prefabs/List.json"})",
         "objects[0] (prefab 'Prefabs/List.json'): a prefab file holds one game object"},
        {"an override of no child",
         R"({"prefab": "Prefabs/Button.json", "overrides": [{"path": "Knob", "active": false}]})",
         "objects[0] (prefab 'Prefabs/Button.json'): overrides[0]: the prefab has no game object at 'Knob'"},
        {"an override of no component",
         R"({"prefab": "Prefabs/Button.json", "overrides": [{"path": "", "components": {"Light": {}}}]})",
         "objects[0] (prefab 'Prefabs/Button.json'): overrides[0]: the game object at '' has no component 'Light'"},
        {"a malformed list", R"({"textAsset": "Lists/Broken.json"})",
         "objects[0] (text asset 'Lists/Broken.json'): malformed JSON at line 1: "},
        {"a list outside the sources", R"({"textAsset": "/etc/hostname"})",
         "objects[0] (text asset '/etc/hostname'): names no file of the sources folder"},
        {"a list that is missing", R"({"textAsset": "Lists/None.txt"})",
         "objects[0] (text asset 'Lists/None.txt'): cannot be read"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshSources();
        // FreshSources leaves an empty folder, and writing a file does not make the folders on its
        // path, so both subfolders are made again for each case.
        std::filesystem::create_directories(m_Sources + "/Prefabs");
        std::filesystem::create_directories(m_Sources + "/Lists");
        // The helper files are written for the whole table, and a case picks one by name. The
        // broken ones do no harm to the other cases, because a file in a subfolder is not read
        // unless the source names it.
        WriteSource("Prefabs/Button.json", R"({"gameObject": "Button", "components": [{"class": "Camera"}]})");
        WriteSource("Prefabs/Loop.json", R"({"gameObject": "Loop", "children": [{"prefab": "Prefabs/Loop.json"}]})");
        WriteSource("Prefabs/Broken.json", "{\"gameObject\": \"B\",\n  \"children\": [}");
        WriteSource("Prefabs/List.json", "[1, 2]");
        WriteSource("Lists/Broken.json", "{\"Name\": ");
        WriteSource("a.json", R"({"output": "out", "objects": [)" + c.objects + "]}");
        ExpectRefused(std::string("a.json: ") + c.message);
    }
}

}  // namespace

namespace {
// A mixer of three groups: a duck on the music, the effects' fader, a send into the duck and a low-pass with a
// wet level; two snapshots (the second starts, with a curve of its own), the effects' volume exposed.
const char kMixerSource[] = R"({"output": "mix.assets", "objects": [
  {"audioMixer": "Mixer", "fields": {"m_SuspendThreshold": -60},
   "master": {"name": "Master", "pitch": 0.5, "children": [
     {"name": "Music", "volume": -3, "effects": [
       {"effect": "Duck Volume", "name": "Duck", "parameters": {"Threshold": -20, "Knee": 0}}]},
     {"name": "Effects", "mute": true, "effects": [
       {"effect": "Fader"}, {"effect": "Send", "target": "Music.Duck", "wet": -6},
       {"effect": "AudioKit Lowpass", "wet": -3, "parameters": {"Cutoff freq": 1000}}]}]},
   "snapshots": [{"name": "Loud"},
                 {"name": "Quiet", "values": {"Music.volume": -12, "Effects.AudioKit Lowpass.Resonance": 2},
                  "transitions": {"Music.volume": 4}}],
   "startSnapshot": "Quiet",
   "exposed": {"SoundVolume": "Effects.volume", "DuckSoundVolume": "Music.Duck.Threshold"}}]})";
}  // namespace

// The mixer form: the builder composes the constant the runtime reads by index (values, chains, the send's target,
// the side-chain buffer, names and hashes) and the group and snapshot assets that name its parts by GUID.
TEST_F(DataBuilderTest, AMixerSourceBecomesItsConstantGroupsAndSnapshots)
{
    // The parts of the mixer are listed by the source as a tree with names, whereas the runtime
    // works with flat arrays and indices. The checks below follow the indices from one array to
    // another and compare what they lead to with the source.
    WriteSource("mix.json", kMixerSource);
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    const std::string path = OutputPath("mix.assets");
    AudioMixer* mixer = Load<AudioMixer>(path, 1);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->GetConstant(), nullptr);
    const AudioMixerConstant& c = *mixer->GetConstant();
    std::string why;
    // The runtime's own check of the constant comes first. When it fails it puts its reason into
    // the string, which is then shown with the failure.
    EXPECT_TRUE(ValidateAudioMixerConstant(c, &why)) << why;
    EXPECT_FLOAT_EQ(mixer->m_SuspendThreshold, -60.0f) << "the source's own fields stay";

    // Groups: the master first, then its children in order; names in the buffer in group order.
    ASSERT_EQ(c.groups.size(), 3u);
    // The master has no parent, which is written as -1. Music and Effects name group 0 as theirs.
    EXPECT_EQ(c.groups[0].parentConstantIndex, -1);
    EXPECT_EQ(c.groups[1].parentConstantIndex, 0);
    EXPECT_EQ(c.groups[2].parentConstantIndex, 0);
    EXPECT_TRUE(c.groups[2].mute);
    EXPECT_EQ(AudioMixerNameAt(c.groupNameBuffer, 2), "Effects");
    // A snapshot holds a complete list of values, and a group or effect knows the positions of its
    // own values in that list. The checked access throws for an index outside the list instead of
    // reading past it.
    const std::vector<float>& loud = c.snapshots.at(0).values;
    const std::vector<float>& quiet = c.snapshots.at(1).values;
    EXPECT_FLOAT_EQ(loud.at(c.groups[0].pitchIndex), 0.5f);
    EXPECT_FLOAT_EQ(loud.at(c.groups[1].volumeIndex), -3.0f);
    // The source gives Music -3 as its own volume and -12 in the snapshot "Quiet". "Loud" has no
    // values of its own and so shows the -3 of the group.
    EXPECT_FLOAT_EQ(quiet.at(c.groups[1].volumeIndex), -12.0f);
    EXPECT_FLOAT_EQ(loud.at(c.groups[2].volumeIndex), 0.0f) << "a group's volume is 0 dB unless given";

    // Effects: chained within their group, the send aimed at the duck, one side-chain buffer for the duck.
    ASSERT_EQ(c.effects.size(), 4u);
    // The effects of the whole mixer stand in one list, group by group: the duck of Music is
    // number 0, and the fader, the send and the low-pass of Effects are 1, 2 and 3.
    const int32_t types[] = {kMixerEffectDuckVolume, kMixerEffectEmbeddedFader, kMixerEffectSend,
                             AudioKit::AUDIOKIT_DSP_TYPE_LOWPASS};
    // The position of the effect before it in the same group. The duck and the fader are the first
    // of their groups and have none, the send follows effect 1 and the low-pass follows effect 2.
    // The numbers count across the whole mixer, not within a group.
    const uint32_t previous[] = {kAudioMixerNoIndex, kAudioMixerNoIndex, 1, 2};
    for (size_t e = 0; e < 4; ++e) {
        EXPECT_EQ(c.effects[e].type, types[e]) << e;
        EXPECT_EQ(c.effects[e].prevEffectIndex, previous[e]) << e;
        EXPECT_EQ(c.effects[e].groupConstantIndex, e == 0 ? 1u : 2u) << e;
    }
    // The source names the target "Music.Duck" by group and effect name. In the constant it is the
    // duck's position in the list, 0.
    EXPECT_EQ(c.effects[2].sendTargetEffectIndex, 0u);
    EXPECT_EQ(c.numSideChainBuffers, 1u);
    EXPECT_EQ(c.effects[0].wetMixLevelIndex, kAudioMixerNoIndex) << "no wet level unless given";
    EXPECT_FLOAT_EQ(loud.at(c.effects[2].wetMixLevelIndex), -6.0f);
    // The duck's seven parameters, its defaults where the source gives none; the kit's low-pass's two.
    ASSERT_EQ(c.effects[0].parameterIndices.size(), 7u);
    // Threshold is the first parameter, -20 from the source. The list is in the effect's own
    // parameter order and not in the order of the JSON keys, so parameters the source leaves out
    // still have their places, filled with defaults.
    const float duck[] = {-20.0f, 2.0f, 0.1f, 0.3f, 0.0f, 0.0f, 1.0f};
    for (size_t j = 0; j < 7; ++j)
        EXPECT_FLOAT_EQ(loud.at(c.effects[0].parameterIndices[j]), duck[j]) << j;
    ASSERT_EQ(c.effects[3].parameterIndices.size(), 2u);
    EXPECT_FLOAT_EQ(loud.at(c.effects[3].parameterIndices[0]), 1000.0f);
    // The resonance is 1 in "Loud", the effect's default, and 2 in "Quiet", whose values name it
    // as "Effects.AudioKit Lowpass.Resonance". An effect without a name of its own is thus
    // addressed by its kind.
    EXPECT_FLOAT_EQ(loud.at(c.effects[3].parameterIndices[1]), 1.0f);
    EXPECT_FLOAT_EQ(quiet.at(c.effects[3].parameterIndices[1]), 2.0f);

    // Snapshots by name hash, the second's own curve; the exposed names.
    EXPECT_EQ(AudioMixerRuntime::FindSnapshotIndex(c, "Quiet"), 1);
    // Types and indices run in parallel: curve 4 belongs to the value at the position of Music's
    // volume. A snapshot that gives no curves has empty lists.
    ASSERT_EQ(c.snapshots[1].transitionTypes, std::vector<uint32_t>{4});
    EXPECT_EQ(c.snapshots[1].transitionIndices, std::vector<uint32_t>{c.groups[1].volumeIndex});
    EXPECT_TRUE(c.snapshots[0].transitionTypes.empty());
    // Exposed parameters are looked up by name, and the position found is used in the parallel
    // array of value indices. The order in which they are stored is not tested, which is why
    // nothing here relies on the first one being "SoundVolume".
    const int sound = AudioMixerRuntime::FindExposedParameterIndex(c, "SoundVolume");
    const int duckVolume = AudioMixerRuntime::FindExposedParameterIndex(c, "DuckSoundVolume");
    ASSERT_GE(sound, 0);
    ASSERT_GE(duckVolume, 0);
    EXPECT_EQ(c.exposedParameterIndices[size_t(sound)], c.groups[2].volumeIndex);
    EXPECT_EQ(c.exposedParameterIndices[size_t(duckVolume)], c.effects[0].parameterIndices[0]);

    // The assets: the master group, each group naming its mixer and GUID, the snapshots, the start snapshot.
    AudioMixerGroup* master = mixer->m_MasterGroup;
    ASSERT_NE(master, nullptr);
    // Group assets and the constant are linked by GUID: the asset carries the ID stored at the
    // group's position in the constant. If the two differed, the asset would not lead to its
    // group.
    EXPECT_EQ(master->m_GroupID, c.groupGUIDs[0]);
    ASSERT_EQ(master->m_Children.size(), 2u);
    AudioMixerGroup* effects = master->m_Children[1];
    ASSERT_NE(effects, nullptr);
    EXPECT_STREQ(effects->GetName(), "Effects");
    EXPECT_EQ(effects->m_GroupID, c.groupGUIDs[2]);
    EXPECT_EQ(static_cast<AudioMixer*>(effects->m_AudioMixer), mixer);
    // The IDs are made from names, so two groups of different names have to be shown to get
    // different ones.
    EXPECT_NE(c.groupGUIDs[1], c.groupGUIDs[2]);
    ASSERT_EQ(mixer->m_Snapshots.size(), 2u);
    AudioMixerSnapshot* start = mixer->m_StartSnapshot;
    ASSERT_NE(start, nullptr);
    EXPECT_STREQ(start->GetName(), "Quiet");
    // The asset of the start snapshot has the ID of the second snapshot in the constant, and the
    // index that the mixer works out from it is 1.
    EXPECT_EQ(start->m_SnapshotID, c.snapshotGUIDs[1]);
    EXPECT_EQ(mixer->GetStartSnapshotIndex(), 1);

    // Built again, the same bytes: the GUIDs come from the names, not from chance.
    std::ifstream first(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    const std::string again = m_Folder + "/again";
    // The second build goes to another folder, so the first file stays in place for the
    // comparison. The complete files are compared, which would also show other data that changes
    // from run to run.
    ASSERT_TRUE(BuildDataFolder(m_Sources, again));
    std::ifstream second(again + "/mix.assets", std::ios::binary);
    EXPECT_EQ(bytes, std::string((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>()));
}

// What the mixer form refuses, each naming the source, the mixer and the place; nothing is written.
TEST_F(DataBuilderTest, WrongMixersAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        std::string body;  // the mixer entry's members after "audioMixer"
        std::string message;
    };
    const std::string snapshots = R"("snapshots": [{"name": "S"}])";
    // The members passed in have to start with a comma, because they are appended after the name.
    // An empty string gives a master group with nothing but its name.
    auto master = [](const std::string& members) { return R"("master": {"name": "Master")" + members + "}"; };
    const std::string prefix = "a.json: objects[0] (audio mixer 'M'): ";
    // Several messages are cut short where a list or a range goes on, since the search is for a
    // part of the log. The two numbers "no float holds" are correct JSON but larger than the
    // greatest float, about 3.4e38, and have to be refused instead of becoming infinite. Curve 6
    // is one past the last allowed number, 5.
    const Case kCases[] = {
        {"no master", snapshots, prefix + "a mixer needs \"master\", its master group"},
        {"no snapshots", master(""), prefix + "a mixer needs \"snapshots\", a non-empty array"},
        {"an unknown key", master("") + ", " + snapshots + R"(, "groups": [])",
         prefix + "'groups' is no key of an audio mixer"},
        {"a reserved field", master("") + ", " + snapshots + R"(, "fields": {"m_MixerConstant": {}})",
         prefix + "fields: 'm_MixerConstant' is written from the mixer's groups and snapshots"},
        {"two groups of a name", master(R"(, "children": [{"name": "A"}, {"name": "A"}])") + ", " + snapshots,
         prefix + "master (group 'Master'): children[1] (group 'A'): a second group of that name"},
        {"a name with a dot", master(R"(, "children": [{"name": "A.B"}])") + ", " + snapshots,
         prefix + "master (group 'Master'): children[0]: name: the name 'A.B' may not hold"},
        {"an unknown effect", master(R"(, "effects": [{"effect": "Flanger"}])") + ", " + snapshots,
         prefix + "master (group 'Master'): effects[0]: no effect is called 'Flanger' (there are 'AudioKit Chorus'"},
        {"an unknown parameter",
         master(R"(, "effects": [{"effect": "Duck Volume", "parameters": {"Speed": 1}}])") + ", " + snapshots,
         prefix + "master (group 'Master'): effects[0]: parameter 'Speed': Duck Volume has no such parameter"},
        {"a parameter out of range",
         master(R"(, "effects": [{"effect": "AudioKit Lowpass", "parameters": {"Cutoff freq": 5}}])") + ", " +
             snapshots,
         prefix + "master (group 'Master'): effects[0]: parameter 'Cutoff freq': 5.000000 is outside 10.000000"},
        {"two effects of a name",
         master(R"(, "effects": [{"effect": "Fader"}, {"effect": "Fader"}])") + ", " + snapshots,
         prefix + "master (group 'Master'): effects[1]: a second effect named 'Fader' in the group"},
        {"a send without target", master(R"(, "effects": [{"effect": "Send"}])") + ", " + snapshots,
         prefix + "master (group 'Master'): effects[0]: a send needs \"target\""},
        {"a send to no side-chain target",
         master(R"(, "effects": [{"effect": "Fader"}, {"effect": "Send", "target": "Master.Fader"}])") + ", " +
             snapshots,
         prefix + "group 'Master': effect 'Send': the send's target 'Master.Fader' is no Duck Volume or Receive"},
        {"a send to nothing", master(R"(, "effects": [{"effect": "Send", "target": "Music.Duck"}])") + ", " + snapshots,
         prefix + "group 'Master': effect 'Send': the send's target 'Music.Duck' is no effect of the mixer"},
        {"a snapshot value of nothing", master("") + R"(, "snapshots": [{"name": "S", "values": {"Music.volume": 1}}])",
         prefix + "snapshots[0] (snapshot 'S'): values: 'Music.volume' names no value of the mixer"},
        {"an unknown curve", master("") + R"(, "snapshots": [{"name": "S", "transitions": {"Master.volume": 6}}])",
         prefix + "snapshots[0] (snapshot 'S'): transitions: 'Master.volume' takes a curve number from 0 to 5"},
        {"a snapshot named as a group", master("") + R"(, "snapshots": [{"name": "Master"}])",
         prefix + "snapshots[0]: the name 'Master' is taken by a group or snapshot"},
        {"a volume no float holds", master(R"(, "volume": 1e39)") + ", " + snapshots,
         prefix + "master (group 'Master'): 'volume' is no key of a group or cannot be that value"},
        {"a snapshot value no float holds",
         master("") + R"(, "snapshots": [{"name": "S", "values": {"Master.pitch": -1e40}}])",
         prefix + "snapshots[0] (snapshot 'S'): values: 'Master.pitch' takes a number"},
        {"an unknown start snapshot", master("") + ", " + snapshots + R"(, "startSnapshot": "T")",
         prefix + "startSnapshot: 'T' is no snapshot of the mixer"},
        {"an exposed name of nothing", master("") + ", " + snapshots + R"(, "exposed": {"V": "Master.gain"})",
         prefix + "exposed: 'V': 'Master.gain' names no value of the mixer"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshSources();
        // Each body follows a comma after the mixer's name, so it has to consist of complete
        // members, and the closing braces are added here.
        WriteSource("a.json", R"({"output": "out", "objects": [{"audioMixer": "M", )" + c.body + "}]}");
        ExpectRefused(c.message);
    }
}

namespace {
// Computes the number that stands for a name in the built animator data: a CRC-32 over the bytes
// of the text without its terminating NUL. The tests work it out by themselves instead of asking
// the objects, so a stored ID is compared with an independent value.
UInt32 AnimatorFormNameID(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, strlen(text))); }

// A character of three game objects, two clips, its generic avatar and a controller of two layers: a base layer of
// a clip state and a 1D tree state with transitions both ways and one from any state, and an additive masked one.
const char kAnimatorSource[] = R"({"output": "anim.assets", "objects": [
  {"gameObject": "Character", "children": [{"gameObject": "Hips", "children": [{"gameObject": "Spine"}]}]},
  {"class": "AnimationClip", "name": "Walk", "pathID": 101, "fields": {"muscleClip": {"loop": true},
    "m_PositionCurves": [{"path": "Hips", "curve": {"m_Curve": [
      {"time": 0, "value": {"x": 0, "y": 1, "z": 0}, "inSlope": {"x": 1, "y": 0, "z": 0}, "outSlope": {"x": 1, "y": 0, "z": 0}},
      {"time": 2, "value": {"x": 2, "y": 1, "z": 0}, "inSlope": {"x": 1, "y": 0, "z": 0}, "outSlope": {"x": 1, "y": 0, "z": 0}}]}}],
    "m_FloatCurves": [{"path": "", "attribute": "Speed", "classID": 95, "curve": {"m_Curve": [
      {"time": 0.5, "value": 0, "inSlope": 0, "outSlope": 0}, {"time": 1, "value": 1, "inSlope": 0, "outSlope": 0}]}}]}},
  {"class": "AnimationClip", "name": "Run", "pathID": 102, "fields": {"muscleClip": {}}},
  {"class": "Avatar", "name": "CharacterAvatar", "pathID": 103, "fields": {"avatarRoot": {"ref": "Character"}}},
  {"class": "AnimatorController", "name": "Locomotion", "pathID": 104, "fields": {
    "m_AnimationClips": [{"ref": "Walk"}, {"ref": "Run"}],
    "controller": {
      "parameters": [{"name": "Speed", "type": "Float", "default": 0.25}, {"name": "Jump", "type": "Trigger"},
                     {"name": "Steps", "type": "Int", "default": 3}],
      "layers": [
        {"name": "Base", "defaultState": "Move", "states": [
           {"name": "Idle", "motion": {"clip": 0}, "transitions": [
              {"to": "Move", "duration": 0.5, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
           {"name": "Move", "speed": 2, "motion": {"blendTree": "1D", "parameter": "Speed", "children": [
              {"motion": {"clip": 0}, "threshold": 0}, {"motion": {"clip": 1}, "threshold": 1}]},
            "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.75,
                             "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}],
         "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "Jump"}]}]},
        {"name": "Upper", "weight": 0.5, "blending": "Additive", "mask": {"Hips/Spine": 1},
         "states": [{"name": "Wave", "motion": {"clip": 1}}]}]}}}]})";
}  // namespace

// The animator form: the controller's constant is the one its description gives (read back from the file, not
// the builder's memory), with the names of its IDs, and the avatar's skeleton is the game object tree's.
TEST_F(DataBuilderTest, AnimatorSourcesBecomeAControllerConstantAndAGenericAvatar)
{
    // The game objects have no explicit path IDs and take the low numbers, two for each of the
    // three. The clips, the avatar and the controller are placed from 101 on, so the tree can
    // change without moving them.
    WriteSource("anim.json", kAnimatorSource);
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    const std::string path = OutputPath("anim.assets");
    AnimatorController* controller = Load<AnimatorController>(path, 104);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetAsset(), nullptr);
    const kinetra::ControllerConstant& c = *controller->GetAsset();
    ASSERT_EQ(c.m_LayerArray.size(), 2u);
    ASSERT_EQ(c.m_StateMachineArray.size(), 2u);
    // A clip record per leaf, in state order: Idle's, Move's two, Wave's.
    const std::vector<PPtr<AnimationClip>>& clips = controller->GetAnimationClips();
    // The controller's source lists two clips, but the built list has four, one for each place
    // where a clip is used: Walk for Idle, Walk and Run for the two children of Move's tree, and
    // Run for Wave. The index in a source's "clip" is therefore not the index in this list.
    ASSERT_EQ(clips.size(), 4u);
    AnimationClip* walk = Load<AnimationClip>(path, 101);
    AnimationClip* run = Load<AnimationClip>(path, 102);
    EXPECT_EQ(clips[0].GetInstanceID(), walk->GetInstanceID());
    EXPECT_EQ(clips[1].GetInstanceID(), walk->GetInstanceID());
    EXPECT_EQ(clips[2].GetInstanceID(), run->GetInstanceID());
    EXPECT_EQ(clips[3].GetInstanceID(), run->GetInstanceID());
    EXPECT_EQ(c.m_Values->m_ValueArray.size(), 3u);
    // Parameters are found by the ID of their name and keep the source's order, so "Steps", the
    // third, is at index 2. The controller also stores the names themselves, which the next line
    // uses to get from an ID back to its text.
    EXPECT_EQ(kinetra::FindValueIndex(c.m_Values.Get(), AnimatorFormNameID("Steps")), 2);
    EXPECT_EQ(controller->StringFromID(AnimatorFormNameID("Speed")), "Speed");

    // The state machine is reached through the index stored in the layer and not by assuming that
    // layer 0 uses machine 0.
    const kinetra::StateMachineConstant& base = *c.m_StateMachineArray[c.m_LayerArray[0]->m_StateMachineIndex];
    ASSERT_EQ(base.m_StateConstantArray.size(), 2u);
    // The source names "Move" as the default state. It is the second state, thus index 1; a
    // builder that ignored the name and took the first state would give 0.
    EXPECT_EQ(base.m_DefaultState, 1u);
    const kinetra::StateConstant& idle = *base.m_StateConstantArray[0];
    ASSERT_EQ(idle.m_TransitionConstantArray.size(), 1u);
    const kinetra::TransitionConstant& toMove = *idle.m_TransitionConstantArray[0];
    // Destinations are written as names in the source and as state indices in the constant, so
    // "Move" becomes 1 here.
    EXPECT_EQ(toMove.m_DestinationState, 1u);
    EXPECT_FLOAT_EQ(toMove.m_TransitionDuration, 0.5f);
    ASSERT_EQ(toMove.m_ConditionConstantArray.size(), 1u);
    EXPECT_EQ(toMove.m_ConditionConstantArray[0]->m_ConditionMode, UInt32(kinetra::kConditionGreater));
    EXPECT_EQ(toMove.m_ConditionConstantArray[0]->m_EventID, AnimatorFormNameID("Speed"));
    const kinetra::StateConstant& move = *base.m_StateConstantArray[1];
    EXPECT_FLOAT_EQ(move.m_Speed, 2.0f);
    ASSERT_EQ(move.m_TransitionConstantArray.size(), 1u);
    EXPECT_TRUE(move.m_TransitionConstantArray[0]->m_HasExitTime);
    EXPECT_FLOAT_EQ(move.m_TransitionConstantArray[0]->m_ExitTime, 0.75f);
    ASSERT_EQ(move.m_BlendTreeConstantArray.size(), 1u);
    const kinetra::BlendTreeConstant& tree = *move.m_BlendTreeConstantArray[0];
    // The root of the tree and one node for each of its two clips. The thresholds belong to the
    // root, in the order of its children, so the second is the 1 at which Run is reached.
    ASSERT_EQ(tree.m_NodeArray.size(), 3u);
    EXPECT_EQ(tree.m_NodeArray[0]->m_ChildIndices.size(), 2u);
    EXPECT_FLOAT_EQ(tree.m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray[1], 1.0f);
    EXPECT_EQ(base.m_AnyStateTransitionConstantArray.size(), 1u);

    const kinetra::LayerConstant& upper = *c.m_LayerArray[1];
    EXPECT_FLOAT_EQ(upper.m_DefaultWeight, 0.5f);
    EXPECT_EQ(upper.m_LayerBlendingMode, 1);
    ASSERT_NE(upper.m_SkeletonMask.Get(), nullptr);
    // The mask names one transform, so it has one entry. The base layer gives no mask.
    EXPECT_EQ(upper.m_SkeletonMask->m_Data.size(), 1u);
    ASSERT_NE(controller->GetAnimationSet(), nullptr);
    EXPECT_EQ(controller->GetAnimationSet()->m_MaxBlendCount, 4u) << "the two-leaf tree, twice over a transition";

    // Walk's muscle clip, as read back: the position (its constant y and z with its moving x: a value's components
    // stay together) and the float curve streamed, over the clip's key range; Run's has no curves, only the
    // terminating frame.
    const kinetra::ClipMuscleConstant* muscle = walk->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    // The range spans the keys of both curves: the position has keys at 0 and 2 and the float
    // curve at 0.5 and 1, so the clip runs from 0 to 2 and not from the first key of a single
    // curve.
    EXPECT_EQ(muscle->m_StartTime, 0.0f);
    EXPECT_EQ(muscle->m_StopTime, 2.0f);
    EXPECT_TRUE(muscle->m_LoopTime);
    ASSERT_FALSE(muscle->m_Clip.IsNull());
    // Three components of the position and the one float make four curves. Nothing is stored as
    // constant, although y and z of the position do not change.
    EXPECT_EQ(muscle->m_Clip->m_StreamedClip.curveCount, 4u);
    EXPECT_EQ(muscle->m_Clip->m_ConstantClip.data.size(), 0u);
    ASSERT_FALSE(muscle->m_Clip->m_Binding.IsNull());
    ASSERT_EQ(muscle->m_Clip->m_Binding->m_ValueArray.size(), 4u);
    // The values stand in curve order: the x, y and z of the position at 0 to 2 and the float at
    // 3. An entry pairs the ID of the path with the ID of the kind of value, each worked out from
    // its text.
    EXPECT_EQ(muscle->m_Clip->m_Binding->m_ValueArray[0].m_ID, AnimatorFormNameID("Hips"));
    EXPECT_EQ(muscle->m_Clip->m_Binding->m_ValueArray[0].m_TypeID, AnimatorFormNameID("PositionX"));
    EXPECT_EQ(muscle->m_Clip->m_Binding->m_ValueArray[2].m_TypeID, AnimatorFormNameID("PositionZ"));
    EXPECT_EQ(muscle->m_Clip->m_Binding->m_ValueArray[3].m_TypeID, AnimatorFormNameID("Speed"));
    // One binding per value, in clip curve order: the position as its channel, the parameter by its name.
    const std::vector<StoredGenericBinding>& bindings = walk->m_ClipBindingConstant.genericBindings;
    // Four values but two bindings, because the position is bound as a whole. The counts of the
    // controller's set below agree: one transform binding and one float binding.
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].classID, 4);
    EXPECT_EQ(bindings[0].path, AnimatorFormNameID("Hips"));
    EXPECT_EQ(bindings[0].attribute, 1u);
    EXPECT_EQ(bindings[1].classID, 95);
    EXPECT_EQ(bindings[1].attribute, AnimatorFormNameID("Speed"));
    ASSERT_NE(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(controller->GetAnimationSetBindings()->transformBindingCount, 1u);
    EXPECT_EQ(controller->GetAnimationSetBindings()->floatBindingCount, 1u);
    std::vector<kinetra::StreamedFrame> frames;
    ASSERT_TRUE(kinetra::DecodeStreamedClip(muscle->m_Clip->m_StreamedClip, frames));
    ASSERT_EQ(frames.size(), 5u) << "0 (both curves), 0.5 (the float curve's rise), 1 and 2 (holds), the end";
    EXPECT_EQ(frames[0].keys.size(), 4u);
    const kinetra::ClipMuscleConstant* runMuscle = run->GetMuscleClip();
    ASSERT_NE(runMuscle, nullptr);
    // Decoding puts its result into the same list that held the frames of Walk. The expected size
    // of 1 shows that the earlier frames are replaced.
    ASSERT_TRUE(kinetra::DecodeStreamedClip(runMuscle->m_Clip->m_StreamedClip, frames));
    EXPECT_EQ(frames.size(), 1u);

    Avatar* avatar = Load<Avatar>(path, 103);
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar->GetAsset(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    const kinetra::Skeleton& skeleton = *avatar->GetAsset()->m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_NodeCount, 3u);
    // The paths start below the avatar's root: the ID is that of "Hips" and not of
    // "Character/Hips". The root is node 0, and Spine's parent, node 1, is Hips.
    EXPECT_EQ(skeleton.m_ID.Get()[1], AnimatorFormNameID("Hips"));
    EXPECT_EQ(skeleton.m_ID.Get()[2], AnimatorFormNameID("Hips/Spine"));
    EXPECT_EQ(skeleton.m_Node.Get()[2].m_ParentId, 1);
}

// A deliberately damaged controller (test content): written with the layer's state machine index as asked, it
// reads back as an empty controller with one error naming it and the field; its undamaged twin reads whole.
TEST_F(DataBuilderTest, ADamagedControllerIsWrittenAsAskedAndReadsBackEmpty)
{
    // The two controllers get the same layers, so the "damage" key is the one difference that
    // matters between them.
    const std::string layers = R"("layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Move"}]},
        {"name": "Upper", "states": [{"name": "Wave"}]}])";
    // There are two layers with a state machine each, so the valid indices are 0 and 1, and 2 is
    // the first that points past the end. The damage is aimed at layer 1 and leaves layer 0
    // intact.
    WriteSource("damaged.json", R"({"output": "damaged.assets", "objects": [
      {"class": "AnimatorController", "name": "Whole", "pathID": 301, "fields": {"m_Name": "Whole",
        "controller": {)" + layers + R"(}}},
      {"class": "AnimatorController", "name": "Broken", "pathID": 302, "fields": {"m_Name": "Broken",
        "controller": {"damage": {"layer": 1, "stateMachineIndex": 2}, )" +
                                    layers + R"(}}}]})");
    {
        LogCapture log;
        ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
        // The builder must not refuse what it was explicitly asked to write. The capture sits in a
        // block of its own so that it has ended before the next one, for loading, begins.
        EXPECT_EQ(log.Stop(), "") << "the builder writes it without a word";
    }
    const std::string path = OutputPath("damaged.assets");
    LogCapture log;
    AnimatorController* whole = Load<AnimatorController>(path, 301);
    AnimatorController* broken = Load<AnimatorController>(path, 302);
    const std::string text = log.Stop();
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(whole->GetAsset(), nullptr);
    EXPECT_EQ(whole->GetAsset()->m_LayerArray.size(), 2u);
    ASSERT_NE(broken->GetAsset(), nullptr);
    // The controller has a constant even so, only an empty one: code that asks for the layers
    // finds none and need not handle a missing constant.
    EXPECT_EQ(broken->GetAsset()->m_LayerArray.size(), 0u) << "empty: no layers";
    EXPECT_EQ(broken->GetAsset()->m_Values.Get(), nullptr) << "and no values";
    // One message for two loaded controllers: the whole one is read in silence, and the broken one
    // is reported a single time. The next check pins down the name and the index of the layer.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "is damaged"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(
                  text, "The AnimatorController 'Broken' is damaged (m_LayerArray[1].m_StateMachineIndex points"),
              1)
        << text;
}

// Human curves (the animator's float curves on the root named as human curves) reach the muscle constant's slot
// table by clip curve number, and the human pose a sample gives holds their values; the others have no slot.
TEST_F(DataBuilderTest, HumanCurvesOfAMuscleClipFillItsSlotTable)
{
    // Five curves on the animator's class. Three are human curves on the root; "Speed" is an
    // ordinary parameter, and the last has a human name but sits on the path "Hips", so these two
    // must not get a slot.
    WriteSource("human.json", R"({"output": "human.assets", "objects": [
      {"class": "AnimationClip", "name": "Wave", "pathID": 201, "fields": {"muscleClip": {},
        "m_FloatCurves": [
          {"path": "", "attribute": "RootT.y", "classID": 95, "curve": {"m_Curve": [
            {"time": 0, "value": 1, "inSlope": 0, "outSlope": 0}, {"time": 1, "value": 2, "inSlope": 0, "outSlope": 0}]}},
          {"path": "", "attribute": "Spine Front-Back", "classID": 95, "curve": {"m_Curve": [
            {"time": 0, "value": 0.25, "inSlope": 0, "outSlope": 0}]}},
          {"path": "", "attribute": "LeftHand.Index.Spread", "classID": 95, "curve": {"m_Curve": [
            {"time": 0, "value": -0.5, "inSlope": 0, "outSlope": 0}]}},
          {"path": "", "attribute": "Speed", "classID": 95, "curve": {"m_Curve": [
            {"time": 0, "value": 3, "inSlope": 0, "outSlope": 0}]}},
          {"path": "Hips", "attribute": "Spine Left-Right", "classID": 95, "curve": {"m_Curve": [
            {"time": 0, "value": 4, "inSlope": 0, "outSlope": 0}]}}]}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    AnimationClip* clip = Load<AnimationClip>(OutputPath("human.assets"), 201);
    ASSERT_NE(clip, nullptr);
    const kinetra::ClipMuscleConstant* muscle = clip->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_TRUE(clip->HasHumanCurves());
    EXPECT_GE(muscle->m_IndexArray[8], 0) << "RootT.y";
    EXPECT_GE(muscle->m_IndexArray[42], 0) << "Spine Front-Back";
    EXPECT_GE(muscle->m_IndexArray[99], 0) << "LeftHand.Index.Spread";
    EXPECT_EQ(muscle->m_IndexArray[43], -1) << "a human name on another path is no human curve";
    // Slots without a curve hold -1, and a slot in use holds the number of its curve, which may be
    // 0. Counting them shows that the two other curves have not ended up in a slot that is not
    // looked at by name above.
    int used = 0;
    for (SInt32 index : muscle->m_IndexArray.items)
        used += index >= 0 ? 1 : 0;
    EXPECT_EQ(used, 3);

    const kinetra::Clip& data = *muscle->m_Clip;
    const UInt32 curves = kinetra::GetClipCurveCount(data);
    kinetra::memory::KinetraAllocator heap(kMemAnimation);
    // Sampling needs a working memory and an output, both sized by the number of curves and taken
    // from the same allocator. They are given back to that allocator by hand at the end of the
    // test.
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(data, curves, heap);
    kinetra::ClipOutput* output = kinetra::CreateClipOutput(curves, heap);
    kinetra::EvaluateClip(data, 0.5f, *memory, *output);
    kinetra::HumanPose pose;
    kinetra::ClipValuesToHumanPose(*muscle, output->values, output->count, pose);
    // The curve goes from 1 at time 0 to 2 at time 1 with flat slopes at both ends. Such a curve
    // is symmetric, so half way it is at 1.5. The two values after this come from curves with a
    // single key, which hold their value.
    EXPECT_FLOAT_EQ(pose.m_RootX.t.y, 1.5f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[0], 0.25f);
    EXPECT_FLOAT_EQ(pose.m_LeftHandPose.m_DoFArray[5], -0.5f);
    // The first body slot received 0.25 above. This one belongs to the curve that was refused as a
    // human curve, whose value is 4, and must have stayed at 0.
    EXPECT_EQ(pose.m_DoFArray[1], 0);
    kinetra::DestroyClipOutput(output, heap);
    kinetra::DestroyClipMemory(memory, heap);
}

namespace {
// A character tree of the human bones the runtime needs (and one finger bone), and its humanoid avatar.
const char kHumanoidSource[] = R"({"output": "humanoid.assets", "objects": [
  {"gameObject": "Body", "children": [{"gameObject": "Hips", "transform": {"m_LocalPosition": {"x": 0, "y": 1, "z": 0}}, "children": [
    {"gameObject": "LeftUpperLeg", "transform": {"m_LocalPosition": {"x": 0.1, "y": -0.05, "z": 0}}, "children": [
      {"gameObject": "LeftLowerLeg", "transform": {"m_LocalPosition": {"x": 0, "y": -0.45, "z": 0}}, "children": [
        {"gameObject": "LeftFoot", "transform": {"m_LocalPosition": {"x": 0, "y": -0.45, "z": 0}}}]}]},
    {"gameObject": "RightUpperLeg", "transform": {"m_LocalPosition": {"x": -0.1, "y": -0.05, "z": 0}}, "children": [
      {"gameObject": "RightLowerLeg", "transform": {"m_LocalPosition": {"x": 0, "y": -0.45, "z": 0}}, "children": [
        {"gameObject": "RightFoot", "transform": {"m_LocalPosition": {"x": 0, "y": -0.45, "z": 0}}}]}]},
    {"gameObject": "Spine", "transform": {"m_LocalPosition": {"x": 0, "y": 0.1, "z": 0}}, "children": [
      {"gameObject": "Head", "transform": {"m_LocalPosition": {"x": 0, "y": 0.5, "z": 0}}},
      {"gameObject": "LeftUpperArm", "transform": {"m_LocalPosition": {"x": 0.15, "y": 0.4, "z": 0}}, "children": [
        {"gameObject": "LeftLowerArm", "transform": {"m_LocalPosition": {"x": 0.3, "y": 0, "z": 0}}, "children": [
          {"gameObject": "LeftHand", "transform": {"m_LocalPosition": {"x": 0.25, "y": 0, "z": 0}}, "children": [
            {"gameObject": "LeftIndex1", "transform": {"m_LocalPosition": {"x": 0.08, "y": 0, "z": 0}}}]}]}]},
      {"gameObject": "RightUpperArm", "transform": {"m_LocalPosition": {"x": -0.15, "y": 0.4, "z": 0}}, "children": [
        {"gameObject": "RightLowerArm", "transform": {"m_LocalPosition": {"x": -0.3, "y": 0, "z": 0}}, "children": [
          {"gameObject": "RightHand", "transform": {"m_LocalPosition": {"x": -0.25, "y": 0, "z": 0}}}]}]}]}]}]},
  {"class": "Avatar", "name": "Humanoid", "pathID": 301, "fields": {"avatarRoot": {"ref": "Body"}, "human": {
    "Hips": "Hips", "Spine": "Hips/Spine", "Head": "Hips/Spine/Head",
    "LeftUpperLeg": "Hips/LeftUpperLeg", "LeftLowerLeg": "Hips/LeftUpperLeg/LeftLowerLeg",
    "LeftFoot": "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot",
    "RightUpperLeg": "Hips/RightUpperLeg", "RightLowerLeg": "Hips/RightUpperLeg/RightLowerLeg",
    "RightFoot": "Hips/RightUpperLeg/RightLowerLeg/RightFoot",
    "LeftUpperArm": "Hips/Spine/LeftUpperArm", "LeftLowerArm": "Hips/Spine/LeftUpperArm/LeftLowerArm",
    "LeftHand": "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand",
    "LeftIndexProximal": "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand/LeftIndex1",
    "RightUpperArm": "Hips/Spine/RightUpperArm", "RightLowerArm": "Hips/Spine/RightUpperArm/RightLowerArm",
    "RightHand": "Hips/Spine/RightUpperArm/RightLowerArm/RightHand"}}}]})";
}  // namespace

// The humanoid form: the avatar read back is human, its bones on the named transforms, a left hand with the one
// finger, and a pose of zero muscles written to it gives the tree's own pose.
TEST_F(DataBuilderTest, AnimatorSourcesBecomeAHumanoidAvatar)
{
    // The avatar names a transform for each human bone by its path below "Body". Bones such as the
    // chest are left out of the source, which is allowed as long as the required ones are there.
    WriteSource("humanoid.json", kHumanoidSource);
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    Avatar* avatar = Load<Avatar>(OutputPath("humanoid.assets"), 301);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->IsHuman());
    const kinetra::AvatarConstant& constant = *avatar->GetAsset();
    const kinetra::Human& human = *constant.m_Human;
    const kinetra::Skeleton& skeleton = *human.m_Skeleton;
    // The look-up takes two steps: the human bone gives a node of the skeleton, and the node's ID
    // must be that of the path in the source.
    EXPECT_EQ(skeleton.m_ID.Get()[size_t(human.m_HumanBoneIndex[kinetra::kBoneLeftFoot])],
              AnimatorFormNameID("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"));
    // The source names no chest, which is written as -1 and not as node 0, since 0 is a valid
    // node.
    EXPECT_EQ(human.m_HumanBoneIndex[kinetra::kBoneChest], -1);
    // One finger bone is enough to give the avatar a left hand. The right arm ends at its hand
    // bone, without a finger, and so there is no right hand.
    ASSERT_TRUE(human.m_HasLeftHand);
    EXPECT_FALSE(human.m_HasRightHand);
    EXPECT_EQ(skeleton.m_ID.Get()[size_t(human.m_LeftHand->m_HandBoneIndex[3])],
              AnimatorFormNameID("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand/LeftIndex1"));

    // The poses take their memory from this allocator and are not destroyed one by one, so it has
    // to outlive them.
    kinetra::memory::ChainedAllocator blobs(8192);
    kinetra::SkeletonPose* local = kinetra::CreateSkeletonPose(skeleton, blobs);
    kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(skeleton, blobs);
    kinetra::HumanPose pose, work;
    // The pose is as constructed, with its muscles at zero. Written to the skeleton, it has to
    // give the stored default pose, so the muscle ranges are centred on the pose in which the tree
    // was described.
    kinetra::HumanPoseToSkeletonPose(human, pose, nullptr, kinetra::xform(), work, *local, *global);
    const kinetra::SkeletonPose& defaults = *human.m_SkeletonPose;
    for (UInt32 i = 2; i < skeleton.m_NodeCount; ++i) {
        EXPECT_NEAR(local->m_X[i].q.w, defaults.m_X[i].q.w, 1e-6f) << i;
        EXPECT_NEAR(local->m_X[i].t.x, defaults.m_X[i].t.x, 1e-6f) << i;
    }
}

// A description the runtime could not use, or that names what is not there, is refused with its place named.
TEST_F(DataBuilderTest, AnimatorSourcesThatDoNotBuildAreRefused)
{
    struct Case {
        const char* what;
        std::string fields;
        std::string message;
    };
    // Opens a controller object and leaves it open: a case adds the fields object and the closing
    // brace. Cases about clips and avatars give their complete object instead.
    const std::string controller = R"({"class": "AnimatorController", "name": "C", "fields": )";
    const std::string prefix = "a.json: object 'C' (AnimatorController): controller";
    const std::string oneState = R"("layers": [{"name": "L", "states": [{"name": "S"}]}])";
    // Some messages give the exact place, such as ".layers[0].states[0].motion.clip", while
    // others, about names that do not resolve, are reported for the controller as a whole. The
    // mistakes range from misspelt keys to descriptions that parse but could not be used, such as
    // a freeform tree with two children on one position.
    const Case kCases[] = {
        {"a clip past the controller's clips",
         controller + R"({"m_AnimationClips": [], "controller": {"layers": [{"name": "L", "states": [
             {"name": "S", "motion": {"clip": 0}}]}]}}})",
         prefix + ".layers[0].states[0].motion.clip: expects an index into m_AnimationClips (0 clips)"},
        {"a condition on an unknown parameter",
         controller + R"({"controller": {"layers": [{"name": "L", "states": [{"name": "S", "transitions": [
             {"to": "S", "conditions": [{"parameter": "Nope"}]}]}]}]}}})",
         prefix + ": unknown parameter 'Nope'"},
        {"a transition to an unknown state",
         controller + R"({"controller": {"layers": [{"name": "L", "states": [{"name": "S", "transitions": [
             {"to": "T"}]}]}]}}})",
         prefix + ": unknown destination state 'T'"},
        {"an unknown key", controller + R"({"controller": {"layer": []}}})", prefix + ": has no key \"layer\""},
        {"no layers", controller + R"({"controller": {"parameters": []}}})",
         prefix + ": needs at least one layer in \"layers\""},
        {"an unknown parameter type",
         controller + R"({"controller": {"parameters": [{"name": "P", "type": "Vector"}], )" + oneState + "}}}",
         prefix + ".parameters[0].type: is one of Float, Int, Bool, Trigger, not \"Vector\""},
        {"a 2D tree without its y parameter",
         controller + R"({"controller": {"parameters": [{"name": "X", "type": "Float"}], "layers": [{"name": "L",
             "states": [{"name": "S", "motion": {"blendTree": "2D", "parameter": "X", "children": []}}]}]}}})",
         prefix + ".layers[0].states[0].motion: needs \"parameterY\""},
        {"a freeform tree with two children on one position",
         R"({"class": "AnimationClip", "name": "Clip"}, )" + controller +
             R"({"m_AnimationClips": [{"ref": "Clip"}], "controller": {"parameters": [{"name": "X", "type": "Float"},
             {"name": "Y", "type": "Float"}], "layers": [{"name": "L", "states": [{"name": "S", "motion": {"blendTree":
             "2DFreeformCartesian", "parameter": "X", "parameterY": "Y", "children": [
             {"motion": {"clip": 0}, "position": [1, 0]}, {"motion": {"clip": 0}, "position": [1, 0]}]}}]}]}}})",
         prefix + ": two children of a freeform 2D tree share the position (1.000000, 0.000000)"},
        {"a legacy clip's muscle clip",
         R"({"class": "AnimationClip", "name": "C", "fields": {"m_Legacy": true, "muscleClip": {}}})",
         "a.json: object 'C' (AnimationClip): muscleClip: a legacy clip has no muscle clip (set m_Legacy false)"},
        {"a muscle clip option it does not know",
         R"({"class": "AnimationClip", "name": "C", "fields": {"m_Legacy": false, "muscleClip": {"speed": 2}}})",
         "a.json: object 'C' (AnimationClip): muscleClip: takes only \"loop\" (true or false), not \"speed\""},
        {"an avatar of an unknown tree",
         R"({"class": "Avatar", "name": "A", "fields": {"avatarRoot": {"ref": "Nobody"}}})",
         "a.json: object 'A' (Avatar): field 'avatarRoot': no transform or game object 'Nobody' in out"},
        {"a human avatar without its root", R"({"class": "Avatar", "name": "A", "fields": {"human": {}}})",
         "a.json: object 'A' (Avatar): field 'human': a human avatar needs its \"avatarRoot\""},
        {"a human bone it does not know",
         R"({"gameObject": "R"}, {"class": "Avatar", "name": "A", "fields": {"avatarRoot": {"ref": "R"},
             "human": {"Tail": ""}}})",
         "a.json: object 'A' (Avatar): human: 'Tail' is no human bone"},
        {"a human avatar missing a bone",
         R"({"gameObject": "R", "children": [{"gameObject": "Hips"}]}, {"class": "Avatar", "name": "A", "fields":
             {"avatarRoot": {"ref": "R"}, "human": {"Hips": "Hips"}}})",
         "a.json: object 'A' (Avatar): human: the human bone Spine is required"},
        {"damage to a layer the controller lacks",
         controller + R"({"controller": {"damage": {"layer": 1, "stateMachineIndex": 0}, )" + oneState + "}}}",
         prefix + ".damage.layer: the controller has 1 layers"},
        {"damage without its index", controller + R"({"controller": {"damage": {"layer": 0}, )" + oneState + "}}}",
         prefix + ".damage.stateMachineIndex: expects an unsigned 32-bit index"},
        {"an avatar root that is not a reference", R"({"class": "Avatar", "name": "A", "fields": {"avatarRoot": 3}})",
         "a.json: object 'A' (Avatar): field 'avatarRoot': expects {\"ref\": <game object or transform>}, not a "
         "number"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshSources();
        // A case may hold several objects separated by commas, which is how the avatar cases bring
        // the tree that their root refers to.
        WriteSource("a.json", R"({"output": "out", "objects": [)" + c.fields + "]}");
        ExpectRefused(c.message);
    }
}

// A mesh's blend shapes given as fields stay beside the vertices its content keys give.
TEST_F(DataBuilderTest, AMeshKeepsItsBlendShapesBesideItsContent)
{
    // The mesh takes its vertices and triangles through content keys and its shapes through a
    // field of its layout. The one shape moves vertex 2 by 0.5 along y.
    WriteSource("shapes.json", R"({"output": "shapes.assets", "objects": [
      {"class": "Mesh", "name": "Face", "pathID": 401, "fields": {"m_Name": "Face",
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2],
        "m_Shapes": {"vertices": [{"vertex": {"x": 0, "y": 0.5, "z": 0}, "normal": {"x": 0, "y": 0, "z": 0},
                                   "tangent": {"x": 0, "y": 0, "z": 0}, "index": 2}],
                     "shapes": [{"firstVertex": 0, "vertexCount": 1, "hasNormals": false, "hasTangents": false}],
                     "channels": [{"name": "Smile", "nameHash": 3276483595, "frameIndex": 0, "frameCount": 1}],
                     "fullWeights": [100]}}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    Mesh* mesh = Load<Mesh>(OutputPath("shapes.assets"), 401);
    ASSERT_NE(mesh, nullptr);
    // Checks that neither way of giving data has wiped out the other: the three vertices are
    // there, and so is the channel below.
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    ASSERT_EQ(shapes.GetChannelCount(), 1);
    EXPECT_STREQ(shapes.GetChannelName(0), "Smile");
    // The channel is found by the hash that the source gives beside the name.
    EXPECT_EQ(shapes.GetChannelIndexFromHash(3276483595u), 0);
    // A shape lists the vertices it moves, so there is one record for a mesh of three vertices,
    // and its index says which vertex it belongs to.
    ASSERT_EQ(shapes.vertices.size(), 1u);
    EXPECT_EQ(shapes.vertices[0].index, 2u);
    EXPECT_FLOAT_EQ(shapes.vertices[0].vertex.y, 0.5f);
}

// A terrain asset takes its height grid from a raw file of 16-bit little-endian samples (rows along z), its other
// fields through its layout: the grid's levels follow from its size, its patch tables are precomputed, and the
// scale and thickness given stay. A file that is not such a grid is refused with the reason.
TEST_F(DataBuilderTest, ATerrainTakesItsHeightsFromARawFile)
{
    // Gives a value that depends on x and z in different ways, so exchanged axes are noticed: (5,
    // 9) gives 5333 and (9, 5) gives 9185. The remainder keeps the values at 32766 or below, the
    // highest sample accepted.
    const auto sample = [](int x, int z) { return (x * 1000 + z * 37) % 32767; };
    // Writes a square grid with z in the outer loop, so that the samples of one row, along x, lie
    // next to each other. The function gives the value at a position, which lets the cases below
    // place a single wrong sample.
    const auto raw = [](int side, const std::function<int(int, int)>& value) {
        std::string bytes;
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                const int v = value(x, z);
                // The low byte goes first, as the file format demands. For 5333, which is 0x14D5,
                // the bytes are D5 and then 14.
                bytes += char(v & 0xFF);
                bytes += char((v >> 8) & 0xFF);
            }
        return bytes;
    };
    // The sizes pass through the checks one after the other. 100 bytes are 50 samples, which is no
    // square. 800 bytes are 20 by 20, a square, but 20 is not 16 x 2^n + 1. A side of 17 is right
    // with n = 0, so the third file gets as far as its samples, where 40000 is too large.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } kCases[] = {
        {"not a square grid", std::string(100, '\0'),
         "holds 100 bytes, not the 2-byte samples of a square grid of 16 x 2^n + 1 a side"},
        {"a square of the wrong side", raw(20, sample), "holds 800 bytes"},
        {"a sample past the full height", raw(17, [](int x, int z) { return x == 3 && z == 4 ? 40000 : 0; }),
         "holds 40000 at x 3, z 4: samples go up to 32766"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FreshSources();
        WriteSource("Heights.raw", c.bytes);
        WriteSource("terrain.json", R"({"output": "out", "objects": [{"class": "TerrainData", "name": "Land",
          "fields": {"heightsFile": "Heights.raw"}}]})");
        ExpectRefused(std::string("terrain.json: object 'Land' (TerrainData): field 'heightsFile': \"Heights.raw\" ") +
                      c.message);
    }
    FreshSources();
    WriteSource("terrain.json", R"({"output": "out", "objects": [{"class": "TerrainData", "name": "Land",
      "fields": {"heightsFile": 7}}]})");
    // A value that is not a file name is refused before any file is looked for, so no height file
    // is written for this case.
    ExpectRefused(
        "terrain.json: object 'Land' (TerrainData): field 'heightsFile': expects the name of a raw height "
        "file, not a number");

    // A good grid, its asset loaded.
    FreshSources();
    // A side of 33 is 16 x 2 + 1, thus n = 1, which is the number of levels expected below.
    WriteSource("Heights.raw", raw(33, sample));
    WriteSource("terrain.json", R"({"output": "out", "objects": [{"class": "TerrainData", "name": "Land", "fields": {
      "m_Name": "Land", "heightsFile": "Heights.raw", "m_Heightmap": {"m_Scale": {"x": 2, "y": 50, "z": 3},
      "m_Thickness": 4}, "m_SplatDatabase": {"m_BaseMapResolution": 64}}}]})");
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(m_Sources, m_Output)) << log.Stop();
    EXPECT_EQ(log.Stop(), "");
    auto* data = Load<Vexil::TerrainData>(OutputPath("out"), 1);
    ASSERT_NE(data, nullptr);
    const Vexil::Heightmap& heightmap = data->GetHeightmap();
    ASSERT_FALSE(heightmap.IsEmpty());
    EXPECT_EQ(heightmap.GetLevels(), 1);
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetScale(), Vector3f(2, 50, 3));
    EXPECT_EQ(heightmap.GetThickness(), 4.0f);
    EXPECT_EQ(data->GetSplatDatabase().m_BaseMapResolution, 64);
    // The corner, two points inside and on the far column, and one on the far row. Their samples
    // are 0, 5333, 32037 and 18184, so a grid read with exchanged axes or the wrong row length
    // does not match.
    for (const auto& [x, z] : {std::pair{0, 0}, std::pair{5, 9}, std::pair{32, 1}, std::pair{17, 32}})
        EXPECT_EQ(heightmap.GetRawHeight(x, z), sample(x, z)) << x << "," << z;
    // The heights are far from flat, so leaving out detail in a patch must give an error above
    // zero. Nothing in the source gives this table, so it has been worked out from the grid.
    EXPECT_GT(heightmap.GetPatchError(0, 0, 1), 0.0f);
    // The asset goes with the base maps it made when it woke.
    DeleteObject(data);
}
