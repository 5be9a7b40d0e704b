// The particle members as scripts call them: record arrays in and out with their size rules, the property
// setters (colour conversion, simulation space, which setters end procedural mode), the derived states, the
// tree walk that Play, Clear, Simulate and IsAlive drive, the renderer's mode, the null receiver, and the legacy
// emitter and animator.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"

#include <gtest/gtest.h>

namespace {

using ScriptParticle = VexilEngine::ParticleSystem::Particle;

// Each test gets a game object named Root with one native system and the script wrapper for it.
// Tests act through m_Script and check through m_System, so a binding that drops or alters a value
// shows up on the native side.
class ParticleBindings : public ModuleBindingsTest<&RegisterParticleClassLifecycles> {
protected:
    void SetUp() override
    {
        ModuleBindingsTest::SetUp();
        m_System = &System(MakeObject("Root"));
        m_Script = Script(*m_System);
    }
    ::ParticleSystem& System(Vexil::GameObject& gameObject)
    {
        // The system is kept quiet: it does not play by itself and its emission rate is 0, so the
        // particle counts in the tests come only from explicit SetParticles and Emit calls. The
        // values are set before the component is attached, so they are in place by then.
        auto* system = Make<::ParticleSystem>();
        system->GetSettings().playOnAwake = false;
        system->GetInitialModule().startLifetime.scalar = 10.0f;
        system->GetEmissionModule().rate.scalar = 0.0f;
        gameObject.AddComponentInternal(system);
        return *system;
    }
    static VexilEngine::ParticleSystem* Script(::ParticleSystem& system)
    {
        // Asking again for the same native object is expected to give the same wrapper; the tree
        // test relies on that when it compares pointers.
        return static_cast<VexilEngine::ParticleSystem*>(GetOrCreateScriptingObject(&system));
    }
    static Transil::Array<ScriptParticle>* Records(int32_t n)
    {
        Transil::Array<ScriptParticle>* array = Transil::Array<ScriptParticle>::New(n);
        // Each record carries its index as the x position, so a test can tell which record landed
        // in which slot. The lifetimes are positive, so the particles count as live.
        for (int32_t i = 0; i < n; ++i) {
            ScriptParticle& p = (*array)[i];
            p.m_Position = VexilEngine::Vector3{float(i), 0.0f, 0.0f};
            p.m_Size = 1.0f;
            p.m_Lifetime = 5.0f;
            p.m_StartLifetime = 5.0f;
        }
        return array;
    }
    ::ParticleSystem* m_System = nullptr;
    VexilEngine::ParticleSystem* m_Script = nullptr;
};

TEST_F(ParticleBindings, SetParticlesTakesTheSizeOrTheWholeArray)
{
    // The binding views the script array in place as engine records, so a change in the struct's
    // size would shift every record after the first.
    static_assert(sizeof(ScriptParticle) == 84, "the script record is the engine's");
    struct Case {
        int32_t size;
        size_t expected;
    };
    // The cases share one system, and each call replaces the particles of the one before: the
    // counts go 6, 0, 4, 6 and do not add up.
    for (const Case& c : {Case{-1, 6}, Case{0, 0}, Case{4, 4}, Case{100, 6}}) {
        m_Script->SetParticles(Records(6), c.size);
        EXPECT_EQ(m_System->GetParticleCount(), c.expected) << c.size;
    }
}

TEST_F(ParticleBindings, GetParticlesCopiesAtMostTheLiveOnesAndTheArraysLength)
{
    // A size of -1 takes the whole array, so 25 particles are live for the copies below.
    m_Script->SetParticles(Records(25), -1);
    Transil::Array<ScriptParticle>* ten = Transil::Array<ScriptParticle>::New(10);
    EXPECT_EQ(m_Script->GetParticles(ten), 10);
    // The last slot holds record 9, which shows that the copy starts at the first particle and
    // keeps the order.
    EXPECT_EQ((*ten)[9].m_Position.x, 9.0f);
    // The array is longer than the live count, and slot 30 gets a size that none of the live
    // particles has, so a copy running past 25 would overwrite it visibly.
    Transil::Array<ScriptParticle>* hundred = Records(100);
    (*hundred)[30].m_Size = 42.0f;
    EXPECT_EQ(m_Script->GetParticles(hundred), 25);
    EXPECT_EQ((*hundred)[30].m_Size, 42.0f) << "past the live particles the array is left alone";
    // A null array is a valid argument that copies nothing and raises nothing.
    EXPECT_EQ(m_Script->GetParticles(nullptr), 0);
}

TEST_F(ParticleBindings, SettersStoreTheirValues)
{
    // The components are clamped to 0 to 1 and scaled to bytes: 2.0 becomes 255, -1.0 becomes 0,
    // and 0.5 gives 127.5, which is rounded up to 128.
    m_Script->set_startColor(VexilEngine::Color{2.0f, -1.0f, 0.5f, 1.0f});
    const ColorRGBA32 color = m_System->GetInitialModule().startColor.maxColor;
    EXPECT_EQ(color, ColorRGBA32(255, 0, 128, 255));
    // The value 5 is deliberately not a valid space; it has to read back as World and not as the
    // raw number.
    m_Script->set_simulationSpace(VexilEngine::ParticleSystemSimulationSpace(5));
    EXPECT_EQ(m_Script->get_simulationSpace(), VexilEngine::ParticleSystemSimulationSpace::World);
    m_Script->set_emissionRate(12.0f);
    EXPECT_EQ(m_Script->get_emissionRate(), 12.0f);
    m_Script->set_enableEmission(false);
    EXPECT_FALSE(m_System->GetEmissionModule().GetEnabled());

    // The flag is cleared by hand so that each setter's own effect can be seen. Size has to be
    // tried before speed, because speed raises the flag and nothing here lowers it again.
    m_System->GetState().proceduralInvalidated = false;
    m_Script->set_startSize(2.0f);
    EXPECT_FALSE(m_System->GetState().proceduralInvalidated);
    m_Script->set_startSpeed(2.0f);
    EXPECT_TRUE(m_System->GetState().proceduralInvalidated);
}

TEST_F(ParticleBindings, StoppedAndPausedAreNeverBoth)
{
    // A fresh system is stopped, and playing clears that without making it paused.
    EXPECT_TRUE(m_Script->get_isStopped());
    EXPECT_FALSE(m_Script->get_isPaused());
    m_Script->Play();
    EXPECT_FALSE(m_Script->get_isStopped());
    EXPECT_FALSE(m_Script->get_isPaused());
    // Simulating by hand leaves the system paused, not stopped, and it still counts as alive
    // although nothing has been emitted.
    m_Script->Simulate(0.5f);
    EXPECT_FALSE(m_Script->get_isStopped());
    EXPECT_TRUE(m_Script->get_isPaused());
    EXPECT_TRUE(m_Script->IsAlive());
}

TEST_F(ParticleBindings, PlayWithChildrenSkipsAChildWithoutASystemAndItsSubtree)
{
    // Root gets two children, Child with a system and Plain without one, and Hidden sits below
    // Plain with a system of its own. The walk ends at Plain, so Hidden is never reached.
    Vexil::GameObject& root = m_System->GetGameObject();
    ::ParticleSystem& child = System(MakeObject("Child"));
    Vexil::GameObject& plain = MakeObject("Plain");
    ::ParticleSystem& hidden = System(MakeObject("Hidden"));
    child.GetGameObject().GetTransformPtr()->SetParent(root.GetTransformPtr());
    plain.GetTransformPtr()->SetParent(root.GetTransformPtr());
    hidden.GetGameObject().GetTransformPtr()->SetParent(plain.GetTransformPtr());

    Transil::Array<VexilEngine::ParticleSystem*>* systems = VexilEngine::ParticleSystem::GetParticleSystems(m_Script);
    ASSERT_NE(systems, nullptr);
    // Two entries are expected, the root's system and then the child's; a third would mean the
    // walk had gone through Plain.
    ASSERT_EQ(systems->Length(), 2);
    EXPECT_EQ((*systems)[1], Script(child));

    m_Script->Play(true);
    EXPECT_TRUE(m_System->IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    // Hidden must stay idle even though it has a system, because the object above it has none.
    EXPECT_FALSE(hidden.IsPlaying());
    EXPECT_TRUE(m_Script->IsAlive(true));
    m_Script->Play(false);

    // The particles are put on the child alone, so the empty count after clearing from the root
    // proves that Clear went down the tree.
    child.Emit(3);
    m_Script->Clear(true);
    EXPECT_EQ(child.GetParticleCount(), 0u);
    EXPECT_EQ(VexilEngine::ParticleSystem::GetParticleSystems(nullptr), nullptr);
}

TEST_F(ParticleBindings, EmitAndTheRendererMode)
{
    m_Script->Emit(4);
    EXPECT_EQ(m_System->GetParticleCount(), 4u);
    // A negative count emits nothing and removes nothing, so the total stays at 4.
    m_Script->Emit(-2);
    EXPECT_EQ(m_System->GetParticleCount(), 4u);
    auto* renderer = Make<::ParticleSystemRenderer>();
    // Reset comes before the mode is set, since restoring the defaults afterwards would undo it.
    renderer->Reset();
    renderer->SetRenderMode(kParticleRenderStretch);
    m_System->GetGameObject().AddComponentInternal(renderer);
    auto* script = static_cast<VexilEngine::ParticleSystemRenderer*>(GetOrCreateScriptingObject(renderer));
    EXPECT_EQ(script->get_renderMode(), VexilEngine::ParticleSystemRenderMode::Stretch);
}

TEST_F(ParticleBindings, ADestroyedSystemRaisesNullReference)
{
    // The wrapper outlives its native object, which is the state under test. The member is set to
    // null after the destruction so that no dangling pointer stays in the fixture.
    VexilEngine::ParticleSystem* script = m_Script;
    DestroyObjectImmediate(m_System);
    m_System = nullptr;
    EXPECT_EQ(RaisedText([&] { script->Emit(1); }), "System.NullReferenceException: ");
    // The array passed is valid, so the exception can only come from the dead receiver. The
    // expected text ends after the colon because the exception carries no message.
    EXPECT_EQ(RaisedText([&] { script->GetParticles(Records(2)); }), "System.NullReferenceException: ");
}

}  // namespace

// The legacy emitter and animator as the pooled effects drive them: emit on and off, the particle count, the
// animator's autodestruct, and a destroyed emitter raising.
TEST_F(ParticleBindings, LegacyEmitterAndAnimator)
{
    Vexil::GameObject& effect = MakeObject("Effect");
    auto* emitter = Make<::EllipsoidParticleEmitter>();
    effect.AddComponentInternal(emitter);
    auto* animator = Make<::ParticleAnimator>();
    effect.AddComponentInternal(animator);
    // The components are built in code and not loaded, so the load-time awake is called by hand
    // once both are attached to the object.
    emitter->AwakeFromLoad(kDefaultAwakeFromLoad);
    auto* script = static_cast<VexilEngine::ParticleEmitter*>(GetOrCreateScriptingObject(emitter));
    ASSERT_NE(script, nullptr);
    // Each value is checked natively and through the getter; otherwise a setter and getter that
    // were wrong in the same way would still agree.
    script->set_emit(false);
    EXPECT_FALSE(emitter->GetEmit());
    EXPECT_FALSE(script->get_emit());
    script->set_emit(true);
    EXPECT_TRUE(emitter->GetEmit());
    EXPECT_TRUE(script->get_emit());
    EXPECT_TRUE(emitter->IsInEmitterList());
    // The particles are emitted and cleared on the native side, so the count read through the
    // script can only come from the emitter itself.
    emitter->EmitParticles(3, 50.0f);
    EXPECT_EQ(script->get_particleCount(), 3);
    emitter->ClearParticles();
    EXPECT_EQ(script->get_particleCount(), 0);

    auto* animatorScript = static_cast<VexilEngine::ParticleAnimator*>(GetOrCreateScriptingObject(animator));
    animatorScript->set_autodestruct(true);
    // Natively the setting is an integer state, not a flag: true is stored as 1 and false as 0.
    EXPECT_EQ(animator->GetAutodestructState(), 1);
    EXPECT_TRUE(animatorScript->get_autodestruct());
    animatorScript->set_autodestruct(false);
    EXPECT_EQ(animator->GetAutodestructState(), 0);

    // Only the emitter is destroyed; its wrapper remains, and both a getter and a setter must
    // raise on it.
    DestroyObjectImmediate(emitter);
    EXPECT_EQ(RaisedText([&] { script->get_particleCount(); }), "System.NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { script->set_emit(false); }), "System.NullReferenceException: ");
}
