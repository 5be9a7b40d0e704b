// The particle components' least members: the engine binds no particle wrapper, so a wrapper made by a
// script raises as a missing object for every member, and nothing else happens.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/ParticleClasses.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ParticleBindings : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
};

const char* const kParticleRaised = "System.NullReferenceException: ";

TEST_F(ParticleBindings, UnboundParticleWrappersRaiseAsMissingObjects)
{
    auto* system = Transil::New<VexilEngine::ParticleSystem>();
    EXPECT_EQ(RaisedText([&] { system->IsAlive(); }), kParticleRaised);
    EXPECT_EQ(RaisedText([&] { system->Clear(false); }), kParticleRaised);
    EXPECT_EQ(RaisedText([&] { system->get_startDelay(); }), kParticleRaised);

    auto* emitter = Transil::New<VexilEngine::ParticleEmitter>();
    EXPECT_EQ(RaisedText([&] { emitter->set_emit(true); }), kParticleRaised);
    EXPECT_EQ(RaisedText([&] { emitter->get_particleCount(); }), kParticleRaised);

    auto* animator = Transil::New<VexilEngine::ParticleAnimator>();
    EXPECT_EQ(RaisedText([&] { animator->get_autodestruct(); }), kParticleRaised);
    EXPECT_EQ(RaisedText([&] { animator->set_autodestruct(true); }), kParticleRaised);
}

TEST_F(ParticleBindings, TheParticleClassesAreComponents)
{
    EXPECT_TRUE(VexilEngine::ParticleSystem::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
    EXPECT_TRUE(VexilEngine::ParticleEmitter::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
    EXPECT_TRUE(VexilEngine::ParticleAnimator::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
}

}  // namespace
