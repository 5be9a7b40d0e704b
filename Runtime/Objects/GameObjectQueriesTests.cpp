/*
 * Checks the searches and sends that run over whole sets of game objects: lookups by tag, the main
 * camera, component searches up and down a hierarchy, a message to every active object, path
 * strings, and components added by script type. Most tests share one fixture over the scene graph,
 * while the script-facing ones bring up their own environment with a tag manager and a script
 * runtime. Both set up class callbacks first, since message handlers have to be registered before
 * the message table is built. Results are mostly compared as names, and sends are read back from
 * the shared g_Trace, which has to be cleared between steps.
 */
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/BridgeTestScripts.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <functional>

namespace GameObjectQueriesTestsFile {

using Vexil::Component;
using Vexil::GameObject;

// Named rather than anonymous: the class macros define registration functions some of these classes never use.
namespace QueriesTest {

constexpr UInt16 kPlayerTag = 6;
// Matches the index that ScriptTagNameToTag gives for "MainCamera" in the script-facing tests
// below.
constexpr UInt16 kMainCameraTag = 5;

// A behaviour registered under the camera's class ID; it joins no manager.
class QueryCamera : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(QueryCamera, Behaviour)
public:
    QueryCamera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    // Both manager hooks are empty, so enabling or disabling this camera changes nothing but its
    // own state, which is what the main camera test varies.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// Runs g_OnLayersChanged when it hears "OnLayersChanged": a receiver that changes the scene mid-send.
constexpr int kSaboteurClassID = 297;
OBJECT_TEST_PLAIN_CLASS(Saboteur, Component)
std::function<void()> g_OnLayersChanged;
// The handler stays registered for the class whether or not a test has set a callback, and calling
// an empty std::function throws, hence the check.
void SaboteurHears(Object*, int, MessageData&)
{
    if (g_OnLayersChanged)
        g_OnLayersChanged();
}
// Handed over as the class's initialize callback in SetUp, so it runs while message handlers can
// still be registered.
void InitializeSaboteur() { RegisterMessageHandler(kSaboteurClassID, kOnLayersChanged, &SaboteurHears, 0); }

}  // namespace QueriesTest

using namespace QueriesTest;

namespace QueriesTest {
VEXIL_IMPLEMENT_OBJECT_CLASS(QueryCamera, 20, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(Saboteur, kSaboteurClassID, false)
}  // namespace QueriesTest

namespace {

class GameObjectQueries : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override
    {
        // Before the fixture builds the message table, which takes registrations only once.
        SetClassLifecycleCallbacks(kSaboteurClassID, &Saboteur::RegisterClass, &InitializeSaboteur, nullptr, nullptr);
        SceneGraphTest::SetUp();
    }
    void TearDown() override
    {
        // The callback set by a test captures that test's locals by reference, and they are gone
        // by now. It has to be dropped before the base teardown, which could otherwise send a
        // message that runs it.
        g_OnLayersChanged = nullptr;
        SceneGraphTest::TearDown();
    }
    // Called by the test rather than by SetUp, so that the main camera can first be looked for
    // while no camera class is registered. The camera passes no initialize callback and so needs
    // nothing from the message table, which is already built by then.
    void RegisterCamera()
    {
        SetClassLifecycleCallbacks(QueryCamera::GetClassIDStatic(), &QueryCamera::RegisterClass, nullptr, nullptr,
                                   nullptr);
        InitializeClassRegistry();
    }
    // Puts a camera at the end of the object's component list. On an object made with only a
    // Transform it is therefore component 1, which the main camera test relies on.
    Component& AddCamera(GameObject& gameObject, bool enabled)
    {
        QueryCamera* camera = Make<QueryCamera>();
        camera->Reset();
        gameObject.AddComponentInternal(camera);
        camera->SetEnabled(enabled);
        return *camera;
    }
    // Turns pointers into names so that a failed comparison prints something readable and order
    // can be checked along with content.
    static std::vector<std::string> NamesOf(const std::vector<GameObject*>& gameObjects)
    {
        std::vector<std::string> names;
        for (GameObject* gameObject : gameObjects)
            names.push_back(gameObject->GetName());
        return names;
    }
    // Gives one name per component, not per object: an object with two matching components is
    // listed twice, and the expected lists below count on that.
    static std::vector<std::string> OwnersOf(const std::vector<Component*>& components)
    {
        std::vector<std::string> names;
        for (Component* component : components)
            names.push_back(component->GetGameObject().GetName());
        return names;
    }
};

// An inactive object, a child and an object with a different tag are mixed in, so the search has
// to filter by activity and tag without caring about depth.
TEST_F(GameObjectQueries, TagSearchFindsActiveObjectsInLinkOrder)
{
    GameObject& first = MakeGameObject("First");
    GameObject& hidden = MakeGameObject("Hidden", nullptr, false);
    GameObject& second = MakeGameObject("Second");
    GameObject& other = MakeGameObject("Other");
    GameObject& child = MakeGameObject("Child", &other);
    // Linked in tagging order, not creation order.
    second.SetTag(kPlayerTag);
    // Hidden carries the tag but is inactive, so it must be missing from both searches although it
    // was tagged before First.
    hidden.SetTag(kPlayerTag);
    first.SetTag(kPlayerTag);
    child.SetTag(kPlayerTag);
    // A nonzero tag that is not the one searched for: having some tag is not enough, the value
    // must match.
    other.SetTag(1);

    EXPECT_EQ(&second, FindGameObjectWithTag(kPlayerTag));
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(kPlayerTag, found);
    EXPECT_EQ(std::vector<std::string>({"Second", "First", "Child"}), NamesOf(found));

    // A deactivated object leaves the search; nothing answers an unused tag.
    second.SetActive(false);
    // With Second gone the next in link order answers. Of Second, First, Child the search now
    // starts at First.
    EXPECT_EQ(&first, FindGameObjectWithTag(kPlayerTag));
    EXPECT_EQ(nullptr, FindGameObjectWithTag(7));
    found.clear();
    FindGameObjectsWithTag(7, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(GameObjectQueries, MainCameraIsTheFirstEnabledCameraOnATaggedActiveObject)
{
    // The last argument leaves out the recorder component, so these objects hold only a Transform
    // and a camera added later gets index 1.
    GameObject& untagged = MakeGameObject("Untagged", nullptr, true, false);
    GameObject& off = MakeGameObject("Off", nullptr, true, false);
    GameObject& main = MakeGameObject("Main", nullptr, true, false);
    off.SetTag(kMainCameraTag);
    main.SetTag(kMainCameraTag);
    // No camera class yet: nothing can be one.
    EXPECT_EQ(nullptr, FindMainCamera());

    RegisterCamera();
    // Each object fails or passes for one reason: Untagged has an enabled camera but no tag, Off
    // has the tag but a disabled camera, Main has both. Off was tagged before Main, so a tagged
    // object without an enabled camera must not end the search.
    AddCamera(untagged, true);
    AddCamera(off, false);
    Component& camera = AddCamera(main, true);
    EXPECT_EQ(&camera, FindMainCamera());
    static_cast<Behaviour&>(camera).SetEnabled(false);
    EXPECT_EQ(nullptr, FindMainCamera());
    // Off's camera was skipped only for being disabled; enabling it makes it the main camera while
    // Main's stays off.
    static_cast<Behaviour&>(off.GetComponentAtIndex(1)).SetEnabled(true);
    EXPECT_EQ(&off.GetComponentAtIndex(1), FindMainCamera());
}

TEST_F(GameObjectQueries, ComponentSearchesWalkTheHierarchy)
{
    // Root (body) > Middle > Leaf, and Root > Sleeper (inactive, body) > Dreamer (body).
    GameObject& root = MakeGameObject("Root");
    root.AddComponentInternal(Make<SceneTest::BodyComponent>());
    GameObject& middle = MakeGameObject("Middle", &root);
    GameObject& leaf = MakeGameObject("Leaf", &middle);
    GameObject& sleeper = MakeGameObject("Sleeper", &root, false);
    sleeper.AddComponentInternal(Make<SceneTest::BodyComponent>());
    GameObject& dreamer = MakeGameObject("Dreamer", &sleeper);
    dreamer.AddComponentInternal(Make<SceneTest::BodyComponent>());

    // Index 2 is the body, after the Transform at 0 and the recorder at 1. Neither Leaf nor Middle
    // has a body, so the search climbs two levels.
    EXPECT_EQ(&root.GetComponentAtIndex(2), FindComponentInParents(leaf, SceneTest::kBodyClassID));
    // The search begins at the object itself, so Leaf's own recorder wins over those of Middle and
    // Root.
    EXPECT_EQ(&leaf.GetComponentAtIndex(1), FindComponentInParents(leaf, SceneTest::kRecorderClassID));
    EXPECT_EQ(nullptr, FindComponentInParents(leaf, QueryCamera::GetClassIDStatic()));

    struct Case {
        const char* name;
        bool includeInactive;
        int classID;
        std::vector<std::string> owners;
    };
    // Root is listed twice for recorders because its recorder and its body both match. Dreamer is
    // not switched off itself, yet the active searches leave it out because its parent Sleeper is
    // inactive.
    const Case kCases[] = {
        // Bodies derive from recorders: the derived search finds both kinds, in list order.
        {"active recorders", false, SceneTest::kRecorderClassID, {"Root", "Root", "Middle", "Leaf"}},
        {"all recorders",
         true,
         SceneTest::kRecorderClassID,
         {"Root", "Root", "Middle", "Leaf", "Sleeper", "Sleeper", "Dreamer", "Dreamer"}},
        {"active bodies", false, SceneTest::kBodyClassID, {"Root"}},
        {"all bodies", true, SceneTest::kBodyClassID, {"Root", "Sleeper", "Dreamer"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Component*> found;
        GetComponentsInChildren(root, c.includeInactive, c.classID, found);
        EXPECT_EQ(c.owners, OwnersOf(found));
    }
    // The exact search takes no derived classes and ignores activity.
    std::vector<Component*> exact;
    // Compare with "all recorders" above: the same five objects, but Root, Sleeper and Dreamer
    // appear once each because their bodies no longer count.
    GetComponentsInChildrenExact(root, SceneTest::kRecorderClassID, exact);
    EXPECT_EQ(std::vector<std::string>({"Root", "Middle", "Leaf", "Sleeper", "Dreamer"}), OwnersOf(exact));
    EXPECT_EQ(&root.GetComponentAtIndex(1), FindComponentOfClassOrScript(root, SceneTest::kRecorderClassID, nullptr));
    EXPECT_EQ(nullptr, FindComponentOfClassOrScript(root, 114, nullptr));
}

TEST_F(GameObjectQueries, MessageToEveryActiveObjectGoesInInstanceIDOrderAndSkipsTheChanged)
{
    // Runtime IDs count down: the object made last is sent to first.
    GameObject& last = MakeGameObject("Last");
    GameObject& middle = MakeGameObject("Middle");
    // First is a child of Last and is still sent to before it, so the order follows the IDs and
    // not the hierarchy.
    GameObject& first = MakeGameObject("First", &last);
    MakeGameObject("Asleep", nullptr, false);
    GameObject& inactiveParent = MakeGameObject("InactiveParent", nullptr, false);
    MakeGameObject("UnderInactive", &inactiveParent);
    last.SetTag(kPlayerTag);  // on the tagged list, the others on the untagged one
    // The expected order below rests on these IDs, so the test stops here if they do not count
    // down.
    ASSERT_LT(first.GetInstanceID(), middle.GetInstanceID());
    ASSERT_LT(middle.GetInstanceID(), last.GetInstanceID());

    // Returns only the layer messages recorded since the last call and empties the trace, so that
    // each expectation sees a single send. Entries such as "awake" and "added", which adding the
    // Saboteur leaves behind, are filtered out.
    const auto sends = [] {
        std::vector<std::string> layers;
        for (const std::string& entry : SceneTest::g_Trace) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (entry.rfind("layers ", 0) == 0)
                layers.push_back(entry);
        }
        SceneTest::g_Trace.clear();
        return layers;
    };
    // Setting the tag on Last has already recorded a "layers Last" entry, which would otherwise be
    // counted as part of the send.
    SceneTest::g_Trace.clear();
    MessageData data;
    SendMessageToEveryActiveGameObject(kOnLayersChanged, data);
    EXPECT_EQ(std::vector<std::string>({"layers First", "layers Middle", "layers Last"}), sends());

    // The first receiver destroys one game object still to come and deactivates another: both are looked
    // up again and skipped.
    first.AddComponentInternal(Make<Saboteur>());
    // Kept as a number because the reference to Middle is no longer valid once the callback has
    // destroyed it; the ID can still be looked up afterwards.
    const SInt32 middleID = middle.GetInstanceID();
    g_OnLayersChanged = [&] {
        // Looking the object up by ID makes the callback repeatable: on a second run nothing is
        // found and nothing is deleted twice.
        if (Object* found = GetInstanceIDMap()->FindObject(middleID)) {
            // The fixture's own entry is cleared before the deletion so that m_Made keeps no
            // pointer to a destroyed object.
            for (GameObject*& made : m_Made) {
                if (made == found)
                    made = nullptr;
            }
            DeleteGameObject(static_cast<GameObject&>(*found));
        }
        // First is a child of Last, so this also makes the receiver itself inactive in the
        // hierarchy while its message is being handled.
        last.SetActive(false);
    };
    SendMessageToEveryActiveGameObject(kOnLayersChanged, data);
    EXPECT_EQ(std::vector<std::string>({"layers First"}), sends());
    EXPECT_EQ(nullptr, GetInstanceIDMap()->FindObject(middleID));
}

TEST_F(GameObjectQueries, PathsJoinTheNamesFromTheRoot)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& parent = MakeGameObject("Parent", &root);
    GameObject& grandchild = MakeGameObject("Grandchild", &parent);
    // A game object with no Transform. It is not entered in m_Made, so the test deletes it itself
    // at the end.
    GameObject* bare = Make<GameObject>();
    bare->SetName("Bare");

    struct Case {
        Object* object;
        const char* path;
    };
    // A component gives the path of its game object. An object without a Transform has no place in
    // the hierarchy and gives an empty path even though it is named, and null does the same.
    const Case kCases[] = {
        {&grandchild, "Root/Parent/Grandchild"},
        {&grandchild.GetComponentAtIndex(1), "Root/Parent/Grandchild"},
        {&root, "Root"},
        {bare, ""},
        {nullptr, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.path, GetGameObjectPath(c.object));
    }
    EXPECT_EQ("Scene hierarchy path \"Root/Parent\"", GetSceneHierarchyPathDescription(&parent));
    // An empty path gives an empty description, not the wording around a pair of empty quotes.
    EXPECT_EQ("", GetSceneHierarchyPathDescription(bare));
    DeleteObject(bare);
}

TEST_F(GameObjectQueries, AddComponentFromScriptRefusesAMissingType)
{
    GameObject& gameObject = MakeGameObject("Target");
    ObjectTest::LogCapture log;
    EXPECT_EQ(nullptr, AddComponentFromScript(&gameObject, nullptr));
    EXPECT_NE(std::string::npos, log.Stop().find("AddComponent asking for invalid type"));
    // Still the Transform and the recorder that MakeGameObject put there: the refusal adds
    // nothing.
    EXPECT_EQ(2, gameObject.GetComponentCount());
}

// The script-facing calls need the tag manager, the scene graph and a running script runtime with its
// test assemblies.
class ScriptFacingQueries : public ObjectTest::ObjectSystemTest {
protected:
    // The order matters: lifecycle callbacks are set first, then the message system starts, then
    // the classes' initialize callbacks register their handlers, and only then is the table built
    // from them.
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterSceneGraphClassLifecycles();
        RegisterManagerClassLifecycles();
        ObjectTest::RegisterTestClasses();
        InitializeMessageHandlers();
        RunClassInitializeCallbacks();
        BuildMessageHandlerTable();
        SetMainThreadID(CurrentThreadID());
        // On failure SetUp returns here and googletest skips the test body, so no test runs
        // without a script runtime.
        ASSERT_TRUE(ScriptingRuntimeInitialize());
        m_Tags = static_cast<TagManager*>(
            CreateObjectFromClassID(TagManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->ResetToDefaults();
        GetManagerContext().SetManager(ManagerContext::kTagManager, m_Tags);
    }
    void TearDown() override
    {
        // The manager is taken out of the context before it is deleted, so the context never
        // points to a destroyed object.
        GetManagerContext().SetManager(ManagerContext::kTagManager, nullptr);
        DeleteObject(m_Tags);
        ScriptingRuntimeShutdown();
        ObjectSystemTest::TearDown();
    }
    TagManager* m_Tags = nullptr;
};

TEST_F(ScriptFacingQueries, KnownNamesGiveTheirIndexOthersRaise)
{
    EXPECT_EQ(5, ScriptTagNameToTag("MainCamera"));
    EXPECT_EQ(0, ScriptTagNameToTag("Untagged"));

    struct Case {
        const char* name;
        const char* exceptionClass;
        const char* message;
    };
    // Null and an unknown name raise different exception classes. "maincamera" fails where
    // "MainCamera" gives 5, so names are compared with case.
    const Case kCases[] = {
        {nullptr, "NullReferenceException", "Tag: tag name is null."},
        {"NoSuchTag", "VexilException", "Tag: NoSuchTag is not defined."},
        {"maincamera", "VexilException", "Tag: maincamera is not defined."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        // Without this flag a call that returned normally would skip the catch block, and the case
        // would pass unchecked.
        bool raised = false;
        try {
            ScriptTagNameToTag(c.name);
        } catch (const Transil::ScriptException& exception) {
            raised = true;
            ScriptingExceptionPtr thrown = exception.Get();
            EXPECT_STREQ(c.exceptionClass, ScriptingClassGetName(ScriptingObjectGetClass(thrown)));
            EXPECT_EQ(c.message, ScriptingStringToUtf8(thrown->m_Message));
        }
        EXPECT_TRUE(raised);
    }
}

TEST_F(ScriptFacingQueries, AddComponentFromScriptLooksTheTypeUpAsAnEngineClass)
{
    GameObject& gameObject = CreateGameObjectWithComponents("Target", "Transform", nullptr);
    // The object is found again through its ID at the end and destroyed there, since this fixture
    // keeps no list of what a test creates.
    const SInt32 gameObjectID = gameObject.GetInstanceID();
    struct Case {
        ScriptingClassPtr type;
        const char* logged;
    };
    // The two refusals come from different steps. Thrower matches no engine class, so the lookup
    // by name fails; TestThing is found and then rejected because it is not a component.
    const Case kCases[] = {
        {BridgeTest::Thrower::StaticClass(), "AddComponent asking for \"Thrower\" which is not a Vexil engine type."},
        // An engine class by name, but not a component: AddComponent's refusal.
        {BridgeTest::TestThingWrapper::StaticClass(),
         "Can't add component because 'TestThing' is not derived from Component."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.logged);
        ObjectTest::LogCapture log;
        EXPECT_EQ(nullptr, AddComponentFromScript(&gameObject, c.type));
        EXPECT_NE(std::string::npos, log.Stop().find(c.logged));
    }
    // A game object that no longer exists reaches here as null.
    ObjectTest::LogCapture log;
    // The type alone would be refused as not being a component, but the message is about the
    // object, so a null object is dealt with before the type's base class is.
    EXPECT_EQ(nullptr, AddComponentFromScript(nullptr, BridgeTest::TestThingWrapper::StaticClass()));
    EXPECT_NE(std::string::npos, log.Stop().find("Can't add component to object that is being destroyed."));
    EXPECT_EQ(1, gameObject.GetComponentCount());
    DestroyObjectImmediate(GetInstanceIDMap()->FindObject(gameObjectID));
}

}  // namespace

}  // namespace GameObjectQueriesTestsFile
