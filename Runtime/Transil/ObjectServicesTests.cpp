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
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

namespace {

using TransilTest::TransilBehaviour;

class ObjectServicesTest : public TransilTest::TransilEngineTest {
protected:
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        m_Calls = Make<DelayedCallManager>();
    }
    void TearDown() override
    {
        m_Calls->ClearAll();
        DeleteObject(m_Calls);
        for (SInt32 id : m_Made)
            DestroyObjectImmediate(GetInstanceIDMap()->FindObject(id));
        TransilEngineTest::TearDown();
    }
    // A game object with a Transform and an enabled behaviour, under `parent` when given.
    Vexil::GameObject& MakeWithBehaviour(const char* name, Vexil::GameObject* parent = nullptr)
    {
        Vexil::GameObject& gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        std::string error;
        Vexil::Component* behaviour = AddComponentUnchecked(gameObject, TransilBehaviour::GetClassIDStatic(), nullptr,
                                                            &error);
        EXPECT_NE(behaviour, nullptr) << error;
        static_cast<Behaviour*>(behaviour)->SetEnabled(true);
        if (parent != nullptr)
            gameObject.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        else
            m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    static bool Enabled(Vexil::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Vexil::Component& component = gameObject.GetComponentAtIndex(i);
            if (component.GetClassID() == TransilBehaviour::GetClassIDStatic())
                return static_cast<Behaviour&>(component).GetEnabled();
        }
        return false;
    }

    DelayedCallManager* m_Calls = nullptr;
    std::vector<SInt32> m_Made;
};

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
    EXPECT_EQ(m_Calls->GetCallCount(), 1u);
}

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
    FieldTests::FieldLogCapture log;
    UnloadAssetFromScript(&behaviour);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "UnloadAsset can only unload assets"));
    ASSERT_EQ(GetInstanceIDMap()->FindObject(id), &behaviour);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    UnloadAssetFromScript(nullptr);

    // An asset goes at once.
    Object* asset = Make<TransilBehaviour>();
    asset->SetIsPersistent(true);
    const SInt32 assetID = asset->GetInstanceID();
    UnloadAssetFromScript(asset);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(assetID), nullptr);
}

TEST_F(ObjectServicesTest, DestroyImmediateDestroysSceneObjectsButNeverAssets)
{
    Object* asset = Make<TransilBehaviour>();
    asset->SetIsPersistent(true);
    const SInt32 assetID = asset->GetInstanceID();
    FieldTests::FieldLogCapture log;
    DestroyImmediateFromScript(asset, true);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "the object is an asset"));
    EXPECT_EQ(GetInstanceIDMap()->FindObject(assetID), asset);
    asset->SetIsPersistent(false);
    DeleteObject(asset);

    Vexil::GameObject& gameObject = MakeWithBehaviour("scene");
    const SInt32 id = gameObject.GetInstanceID();
    DestroyImmediateFromScript(&gameObject, false);
    EXPECT_EQ(GetInstanceIDMap()->FindObject(id), nullptr);
}

}  // namespace
