// The particles module's frame: the active list's constant-time removal, systems dropped when their object is
// inactive, a paused frame that runs nothing but follows a moved transform, finished systems leaving the list, the module's frame slots, and
// the same particles, byte for byte, whether the jobs run on the main thread alone or on one, four or seven
// workers.
#include "Runtime/Particles/ParticlesModule.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using ParticleTest::ParticleSystemTest;

class ParticlesModuleTest : public ParticleSystemTest {
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        ParticlesModuleInitialize();
    }
    void TearDown() override
    {
        ParticleSystemTest::TearDown();
        ParticlesModuleCleanup();
        DestroyJobScheduler();
    }
    // One player frame's particle part: the clock advances, the jobs start and are collected.
    void PlayerFrame(double seconds = 1.0 / 60.0)
    {
        AdvanceClock(seconds);
        CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
        CallPlayerFrameCallback(kFrameCallbackParticlesFinish);
    }
    ParticleSystem& Playing(const char* name, uint32_t seed)
    {
        ParticleSystem& system = MakeSystem(name);
        system.GetSettings().randomSeed = seed;
        system.GetEmissionModule().rate.scalar = 200.0f;
        system.GetEmissionModule().burstCount = 1;
        system.GetInitialModule().gravityModifier = 1.0f;
        system.GetInitialModule().startSpeed.minMaxState = kMinMaxTwoScalars;
        system.GetInitialModule().startLifetime.scalar = 1.5f;
        system.Simulate(0.0f, true);
        system.Play();
        return system;
    }
};

TEST_F(ParticlesModuleTest, InitializePublishesTheModuleAndFillsItsSlots)
{
    EXPECT_NE(GetParticlesModule(), nullptr);
    EXPECT_EQ(GetPlayerFrameCallbacks().slots[kFrameCallbackParticlesBegin], &ParticlesBeginUpdate);
    EXPECT_EQ(GetPlayerFrameCallbacks().slots[kFrameCallbackParticlesFinish], &ParticlesEndUpdate);
}

TEST_F(ParticlesModuleTest, RemovalMovesTheLastEntryIntoTheGap)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    ParticleSystem& c = MakeSystem("C");
    for (ParticleSystem* system : {&a, &b, &c})
        system->Play();
    ASSERT_EQ(GetActiveParticleSystemCount(), 3u);
    RemoveFromActiveList(a);
    EXPECT_EQ(a.m_ActiveListIndex, -1);
    EXPECT_EQ(GetActiveParticleSystem(0), &c);
    EXPECT_EQ(c.m_ActiveListIndex, 0);
    RemoveFromActiveList(a);  // not listed: nothing
    EXPECT_EQ(GetActiveParticleSystemCount(), 2u);
}

TEST_F(ParticlesModuleTest, InactiveSystemsAreDroppedAndTheMovedOneStillUpdates)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    a.Play();
    b.Play();
    a.GetGameObject().SetActive(false);
    AddToActiveList(a);  // listed while inactive, as a stale entry would be
    ASSERT_EQ(GetActiveParticleSystem(0), &b);
    RemoveFromActiveList(b);
    AddToActiveList(b);  // order: a, b
    ASSERT_EQ(GetActiveParticleSystem(0), &a);
    PlayerFrame();
    EXPECT_EQ(GetActiveParticleSystemCount(), 1u);
    EXPECT_EQ(a.GetState().time, 0.0f);
    EXPECT_GT(b.GetState().time, 0.0f);
}

TEST_F(ParticlesModuleTest, PausedFrameRunsNothing)
{
    ParticleSystem& system = MakeSystem();
    system.Play();
    m_Time->SetTimeScale(0.0f);
    PlayerFrame();
    EXPECT_EQ(system.GetState().time, 0.0f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

// Its particles stay put, but a system moved in such a frame is drawn where its object now is: the drawing reads
// the matrix the frame takes.
TEST_F(ParticlesModuleTest, PausedFrameFollowsTheMovedTransform)
{
    ParticleSystem& system = MakeSystem();
    system.Play();
    system.Emit(3);
    PlayerFrame();
    const float time = system.GetState().time;
    m_Time->SetTimeScale(0.0f);
    TransformOf(system.GetGameObject()).SetPosition(Vector3f(0.0f, -500.0f, 2.0f));
    PlayerFrame();
    const Matrix4x4f& drawn = system.GetState().localToWorld;
    EXPECT_EQ(drawn[12], 0.0f);
    EXPECT_EQ(drawn[13], -500.0f);
    EXPECT_EQ(drawn[14], 2.0f);
    EXPECT_EQ(system.GetState().time, time);
    EXPECT_EQ(system.GetParticleCount(), 3u);
}

TEST_F(ParticlesModuleTest, FinishedSystemLeavesTheList)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 0.1f;
    system.GetInitialModule().startLifetime.scalar = 0.2f;
    system.GetEmissionModule().rate.scalar = 0.0f;
    system.GetEmissionModule().burstCount = 1;
    system.Play();
    PlayerFrame();
    EXPECT_GT(system.GetParticleCount(), 0u);
    for (int i = 0; i < 30; ++i)
        PlayerFrame();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsStopped());
    EXPECT_EQ(GetActiveParticleSystemCount(), 0u);
}

// Positions and seeds of every listed system's particles; counts them into `particles`.
uint64_t ParticleChecksum(size_t& total)
{
    total = 0;
    uint64_t checksum = 1469598103934665603ull;
    for (size_t i = 0; i < GetActiveParticleSystemCount(); ++i) {
        ParticleArrays& particles = GetActiveParticleSystem(i)->GetMainParticles();
        total += particles.Count();
        for (size_t k = 0; k < particles.Count(); ++k) {
            uint32_t bits[4];
            std::memcpy(bits, &particles.position[k], 12);
            bits[3] = particles.randomSeed[k];
            for (uint32_t word : bits)
                checksum = (checksum ^ word) * 1099511628211ull;
        }
    }
    return checksum;
}

// Every listed system's particles as their script records, then its clock, emission and bounds, as bytes.
std::vector<uint8_t> ParticleStateBytes()
{
    std::vector<uint8_t> bytes;
    auto append = [&bytes](const void* data, size_t size) {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    for (size_t i = 0; i < GetActiveParticleSystemCount(); ++i) {
        ParticleSystem& system = *GetActiveParticleSystem(i);
        const ParticleArrays& particles = system.GetMainParticles();
        std::vector<ParticleRecord> records(particles.Count());
        std::memset(records.data(), 0, records.size() * sizeof(ParticleRecord));
        particles.CopyToRecords(records.data(), records.size());
        append(records.data(), records.size() * sizeof(ParticleRecord));
        const ParticlePlaybackState& state = system.GetState();
        const float scalars[] = {state.time, state.accumulatedTime, state.emissionAccumulator, state.emissionInterval};
        append(scalars, sizeof(scalars));
        append(&state.loopCount, sizeof(state.loopCount));
        append(&state.boundsMin, sizeof(state.boundsMin));
        append(&state.boundsMax, sizeof(state.boundsMax));
    }
    return bytes;
}

// However many workers share the jobs (and whichever thread runs each), every particle and every system's clock
// and bounds come out byte for byte as on the main thread alone.
TEST_F(ParticlesModuleTest, WorkersChangeNothingInTheParticles)
{
    InstallGravity();
    const int workerCounts[] = {0, 1, 4, 7};
    std::vector<uint8_t> alone;
    for (int workers : workerCounts) {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        RestartTime();
        ASSERT_EQ(GetJobScheduler()->GetWorkerCount(), workers);
        ParticleSystem* systems[4];
        for (int i = 0; i < 4; ++i)
            systems[i] = &Playing("System", uint32_t(100 + i));
        for (int frame = 0; frame < 600; ++frame)
            PlayerFrame();
        size_t total = 0;
        ParticleChecksum(total);
        EXPECT_GT(total, 4u * 200u) << "every system holds over a second of its emission";
        const std::vector<uint8_t> bytes = ParticleStateBytes();
        if (workers == 0)
            alone = bytes;
        else
            EXPECT_TRUE(bytes == alone) << bytes.size() << " bytes against " << alone.size();
        for (ParticleSystem* system : systems)
            system->GetGameObject().SetActive(false);
        EXPECT_EQ(GetActiveParticleSystemCount(), 0u);
    }
}

// The main thread edits, and simulates, a system that no job of the frame holds (one not on the list) while the jobs of four others run on seven
// workers (the tsan preset's case): the others' particles come out as without the edits.
TEST_F(ParticlesModuleTest, MainThreadEditsOfOtherSystemsLeaveTheRunningJobsAlone)
{
    InstallGravity();
    uint64_t checksums[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        DestroyJobScheduler();
        CreateJobScheduler(7);
        RestartTime();
        ParticleSystem* systems[4];
        for (int i = 0; i < 4; ++i)
            systems[i] = &Playing("System", uint32_t(200 + i));
        ParticleSystem& other = MakeSystem("Other");
        other.GetSettings().playOnAwake = false;
        other.GetInitialModule().startLifetime.scalar = 100.0f;
        other.GetEmissionModule().rate.scalar = 40.0f;
        other.Simulate(0.0f, true);  // it played on awake: now paused and off the list
        ASSERT_EQ(GetActiveParticleSystemCount(), 4u);
        for (int frame = 0; frame < 120; ++frame) {
            AdvanceClock(1.0 / 60.0);
            CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
            if (run == 1) {
                other.GetInitialModule().startSize.scalar = 0.5f + float(frame % 7);
                other.GetInitialModule().startColor.maxColor = ColorRGBA32(uint8_t(frame), 10, 20, 255);
                other.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(float(frame), 0.0f, 0.0f));
                // Simulate leaves it paused and off the list: no job of the next frame holds it either.
                if (frame % 10 == 0)
                    other.Simulate(0.25f, true);
                EXPECT_FALSE(other.IsPlaying());
                EXPECT_EQ(GetActiveParticleSystemCount(), 4u);
            }
            CallPlayerFrameCallback(kFrameCallbackParticlesFinish);
        }
        other.GetGameObject().SetActive(false);
        size_t total = 0;
        checksums[run] = ParticleChecksum(total);
        EXPECT_GT(total, 4u * 200u);
        for (ParticleSystem* system : systems)
            system->GetGameObject().SetActive(false);
    }
    EXPECT_EQ(checksums[0], checksums[1]);
}

}  // namespace
