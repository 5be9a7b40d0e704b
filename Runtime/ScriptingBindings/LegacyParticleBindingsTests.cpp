// The legacy particle components' least members: the engine binds no legacy emitter or animator, so a wrapper
// made by a script raises as a missing object for every member, and nothing else happens.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LegacyParticleBindings : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
};

const char* const kLegacyParticleRaised = "System.NullReferenceException: ";

TEST_F(LegacyParticleBindings, UnboundWrappersRaiseAsMissingObjects)
{
    auto* emitter = Transil::New<VexilEngine::ParticleEmitter>();
    EXPECT_EQ(RaisedText([&] { emitter->set_emit(true); }), kLegacyParticleRaised);
    EXPECT_EQ(RaisedText([&] { emitter->get_emit(); }), kLegacyParticleRaised);
    EXPECT_EQ(RaisedText([&] { emitter->get_particleCount(); }), kLegacyParticleRaised);

    auto* animator = Transil::New<VexilEngine::ParticleAnimator>();
    EXPECT_EQ(RaisedText([&] { animator->get_autodestruct(); }), kLegacyParticleRaised);
    EXPECT_EQ(RaisedText([&] { animator->set_autodestruct(true); }), kLegacyParticleRaised);
}

TEST_F(LegacyParticleBindings, TheClassesAreComponents)
{
    EXPECT_TRUE(VexilEngine::ParticleEmitter::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
    EXPECT_TRUE(VexilEngine::ParticleAnimator::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
}

}  // namespace
