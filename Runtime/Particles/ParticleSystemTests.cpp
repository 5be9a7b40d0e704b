// The ParticleSystem component on game objects: its derived states, sub-stepped time, start delay and the end of
// a non-looping cycle, Simulate and prewarm (with the precision failure), procedural replay and its analytic
// bounds, bounds margins, script copies in and out, Emit, Stop, a sphere's spread and its particles' deaths over a
// long play, the lifetime chain through sub-emitters that refer to each other, and the serialized form with its
// limits.
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleShapeModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using ParticleTest::ParticleSystemTest;

// No emission of its own: only what a test emits or bursts.
void Silence(ParticleSystem& system) { system.GetEmissionModule().rate.scalar = 0.0f; }

TEST_F(ParticleSystemTest, NewSystemIsStoppedNotPausedNotAlive)
{
    // This one is made outside the fixture's helper and has no game object, which is why the Play
    // below has no effect.
    auto* fresh = Make<ParticleSystem>();
    EXPECT_TRUE(fresh->IsStopped());
    EXPECT_FALSE(fresh->IsPaused());
    EXPECT_FALSE(fresh->IsAlive());
    fresh->Play();
    EXPECT_TRUE(fresh->IsStopped()) << "without a game object nothing plays";
    DeleteObject(fresh);

    ParticleSystem& system = MakeSystem();
    system.Play();
    EXPECT_FALSE(system.IsStopped());
    EXPECT_FALSE(system.IsPaused());
    EXPECT_TRUE(system.IsAlive());
    // Playing puts the system on the active list, which holds nothing else in this test.
    EXPECT_EQ(GetActiveParticleSystemCount(), 1u);
}

TEST_F(ParticleSystemTest, LongFramesAreCutIntoEqualSteps)
{
    // The frame is divided evenly, 0.1 / 4 = 0.025, without a short remainder step at the end;
    // 0.02 is short enough to stay whole.
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(false, 0.1f), 0.025f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(false, 0.02f), 0.02f);
    ParticleSystem& system = MakeSystem();
    Silence(system);
    system.Play();
    Frame(system, 0.1f);
    EXPECT_NEAR(system.GetState().time, 0.1f, 1e-6f) << "four steps of 0.025";

    // The speed scales the frame's time, so at 0 the clock keeps the 0.1 it had reached.
    system.GetSettings().speed = 0.0f;
    Frame(system, 0.1f);
    EXPECT_NEAR(system.GetState().time, 0.1f, 1e-6f) << "speed 0 stands still";
}

TEST_F(ParticleSystemTest, StartDelayComesBeforeAnyStep)
{
    ParticleSystem& system = MakeSystem();
    Silence(system);
    // 0.5 and 0.25 are exact in binary, so two frames use up the delay with no remainder and the
    // time can be compared with exactly 0.
    system.GetSettings().startDelay = 0.5f;
    system.Play();
    Frame(system, 0.25f);
    Frame(system, 0.25f);
    EXPECT_EQ(system.GetState().time, 0.0f);
    // The delay is spent, so this whole frame goes to the simulation.
    Frame(system, 0.25f);
    EXPECT_NEAR(system.GetState().time, 0.25f, 1e-5f);
}

TEST_F(ParticleSystemTest, NonLoopingCycleStopsEmittingAtItsEnd)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    system.GetEmissionModule().rate.scalar = 10.0f;
    // No particle dies during the test, so a change in the count can only come from emission.
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.Play();
    for (int i = 0; i < 3; ++i)
        Frame(system, 0.25f);
    const size_t before = system.GetParticleCount();
    EXPECT_FALSE(system.GetState().stopEmitting);
    // This frame brings the time from 0.75 to the full length of 1.
    Frame(system, 0.25f);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.GetState().needsRestart);
    // The time stays at the end of the cycle; only a looping system goes back to the start.
    EXPECT_FLOAT_EQ(system.GetState().time, 1.0f);
    // A quarter second at 10 a second is worth 2.5 particles, so without the last step's share no
    // more than 2 can be new.
    EXPECT_LE(system.GetParticleCount(), before + 2) << "the step reaching the end emits nothing";
    const size_t atEnd = system.GetParticleCount();
    // One more frame after the end shows that the emission stays off.
    Frame(system, 0.25f);
    EXPECT_EQ(system.GetParticleCount(), atEnd);
}

TEST_F(ParticleSystemTest, RateEmissionPerFrame)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.Play();
    // Each frame is worth 0.2 * 10 = 2 particles, and with a lifetime of 100 none is lost: 4 * 2 =
    // 8.
    for (int i = 0; i < 4; ++i)
        Frame(system, 0.2f);
    EXPECT_EQ(system.GetParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, SimulateWithRestartLeavesThePausedSystemAtThatTime)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().rate.scalar = 10.0f;
    // A fixed seed gives the same random draws on every run.
    system.GetSettings().randomSeed = 5;
    system.Simulate(1.5f, true);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_TRUE(system.IsAlive());
    EXPECT_NEAR(system.GetState().time, 1.5f, 1e-3f);
    // At 1.5 s the particles born after 0.5 s are still alive, one second's worth at 10 a second.
    EXPECT_NEAR(float(system.GetParticleCount()), 10.0f, 1.0f) << "a lifetime of 1 keeps the last second's";
    // A paused system counts as alive but is not on the active list, so frames do not move it on.
    EXPECT_EQ(GetActiveParticleSystemCount(), 0u);

    // Playing from a pause keeps the time, unlike playing from a stop, which starts again at 0.
    system.Play();  // continues from the paused time
    EXPECT_NEAR(system.GetState().time, 1.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, SimulatingANonLoopingSystemPastItsEndStopsIt)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 2.0f;
    // Emission ends at 2 s and the last particles die about a second later, long before 10 s. With
    // nothing left to hold, the system ends stopped, not paused as a looping one does.
    system.Simulate(10.0f, true);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PrewarmPrecisionProblemIsReportedAndStops)
{
    ParticleSystem& system = MakeSystem();
    // The capture has to be in place before Simulate, or the message would be missed.
    LogCapture log;
    // Near 1e7 adjacent float values are a whole 1 apart, so adding a small time step no longer
    // changes the time.
    system.Simulate(1e7f, true);
    const std::string text = log.Stop();
    EXPECT_NE(text.find("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                        "likely a too large value."),
              std::string::npos)
        << text;
    // The failed run must end with the system stopped and empty, not paused somewhere on the way.
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PrewarmedSystemPlaysWithParticles)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().prewarm = true;
    system.GetEmissionModule().rate.scalar = 10.0f;
    // Prewarming happens inside Play: no frame is run here, yet the particles are already there.
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_GT(system.GetParticleCount(), 5u);
    // The warm-up does not count as played time; the visible cycle begins at 0.
    EXPECT_EQ(system.GetState().time, 0.0f);
}

TEST_F(ParticleSystemTest, ProceduralBurstReplaysAtItsAge)
{
    ParticleSystem& system = MakeSystem();
    EmissionModule& emission = system.GetEmissionModule();
    // Without a rate the burst is the only source, so the 30 particles and the single batch below
    // belong to it.
    emission.rate.scalar = 0.0f;
    emission.burstCount = 1;
    emission.burstCounts[0] = 30;
    system.GetInitialModule().startLifetime.scalar = 2.0f;
    // The rest of the test is about replay, where particles are rebuilt from their emission
    // batches, so it ends here if the mode is not the procedural one.
    ASSERT_TRUE(system.IsInProceduralMode());
    system.Simulate(1.5f, true);
    ASSERT_EQ(system.GetParticleCount(), 30u);
    ASSERT_EQ(system.GetState().emissionBatches.size(), 1u);
    EXPECT_EQ(system.GetState().emissionBatches[0].rateCount, 0);
    ParticleArrays& particles = system.GetMainParticles();
    for (size_t i = 0; i < 30; ++i) {
        // Lifetime counts down from startLifetime, so the difference is the particle's age. The
        // tolerance allows for the emission falling within a time step.
        EXPECT_NEAR(particles.startLifetime[i] - particles.lifetime[i], 1.5f, 0.03f);
        // At the start speed used here the distance along z equals the age. Comparing with the
        // particle's own age, not with 1.5, allows the tighter tolerance.
        EXPECT_NEAR(particles.position[i].z, particles.startLifetime[i] - particles.lifetime[i], 1e-4f);
    }
    // 2.5 s is beyond the lifetime of 2, so no particle of the burst is left.
    system.Simulate(2.5f, true);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.GetState().emissionBatches.empty()) << "the spent batch is removed";
}

TEST_F(ParticleSystemTest, ProceduralBoundsFollowGravity)
{
    InstallGravity();
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().gravityModifier = 1.0f;
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    system.Emit(1);
    // Cleared after the Emit so that the system counts as procedural; the box is then calculated
    // for the whole life ahead, not from where the particle is now.
    system.GetState().proceduralInvalidated = false;
    ASSERT_TRUE(system.IsInProceduralMode());
    system.UpdateBounds();
    // Over a lifetime of 1 s the fall is 0.5 * 9.81 * 1 * 1 = 4.905, and the size margin of 0.71
    // goes below that. The particle itself has not moved yet.
    EXPECT_NEAR(system.GetState().boundsMin.y, -4.905f - 0.71f, 1e-4f);
    // With no start speed nothing rises above the emitter, so only the margin is left at the top.
    EXPECT_NEAR(system.GetState().boundsMax.y, 0.71f, 1e-4f);
}

TEST_F(ParticleSystemTest, OneParticleBoundsCarryTheSizeMargin)
{
    ParticleSystem& system = MakeSystem();
    // Without particles the box is a point at the origin, with no margin around it.
    system.UpdateBounds();
    EXPECT_EQ(system.GetState().boundsMin, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(system.GetState().boundsMax, Vector3f(0.0f, 0.0f, 0.0f));
    system.GetInitialModule().startSpeed.scalar = 0.0f;
    system.Emit(1);
    // Setting the flag takes the system out of procedural mode, so the box is measured from the
    // one live particle.
    system.GetState().proceduralInvalidated = true;
    system.UpdateBounds();
    EXPECT_NEAR(system.GetState().boundsMin.x, -0.71f, 1e-6f);
    EXPECT_NEAR(system.GetState().boundsMax.z, 0.71f, 1e-6f);
}

TEST_F(ParticleSystemTest, EmitOnAStoppedSystemLivesOutAndStopsAgain)
{
    ParticleSystem& system = MakeSystem();
    // Emit sets a stopped system going with stopEmitting on: the five particles live out, and the
    // rate adds none.
    system.Emit(5);
    EXPECT_EQ(system.GetParticleCount(), 5u);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.IsPlaying());
    // Six frames make 1.5 s, more than the particles live.
    for (int i = 0; i < 6; ++i)
        Frame(system, 0.25f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    // A count of zero or below is ignored.
    system.Emit(0);
    system.Emit(-3);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheSystemStopsWhenItsParticlesAreGone)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 1.0f;
    system.Play();
    for (int i = 0; i < 4; ++i)
        Frame(system, 0.25f);
    const size_t out = system.GetParticleCount();
    ASSERT_GT(out, 0u);
    // Stop only ends the emission. While particles are out the system stays active, because it
    // still has to be updated for them to move and die.
    system.Stop();
    EXPECT_TRUE(system.IsPlaying()) << "the particles out keep moving";
    EXPECT_FALSE(system.IsStopped());
    EXPECT_TRUE(system.IsAlive());
    Frame(system, 0.25f);
    // The end-of-update pass is run while particles are left, to show that it does not stop the
    // system too early.
    ParticlesEndUpdate();
    EXPECT_LT(system.GetParticleCount(), out) << "no new particles after the stop";
    EXPECT_GT(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.IsPlaying());
    // Together with the frame above this makes 1.25 s since the Stop, longer than any particle's
    // lifetime of 1.
    for (int i = 0; i < 4; ++i)
        Frame(system, 0.25f);
    ParticlesEndUpdate();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(GetActiveParticleSystemCount(), 0u);

    system.Play();
    EXPECT_EQ(system.GetState().time, 0.0f) << "a stopped system plays again from the start";
    // A frame after the restart shows that stopEmitting does not stay set from the earlier Stop.
    Frame(system, 0.25f);
    EXPECT_GT(system.GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopFromAPauseLivesOutAndWithNothingLeftStopsAtOnce)
{
    // The two cases differ in what is there when Stop is called: live particles in a paused
    // system, or a playing system that never emitted.
    struct Case {
        const char* name;
        bool pauseWithParticles;
    };
    for (const Case& c : {Case{"paused with particles", true}, Case{"playing, empty", false}}) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = MakeSystem(c.name);
        system.GetEmissionModule().rate.scalar = c.pauseWithParticles ? 10.0f : 0.0f;
        system.GetInitialModule().startLifetime.scalar = 1.0f;
        if (c.pauseWithParticles) {
            // Simulate leaves the system paused, with about 0.5 * 10 = 5 particles.
            system.Simulate(0.5f, true);
            ASSERT_TRUE(system.IsPaused());
            ASSERT_GT(system.GetParticleCount(), 0u);
        } else {
            system.Play();
        }
        system.Stop();
        // Only the empty system may stop at once; the other still has particles to see out.
        EXPECT_EQ(system.IsStopped(), !c.pauseWithParticles);
        // The paused system was not on the active list. Stop has to put it there, or its particles
        // would never be updated and never die.
        EXPECT_EQ(GetActiveParticleSystemCount(), c.pauseWithParticles ? 1u : 0u);
        for (int i = 0; i < 5; ++i)
            Frame(system, 0.25f);
        ParticlesEndUpdate();
        EXPECT_EQ(system.GetParticleCount(), 0u);
        EXPECT_TRUE(system.IsStopped());
        EXPECT_FALSE(system.IsPaused());
        // This also leaves the list empty for the next case, whose counts start from zero.
        EXPECT_EQ(GetActiveParticleSystemCount(), 0u);
    }
}

TEST_F(ParticleSystemTest, CapacityLimitsEmissionAndCutsTheStorage)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 4;
    // Of the ten asked for only four fit; the other six are dropped.
    system.Emit(10);
    EXPECT_EQ(system.GetParticleCount(), 4u);
    system.GetInitialModule().maxNumParticles = 2;
    // With the limit now below the count, the call adds nothing and cuts the four particles down
    // to two.
    system.Emit(1);
    EXPECT_EQ(system.GetParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, SetAndGetParticles)
{
    ParticleSystem& system = MakeSystem();
    std::vector<ParticleRecord> records(3);
    for (size_t i = 0; i < 3; ++i) {
        records[i] = ParticleRecord{};
        records[i].m_Position = Vector3f(float(i), 0.0f, 0.0f);
        // The sizes 1, 2 and 3 put the largest on the last record, which stays alive, so the size
        // limit checked below is 3.
        records[i].m_Size = float(i + 1);
        records[i].m_Lifetime = 1.0f;
        records[i].m_StartLifetime = 2.0f;
    }
    records[0].m_Lifetime = 5.0f;   // above its start lifetime
    records[1].m_Lifetime = -1.0f;  // dead
    system.SetParticles(records.data(), 3);
    // The clamp is written back into the caller's array, so SetParticles needs records it may
    // change.
    EXPECT_EQ(records[0].m_Lifetime, 2.0f);
    ASSERT_EQ(system.GetParticleCount(), 2u);
    EXPECT_EQ(system.GetState().maxScriptSize, 3.0f);
    // Particles placed by a script cannot be rebuilt from emission batches, so the procedural mode
    // has to end.
    EXPECT_TRUE(system.GetState().proceduralInvalidated);

    std::vector<ParticleRecord> out(4);
    // Marker values in places that GetParticles must leave alone.
    out[1].m_Size = 99.0f;
    out[3].m_Size = 42.0f;
    system.GetParticles(out.data(), 1);
    EXPECT_EQ(out[0].m_Lifetime, 2.0f);
    EXPECT_EQ(out[1].m_Size, 99.0f) << "only what was asked";
    // Four are asked for but only two are alive, so only the first two records are written.
    system.GetParticles(out.data(), 4);
    EXPECT_EQ(out[1].m_Position.x, 2.0f) << "the dead one's place taken by the last";
    EXPECT_EQ(out[3].m_Size, 42.0f) << "nothing past the live particles";
}

TEST_F(ParticleSystemTest, PropertySetters)
{
    ParticleSystem& system = MakeSystem();
    // Channels are held to 0 to 1 before they become bytes: 2 gives 255, -1 gives 0, and 0.5 gives
    // 127.5, which rounds to 128.
    system.SetStartColor(2.0f, -1.0f, 0.5f, 1.0f);
    const ColorRGBA32 color = system.GetInitialModule().startColor.maxColor;
    EXPECT_EQ(color.r, 255);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.b, 128);
    EXPECT_EQ(color.a, 255);
    // The value is brought into range, not refused: 5 reads back as 1.
    system.SetSimulationSpace(5);
    EXPECT_EQ(system.GetSimulationSpace(), 1);
    system.SetSimulationSpace(0);
    EXPECT_EQ(system.GetSimulationSpace(), 0);
    system.SetStartSize(3.0f);
    // A new size does not affect where a replayed particle is, so the procedural mode stays valid.
    EXPECT_FALSE(system.GetState().proceduralInvalidated);
    system.SetStartSpeed(3.0f);
    // Replay works out positions from the start speed, so a new speed would shift particles
    // already out; the mode is given up instead.
    EXPECT_TRUE(system.GetState().proceduralInvalidated);
    system.SetEmissionRate(7.0f);
    EXPECT_EQ(system.GetEmissionRate(), 7.0f);
}

TEST_F(ParticleSystemTest, LifetimeChainThroughSubEmittersThatReferToEachOtherIsFinite)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    a.GetInitialModule().startLifetime.scalar = 2.0f;
    b.GetInitialModule().startLifetime.scalar = 3.0f;
    a.GetSubModule().SetEnabled(true);
    b.GetSubModule().SetEnabled(true);
    // Each kind of sub-emitter has two neighbouring slots, so kind * 2 is the first slot of the
    // kind.
    a.GetSubModule().subEmitters[SubModule::kDeath * 2] = PPtr<ParticleSystem>(&b);
    b.GetSubModule().subEmitters[SubModule::kDeath * 2] = PPtr<ParticleSystem>(&a);
    // b also refers to itself, the shortest possible loop.
    b.GetSubModule().subEmitters[SubModule::kBirth * 2] = PPtr<ParticleSystem>(&b);
    // The chain adds 2 for a and 3 for b, then stops on meeting a again. Following the references
    // without that check would never end.
    EXPECT_FLOAT_EQ(a.GetMaxLifetimeWithSubEmitters(), 5.0f);
    EXPECT_FLOAT_EQ(b.GetMaxLifetimeWithSubEmitters(), 5.0f);
}

TEST_F(ParticleSystemTest, WrittenDefaultsReadBackAndLimitsApply)
{
    ParticleSystem& system = MakeSystem();
    // The copy below starts with its shape module off, so finding it on shows that the value came
    // from the data.
    system.GetShapeModule().SetEnabled(true);  // its default, which the fixture turns off
    system.GetSettings().lengthInSec = 7.0f;
    system.GetEmissionModule().burstCount = 2;
    system.GetInitialModule().startSize.scalar = 2.5f;
    // Turned off on purpose: reading has to turn this module on again whatever was stored.
    system.GetInitialModule().SetEnabled(false);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(system);

    ParticleSystem& copy = MakeSystem("Copy");
    ObjectTest::ReadObject(copy, bytes, false);
    EXPECT_EQ(copy.GetSettings().lengthInSec, 7.0f);
    EXPECT_EQ(copy.GetEmissionModule().burstCount, 2);
    EXPECT_EQ(copy.GetInitialModule().startSize.scalar, 2.5f);
    EXPECT_TRUE(copy.GetInitialModule().GetEnabled()) << "the Initial module is always on";
    EXPECT_TRUE(copy.GetInitialModule().startSize.isOptimized);
    EXPECT_TRUE(copy.GetShapeModule().GetEnabled());
    EXPECT_FALSE(copy.GetSubModule().GetEnabled());
    EXPECT_EQ(copy.GetInitialModule().maxNumParticles, 1000);

    // Three values below their limits: 0 for the length, -2 for the speed and 0 for the lifetime
    // should come back as 0.1, 0 and 0.05.
    system.GetSettings().lengthInSec = 0.0f;
    system.GetSettings().speed = -2.0f;
    system.GetInitialModule().startLifetime.scalar = 0.0f;
    std::vector<UInt8> raw = ObjectTest::WriteObject(system);  // the write clamps too
    // Writing changes the object itself, not only the bytes it produces.
    EXPECT_FLOAT_EQ(system.GetSettings().lengthInSec, 0.1f);
    ObjectTest::ReadObject(copy, raw, false);
    EXPECT_FLOAT_EQ(copy.GetSettings().lengthInSec, 0.1f);
    EXPECT_EQ(copy.GetSettings().speed, 0.0f);
    EXPECT_FLOAT_EQ(copy.GetInitialModule().startLifetime.scalar, 0.05f);
}

TEST_F(ParticleSystemTest, DeactivationStopsAndEmpties)
{
    ParticleSystem& system = MakeSystem();
    system.Play();
    system.Emit(3);
    // Unlike Stop, deactivation does not let the particles live out: they are gone at once, and
    // the system leaves the active list without another frame.
    system.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(GetActiveParticleSystemCount(), 0u);
}

}  // namespace

namespace {

// Most of these tests step only the parent; the child is never told to play and gets its particles
// from the parent's deaths.
class SubEmitterTest : public ParticleSystemTest {
protected:
    // A parent whose particles live 0.1 s, with a death child that bursts 5 at its time 0.
    void Build()
    {
        m_Parent = &MakeSystem("Parent");
        m_Child = &MakeSystem("Child");
        Silence(*m_Parent);
        m_Parent->GetInitialModule().startLifetime.scalar = 0.1f;
        // With no speed the particles die where they were born, so the place of the child's burst
        // is known.
        m_Parent->GetInitialModule().startSpeed.scalar = 0.0f;
        m_Parent->GetSubModule().SetEnabled(true);
        m_Parent->GetSubModule().subEmitters[SubModule::kDeath * 2] = PPtr<ParticleSystem>(m_Child);
        EmissionModule& emission = m_Child->GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.burstCount = 1;
        emission.burstCounts[0] = 5;
        // The child's particles outlive the test, so its count is the number spawned.
        m_Child->GetInitialModule().startLifetime.scalar = 10.0f;
        m_Child->GetInitialModule().startSpeed.scalar = 0.0f;
        // The parent stands at x = 3 while the child keeps its own place, so a particle at 3 can
        // only have taken its position from the dead one.
        TransformOf(m_Parent->GetGameObject()).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
        m_Parent->Play();
    }
    ParticleSystem* m_Parent = nullptr;
    ParticleSystem* m_Child = nullptr;
};

TEST_F(SubEmitterTest, DeathsSpawnTheChildsBurstAtTheDeadParticles)
{
    Build();
    m_Parent->Emit(2);
    // At 0.05 s both particles are still alive. The child is already marked as a sub-emitter
    // although nothing has been spawned into it.
    Frame(*m_Parent, 0.05f);
    EXPECT_EQ(m_Child->GetParticleCount(), 0u);
    EXPECT_TRUE(m_Child->GetState().isSubEmitter);
    Frame(*m_Parent, 0.1f);  // both die inside the job: spawned in the finish step
    EXPECT_EQ(m_Parent->GetParticleCount(), 0u);
    // Two deaths with a burst of 5 each.
    ASSERT_EQ(m_Child->GetParticleCount(), 10u);
    EXPECT_TRUE(m_Child->IsPlaying());
    for (const Vector3f& p : m_Child->GetMainParticles().position)
        EXPECT_NEAR(p.x, 3.0f, 1e-4f) << "at the dead particle's world place";
    // The request buffer lasts for one frame only: allocated before the job, emptied and released
    // by the finish step.
    EXPECT_EQ(m_Parent->GetState().requests, nullptr);
    EXPECT_EQ(m_Parent->GetState().requestCapacity, 0);
}

TEST_F(SubEmitterTest, RateOnlyDeathEmitterSpawnsNothing)
{
    Build();
    m_Child->GetEmissionModule().burstCount = 0;
    m_Child->GetEmissionModule().rate.scalar = 100.0f;  // 0.01 of a particle per death
    m_Parent->Emit(2);
    // Both particles die in this frame, but a death is a single moment: even together they are
    // worth 0.02 of a particle, never a whole one.
    Frame(*m_Parent, 0.2f);
    EXPECT_EQ(m_Child->GetParticleCount(), 0u);
}

TEST_F(SubEmitterTest, RequestsAfterTheFinishStepFindNoBuffer)
{
    Build();
    m_Parent->Emit(1);
    // The frame's pre-update and job mark the system as updating; its finish step releases the buffer.
    m_Parent->GetState().updatingThisFrame = true;
    // The three steps are called by hand in the order a frame runs them: the pre-update allocates
    // the request buffer, the job may write to it, and the finish step uses it up and frees it.
    m_Parent->PreUpdate(false, 0.01f);
    EXPECT_NE(m_Parent->GetState().requests, nullptr);
    m_Parent->UpdateJob(false, false, 0, 0.01f);
    m_Parent->FinishUpdate();
    EXPECT_EQ(m_Parent->GetState().requests, nullptr);
    EXPECT_EQ(m_Parent->GetState().requestCount, 0);
    // The capacity has to go to 0 along with the pointer: a late request is then turned away for
    // lack of room and does not write through null.
    EXPECT_EQ(m_Parent->GetState().requestCapacity, 0);
    // Still marked as updating: a dead record set by a script raises a death request, which is dropped.
    ParticleRecord dead{};
    dead.m_Lifetime = -1.0f;
    dead.m_StartLifetime = 1.0f;
    // Because updatingThisFrame is still set, the death is sent as a request and not spawned
    // directly, and there is no longer a buffer to take it.
    m_Parent->SetParticles(&dead, 1);
    EXPECT_EQ(m_Parent->GetParticleCount(), 0u);
    EXPECT_EQ(m_Child->GetParticleCount(), 0u);
    EXPECT_EQ(m_Parent->GetState().requestCount, 0);
}

TEST_F(SubEmitterTest, ScriptDeathsOutsideAFrameSpawnIntoThePendingStorage)
{
    Build();
    ParticleRecord dead{};
    // A lifetime below zero makes the record count as a death as soon as it is set.
    dead.m_Lifetime = -1.0f;
    dead.m_StartLifetime = 1.0f;
    m_Parent->SetParticles(&dead, 1);
    // Outside a frame no request is queued. The burst of 5 is spawned at once, but into the
    // child's pending storage, not among its main particles.
    EXPECT_EQ(m_Child->GetPendingParticles().Count(), 5u);
    Frame(*m_Child, 0.01f);
    EXPECT_EQ(m_Child->GetParticleCount(), 5u) << "merged at the child's next update";
}

TEST_F(ParticleSystemTest, RateTenOverQuarterSecondFramesGivesTwoThreeTwoThree)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.Play();
    size_t before = 0;
    // A frame is worth 2.5 particles and the fraction is carried on, so the totals are 2, 5, 7 and
    // 10 and the differences alternate between 2 and 3.
    for (size_t expected : {2u, 3u, 2u, 3u}) {
        Frame(system, 0.25f);
        EXPECT_EQ(system.GetParticleCount() - before, expected);
        before = system.GetParticleCount();
    }
}

// A looping sphere-shaped system played for ten seconds at 60 frames a second, as a screen's sparkles are: no
// particle outlives its lifetime (the count stays at the rate times the lifetime), and the particles start spread
// over the sphere stretched by the emitter's world scale, a parent's scale included, not stacked on one point.
TEST_F(ParticleSystemTest, SphereEmissionSpreadsByTheWorldScaleAndParticlesDieAtTheirLifetime)
{
    const float radius = 0.3f, speed = 0.25f, lifetime = 0.8f;
    for (const float scale : {1.0f, 100.0f}) {
        SCOPED_TRACE(scale);
        Vexil::GameObject& root = MakeGameObject("Root");
        // The scale sits on the parent object, not on the emitter, so it only counts if the world
        // scale is used.
        TransformOf(root).SetLocalScale(Vector3f(scale, scale, 1.0f));
        ParticleSystem& system = MakeSystem("Sparkles", &root);
        system.GetShapeModule().SetEnabled(true);
        system.GetShapeModule().type = ShapeModule::kSphere;
        system.GetShapeModule().radius = radius;
        system.GetEmissionModule().rate.scalar = 14.0f;
        system.GetInitialModule().startLifetime.scalar = lifetime;
        system.GetInitialModule().startSpeed.scalar = speed;
        system.Play();
        float left = 0.0f, right = 0.0f;
        size_t most = 0;
        // 600 frames of 1/60 s are ten seconds, more than twelve lifetimes, so particles that
        // failed to die would pile up well beyond the expected count.
        for (int frame = 0; frame < 600; ++frame) {
            Frame(system, 1.0f / 60.0f);
            const ParticleArrays& particles = system.GetMainParticles();
            most = std::max(most, particles.Count());
            for (size_t i = 0; i < particles.Count(); ++i) {
                ASSERT_GE(particles.lifetime[i], 0.0f);
                // The remaining lifetime must stay between 0 and its start value in every frame,
                // not only at the end.
                ASSERT_LE(particles.lifetime[i], lifetime);
                left = std::min(left, particles.position[i].x);
                right = std::max(right, particles.position[i].x);
            }
        }
        // 14 * 0.8 = 11.2, so the peak is 11 or 12 depending on how births and deaths fall within
        // a frame.
        EXPECT_LE(most, 12u) << "14 a second living 0.8 s";
        EXPECT_GE(most, 10u);
        // The farthest a particle can get is the scaled radius plus its own path of 0.8 * 0.25 =
        // 0.2: 0.5 at scale 1 and 30.2 at scale 100, with a little slack for rounding.
        const float reach = radius * scale + lifetime * speed + 1e-3f;
        EXPECT_GE(left, -reach);
        EXPECT_LE(right, reach);
        // Particles stacked on one point would span no more than their own path; an unscaled
        // sphere would stay far below 30 at scale 100.
        EXPECT_GT(right - left, radius * scale) << "spread over the scaled sphere";
    }
}

TEST_F(ParticleSystemTest, DistanceEmissionFollowsTheTransformsMotion)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().moveWithTransform = false;
    system.GetEmissionModule().type = EmissionModule::kEmissionDistance;
    // For distance emission the rate is per unit travelled, not per second.
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    system.Play();
    Transform& transform = *system.GetGameObject().GetTransformPtr();
    Frame(system, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 0u) << "at rest";
    for (int frame = 1; frame <= 4; ++frame) {
        // The move comes before the frame, so that each step sees 0.5 units of travel: four of
        // them make 2 units and 20 particles.
        transform.SetPosition(Vector3f(0.5f * float(frame), 0.0f, 0.0f));
        Frame(system, 0.1f);
    }
    EXPECT_NEAR(float(system.GetParticleCount()), 20.0f, 1.0f) << "2 units at 10 per unit";
    // The transform is left alone here. Nothing may be added, which shows that the last position
    // is brought up to date in every frame.
    Frame(system, 0.1f);
    EXPECT_NEAR(float(system.GetParticleCount()), 20.0f, 1.0f) << "at rest again";
}

// A rate from data that is NaN or infinite makes nothing for its steps and must not poison the carried fraction:
// over the cycle's first half the stored curve is not finite, over the second it is 10.
TEST_F(ParticleSystemTest, ARateThatIsNotFiniteEmitsNothingUntilTheCurveIsFiniteAgain)
{
    struct Case {
        const char* name;
        int type;
        float bad;
        float expected;  // nine finite steps of 0.1 s: 10 a second, or 10 a unit at 5 units a second
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"over time, NaN", EmissionModule::kEmissionTime, nan, 9.0f},
        {"over time, infinite", EmissionModule::kEmissionTime, inf, 9.0f},
        {"over time, minus infinite", EmissionModule::kEmissionTime, -inf, 9.0f},
        {"over distance, NaN", EmissionModule::kEmissionDistance, nan, 45.0f},
        {"over distance, infinite", EmissionModule::kEmissionDistance, inf, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& source = MakeSystem("Source");
        // A cycle of 2 s makes each run of ten 0.1 s frames below cover one half of it.
        source.GetSettings().lengthInSec = 2.0f;
        source.GetSettings().moveWithTransform = false;
        source.GetInitialModule().startLifetime.scalar = 100.0f;
        EmissionModule& emission = source.GetEmissionModule();
        emission.type = c.type;
        // In this mode the curve's value is multiplied by the scalar, so a curve value of 1 means
        // a rate of 10.
        emission.rate.minMaxState = kMinMaxCurve;
        emission.rate.scalar = 10.0f;
        const Keyframe keys[4] = {Keyframe(0.0f, c.bad), Keyframe(0.5f, c.bad), Keyframe(0.55f, 1.0f),
                                  Keyframe(1.0f, 1.0f)};
        emission.rate.maxCurve.Assign(keys, keys + 4);
        // The curve goes through a write and a read because the case under test is a bad value
        // arriving in stored data.
        const std::vector<UInt8> bytes = ObjectTest::WriteObject(source);

        ParticleSystem& system = MakeSystem("Stored");
        ObjectTest::ReadObject(system, bytes, false);
        system.Play();
        Transform& transform = *system.GetGameObject().GetTransformPtr();
        float x = 0.0f;
        // x is kept outside the lambda, so the second run carries on from where the first stopped.
        // The object moves in every case; the distance cases need it and get 5 units a second from
        // it.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                x += 0.5f;
                transform.SetPosition(Vector3f(x, 0.0f, 0.0f));
                Frame(system, 0.1f);
            }
        };
        frames(10);
        // The zero alone is not enough: a NaN added to the carried fraction would stay there for
        // good, and then the second half would emit nothing either.
        EXPECT_EQ(system.GetParticleCount(), 0u) << "the first half of the cycle";
        frames(10);
        // The step that reaches the cycle's end reads the curve at its start again; one particle may still be
        // in the carried fraction.
        EXPECT_NEAR(float(system.GetParticleCount()), c.expected, 1.0f) << "the second half";
    }
}

}  // namespace

namespace {

// A parent with one long-lived particle and only its second birth slot set: a child at 100 per second.
class BirthSubEmitterTest : public ParticleSystemTest {
protected:
    void Build(float childDelay, bool childLoops)
    {
        m_Parent = &MakeSystem("Parent");
        m_Child = &MakeSystem("Child");
        Silence(*m_Parent);
        m_Parent->GetInitialModule().startLifetime.scalar = 100.0f;
        m_Parent->GetInitialModule().startSpeed.scalar = 0.0f;
        m_Parent->GetSubModule().SetEnabled(true);
        // Slot 1 is the second of the birth pair and slot 0 stays empty, so code that looked only
        // at the first slot would find no child.
        m_Parent->GetSubModule().subEmitters[1] = PPtr<ParticleSystem>(m_Child);
        m_Child->GetEmissionModule().rate.scalar = 100.0f;
        m_Child->GetInitialModule().startLifetime.scalar = 100.0f;
        // The limit is far above what the tests spawn, so the counts depend on rate and time
        // alone.
        m_Child->GetInitialModule().maxNumParticles = 100000;
        m_Child->GetSettings().startDelay = childDelay;
        m_Child->GetSettings().looping = childLoops;
        m_Child->GetSettings().lengthInSec = 0.5f;
        m_Parent->Play();
        // The single birth comes after Play, with the child fully set up; this one particle drives
        // all of the child's emission.
        m_Parent->Emit(1);
    }
    size_t ChildCountAfter(float seconds)
    {
        // The small margin keeps rounding in the summed time from adding a frame: 0.4 s gives 20
        // frames. A second call goes on from the first, so its count is a running total.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f)
            Frame(*m_Parent, 0.02f);
        return m_Child->GetParticleCount();
    }
    ParticleSystem* m_Parent = nullptr;
    ParticleSystem* m_Child = nullptr;
};

}  // namespace

TEST_F(BirthSubEmitterTest, SpawnsWhileTheParentLivesInsideTheChildsDuration)
{
    Build(0.0f, false);
    EXPECT_EQ(m_Parent->GetSubModule().CountSubEmitters(SubModule::kBirth), 1);
    EXPECT_EQ(m_Parent->GetSubModule().CountSubEmitters(3), 0);
    const size_t early = ChildCountAfter(0.4f);
    // Accumulators go by references that are set, not by slots, so the empty first slot takes
    // none.
    EXPECT_EQ(m_Parent->GetMainParticles().numEmitAccumulators, 1) << "one accumulator for the one reference";
    EXPECT_NEAR(double(early), 40.0, 2.0) << "100 per second, the fraction carried between steps";
    // This brings the total to 0.8 s, but the child's cycle ended at 0.5 s: 0.5 * 100 = 50.
    const size_t ended = ChildCountAfter(0.4f);
    EXPECT_NEAR(double(ended), 50.0, 2.0) << "nothing after the child's 0.5 s";
}

TEST_F(BirthSubEmitterTest, WaitsForTheChildsDelayAndLoopsOn)
{
    // The delay is longer than the first 0.4 s, and looping lets the emission run past the child's
    // length of 0.5 s.
    Build(0.5f, true);
    EXPECT_EQ(ChildCountAfter(0.4f), 0u) << "inside the child's start delay";
    // 1.4 s in total less the delay of 0.5 leaves 0.9 s at 100 a second, hence about 90.
    const size_t later = ChildCountAfter(1.0f);
    EXPECT_NEAR(double(later), 90.0, 3.0) << "a looping child never stops";
}
