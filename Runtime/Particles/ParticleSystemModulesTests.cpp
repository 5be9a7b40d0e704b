// The Emission and Initial modules and the settings: counts per update with the fractional carry, bursts on the
// wrap, distance emission, the burst count read from data kept within the four bursts; the Initial module's
// seeds, start values, limits and gravity; and the settings' limits.
#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Particles/TestSupport/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A zero velocity for the calls where movement should play no part, so that only the time window
// and the module's own values decide the count.
const Vector3f kAtRest(0.0f, 0.0f, 0.0f);

TEST(EmissionModule, RateCarriesTheFraction)
{
    // At 10 per second an update of 0.25 s is worth 2.5 particles: the first call emits 2 and
    // leaves 0.5 in carry, the second reaches 3.0 and emits 3. Four updates make exactly the 10
    // particles of one second.
    EmissionModule emission;
    emission.rate.scalar = 10.0f;
    // Both are passed by reference and carry must survive from call to call; a fresh carry in each
    // update would lose the half particle every time.
    float interval = 0.0f, carry = 0.0f;
    std::vector<int> counts;
    float t = 0.0f;
    for (int i = 0; i < 4; ++i, t += 0.25f) {
        counts.push_back(emission.ComputeEmission(interval, carry, kAtRest, t, t + 0.25f, 0.25f, 5.0f).total);
        // The spacing is a share of the update, not seconds: 0.1 s between particles over 0.25 s
        // gives 0.4.
        EXPECT_FLOAT_EQ(interval, 0.4f);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 2, 3}));
    // An update of zero length has to give a count of 0 even though the rate is still 10.
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 1.0f, 1.0f, 0.0f, 5.0f).total, 0);
}

TEST(EmissionModule, TwoConstantRateUsesItsMaxSide)
{
    EmissionModule emission;
    emission.rate.minMaxState = kMinMaxTwoScalars;
    // Scalar 1, low side 2 and high side 8 all differ, so a total of 8 over one second shows which
    // side was read.
    emission.rate.scalar = 1.0f;
    const Keyframe low[2] = {Keyframe(0.0f, 2.0f), Keyframe(1.0f, 2.0f)};
    const Keyframe high[2] = {Keyframe(0.0f, 8.0f), Keyframe(1.0f, 8.0f)};
    emission.rate.minCurve.Assign(low, low + 2);
    emission.rate.maxCurve.Assign(high, high + 2);
    float interval = 0.0f, carry = 0.0f;
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 0.0f, 1.0f, 1.0f, 5.0f).total, 8);
}

TEST(EmissionModule, BurstsFireOnTheirTimeAndOnTheWrap)
{
    EmissionModule emission;
    emission.rate.scalar = 0.0f;
    emission.burstCount = 2;
    emission.burstTimes[0] = 0.0f;
    emission.burstCounts[0] = 30;
    emission.burstTimes[1] = 5.0f;
    emission.burstCounts[1] = 7;
    // The rate is 0, so whatever is emitted in this test comes from the bursts.
    float interval = 0.0f, carry = 0.0f;
    EmissionModule::Counts first = emission.ComputeEmission(interval, carry, kAtRest, 0.0f, 0.1f, 0.1f, 5.0f);
    EXPECT_EQ(first.total, 30);
    // Counts reports the rate's share apart from the total, which is how the 30 can be told to be
    // burst particles.
    EXPECT_EQ(first.rate, 0);
    // Neither burst time, 0 or 5, lies between 2.0 and 2.1.
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 2.0f, 2.1f, 0.1f, 5.0f).total, 0);
    // Wrapping from 4.95 to 0.05: the burst at 0 and the one at exactly 5.0 fire.
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 4.95f, 0.05f, 0.1f, 5.0f).total, 37);
}

TEST(EmissionModule, DistanceEmissionAtRestEmitsNothing)
{
    EmissionModule emission;
    emission.type = EmissionModule::kEmissionDistance;
    emission.rate.scalar = 10.0f;
    // The carry starts at a value other than 0 to show that a call at rest leaves it alone instead
    // of clearing it.
    float interval = 0.0f, carry = 0.25f;
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 0.0f, 0.1f, 0.1f, 5.0f).total, 0);
    EXPECT_EQ(interval, 1.0f);
    EXPECT_EQ(carry, 0.25f);
    // Moving at 5 units per second for 0.1 s at 10 per unit: 5 particles, no bursts.
    emission.burstCount = 1;
    // The speed is the length of (3, 4, 0), which is 5. The path of 0.5 units is worth 5
    // particles, and with the 0.25 carried in the sum is 5.25, still 5 whole ones.
    EXPECT_EQ(emission.ComputeEmission(interval, carry, Vector3f(3.0f, 4.0f, 0.0f), 0.0f, 0.1f, 0.1f, 5.0f).total, 5);
}

TEST(EmissionModule, StoredBurstCountIsKeptWithinTheFourBursts)
{
    EmissionModule emission;
    // The burst arrays have four entries, so a count of 200 used as a loop limit would read past
    // their end. CheckConsistency has to run before the module emits.
    emission.burstCount = 200;
    emission.rate.scalar = -3.0f;
    emission.burstTimes[0] = -1.0f;
    emission.CheckConsistency();
    EXPECT_EQ(emission.burstCount, EmissionModule::kMaxBursts);
    EXPECT_EQ(emission.rate.scalar, 0.0f);
    EXPECT_EQ(emission.burstTimes[0], 0.0f);
    float interval = 0.0f, carry = 0.0f;
    // The rate was raised to 0 and adds nothing. All four bursts fire inside the window with their
    // default count of 30, the first at its corrected time 0, giving 120.
    EXPECT_EQ(emission.ComputeEmission(interval, carry, kAtRest, 0.0f, 0.1f, 0.1f, 5.0f).total, 4 * 30);
}

TEST(InitialModule, ZeroSeedTakesTheSharedCounter)
{
    // The counter is shared by all modules, so seeds handed out earlier in the same run would
    // shift the expected values without this reset.
    ResetParticleSeedCounter();
    ParticleSystemSettings settings;
    InitialModule a, b;
    a.Reseed(settings);
    b.Reseed(settings);
    GlobalRandom expected;
    // The first seed after a reset is 4920 and each zero-seed Reseed takes the next one, so b gets
    // 4921.
    expected.Seed(4920);
    EXPECT_EQ(a.startRandom.x, expected.x);
    EXPECT_EQ(a.startRandom.w, expected.w);
    expected.Seed(4921);
    EXPECT_EQ(b.startRandom.w, expected.w);
    // A seed other than zero is used as it is, which makes a system repeatable whatever the
    // counter holds.
    settings.randomSeed = 77;
    a.Reseed(settings);
    expected.Seed(77);
    EXPECT_EQ(a.startRandom.w, expected.w);
}

TEST(InitialModule, LimitsAfterReading)
{
    // Each value is pushed past one end of its range. Lifetime is limited on both sides, to 0.05
    // and 100000, while size and particle count are only raised to 0 here.
    InitialModule initial;
    initial.startLifetime.scalar = 0.0f;
    initial.startSize.scalar = -2.0f;
    initial.maxNumParticles = -5;
    initial.CheckConsistency();
    EXPECT_FLOAT_EQ(initial.startLifetime.scalar, 0.05f);
    EXPECT_EQ(initial.startSize.scalar, 0.0f);
    EXPECT_EQ(initial.maxNumParticles, 0);
    initial.startLifetime.scalar = 1e9f;
    initial.CheckConsistency();
    EXPECT_EQ(initial.startLifetime.scalar, 100000.0f);

    ParticleSystemSettings settings;
    settings.lengthInSec = 0.0f;
    settings.speed = -1.0f;
    settings.startDelay = -1.0f;
    settings.CheckConsistency();
    EXPECT_FLOAT_EQ(settings.lengthInSec, 0.1f);
    EXPECT_EQ(settings.speed, 0.0f);
    EXPECT_EQ(settings.startDelay, 0.0f);
    // The length has an upper limit as well, the same 100000 as the start lifetime.
    settings.lengthInSec = 1e9f;
    settings.CheckConsistency();
    EXPECT_EQ(settings.lengthInSec, 100000.0f);
}

TEST(InitialModule, EmitFillsStartValuesAndKeepsLifetimesPositive)
{
    ParticleSystemSettings settings;
    InitialModule initial;
    // CheckConsistency is not called here, so Emit itself has to turn the negative lifetime into a
    // small positive one.
    initial.startLifetime.scalar = -3.0f;  // as a setter could leave it
    initial.startSize.scalar = 2.0f;
    ParticleArrays particles;
    particles.EnableAxisOfRotation();
    // Emit fills entries that already exist, from the given index on; it is the caller who makes
    // room first.
    particles.Resize(2);
    Matrix4x4f emitter;
    emitter.SetIdentity();
    initial.Emit(settings, particles, emitter, 0, 0.0f);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(particles.lifetime[i], 0.00001f);
        EXPECT_FLOAT_EQ(particles.startLifetime[i], 0.00001f);
        EXPECT_EQ(particles.position[i], Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(particles.velocity[i], Vector3f(0.0f, 0.0f, 1.0f)) << "local +z before any shape";
        EXPECT_EQ(particles.axisOfRotation[i], Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(particles.size[i], 2.0f);
    }
    // Particles of one Emit call get seeds of their own; choices derived from the seed would
    // otherwise be the same for both.
    EXPECT_NE(particles.randomSeed[0], particles.randomSeed[1]);
}

TEST(InitialModule, BatchDrawsEveryParticleButCreatesOnlyLivingOnes)
{
    ParticleSystemSettings settings;
    ParticlePlaybackState state;
    InitialModule a;
    ParticleArrays particles;
    // With 5.0 in the second field all ten particles have outlived their lifetime before they
    // appear, so none is stored.
    EmissionBatch old{0.0f, 5.0f, 0.0f, 0.1f, 10, 0};
    a.Start(settings, state, particles, old);
    EXPECT_EQ(particles.Count(), 0u);
    InitialModule c;
    for (int i = 0; i < 10; ++i)
        c.startRandom.Next();
    // The dead attempts still advance the random stream by ten steps. Later particles therefore
    // get the same values however many of the earlier ones survived.
    EXPECT_EQ(a.startRandom.w, c.startRandom.w) << "one draw per attempt";

    // A second field of 0.25 leaves 0.75 of the lifetime, the same for all three particles.
    EmissionBatch burst{0.0f, 0.25f, 0.0f, 0.1f, 3, 0};
    a.Start(settings, state, particles, burst);
    ASSERT_EQ(particles.Count(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(particles.lifetime[i], 0.75f) << "bursts are not spread";
}

TEST(InitialModule, GravityScalesByModifierAndClearsAnimatedValues)
{
    ParticleSystemSettings settings;
    ParticlePlaybackState state;
    InitialModule initial;
    ParticleArrays particles;
    particles.EnableAngularVelocity();
    particles.Resize(1);
    particles.velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    particles.animatedVelocity[0] = Vector3f(5.0f, 5.0f, 5.0f);
    particles.angularVelocity[0] = 3.0f;
    // Gravity comes from the registered physics interface, and none has been set at this point.
    EXPECT_EQ(initial.GetGravity(settings, state), Vector3f(0.0f, 0.0f, 0.0f)) << "no physics: no gravity";

    ParticleTest::GravityPhysics physics;
    SetPhysicsModuleInterface(&physics);
    // The module still has its default modifier of 0, so velocity stays as it was, yet the
    // animated and angular values are cleared in the same call.
    initial.Update(settings, state, particles, 0, 1, 0.5f);
    EXPECT_EQ(particles.velocity[0], Vector3f(1.0f, 0.0f, 0.0f)) << "modifier 0";
    EXPECT_EQ(particles.animatedVelocity[0], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(particles.angularVelocity[0], 0.0f);

    initial.gravityModifier = 2.0f;
    initial.Update(settings, state, particles, 0, 1, 0.5f);
    // Modifier 2 times -9.81 times 0.5 s adds -9.81 to a y velocity that was 0.
    EXPECT_FLOAT_EQ(particles.velocity[0].y, -9.81f);
    // The interface is global and physics lives on this test's stack, so a pointer left behind
    // would dangle in later tests.
    SetPhysicsModuleInterface(nullptr);
}

}  // namespace
