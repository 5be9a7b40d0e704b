// Generic bindings of script fields: a float field of a script instance through its class's table, the
// behaviour's enabled flag through its custom binding, object references to engine classes only, and the purge
// that makes the next bind build a fresh table.
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include "Platform/Transil/ClassRecord.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include <gtest/gtest.h>

namespace ScriptBindingTest {

// Derives from Transil::Object and not from an engine class, which makes a reference field of this
// type one that must not bind.
struct Plain : Transil::Object {
    TRANSIL_CLASS(Plain);
    int32_t m_Value;
};
TRANSIL_DEFINE_CLASS(Plain, "Game", "Plain", "TestScripts", Transil::Object) { TRANSIL_FIELD(m_Value); }

// One field for each case: a float that binds, an engine reference that binds, and two references
// (a plain object and a behaviour) that must be refused.
struct Mover : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Mover);
    float m_Speed;
    VexilEngine::Transform* m_Target;
    Plain* m_Plain;
    VexilEngine::TransilBehaviour* m_Peer;
};
TRANSIL_DEFINE_CLASS(Mover, "Game", "Mover", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Speed);
    TRANSIL_FIELD(m_Target);
    TRANSIL_FIELD(m_Plain);
    TRANSIL_FIELD(m_Peer);
}

}  // namespace ScriptBindingTest

namespace {

using namespace ScriptBindingTest;

class ScriptBindings : public LifecycleTest::ScriptBehaviourTest {
protected:
    void RegisterClasses() override { RegisterAnimationClassLifecycles(); }
    void SetUp() override
    {
        // The binding cache has to exist before any class starts, so the module comes up ahead of
        // the base fixture; TearDown runs the other way round.
        InitializeAnimationModule();
        ScriptBehaviourTest::SetUp();
    }
    void TearDown() override
    {
        // The script object this test made goes after the behaviours that run it and before the runtime.
        if (m_MadeScript) {
            // Roots are looked up by instance ID, so one that is already gone is skipped.
            for (SInt32 id : m_Roots)
                if (Object* root = GetInstanceIDMap()->FindObject(id))
                    DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
            // Cleared so that no ID of a destroyed root is left in the list when the base fixture
            // tears down.
            m_Roots.clear();
            DeleteObject(m_Script);
        }
        ScriptBehaviourTest::TearDown();
        CleanupAnimationModule();
    }
    // Names the field as a clip does: by hashed text, class ID and script asset. m_Script must be
    // set before the first call, since its instance ID goes into the binding.
    GenericBinding ScriptBinding(TransilBehaviour& behaviour, const char* attribute, bool pptr = false)
    {
        GenericBinding binding;
        binding.path = HashBindingText("mover");
        binding.attribute = HashBindingText(attribute);
        binding.classID = 114;
        binding.script = m_Script->GetInstanceID();
        (void)behaviour;
        binding.isPPtrCurve = pptr ? 1 : 0;
        return binding;
    }
    TransilScript* m_Script = nullptr;
    bool m_MadeScript = false;
};

TEST_F(ScriptBindings, ScriptFieldsBindThroughTheirClassTableAndTheEnabledFlagThroughItsBinding)
{
    GenericAnimationBindingCache& cache = *GetGenericAnimationBindingCache();
    ASSERT_NE(cache.customBindings[24], nullptr) << "the behaviour class registered its binding";
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& mover = MakeObject("mover", &root);
    TransilBehaviour* behaviour = AddScript(mover, Transil::ClassOf<Mover>());
    ASSERT_NE(behaviour, nullptr);
    // The clip names the script by its asset; the behaviour runs that script's class.
    m_Script = FindScriptByClass(Transil::ClassOf<Mover>());
    // A script that already exists for the class is reused. Only one made here sets m_MadeScript,
    // so TearDown never deletes a script it does not own.
    if (m_Script == nullptr) {
        m_Script = CreateTransilScriptForClass(Transil::ClassOf<Mover>());
        m_MadeScript = m_Script != nullptr;
    }
    ASSERT_NE(m_Script, nullptr);
    Transform& transform = *mover.GetTransformPtr();

    BoundBinding bound;
    ASSERT_EQ(BindGenericFloat(cache, ScriptBinding(*behaviour, "m_Speed"), transform, bound), 100002);
    EXPECT_EQ(bound.targetObject, behaviour);
    EXPECT_TRUE(SetBoundFloatValue(bound, 3.5f));
    // The field is read from the script instance itself, so the write is checked without relying
    // on GetBoundFloatValue, which is compared separately.
    auto* script = static_cast<Mover*>(static_cast<Transil::Object*>(behaviour->GetInstance()));
    EXPECT_EQ(script->m_Speed, 3.5f);
    EXPECT_EQ(GetBoundFloatValue(bound), 3.5f);
    // One class was bound, and the write and read through the bound target added no second table.
    ASSERT_EQ(cache.scriptTables.size(), 1u);

    GenericBinding enabled = ScriptBinding(*behaviour, "m_Enabled");
    // The same index as the customBindings entry asserted at the top: it sends the bind to the
    // behaviour's own binding instead of the field table.
    enabled.customType = 24;
    ASSERT_EQ(BindGenericFloat(cache, enabled, transform, bound), 100001);
    EXPECT_EQ(bound.kind, 24);
    // A float drives the flag, and 0 must switch the behaviour off.
    SetBoundFloatValue(bound, 0.0f);
    EXPECT_FALSE(behaviour->GetEnabled());

    // Object references: to an engine class only, and never to a behaviour.
    BoundBinding reference;
    ASSERT_EQ(BindGenericPPtr(cache, ScriptBinding(*behaviour, "m_Target", true), transform, reference), 4);
    EXPECT_EQ(reference.kind, 9);
    EXPECT_TRUE(SetBoundPPtrValue(reference, root.GetTransformPtr()->GetInstanceID()));
    EXPECT_EQ(GetBoundPPtrValue(reference), root.GetTransformPtr()->GetInstanceID());
    // The field already holds this ID, so the second write must report that nothing changed.
    EXPECT_FALSE(SetBoundPPtrValue(reference, root.GetTransformPtr()->GetInstanceID()));
    EXPECT_EQ(BindGenericFloat(cache, ScriptBinding(*behaviour, "m_Target"), transform, reference), -1)
        << "a float curve on a reference field";
    EXPECT_EQ(BindGenericPPtr(cache, ScriptBinding(*behaviour, "m_Speed", true), transform, reference), -1)
        << "a reference curve on a float field";
    // Both are reference curves on reference fields, so the curve kind matches; they are refused
    // for the type the field refers to.
    EXPECT_EQ(BindGenericPPtr(cache, ScriptBinding(*behaviour, "m_Plain", true), transform, reference), -1);
    EXPECT_EQ(BindGenericPPtr(cache, ScriptBinding(*behaviour, "m_Peer", true), transform, reference), -1);

    // The purge (global callback list 1) drops the tables; the next bind builds a fresh one.
    ASSERT_TRUE(GetGlobalCallbacks().legacyAnimation.Contains(&PurgeScriptPropertyTables));
    // The callback was just found in the list, so an empty table set afterwards shows that the
    // purge is reached through the global list and not only by a direct call.
    GetGlobalCallbacks().legacyAnimation.Invoke();
    EXPECT_TRUE(cache.scriptTables.empty());
    // The result must equal that of the first bind, and the table count must return to one.
    ASSERT_EQ(BindGenericFloat(cache, ScriptBinding(*behaviour, "m_Speed"), transform, bound), 100002);
    EXPECT_EQ(cache.scriptTables.size(), 1u);
}

}  // namespace
