// The scripts' object services: delayed destruction that disables behaviours first (one level of children),
// immediate destruction and unloading that never touch what they must not.
#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

namespace ObjectServicesTestsFile {

namespace {

using TransilTest::Settings;
using TransilTest::Walker;

// Runs each object service against real engine objects and checks what is left afterwards: enabled
// flags, the instance-ID map, the delayed call count, the log text. Every test gets its own
// DelayedCallManager, where DestroyFromScript queues its work; no test runs the queue, so a
// destroyed root is still there to be looked at. Root objects are noted by ID in m_Made and
// removed in TearDown; persistent objects a test makes are deleted by the test.
class ObjectServicesTest : public TransilTest::TransilEngineTest {
protected:
    // The behaviour class is initialized before anything here makes a behaviour; TearDown undoes
    // the steps in the opposite order.
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        ::TransilBehaviour::InitializeClass();
        MakeManager();
        m_Calls = Make<DelayedCallManager>();
    }
    void TearDown() override
    {
        // Destructions queued by the test are still pending here, since nothing ran them. They are
        // dropped before the manager and the objects they refer to go away.
        m_Calls->ClearAll();
        DeleteObject(m_Calls);
        // IDs are looked up instead of keeping pointers because a test may have destroyed its
        // object already: the "scene" object of the immediate destruction test is gone by now, and
        // its lookup gives null.
        for (SInt32 id : m_Made)
            DestroyObjectImmediate(GetInstanceIDMap()->FindObject(id));
        ::TransilBehaviour::CleanupClass();
        TransilEngineTest::TearDown();
    }
    // A game object with a Transform and an enabled behaviour, under `parent` when given.
    Vexil::GameObject& MakeWithBehaviour(const char* name, Vexil::GameObject* parent = nullptr)
    {
        // The Transform goes in first and the behaviour after it, so the behaviour is component 1;
        // tests fetch it by that index.
        Vexil::GameObject& gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        std::string error;
        Vexil::Component* behaviour =
            AddComponentUnchecked(gameObject, ::TransilBehaviour::GetClassIDStatic(), nullptr, &error);
        EXPECT_NE(behaviour, nullptr) << error;
        // Enabled explicitly, so that a later false from Enabled shows a change made by the
        // service.
        static_cast<Behaviour*>(behaviour)->SetEnabled(true);
        // Only roots are noted for cleanup. A child is expected to go with its parent, so a test
        // that detaches one has to note it itself.
        if (parent != nullptr)
            gameObject.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        else
            m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // The state of the first behaviour found. An object without a behaviour also answers false.
    static bool Enabled(Vexil::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Vexil::Component& component = gameObject.GetComponentAtIndex(i);
            if (component.GetClassID() == ::TransilBehaviour::GetClassIDStatic())
                return static_cast<Behaviour&>(component).GetEnabled();
        }
        return false;
    }

    DelayedCallManager* m_Calls = nullptr;
    std::vector<SInt32> m_Made;
};

// Three levels are needed to show where disabling ends: the root and its direct child are switched
// off, the grandchild is not.
TEST_F(ObjectServicesTest, DestroyWithoutDelayDisablesTheBehavioursOfTheObjectAndItsChildrenOnly)
{
    Vexil::GameObject& root = MakeWithBehaviour("root");
    Vexil::GameObject& child = MakeWithBehaviour("child", &root);
    Vexil::GameObject& grandchild = MakeWithBehaviour("grandchild", &child);
    const SInt32 rootID = root.GetInstanceID();
    DestroyFromScript(rootID, 0.0f);
    EXPECT_FALSE(Enabled(root));
    EXPECT_FALSE(Enabled(child));
    EXPECT_TRUE(Enabled(grandchild));
    EXPECT_NE(GetInstanceIDMap()->FindObject(rootID), nullptr);  // destroyed by the next pass
    // One call for the whole hierarchy: the children get no calls of their own.
    EXPECT_EQ(m_Calls->GetCallCount(), 1u);
}

// With a delay of 2 seconds only the call is queued and no flag changes. The second half passes a
// component's ID instead of a game object's.
TEST_F(ObjectServicesTest, DestroyWithADelayLeavesEverythingEnabledAndABehaviourIsDisabledAlone)
{
    Vexil::GameObject& root = MakeWithBehaviour("root");
    Vexil::GameObject& child = MakeWithBehaviour("child", &root);
    DestroyFromScript(root.GetInstanceID(), 2.0f);
    EXPECT_TRUE(Enabled(root));
    EXPECT_TRUE(Enabled(child));

    Vexil::GameObject& other = MakeWithBehaviour("other");
    Vexil::Component& behaviour = other.GetComponentAtIndex(1);
    DestroyFromScript(behaviour.GetInstanceID(), 0.0f);
    EXPECT_FALSE(Enabled(other));
    // One call for the delayed root plus one for the behaviour.
    EXPECT_EQ(m_Calls->GetCallCount(), 2u);
    // A null object's ID schedules nothing.
    DestroyFromScript(0, 0.0f);
    EXPECT_EQ(m_Calls->GetCallCount(), 2u);
}

TEST_F(ObjectServicesTest, NeverUnloadASceneComponentAsAnAsset)
{
    Vexil::GameObject& gameObject = MakeWithBehaviour("scene");
    Vexil::Component& behaviour = gameObject.GetComponentAtIndex(1);
    const SInt32 id = behaviour.GetInstanceID();
    // Capturing starts before the call under test, and Stop hands back the text logged in between.
    LogCapture log;
    UnloadAssetFromScript(&behaviour);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "UnloadAsset can only unload assets"));
    // Checked before the component count: the refusal must leave the same object registered under
    // its ID and, with the Transform, still attached as one of two components.
    ASSERT_EQ(GetInstanceIDMap()->FindObject(id), &behaviour);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    // Null has to be accepted; the test asks only that the call returns.
    UnloadAssetFromScript(nullptr);

    // An asset goes at once.
    Object* asset = Make<::TransilBehaviour>();
    // The persistent flag is what makes this behaviour count as an asset.
    asset->SetIsPersistent(true);
    // Read beforehand, because the pointer must not be used once the unload has deleted the
    // object.
    const SInt32 assetID = asset->GetInstanceID();
    UnloadAssetFromScript(asset);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(assetID), nullptr);
}

TEST_F(ObjectServicesTest, DestroyImmediateDestroysSceneObjectsButNeverAssets)
{
    Object* asset = Make<::TransilBehaviour>();
    asset->SetIsPersistent(true);
    const SInt32 assetID = asset->GetInstanceID();
    LogCapture log;
    // Even with allowDestroyingAssets set to true the asset has to survive.
    DestroyImmediateFromScript(asset, true);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "the object is an asset"));
    EXPECT_EQ(GetInstanceIDMap()->FindObject(assetID), asset);
    // The refused asset is still alive and not in m_Made, so the test turns it back into an
    // ordinary object and deletes it.
    asset->SetIsPersistent(false);
    DeleteObject(asset);

    Vexil::GameObject& gameObject = MakeWithBehaviour("scene");
    const SInt32 id = gameObject.GetInstanceID();
    // The flag concerns assets only: false does not keep a scene object alive.
    DestroyImmediateFromScript(&gameObject, false);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(id), nullptr);
}

// The services take type objects as script code passes them, not classes.
ScriptingObjectPtr TypeOf(Transil::Class* klass) { return ScriptingClassGetTypeObject(klass); }

::TransilBehaviour* EngineObjectOf(ScriptingObjectPtr scriptObject)
{
    // The cached pointer leads from a script object to its engine object. The cast is unchecked,
    // so pass only script objects backed by a behaviour.
    return static_cast<::TransilBehaviour*>(ScriptingObjectGetCachedPtr(scriptObject));
}

TEST_F(ObjectServicesTest, ScriptAssetsAreMadeFromATypeOrAScriptName)
{
    ScriptingObjectPtr fromType = CreateScriptableObjectFromType(TypeOf(Settings::StaticClass()));
    ASSERT_NE(fromType, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(fromType), Settings::StaticClass());
    ASSERT_NE(EngineObjectOf(fromType), nullptr);
    // Having no game object sets a script asset apart from a behaviour in a scene.
    EXPECT_EQ(EngineObjectOf(fromType)->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);

    // Lookup by name sees loaded scripts only, so both are created first. Walker needs one too:
    // otherwise it would fail as an unknown name and not for its base class.
    ASSERT_NE(CreateTransilScriptForClass(Settings::StaticClass()), nullptr);
    ASSERT_NE(CreateTransilScriptForClass(Walker::StaticClass()), nullptr);
    ScriptingObjectPtr fromName = CreateScriptableObjectFromName("Settings");
    ASSERT_NE(fromName, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(fromName), Settings::StaticClass());
    EXPECT_EQ(EngineObjectOf(fromName)->GetScript()->GetScriptClassName(), "Settings");

    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"Walker",
         "Instance of Walker couldn't be created. The the script class needs to derive from ScriptableObject."},
        {"Nothing", "Instance of Nothing couldn't be created because there is no script with that name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so one case's message cannot satisfy the next.
        LogCapture log;
        EXPECT_EQ(CreateScriptableObjectFromName(c.name), nullptr);
        EXPECT_TRUE(TransilTest::Contains(log.Stop(), c.message));
    }
}

TEST_F(ObjectServicesTest, AScriptAssetMadeWithNewIsBoundWithAWarning)
{
    // Stands in for `new` in script code: the object exists, but no creation call has given it a
    // behaviour.
    ScriptingObjectPtr made = ScriptingObjectNew(Settings::StaticClass());
    LogCapture log;
    BindNewScriptableObject(made);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(),
                                      "Game.Settings must be instantiated using the "
                                      "ScriptableObject.CreateInstance method instead of new Settings."));
    ASSERT_NE(EngineObjectOf(made), nullptr);
    // The link must hold both ways: script object to behaviour and back.
    EXPECT_EQ(EngineObjectOf(made)->GetInstance(), made);
    // Made by the creation call: left alone.
    ScriptingObjectPtr created = CreateScriptableObjectFromType(TypeOf(Settings::StaticClass()));
    const SInt32 id = ScriptingObjectGetInstanceID(created);
    BindNewScriptableObject(created);
    // An unchanged ID shows that no second behaviour was bound to the object.
    EXPECT_EQ(ScriptingObjectGetInstanceID(created), id);
}

// Four Walker behaviours differ in one respect each: plain, disabled, on an inactive object,
// persistent. Mode 1 keeps the first two, mode 0 all four.
TEST_F(ObjectServicesTest, FindObjectsOfAScriptTypeKeepsLiveSceneObjectsInInstanceIDOrder)
{
    Vexil::GameObject& active = CreateGameObjectWithComponents("active", "Transform", nullptr);
    Vexil::GameObject& inactive = CreateGameObjectWithComponents("inactive", "Transform", nullptr);
    // Made without the helper, so they are noted for cleanup by hand.
    m_Made.push_back(active.GetInstanceID());
    m_Made.push_back(inactive.GetInstanceID());
    auto addWalker = [](Vexil::GameObject& gameObject) {
        auto* behaviour = static_cast<::TransilBehaviour*>(
            AddComponentUnchecked(gameObject, ::TransilBehaviour::GetClassIDStatic(), nullptr, nullptr));
        behaviour->SetScriptClass(Walker::StaticClass());
        return behaviour;
    };
    ::TransilBehaviour* first = addWalker(active);
    ::TransilBehaviour* second = addWalker(active);
    second->SetEnabled(false);  // disabled behaviours are found too
    addWalker(inactive);
    inactive.SetActive(false);
    ::TransilBehaviour* asset = Make<::TransilBehaviour>();
    asset->SetScriptClass(Walker::StaticClass());
    asset->SetIsPersistent(true);
    // Not persistent, so mode 1 finds it although it has no game object.
    ScriptingObjectPtr settings = CreateScriptableObjectFromType(TypeOf(Settings::StaticClass()));

    ScriptingArrayPtr walkers = FindObjectsOfScriptType(TypeOf(Walker::StaticClass()), 1);
    ASSERT_EQ(ScriptingArrayLength(walkers), 2);
    // Runtime IDs are negative and decrease: the newer behaviour comes first.
    EXPECT_EQ(ScriptingArrayGetObject(walkers, 0), second->GetInstance());
    EXPECT_EQ(ScriptingArrayGetObject(walkers, 1), first->GetInstance());
    ScriptingArrayPtr assets = FindObjectsOfScriptType(TypeOf(Settings::StaticClass()), 1);
    ASSERT_EQ(ScriptingArrayLength(assets), 1);
    EXPECT_EQ(ScriptingArrayGetObject(assets, 0), settings);
    EXPECT_EQ(ScriptingArrayLength(FindObjectsOfScriptType(TypeOf(Walker::StaticClass()), 0)), 4);

    // One capture covers both bad queries; each must leave its own message.
    LogCapture log;
    EXPECT_EQ(FindObjectsOfScriptType(nullptr, 1), nullptr);
    EXPECT_EQ(FindObjectsOfScriptType(TypeOf(TransilTest::NotAScript::StaticClass()), 1), nullptr);
    const std::string text = log.Stop();
    EXPECT_TRUE(TransilTest::Contains(text, "FindAllObjectsOfType: Invalid Type"));
    EXPECT_TRUE(TransilTest::Contains(text,
                                      "FindAllObjectsOfType: The type has to be derived from VexilEngine.Object. "
                                      "Type is NotAScript."));
    asset->SetIsPersistent(false);
    DeleteObject(asset);
}

TEST_F(ObjectServicesTest, FindObjectsOfAScriptTypeTakesItsSubclassesAndNoBehaviourWithoutAScriptObject)
{
    Vexil::GameObject& holder = CreateGameObjectWithComponents("holder", "Transform", nullptr);
    m_Made.push_back(holder.GetInstanceID());
    auto add = [&](ScriptingClassPtr klass) {
        auto* behaviour = static_cast<::TransilBehaviour*>(
            AddComponentUnchecked(holder, ::TransilBehaviour::GetClassIDStatic(), nullptr, nullptr));
        // Without a class the behaviour stays as one whose script is missing.
        if (klass != nullptr)
            behaviour->SetScriptClass(klass);
        return behaviour;
    };
    ::TransilBehaviour* walker = add(Walker::StaticClass());
    add(nullptr);  // its script is missing: no script object to hand out
    ::TransilBehaviour* fast = add(TransilTest::FastWalker::StaticClass());
    ::TransilBehaviour* other = add(TransilTest::ParticleWatcher::StaticClass());
    // Expected results are listed newest first, against the order of the add calls. The base class
    // query gives three of the four behaviours, leaving out the one without a script object.
    const struct {
        const char* query;
        ScriptingClassPtr klass;
        std::vector<ScriptingObjectPtr> found;
    } cases[] = {
        {"the class and its subclass, newest first",
         Walker::StaticClass(),
         {fast->GetInstance(), walker->GetInstance()}},
        {"the subclass alone", TransilTest::FastWalker::StaticClass(), {fast->GetInstance()}},
        {"every behaviour with a script object",
         VexilEngine::TransilBehaviour::StaticClass(),
         {other->GetInstance(), fast->GetInstance(), walker->GetInstance()}},
        {"an unrelated class", Settings::StaticClass(), {}},
    };
    for (const auto& c : cases) {
        ScriptingArrayPtr found = FindObjectsOfScriptType(TypeOf(c.klass), 1);
        // The length is asserted before elements are read. For the unrelated class it must be 0: a
        // valid type without objects gives an empty array, not null.
        ASSERT_EQ(ScriptingArrayLength(found), SInt32(c.found.size())) << c.query;
        for (size_t i = 0; i < c.found.size(); ++i)
            EXPECT_EQ(ScriptingArrayGetObject(found, SInt32(i)), c.found[i]) << c.query << " " << i;
    }
}

}  // namespace

}  // namespace ObjectServicesTestsFile
