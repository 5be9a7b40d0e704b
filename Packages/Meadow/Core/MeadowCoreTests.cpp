// The Meadow on the engine: lifetime timing, the calculation pass's forces, masks and colours, the Transform
// source with overflow, rebirth, scripted emission, the per-system operations and lookups, the dispatch's groups,
// the start-up and the singleton, and the faults built soundly (a raising pass, an update rate of 0, an
// effective lifetime of 0, damaged stored settings, negative lookups, a missing manager resource).
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Packages/Meadow/Fuzz/MeadowFieldsRun.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistence/ResourceManager.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::SORTINGC;
using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

// The plain fixture for tests that let the engine's frames drive the systems; those that run a
// pass by hand or load prefabs use the fixtures further down.
class MeadowCore : public MeadowEngineTest {};

// Copies the lifetime offsets into a vector, so that a whole system can be compared with, and
// printed against, a literal list.
std::vector<float> Offsets(MeadowParticlesC* system)
{
    std::vector<float> values;
    for (float offset : *system->meadowCache->lifetimeOffset)
        values.push_back(offset);
    return values;
}

// Does the same for the emission flags, which tell the particles that emit at the chosen rate.
std::vector<bool> Emitting(MeadowParticlesC* system)
{
    std::vector<bool> values;
    for (bool emits : *system->meadowCache->emission)
        values.push_back(emits);
    return values;
}

// Three sortings of the same four particles. The offsets lie half a second apart for Linear and
// Reversed and are all 0 for Burst; a rate of 0.5 leaves two of the four emitting.
TEST_F(MeadowCore, TheLifetimeSortingsSpreadTheOffsetsAndTheRateChoosesTheEmitters)
{
    MakeManager();
    struct Case {
        SORTINGC sorting;
        std::vector<float> offsets;
        std::vector<bool> halfRate;
    };
    // Linear and Reversed mirror each other, and so do their emitters: in both, the two particles
    // with the largest offsets emit. In Burst, where the offsets are equal, the first two do.
    const Case cases[] = {
        {SORTINGC::Linear, {1.5f, 1.0f, 0.5f, 0.0f}, {true, true, false, false}},
        {SORTINGC::Reversed, {0.0f, 0.5f, 1.0f, 1.5f}, {false, false, true, true}},
        {SORTINGC::Burst, {0.0f, 0.0f, 0.0f, 0.0f}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        MeadowParticlesC* system = MakeSystem("Sorted", 4, [&](MeadowParticlesC* s) {
            s->sorting = c.sorting;
            s->emissionRate = 0.5f;
        });
        UntilInitialized();
        ASSERT_TRUE(system->Initialized());
        // Compared exactly, which works because multiples of 0.5 have no rounding in a float.
        EXPECT_EQ(Offsets(system), c.offsets) << int(c.sorting);
        EXPECT_EQ(Emitting(system), c.halfRate) << int(c.sorting);
        // Each case begins with an empty list, so that it holds only the system of that case.
        m_Systems.clear();
    }
}

// Covers the two smallest ends: two particles, whose offsets can only be 1 and 0, and a count
// below 0, which has to end as an empty system.
TEST_F(MeadowCore, ScrambledLinearSwapsTwoParticlesAndANegativeCountBuildsNothing)
{
    MakeManager();
    MeadowParticlesC* two = MakeSystem("Two", 2, [](MeadowParticlesC* s) { s->sorting = SORTINGC::ScrambledLinear; });
    MeadowParticlesC* none = MakeSystem("None", 0);
    UntilInitialized();
    EXPECT_EQ(Offsets(two), (std::vector<float>{1.0f, 0.0f}));
    // A count of -5 is taken as 0. The arrays exist afterwards with length 0 rather than being
    // null, so code that asks for their length keeps working.
    MeadowParticlesC::SetParticleCount(none, -5);
    // Outstanding jobs may still be working on the arrays, so they are waited for before the
    // lengths are read.
    MeadowC::WaitForJobs();
    EXPECT_EQ(none->particleCount, 0);
    EXPECT_EQ(none->particleCache->Length(), 0);
    EXPECT_EQ(none->meadowCache->life->Length(), 0);
}

// Checks the times a particle gets when a system is timed to the present, and those after emission
// was off for a while, with the global clock held at 10.
TEST_F(MeadowCore, TimingNowAndResumedEmission)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Timed", 4);
    UntilInitialized();
    Meadow::Store(MeadowC::globalTime, 10.0f);
    (*system->meadowCache->lifetimeOffset)[0] = 1.5f;
    // An offset of 1.5 at time 10 gives a life a hundredth shorter, 1.49, and the birth 10 - 1.49
    // = 8.51. The death comes from the full offset, 10 + 2 - 1.5 = 10.5, so it is not exactly the
    // birth plus the lifetime of 2.
    MeadowParticlesC::SetParticleTimeNow(system);
    EXPECT_NEAR((*system->meadowCache->life)[0], 1.49f, 1e-5f);
    EXPECT_NEAR((*system->meadowCache->birth)[0], 8.51f, 1e-4f);
    EXPECT_NEAR((*system->meadowCache->death)[0], 10.5f, 1e-5f);

    // Resumed within one lifetime: the particles wait as long as emission was off; after more, re-timed now.
    system->emissionStopped = 9.5f;
    MeadowParticlesC::SetParticleTimeNowWithRestEmission(system);
    for (float delay : *system->meadowCache->birthDelay)
        EXPECT_FLOAT_EQ(delay, 0.5f);
    // The flag tells later steps that emission has just come back.
    EXPECT_TRUE(system->cameFromNonEmissionFrame);
    // Now emission was off for 10 - 7 = 3 seconds, more than the lifetime of 2. The delays must
    // return to 0 instead of keeping the 0.5 of the call before, and the death is 10.5 once more.
    system->emissionStopped = 7.0f;
    MeadowParticlesC::SetParticleTimeNowWithRestEmission(system);
    for (float delay : *system->meadowCache->birthDelay)
        EXPECT_FLOAT_EQ(delay, 0.0f);
    EXPECT_NEAR((*system->meadowCache->death)[0], 10.5f, 1e-5f);
}

// One pass over a system whose every particle is alive: the forces of the pass in isolation.
class MeadowPass : public MeadowEngineTest {
protected:
    // Builds the manager and a system of four, lets it initialise, then writes a known state over
    // its arrays. The setUp callback is applied to the system while it is made, after the defaults
    // here, so a test can override them; what a test sets later goes straight into the cache.
    MeadowParticlesC* Alive(const std::function<void(MeadowParticlesC*)>& setUp)
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Pass", 4, [&](MeadowParticlesC* s) {
            s->sorting = SORTINGC::Burst;
            s->calculate = true;
            s->lifetime = 100.0f;
            setUp(s);
        });
        UntilInitialized();
        MeadowC::waitForJobs = true;
        // Off while the arrays are written, so that no frame's own pass changes them, and on again
        // just before the system is returned.
        system->calculate = false;  // the tests run the passes themselves
        // With the clock at 50 and births at 49, every particle is one second into a lifetime of
        // 100, far from its end, so no rebirth gets in the way of the forces.
        Meadow::Store(MeadowC::globalTime, 50.0f);
        MeadowCache()->life->Data()[0] = 1.0f;
        // Particle 3 gets a life of 0, which marks one in its first pass; the other three are a
        // second old. Tests use this difference to compare a living particle with a new one.
        for (int32_t p = 0; p < 4; ++p) {
            (*MeadowCache()->birth)[p] = 49.0f;
            (*MeadowCache()->life)[p] = p == 3 ? 0.0f : 1.0f;
            (*MeadowCache()->isNonBirthed)[p] = false;
            (*MeadowCache()->rebirth)[p] = true;
            (*MeadowCache()->velocity)[p] = Vector3{};
        }
        // The time step of the pass: an acceleration of 9.81 changes the velocity by 0.981 in one
        // call.
        system->t = 0.1f;
        system->calculate = true;
        m_System = system;
        return system;
    }
    // Reads the newest system in the list rather than m_System, because Alive calls it before
    // m_System is set. The method shares its name with the type, which is why the type is written
    // with its namespace here.
    Meadow::MeadowCache* MeadowCache() { return m_Systems.back()->meadowCache; }
    // Runs exactly one pass on the test's own thread, so the result can be read as soon as it
    // returns.
    void Pass() { Meadow::MeadowParticlesC::ThreadedCalculations(m_System); }
    MeadowParticlesC* m_System = nullptr;
};

// Gravity is subtracted, so a positive y pulls down: 0 - 9.81 x 0.1 = -0.981 for particle 0.
// Particle 3, at life 0, keeps its velocity of 0.
TEST_F(MeadowPass, GravityPullsALivingParticleAndSparesOneInItsFirstPass)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) { s->gravity = Vector3{0.0f, 9.81f, 0.0f}; });
    Pass();
    const Vector3 living = (*system->meadowCache->velocity)[0];
    EXPECT_NEAR(living.y, -0.981f, 1e-5f);
    EXPECT_FLOAT_EQ(living.x, 0.0f);
    const Vector3 first = (*system->meadowCache->velocity)[3];
    EXPECT_FLOAT_EQ(first.y, 0.0f);
}

// One speed for each outcome: 0.6 above a limit of 0.5 is cut to 0.5, and 1.5 below a limit of 2
// is left alone. A damping of 10 over a step of 0.1 takes the whole speed of 1, so the particle
// stops and does not turn round.
TEST_F(MeadowPass, TheSpeedLimitClampsAndDampingStops)
{
    struct Case {
        float maxVelocity, damping, speed, expected;
    };
    for (const Case& c :
         {Case{0.5f, 0.0f, 0.6f, 0.5f}, Case{2.0f, 0.0f, 1.5f, 1.5f}, Case{100.0f, 10.0f, 1.0f, 0.0f}}) {
        MeadowParticlesC* system = Alive([&](MeadowParticlesC* s) {
            s->maxVelocity = c.maxVelocity;
            s->damping = c.damping;
        });
        (*system->meadowCache->velocity)[0] = Vector3{c.speed, 0.0f, 0.0f};
        Pass();
        EXPECT_NEAR((*system->meadowCache->velocity)[0].get_magnitude(), c.expected, 1e-5f) << c.maxVelocity;
        // Alive makes a manager each time and only one may exist, so the fixture is taken down and
        // set up again between cases. The last round ends with SetUp, which leaves the state the
        // framework's own TearDown expects.
        TearDown();
        SetUp();
    }
}

// Each pass adds the step over the mask time, 0.5 / 2 = 0.25, so the mask is full after four
// passes and must not climb past 1 in the fifth. These steps are exact in a float, hence the exact
// comparison.
TEST_F(MeadowPass, TheMaskFadesInStepsAndHoldsAtOne)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) { s->particleMaskTime = 2.0f; });
    // The mask advances by localDeltaTime and not by t, so it needs a value of its own here.
    system->localDeltaTime = 0.5f;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Pass();
        seen.push_back((*system->meadowCache->maskAlpha)[1]);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
}

// The id of a particle may exceed the number of gradients and wraps round: 7 with three gradients
// picks index 1, the green one.
TEST_F(MeadowPass, ThreeLifetimeGradientsColourById)
{
    const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    MeadowParticlesC* system = Alive([&](MeadowParticlesC* s) {
        s->colorSource = Meadow::COLORSOURCEC::LifetimeColors;
        for (const Color& c : colours) {
            auto* entry = Transil::New<Meadow::MeadowGradientC>();
            // Both ends of the gradient have the same colour, so the particle's age has no
            // influence on what is read.
            entry->gradient = Gradient(c, c);
            s->lifetimeColors->Add(entry);
        }
    });
    (*system->meadowCache->lifetimeColorId)[0] = 7;
    (*system->meadowCache->maskAlpha)[0] = 1.0f;
    Pass();
    const Color32 c = (*system->meadowCache->color)[0];
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 0);
}

// Subtracts almost all of the lifetime from particle 1 (100 - 99.95 leaves 0.05) and all of it
// from particle 2. The engine's records must still get a lifetime within range and finite numbers.
TEST_F(MeadowPass, TheRecordsLifetimeStaysInRangeAndAZeroLifetimeExpiresWithoutNaN)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) {});
    (*system->meadowCache->lifetimeSubtraction)[1] = 99.95f;
    (*system->meadowCache->life)[1] = 0.01f;
    (*system->meadowCache->lifetimeSubtraction)[2] = 100.0f;  // no lifetime left: expired
    Pass();
    // Particle 0 loses nothing, so its record shows the ordinary range, from 0.1 up to the
    // system's lifetime of 100.
    const float kept = (*system->particleCache)[0].m_Lifetime;
    EXPECT_GE(kept, 0.1f);
    EXPECT_LE(kept, 100.0f);
    EXPECT_LE((*system->particleCache)[1].m_Lifetime, 0.1f + 1e-6f);
    // A life taken as a share of a lifetime of 0 would be infinite or not a number, and would
    // spread into position and size, so each record is checked for all three.
    for (const auto& record : *system->particleCache) {
        EXPECT_TRUE(std::isfinite(record.m_Position.x) && std::isfinite(record.m_Position.y));
        EXPECT_TRUE(std::isfinite(record.m_Lifetime) && std::isfinite(record.m_Size));
    }
}

// Particle 3 ends and is reborn during the pass. With a single transform as source, the overflow
// moves each particle by its index times the offset: 3 x (0, 1, 0) puts its target at height 3.
TEST_F(MeadowPass, ATransformSourceWithOverflowPlacesEachParticleFurther)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) { s->overflowOffset = Vector3{0.0f, 1.0f, 0.0f}; });
    system->overflow = true;
    (*system->meadowCache->life)[3] = 200.0f;  // ends: reborn at its source
    (*system->meadowCache->death)[3] = 10.0f;
    // The new life starts when the old one ended, at 10, and not at the present 50, so the death
    // becomes 10 + 100 = 110. Rebirth on the present time would shift the rhythm of emission with
    // the frame rate.
    Pass();
    const Vector3 target = (*system->meadowCache->targetPosition)[3];
    EXPECT_NEAR(target.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ((*system->meadowCache->birth)[3], 10.0f);
    EXPECT_FLOAT_EQ((*system->meadowCache->death)[3], 110.0f);
}

// Pure helpers that need no manager, each tried at an edge: equal values, a count of 0, a negative
// index, swapped bounds.
TEST_F(MeadowCore, SmallOperationsAndHelpers)
{
    // Centring shifts by half the scaled size: 10 x 0.5 / 2 = 2.5 to the left and 4 x 0.5 / 2 = 1
    // down. The bottom left corner needs no shift.
    EXPECT_EQ(MeadowC::Offset(Meadow::MEADOWORIGINC::MiddleCenter, 10, 4, 0.5f), (Vector3{-2.5f, -1.0f, 0.0f}));
    EXPECT_EQ(MeadowC::Offset(Meadow::MEADOWORIGINC::BottomLeft, 10, 4, 0.5f), (Vector3{0.0f, 0.0f, 0.0f}));
    auto* values = Transil::Array<int32_t>::New(4);
    const int32_t numbers[4] = {3, 9, 9, 1};
    for (int32_t i = 0; i < 4; ++i)
        (*values)[i] = numbers[i];
    // The result is an index and not a value, and of equal values the first wins: the 9 at index 1
    // comes before the one at index 2.
    EXPECT_EQ(MeadowC::Largest(values), 1);
    // The sizes must add up to the number of systems, or some would be left out: 3 + 4 + 3 = 10.
    EXPECT_EQ(MeadowC::GroupSizes(10, 3), (std::vector<int32_t>{3, 4, 3}));
    EXPECT_EQ(MeadowC::GroupSizes(5, 1), (std::vector<int32_t>{5}));
    // The index is divided as a whole number, towards zero: -7 / 3 = -2, which scales (1, 2, 3) to
    // (-2, -4, -6). With a count of 0 the result is the zero vector instead of a division by 0.
    EXPECT_EQ(MeadowParticlesC::GetOverflow2(Vector3{1, 2, 3}, -7, 3), (Vector3{-2, -4, -6}));
    EXPECT_EQ(MeadowParticlesC::GetOverflow2(Vector3{1, 2, 3}, 7, 0), (Vector3{0, 0, 0}));
    // A zero vector has no direction; its angle counts as 90 degrees, which the rotation of a
    // resting particle relies on further down.
    EXPECT_FLOAT_EQ(MeadowParticlesC::SignedAngle(Vector3::get_up(), Vector3::get_zero(), Vector3{0, 0, 1}), 90.0f);
    // With the larger bound first, the draws run from 5 down towards 1: 5 itself can occur and 1
    // cannot.
    Transil::Random* random = Transil::Random::New(3);
    for (int i = 0; i < 100; ++i) {
        const float value = MeadowParticlesC::RandomRange(random, 5.0f, 1.0f);
        EXPECT_GT(value, 1.0f);
        EXPECT_LE(value, 5.0f);
    }

    auto* curve = Transil::New<Meadow::Vector3AnimationCurveC>();
    // Reset1 gives a curve that is 1 on every axis, so the scaled value equals the scale at any
    // time.
    curve->Reset1();
    EXPECT_EQ(curve->EvaluateScaled(0.3f, 2.0f), (Vector3{2.0f, 2.0f, 2.0f}));
    curve->Reset();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
    (*keys)[0] = VexilEngine::Keyframe{0.0f, 0.0f, 1.0f, 1.0f};
    (*keys)[1] = VexilEngine::Keyframe{1.0f, 1.0f, 1.0f, 1.0f};
    curve->x->SetKeys(keys);
    // A repeat of 2 runs the curve twice over the unit of time: 0.75 x 2 = 1.5 lies half way
    // through the second run, where the straight line from 0 to 1 reads 0.5.
    curve->xRepeat = 2.0f;
    EXPECT_NEAR(curve->Evaluate(0.75f).x, 0.5f, 1e-5f);
}

// Starts at the last of five slots, so the first Emit also shows the wrap: it returns the slot
// used, 4, and leaves the index at 0 for the next call.
TEST_F(MeadowCore, ScriptedEmissionCyclesTheSlotsAndKeepsTheColour)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Script", 5);
    UntilInitialized();
    system->scriptedEmissionIndex = 4;
    const Color32 colour{128, 64, 0, 255};
    EXPECT_EQ(system->Emit(Vector3{1, 2, 3}, Vector3{0, 1, 0}, colour), 4);
    EXPECT_EQ(system->scriptedEmissionIndex, 0);
    EXPECT_EQ(system->Emit(Vector3{1, 2, 3}, Vector3{0, 1, 0}, colour), 0);
    // The colour is kept twice, as the initial and as the scripted one, and both must hold what
    // was passed, channel by channel.
    const Color32 stored = (*system->meadowCache->initialColor)[4];
    const Color32 scripted = (*system->meadowCache->scriptedColor)[4];
    EXPECT_EQ(std::vector<int>({stored.r, stored.g, stored.b, stored.a}), std::vector<int>({128, 64, 0, 255}));
    EXPECT_EQ(std::vector<int>({scripted.r, scripted.g, scripted.b, scripted.a}), std::vector<int>({128, 64, 0, 255}));

    // A system without particles has no slot.
    MeadowParticlesC* empty = MakeSystem("Empty", 0);
    UntilInitialized();
    EXPECT_EQ(empty->Emit(Vector3{}, Vector3{}, colour), -1);
}

// Checks lookups by index and the operations that act on a whole system, with three systems in the
// list.
TEST_F(MeadowCore, OperationsAndLookups)
{
    MakeManager();
    MeadowParticlesC* first = MakeSystem("A", 3);
    MakeSystem("B", 3);
    MeadowParticlesC* third = MakeSystem("C", 3);
    UntilInitialized();
    // An index past the end wraps, 5 with three systems being 2, but a negative one yields null
    // rather than a read in front of the list.
    EXPECT_EQ(MeadowC::GetParticles(5), third);
    EXPECT_EQ(MeadowC::GetParticles(-1), nullptr);
    for (auto& record : *first->particleCache)
        record.m_Color = Color32{255, 0, 0, 255};
    // Only the alpha may change, and it is cut down rather than rounded: 0.5 x 255 = 127.5 becomes
    // 127.
    MeadowC::SetAlpha(first, 0.5f);
    const Color32 c = (*first->particleCache)[0].m_Color;
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({255, 0, 0, 127}));
    MeadowC::Clear(first);
    // After Clear there is nothing left to hand to the engine, which UpdateSystem reports with
    // false.
    EXPECT_FALSE(first->UpdateSystem());
}

// Having no particles is not a failure: UpdateSystem returns true the first time, when the engine
// is cleared, and again when there is nothing left to do, while IsAlive says no.
TEST_F(MeadowCore, ANewEmptySystemClearsTheEngineOnceAndUpdates)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Empty", 0);
    UntilInitialized();
    EXPECT_TRUE(system->UpdateSystem());
    EXPECT_FALSE(system->IsAlive());
    EXPECT_TRUE(system->UpdateSystem());
}

// The later manager gives way to the first, but objects placed under it must survive, so its child
// is detached before it goes.
TEST_F(MeadowCore, ASecondManagerLeavesItsChildrenAndGoes)
{
    MakeManager("First");
    MeadowC* second = MakeManager("Second");
    VexilEngine::GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(second->get_transform());
    LogCapture log;
    Frame();
    Frame();
    EXPECT_NE(log.Stop().find("There can only be one instance of the Meadow Manager in the scene."), std::string::npos);
    EXPECT_EQ(child->get_transform()->get_parent(), nullptr);
    // The script object can still be referred to after its engine object is destroyed, so the
    // engine's own conversion to bool tells whether it lives, not a comparison with null.
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(second));
}

// An exception inside a job must not leave the system marked as busy: it is logged with the
// system's name, and later frames calculate the system as before.
TEST_F(MeadowCore, ARaisingPassIsLoggedAndTheSystemCalculatesAgain)
{
    MeadowC* manager = MakeManager();
    // One job for each system, so the raised error can be tied to this system by name.
    manager->threadMethod = Meadow::ThreadMethod::OnePerSystem;
    MeadowParticlesC* system = MakeSystem("Faulty", 4, [](MeadowParticlesC* s) { s->sorting = SORTINGC::Burst; });
    UntilInitialized();
    Frames(3);
    Meadow::SetCalculationFaultForTests(system);
    LogCapture log;
    Frame();
    Frame();
    const std::string text = log.Stop();
    EXPECT_NE(text.find("A Meadow job of the particle system 'Faulty' raised"), std::string::npos) << text;
    // The time of the last pass has to move on after the fault; had the claim not been given back,
    // it would stand still from here on.
    const float before = system->lastTimeUpdated;
    Frames(2);
    EXPECT_GT(system->lastTimeUpdated, before) << "the system calculates again";
    // A job that raises must still be counted as finished, as the wait for jobs depends on that
    // count.
    EXPECT_EQ(MeadowC::OutstandingJobs(), 0);
}

// The callback puts the values into the system before it initialises, as a damaged scene would. An
// unknown sorting falls back to Scrambled, numbers that are not finite become 0, and an update
// rate of 0 becomes 1.
TEST_F(MeadowCore, DamagedStoredSettingsReadAsDefaultsAndAZeroUpdateRateCountsAsOne)
{
    MakeManager();
    LogCapture log;
    MeadowParticlesC* system = MakeSystem("Damaged", 4, [](MeadowParticlesC* s) {
        s->sorting = static_cast<SORTINGC>(42);
        s->gravity = Vector3{NAN, 0.0f, 0.0f};
        s->damping = INFINITY;
        s->updateRate = 0;
    });
    UntilInitialized();
    Frames(5);
    const std::string text = log.Stop();
    EXPECT_EQ(system->sorting, SORTINGC::Scrambled);
    EXPECT_EQ(system->gravity, Vector3::get_zero());
    EXPECT_EQ(system->damping, 0.0f);
    EXPECT_EQ(system->updateRate, 1);
    EXPECT_NE(text.find("the stored 'sorting' is no member of its enumeration"), std::string::npos) << text;
    // A gravity that is not a number would reach every position within a pass, so the records are
    // checked as well as the settings.
    for (const auto& record : *system->particleCache)
        EXPECT_TRUE(std::isfinite(record.m_Position.x) && std::isfinite(record.m_Position.y));
}

// A system stored with its particles, its cache lacking an array or holding one of another length (the fuzz
// target's find: enabling it read the absent array): the arrays are rebuilt, logged once, and the system runs.
TEST_F(MeadowCore, StoredParticlesWithAnAbsentOrShortArrayAreRebuilt)
{
    MakeManager();
    LogCapture log;
    // Builds the callback for MakeSystem: the outer call chooses the kind of damage, the inner one
    // writes it. One system lacks the simulate array, the other has a previousTargetPosition of 2
    // entries for a count of 6; the remaining arrays named here have the right length.
    const auto stored = [](bool absent) {
        return [absent](MeadowParticlesC* s) {
            s->particleCount = 6;
            s->particleCache = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(6);
            s->meadowCache = Transil::New<Meadow::MeadowCache>();
            Meadow::MeadowCache* c = s->meadowCache;
            for (Meadow::Floats* floats : {&c->life, &c->birth, &c->death, &c->lifetimeOffset, &c->birthDelay})
                *floats = Transil::Array<float>::New(6);
            c->position = Transil::Array<Vector3>::New(6);
            c->targetPosition = Transil::Array<Vector3>::New(6);
            c->previousTargetPosition = Transil::Array<Vector3>::New(absent ? 6 : 2);
            c->simulate = absent ? nullptr : Transil::Array<bool>::New(6);
        };
    };
    MeadowParticlesC* absent = MakeSystem("Absent", 6, stored(true));
    MeadowParticlesC* shortOne = MakeSystem("Short", 6, stored(false));
    UntilInitialized();
    Frames(10);
    const std::string text = log.Stop();
    for (MeadowParticlesC* system : {absent, shortOne}) {
        ASSERT_NE(system->particleCache, nullptr);
        EXPECT_EQ(system->particleCache->Length(), 6);
        ASSERT_TRUE(Meadow::Fits(system->meadowCache->simulate, 6));
        EXPECT_TRUE(Meadow::Fits(system->meadowCache->previousTargetPosition, 6));
        // A time above 0 shows that a pass really ran on the rebuilt arrays, beyond their having
        // the right length.
        EXPECT_GT(system->lastTimeUpdated, 0.0f) << "calculated after the rebuild";
    }
    const std::string needle = "particle arrays";
    const size_t first = text.find(needle);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(needle, first + 1), std::string::npos) << "one line for each system: " << text;
}

// What a scene stores of a system: one that has not run (its records and arrays empty, as the scene's file holds
// them), one saved while running (every array of its count), one damaged (an array of another length). Only the
// damaged one is reported, once.
TEST_F(MeadowCore, OnlyStoredParticlesThatDisagreeWithTheirCountAreReported)
{
    MakeManager();
    MeadowParticlesC* running = MakeSystem("Running", 5, [](MeadowParticlesC* s) { s->sorting = SORTINGC::Burst; });
    UntilInitialized();
    Frames(6);
    // A copy, because the running system goes on calculating and would change the state that
    // stands for the saved one.
    Meadow::MeadowCache* savedCache = running->meadowCache->Clone();
    auto* savedRecords = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(5);
    for (int32_t i = 0; i < 5; ++i)
        (*savedRecords)[i] = (*running->particleCache)[i];
    // Arrays of length 0 beside a count of 5 are what a scene holds before its first run. They
    // have to be built quietly, although their length differs from the count.
    const auto notRun = [](MeadowParticlesC* s) {
        s->particleCache = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(0);
        s->meadowCache = Transil::New<Meadow::MeadowCache>();
        Meadow::MeadowCache* c = s->meadowCache;
        for (Meadow::Floats* floats : {&c->size, &c->life, &c->birth, &c->death})
            *floats = Transil::Array<float>::New(0);
        c->position = Transil::Array<Vector3>::New(0);
        c->simulate = Transil::Array<bool>::New(0);
        c->propertyId = Transil::Array<int32_t>::New(0);
        c->color = Transil::Array<VexilEngine::Color32>::New(0);
    };
    // Each system gets its own clone of the cache, so that cutting the births to 3 entries for one
    // leaves the other whole.
    const auto saved = [&](bool damaged) {
        return [&, damaged](MeadowParticlesC* s) {
            s->particleCache = savedRecords;
            s->meadowCache = savedCache->Clone();
            if (damaged)
                s->meadowCache->birth = Transil::Array<float>::New(3);
        };
    };
    LogCapture log;
    MeadowParticlesC* fresh = MakeSystem("NotRun", 5, notRun);
    MeadowParticlesC* whole = MakeSystem("Saved", 5, saved(false));
    MeadowParticlesC* damaged = MakeSystem("Damaged", 5, saved(true));
    UntilInitialized();
    Frames(4);
    const std::string text = log.Stop();
    const std::string line = "the stored 'particle arrays' do not match the particle count";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    // Searching backwards from the message finds the name in front of it, which ties the line to
    // the damaged system and not merely to some system.
    EXPECT_NE(text.rfind("'Damaged'", at), std::string::npos) << text;
    // A second match would mean that the fresh or the whole system was reported as well, or the
    // damaged one twice.
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "one line, of the damaged system: " << text;
    // Reported or not, all three must end with five records and births that fit them.
    for (MeadowParticlesC* system : {fresh, whole, damaged}) {
        SCOPED_TRACE(system->Describe());
        ASSERT_NE(system->particleCache, nullptr);
        EXPECT_EQ(system->particleCache->Length(), 5);
        EXPECT_TRUE(Meadow::Fits(system->meadowCache->birth, 5));
    }
}

// The engine's renderer messages: a system that pauses when unseen keeps calculating for a second after it left
// every camera's view, then keeps its records until it is seen again (and not at all when it is seen again within
// the second); one forced visible has its engine particle system playing a frame after it left the view.
TEST_F(MeadowCore, AnUnseenSystemPausesAfterASecondAndItsEngineSystemPlaysAgain)
{
    // The visibility messages are sent by hand to the engine's renderers, so the test decides when
    // a system counts as seen. The checksum over the system's data tells whether it still
    // calculates.
    MeadowC* manager = MakeManager();
    MeadowParticlesC* pausing = MakeSystem("Pausing", 8, [](MeadowParticlesC* s) {
        s->pauseCalculationWhenInvisible = true;
        s->forceVisibilityWhenOutOfFrustrum = false;
        s->sorting = SORTINGC::Burst;
        s->lifetime = 100.0f;
        s->gravity = Vector3{0, 1, 0};
    });
    MeadowParticlesC* forced = MakeSystem("Forced", 4);
    UntilInitialized();
    // Reaches the native renderer behind the script object, since the messages are methods of the
    // native class.
    const auto renderer = [](MeadowParticlesC* s) {
        return reinterpret_cast<::Renderer*>(s->particleSystemRenderer->GetCachedPtr());
    };
    renderer(pausing)->BecameVisible();
    Frames(5);
    renderer(pausing)->BecameInvisible();
    uint64_t before = Checksum(pausing);
    // These 50 frames stay inside the second of grace; the 15 that follow go past it, and only
    // then may the calculation be off.
    Frames(50);
    EXPECT_NE(Checksum(pausing), before) << "still calculating within the second";
    Frames(15);
    EXPECT_FALSE(Meadow::Load(pausing->calculate));
    const uint64_t paused = Checksum(pausing);
    Frames(30);
    EXPECT_EQ(Checksum(pausing), paused) << "unchanged while unseen";
    renderer(pausing)->BecameVisible();
    Frames(3);
    EXPECT_TRUE(Meadow::Load(pausing->calculate));
    EXPECT_NE(Checksum(pausing), paused) << "calculating again once seen";
    // Unseen for 20 frames, then seen again. The 60 frames afterwards pass the moment at which the
    // pause would have come, so a pause still pending from the first message would show here.
    renderer(pausing)->BecameInvisible();
    Frames(20);
    renderer(pausing)->BecameVisible();
    Frames(60);
    EXPECT_TRUE(Meadow::Load(pausing->calculate)) << "seen again within the second";

    // The manager stands still, so only the message plays the engine system again.
    manager->set_enabled(false);
    auto* engine = reinterpret_cast<::ParticleSystem*>(forced->quorvaneParticleSystem->GetCachedPtr());
    engine->Simulate(0.0f, false);  // leaves it paused
    ASSERT_FALSE(engine->IsPlaying());
    renderer(forced)->BecameInvisible();
    // The message only requests the restart; it takes effect with the next frame.
    EXPECT_FALSE(engine->IsPlaying()) << "not in the same frame";
    Frame();
    EXPECT_TRUE(engine->IsPlaying());
}

// A stored count decides the memory of every array of the system: beyond the package's bound it is refused with
// one line, and the system is empty, its stored particles gone with the count (no second line about them). At
// the bound it is kept. A count asked of a running system beyond the bound is refused with one line too, but the
// system keeps its count and its living particles, whether a call asked or the count field was set.
TEST_F(MeadowCore, AStoredCountBeyondTheBoundEmptiesTheSystemAndAnAskedOneIsRefused)
{
    MakeManager();
    // The expected texts further down hold the numbers for a bound of 100000 and change with it:
    // 100001 for one above, 100007 for seven above.
    const int32_t bound = MeadowParticlesC::kMaxParticleCount;
    // The stored arrays have 3 entries whatever the count, so the test itself allocates nothing
    // large, and there is something that must vanish with the refused count.
    const auto storedWith = [](int32_t count) {
        return [count](MeadowParticlesC* s) {
            s->particleCount = count;
            s->particleCache = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(3);
            s->meadowCache = Transil::New<Meadow::MeadowCache>();
            s->meadowCache->position = Transil::Array<Vector3>::New(3);
        };
    };
    LogCapture log;
    // Tries one above the bound and the largest value an int can hold, from which any further sum
    // of counts would overflow.
    MeadowParticlesC* justOver = MakeSystem("JustOver", 0, storedWith(bound + 1));
    MeadowParticlesC* largest = MakeSystem("Largest", 0, storedWith(std::numeric_limits<int32_t>::max()));
    UntilInitialized();
    Frames(5);
    std::string text = log.Stop();
    for (MeadowParticlesC* system : {justOver, largest}) {
        SCOPED_TRACE(system->Describe());
        EXPECT_EQ(system->particleCount, 0);
        EXPECT_TRUE(system->particleCache == nullptr || system->particleCache->Length() == 0);
        EXPECT_TRUE(system->meadowCache->position == nullptr || system->meadowCache->position->Length() == 0);
        const std::string line = "Meadow particle system '" + system->Describe() + "': the stored 'particleCount' of ";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "one line: " << text;
    }
    EXPECT_NE(text.find("of 100001 is more than a system may have (100000); the system is empty"), std::string::npos)
        << text;
    // The three stored entries do not match the refused count either, but a second message about
    // them would only repeat the first.
    EXPECT_EQ(text.find("particle arrays"), std::string::npos) << "nothing more for a refused count: " << text;

    // The bound itself is allowed. Only the check of the settings is called, on a component
    // without a game object, which avoids building a system of 100000 particles.
    auto* atBound = Transil::New<MeadowParticlesC>();
    atBound->particleCount = bound;
    LogCapture quiet;
    atBound->CheckStoredSettings();
    EXPECT_EQ(quiet.Stop(), "");
    EXPECT_EQ(atBound->particleCount, bound);

    MeadowParticlesC* running = MakeSystem("Running", 8, [](MeadowParticlesC* s) {
        s->sorting = Meadow::SORTINGC::Burst;
        s->lifetime = 10.0f;
        s->gravity = Vector3{0.0f, 1.0f, 0.0f};
    });
    UntilInitialized();
    Frames(4);
    MeadowC::WaitForJobs();
    // Takes a record as living when it has a size and does not lie far below the scene.
    const auto living = [&] {
        int32_t n = 0;
        for (const auto& record : *running->particleCache)
            n += record.m_Size > 0.0f && record.m_Position.y > -1000.0f ? 1 : 0;
        return n;
    };
    ASSERT_EQ(living(), 8);
    // One particle's height is noted so that the end of the test can show movement; gravity keeps
    // changing it while the system runs.
    const float heightBefore = (*running->meadowCache->position)[3].y;
    struct Asked {
        const char* what;
        std::function<void()> ask;
    };
    // Both ways a script can ask for a count: the call that refuses at once, and the plain field,
    // which the system notices in a later frame.
    for (const Asked& a : {Asked{"a call", [&] { MeadowParticlesC::SetParticleCount(running, bound + 7); }},
                           Asked{"the count field", [&] { running->particleCount = bound + 7; }}}) {
        SCOPED_TRACE(a.what);
        // A restart would give the particles new births, so births equal to these prove that the
        // refused count left the system running as it was.
        const std::vector<float> births(running->meadowCache->birth->begin(), running->meadowCache->birth->end());
        LogCapture asked;
        a.ask();
        Frames(3);
        MeadowC::WaitForJobs();
        text = asked.Stop();
        const std::string line =
            "Meadow particle system 'Running': a particle count of 100007 is more than a system "
            "may have (100000); the system keeps its 8 particles";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "one line: " << text;
        EXPECT_EQ(Meadow::Load(running->particleCount), 8);
        // Both counts have to agree again at 8; a difference between them is what marks a change
        // of count.
        EXPECT_EQ(running->previousParticleCount, 8);
        ASSERT_EQ(running->particleCache->Length(), 8);
        ASSERT_EQ(running->meadowCache->position->Length(), 8);
        EXPECT_EQ(living(), 8) << "the particles live on";
        EXPECT_EQ(std::vector<float>(running->meadowCache->birth->begin(), running->meadowCache->birth->end()), births)
            << "not born again: the system was not restarted";
    }
    EXPECT_NE((*running->meadowCache->position)[3].y, heightBefore) << "and are calculated still";
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

// The fuzz target's run (Fuzz/MeadowFieldsRun.h) over random stored settings, and over settings made of the
// values that break arithmetic: every record handed to the engine stays finite.
TEST_F(MeadowCore, RandomStoredSettingsHandTheEngineOnlyFiniteRecords)
{
    // Waits until the manager is ready before feeding in settings, since a system without a
    // manager stays inert and would prove nothing.
    MakeManager();
    Frame();
    ASSERT_TRUE(MeadowC::IsReady());
    int failedRun = -1;
    std::string text;
    {
        LogCapture log;
        // The fixed seed makes every execution try the same 300 settings, so the number of a
        // failing run is enough to repeat it.
        Transil::Random* random = Transil::Random::New(11);
        std::vector<uint8_t> bytes(256);
        const float hostile[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0.0f, -0.0f, 1e-38f, 2.0f};
        for (int run = 0; run < 300; ++run) {
            // The settings are built four bytes at a time. Even runs take their floats from the
            // hostile list, odd runs draw ordinary ones from -2 up to 6.
            for (size_t i = 0; i < bytes.size(); i += 4) {
                const float value =
                    run % 2 == 0 ? hostile[random->NextRange(0, 9)] : float(random->NextDouble() * 8.0 - 2.0);
                // About one word in three stays a raw random pattern, which reaches the
                // whole-number, enumeration and flag fields with values no float from the list
                // would give.
                uint32_t word = uint32_t(random->Next());
                if (random->NextRange(0, 3) != 0)
                    std::memcpy(&word, &value, 4);
                std::memcpy(&bytes[i], &word, 4);
            }
            bytes[0] = uint8_t(random->NextRange(0, 64));  // a count the run can afford
            // The first four bytes are the count, lowest byte first; clearing the other three
            // keeps it below 64.
            bytes[1] = bytes[2] = bytes[3] = 0;
            if (!Meadow::Fuzz::RunStoredSettings(bytes.data(), bytes.size())) {
                failedRun = run;
                break;
            }
        }
        text = log.Stop();
    }
    EXPECT_EQ(failedRun, -1) << text.substr(0, 2000);
}

// The fuzz target's seeds (Fuzz/MakeFieldSeeds.py), of one field each, those reaching the property manipulator, the
// manager's fields and the counts around the bound, and the stored caches: every record stays finite, each seed of
// one field reaches the field it is named after (its not-a-number is reported under that name, its count is
// refused), a stored cache is kept when it fits and rebuilt when an array is short, long or absent, and a stored
// count far past the bound, its arrays "of the count", reaches the check that refuses it (the run reads arrays the
// input cannot fill as empty, as the engine's stream does, rather than allocating them).
TEST_F(MeadowCore, EachFieldSeedReachesItsFieldAndHandsTheEngineOnlyFiniteRecords)
{
    MakeManager();
    Frame();
    ASSERT_TRUE(MeadowC::IsReady());
    const std::string here = __FILE__;
    // The seeds are found from this source file's own path: all before /Core/, then /Fuzz/Seeds.
    // The test therefore needs the source tree in place where it runs.
    const std::filesystem::path seeds = here.substr(0, here.rfind("/Core/")) + "/Fuzz/Seeds";
    int read = 0;
    std::string failed;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        // The prefix of a seed's name says what it is for; files with other prefixes are passed
        // over and not counted.
        const bool oneField = name.rfind("field-", 0) == 0;
        const bool stored = name.rfind("stored-", 0) == 0;
        if (!oneField && !stored && name.rfind("reach-", 0) != 0)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LogCapture log;
        const bool finite = Meadow::Fuzz::RunStoredSettings(seed.data(), seed.size());
        const std::string text = log.Stop();
        ++read;
        // Names have the form prefix, field, value, joined by hyphens: field-particleCount-intmax
        // gives particleCount and intmax. The 6 is the length of the prefix with its hyphen, and
        // the last hyphen ends the field.
        const std::string field = name.substr(6, name.rfind('-') - 6);
        const std::string value = name.substr(name.rfind('-') + 1);
        // Stays empty for seeds that need no particular message; those are judged by their finite
        // records alone, or by being kept.
        std::string expected;
        if (oneField && value == "nan")
            expected = "the stored '" + field + "' is not a finite ";
        else if (oneField && field == "particleCount" && (value == "intmax" || value == "overbound"))
            expected = "the stored 'particleCount' of ";
        else if (name.rfind("stored-count-", 0) == 0)
            expected = "the stored 'particleCount' of " + value + " is more than a system may have";
        else if (stored && value != "fitting" && value != "nan")
            expected = "the stored 'particle arrays' do not match";
        // A stored cache that fits must not be reported, as a report would mean that sound
        // particles were thrown away and rebuilt.
        const bool keptAsStored =
            !stored || value != "fitting" || text.find("the stored 'particle arrays'") == std::string::npos;
        // The names are gathered instead of failing at the first, so one execution lists every
        // seed that went wrong, with the reason.
        if (!finite || !keptAsStored || (!expected.empty() && text.find(expected) == std::string::npos))
            failed += name + (finite ? " (field not reached) " : " (non-finite record) ");
    }
    // Guards against a folder that has lost its seeds or prefixes that no longer match: without
    // it, a loop over nothing would pass.
    EXPECT_GT(read, 300);
    EXPECT_EQ(failed, "");
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

// Neither a manager nor its resource exists here. Two systems ask for it, but the message appears
// once, and both stay without particle records instead of failing in each frame.
TEST_F(MeadowCore, WithoutTheManagerResourceOneErrorAndEverySystemInert)
{
    LogCapture log;
    MeadowParticlesC* first = MakeSystem("First", 10);
    MeadowParticlesC* second = MakeSystem("Second", 10);
    Frames(5);
    const std::string text = log.Stop();
    const std::string needle = "need the resource \"Meadow Manager\"";
    const size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(needle, at + 1), std::string::npos) << "logged once";
    EXPECT_FALSE(first->Initialized());
    EXPECT_FALSE(second->Initialized());
    EXPECT_EQ(first->particleCache, nullptr);
}

// Two rules of registration: the thread limit is brought into the range 1 to 128, and an
// identifier already in use is replaced.
TEST_F(MeadowCore, TheManagersThreadBoundsAndADuplicatedIdentifier)
{
    struct Case {
        int32_t maxThreads, expected;
    };
    for (const Case& c : {Case{0, 1}, Case{500, 128}}) {
        VexilEngine::GameObject* object = MakeObject("Bounded");
        // An inactive object does not wake its components, so maxThreads can be set before the
        // manager starts, as a stored value would be. Activating the object then starts it with
        // that value.
        object->SetActive(false);
        MeadowC* manager = object->AddComponent<MeadowC>();
        manager->maxThreads = c.maxThreads;
        object->SetActive(true);
        EXPECT_EQ(manager->maxThreads, c.expected);
        // The first case's manager and the shared state it left must go, or the next one would
        // count as a second manager and be removed.
        VexilEngine::Object::DestroyImmediate(object);
        MeadowC::ResetStatics();
        MeadowC::waitForJobs = true;
    }
    // A later copy of a system (a duplicated game object) takes the list's count as its identifier.
    MakeManager();
    MeadowParticlesC* first = MakeSystem("A", 4);
    UntilInitialized();
    ASSERT_EQ(first->particleSystemId, 0);
    // The copy arrives with identifier 0, which the first system holds. By the time the new one is
    // chosen the list has two entries, so it becomes 2 and not 1.
    MeadowParticlesC* second = MakeSystem("A copy", 4, [](MeadowParticlesC* s) { s->particleSystemId = 0; });
    UntilInitialized();
    EXPECT_EQ(second->particleSystemId, 2) << "the list's count";
    EXPECT_EQ(first->particleSystemId, 0);
}

// A snapshot only holds stored data: it must not enter the manager's list, nor get particle
// records of its own.
TEST_F(MeadowCore, ACountChangeRefreshesAndASnapshotNeverRegisters)
{
    MeadowC* manager = MakeManager();
    MeadowParticlesC* system = MakeSystem("Counted", 4);
    MeadowParticlesC* snapshot = MakeSystem("Snapshot", 4, [](MeadowParticlesC* s) { s->isSnapshot = true; });
    UntilInitialized(10);
    EXPECT_FALSE(manager->particleSystems->Contains(snapshot));
    EXPECT_EQ(snapshot->particleCache, nullptr);
    // Written straight to the field, without a call. The next frame has to notice that it differs
    // from the count in use and rebuild for 9 particles.
    system->particleCount = 9;
    Frame();
    EXPECT_EQ(system->particleCache->Length(), 9);
    // Leaves only the system that can initialise in the list before waiting again; the snapshot
    // does not get that far.
    m_Systems = {system};
    UntilInitialized();
    EXPECT_TRUE(system->Initialized());
    EXPECT_EQ(system->meadowCache->life->Length(), 9);
}

// Without looping, the four particles are born together and end after 0.2 seconds; the game object
// must then turn itself off.
TEST_F(MeadowCore, DisableOnDoneInactivatesTheObjectAfterTheLastParticle)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Once", 4, [](MeadowParticlesC* s) {
        s->loop = false;
        s->disableOnDone = true;
        s->lifetime = 0.2f;
        s->sorting = SORTINGC::Burst;
    });
    UntilInitialized();
    // The limit of 120 frames lets the test fail at the check below instead of running on for ever
    // if the object stays active.
    for (int i = 0; i < 120 && system->get_gameObject()->get_activeSelf(); ++i)
        Frame();
    EXPECT_FALSE(system->get_gameObject()->get_activeSelf());
}

// With the player's resource manager: a preset is the prefab at "Presets/<name>".
class MeadowPresets : public MeadowEngineTest {
protected:
    // The resource manager's class is registered first, the engine set up next, and only then is
    // the object created and put into its slot.
    void SetUp() override
    {
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        MeadowEngineTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectFromClassID(ResourceManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kResourceManager, m_Resources);
    }
    // Undoes SetUp in reverse. The slot is emptied before the object is deleted, so nothing can
    // reach a deleted resource manager while the engine shuts down.
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kResourceManager, nullptr);
        DeleteObject(m_Resources);
        MeadowEngineTest::TearDown();
    }
    ResourceManager* m_Resources = nullptr;
};

// The new system must be a separate copy that bears the preset's name instead of the prefab's, and
// a name without a prefab must give null.
TEST_F(MeadowPresets, APresetIsLoadedFromPresetsAndNamedAfterItself)
{
    MakeManager();
    MeadowParticlesC* prefab = MakeSystem("Preset prefab", 4);
    // The container is keyed by lower-case paths, while the preset is asked for under Presets; the
    // entry refers to the native object of the prefab's game object.
    m_Resources->GetContainer().insert({std::string("presets/n"), PPtr<::Object>(reinterpret_cast<::Object*>(
                                                                      prefab->get_gameObject()->GetCachedPtr()))});
    MeadowParticlesC* made = MeadowC::InstantiatePreset(Transil::String::New("n"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, prefab);
    EXPECT_EQ(made->get_gameObject()->get_name()->ToUtf8(), "n");
    EXPECT_EQ(MeadowC::InstantiatePreset(Transil::String::New("missing")), nullptr);
}

// The systems made by code come from the package's prefab: of an image, a state of its opaque pixels row after row;
// of a mesh, a state of its vertices, and more mesh states added; one built with every default; and none, with one
// line, without the prefab.
TEST_F(MeadowPresets, SystemsAreMadeFromThePrefabWithAStateOfEachImageOrMesh)
{
    MeadowC* manager = MakeManager();
    // Counts the materials alive in the engine. Only differences from the number at the start
    // matter, as the engine may have some of its own.
    auto materials = [] {
        std::vector<::Object*> found;
        return FindObjectsOfType(Vexil::Material::GetClassIDStatic(), &found, false);
    };
    const size_t materialsAtStart = materials();
    // This part runs before the prefab is put into the container, so the first attempt has to
    // fail, and without leaving a material behind.
    LogCapture missing;
    EXPECT_EQ(MeadowC::Particle(Image(1, 1, {})), nullptr);
    EXPECT_NE(missing.Stop().find("the resource \"Particle Meadow System\""), std::string::npos);
    EXPECT_EQ(materials(), materialsAtStart) << "a default material for a system not made";
    MeadowParticlesC* prefab = MakeSystem("System prefab", 6);
    m_Resources->GetContainer().insert(
        {std::string("particle meadow system"),
         PPtr<::Object>(reinterpret_cast<::Object*>(prefab->get_gameObject()->GetCachedPtr()))});
    UntilInitialized();
    const Color32 clear{0, 0, 0, 0}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // Two rows of four pixels, of which five are opaque. A position is the pixel's column and row,
    // so the seventh pixel, index 6, becomes (2, 1, 0); clear pixels leave no entry and no gap.
    MeadowParticlesC* fromImage = MeadowC::Particle(Image(4, 2, {red, clear, green, red, clear, clear, green, red}));
    ASSERT_NE(fromImage, nullptr);
    EXPECT_NE(fromImage, prefab);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves open what follows it.
    EXPECT_EQ(fromImage->get_gameObject()->get_name()->ToUtf8().rfind("Particle Meadow System ", 0), 0u);
    EXPECT_TRUE(manager->particleSystems->Contains(fromImage));
    EXPECT_EQ(fromImage->particleCount, 6) << "the prefab's count";
    // The prefab's renderer has no material: the made one's gets a default one.
    VexilEngine::Material* made = fromImage->particleSystemRenderer->get_sharedMaterial();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(materials(), materialsAtStart + 1);
    ASSERT_EQ(fromImage->states->get_Count(), 1);
    Meadow::ParticleStateC* state = fromImage->states->get_Item(0);
    EXPECT_EQ(state->stateName->ToUtf8(), "State 0");
    const std::vector<Vector3> opaque{{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    // The green channel alone tells the two colours apart: 255 for green, 0 for red. It shows that
    // the colours skip clear pixels in step with the positions.
    const std::vector<uint8_t> greens{0, 255, 0, 255, 0};
    ASSERT_EQ(state->positionLength, 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(state->GetPosition(i), opaque[size_t(i)]) << i;
        EXPECT_EQ(state->GetColor(i).g, greens[size_t(i)]) << i;
    }

    // Each corner lies on a different axis at a different distance, so a swapped axis or a wrong
    // order would show.
    const std::vector<Vector3> corners{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    auto* vertices = Transil::Array<Vector3>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*vertices)[i] = corners[size_t(i)];
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    mesh->set_vertices(vertices);
    KeepAsset(mesh);
    // A prefab whose renderer has its own material keeps it, and no other is made.
    prefab->particleSystemRenderer->set_sharedMaterial(made);
    MeadowParticlesC* fromMesh = MeadowC::Particle(mesh, nullptr);
    ASSERT_NE(fromMesh, nullptr);
    EXPECT_EQ(fromMesh->particleSystemRenderer->get_sharedMaterial(), made);
    EXPECT_EQ(materials(), materialsAtStart + 1);
    ASSERT_EQ(fromMesh->states->get_Count(), 1);
    EXPECT_EQ(fromMesh->states->get_Item(0)->stateName->ToUtf8(), "State 0");
    // Adds the same mesh at scale 2, so each position of the second state must be twice that of
    // the first.
    Meadow::MeshParticles::Add(fromMesh, mesh, 2.0f, Vector3{}, Transil::String::New("Twice"), nullptr);
    ASSERT_EQ(fromMesh->states->get_Count(), 2);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fromMesh->states->get_Item(0)->GetPosition(i), corners[size_t(i)]) << i;
        EXPECT_EQ(fromMesh->states->get_Item(1)->GetPosition(i), corners[size_t(i)] * 2.0f) << i;
    }

    // Asks for a system with no image or mesh. It gets its projection and paint objects with their
    // defaults but no state, and its count is still the prefab's 6.
    MeadowParticlesC* plain = MeadowC::ParticleNew();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->projection->projectionDistance, 1000.0f);
    EXPECT_EQ(plain->projection->projectionTransform, plain->get_transform());
    EXPECT_EQ(plain->paint->minDepth, -1.0f);
    EXPECT_EQ(plain->paint->layerMask, -1);
    EXPECT_EQ(plain->states->get_Count(), 0);
    // Read directly after the system is made, when its identifier equals the running number of
    // systems made.
    EXPECT_EQ(plain->particleSystemId, MeadowC::particlesQuantity);
    Frames(3);
    EXPECT_EQ(plain->particleCache->Length(), 6);
}

// The forms of several images and of several meshes. Of images: a state of each image, in order (each named
// "State 0"), and the records and arrays of the prefab's count, which the count rebuild makes (the records of the
// largest image are replaced by it in the same call). Of meshes: a state of each mesh, and the records of the
// largest mesh that has a texture (a mesh past the textures is not counted, a texture past the meshes counts
// none), handed to the engine by the one main-thread step the form runs (without it the engine would keep its own
// 6 particles and the ones emitted for the records); each form counts one system made.
TEST_F(MeadowPresets, SeveralImagesOrMeshesMakeAStateEachAndMeshesTheLargestsRecords)
{
    MeadowC* manager = MakeManager();
    MeadowParticlesC* prefab = MakeSystem("System prefab", 6);
    m_Resources->GetContainer().insert(
        {std::string("particle meadow system"),
         PPtr<::Object>(reinterpret_cast<::Object*>(prefab->get_gameObject()->GetCachedPtr()))});
    UntilInitialized();
    // Room for 64 records, more than any case below needs, so the number returned is what the
    // engine holds and not the size of this array.
    auto* read = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(64);

    auto* images = Transil::Array<VexilEngine::Texture2D*>::New(3);
    // Squares of 4, 9 and 1 pixels: the largest stands in the middle, so neither the first nor the
    // last image can pass for it.
    const int32_t sides[3] = {2, 3, 1};
    for (int32_t i = 0; i < 3; ++i)
        (*images)[i] = Image(sides[i], sides[i], {});
    // Compared as a difference, since the number of systems made is shared and has already been
    // raised by others.
    int32_t quantity = MeadowC::particlesQuantity;
    MeadowParticlesC* fromImages = MeadowC::Particle(images);
    ASSERT_NE(fromImages, nullptr);
    EXPECT_EQ(MeadowC::particlesQuantity, quantity + 1);
    EXPECT_TRUE(manager->particleSystems->Contains(fromImages));
    ASSERT_EQ(fromImages->states->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        Meadow::ParticleStateC* state = fromImages->states->get_Item(i);
        EXPECT_EQ(state->stateName->ToUtf8(), "State 0") << i;
        EXPECT_EQ(state->stateTexture, (*images)[i]) << i;
        // Every pixel of these images counts, so a side of 3 gives a state of 9 positions.
        EXPECT_EQ(state->positionLength, sides[i] * sides[i]) << i;
    }
    EXPECT_EQ(fromImages->particleCount, 6);
    EXPECT_EQ(fromImages->particleCache->Length(), 6);
    Frames(3);
    ASSERT_NE(fromImages->meadowCache->life, nullptr);
    EXPECT_EQ(fromImages->meadowCache->life->Length(), 6);

    // Each vertex carries its mesh's vertex count as its height, so a position read from a state
    // tells which mesh it came from.
    auto mesh = [this](int32_t n) {
        auto* vertices = Transil::Array<Vector3>::New(n);
        for (int32_t v = 0; v < n; ++v)
            (*vertices)[v] = Vector3{float(v), float(n), 0.0f};
        auto* made = Transil::New<VexilEngine::Mesh>();
        made->set_vertices(vertices);
        return KeepAsset(made);
    };
    struct Case {
        const char* what;
        std::vector<int32_t> vertices;
        int32_t textures, records;
    };
    // In the first case the mesh of 12 has no texture beside it, so the largest counted one has 9.
    // In the second both meshes have one and the two spare textures add nothing. In the third
    // nothing is counted.
    for (const Case& c : {Case{"the largest mesh with a texture", {3, 9, 9, 12}, 3, 9},
                          Case{"textures past the meshes", {12, 3}, 4, 12},
                          Case{"no texture: no records, the engine cleared", {5}, 0, 0}}) {
        SCOPED_TRACE(c.what);
        const int32_t n = int32_t(c.vertices.size());
        auto* meshes = Transil::Array<VexilEngine::Mesh*>::New(n);
        for (int32_t i = 0; i < n; ++i)
            (*meshes)[i] = mesh(c.vertices[size_t(i)]);
        auto* textures = Transil::Array<VexilEngine::Texture2D*>::New(c.textures);
        for (int32_t i = 0; i < c.textures; ++i)
            (*textures)[i] = Image(2, 2, {});
        quantity = MeadowC::particlesQuantity;
        MeadowParticlesC* fromMeshes = MeadowC::Particle(meshes, textures);
        ASSERT_NE(fromMeshes, nullptr);
        EXPECT_EQ(MeadowC::particlesQuantity, quantity + 1);
        EXPECT_EQ(fromMeshes->particleCache->Length(), c.records);
        // Asks the engine itself, with no frame run since the system was made, so a match shows
        // that the records were handed over within the call.
        EXPECT_EQ(fromMeshes->quorvaneParticleSystem->GetParticles(read), c.records) << "the records handed over";
        ASSERT_EQ(fromMeshes->states->get_Count(), n);
        for (int32_t j = 0; j < n; ++j) {
            Meadow::ParticleStateC* state = fromMeshes->states->get_Item(j);
            EXPECT_EQ(state->stateName->ToUtf8(), "State " + std::to_string(j));
            EXPECT_EQ(state->positionLength, c.vertices[size_t(j)]) << j;
            // Vertex 1 has x = 1 and the count of its mesh as y, so states in the wrong order
            // would be caught even where two meshes are equally large in number.
            EXPECT_EQ(state->GetPosition(1), (Vector3{1.0f, float(c.vertices[size_t(j)]), 0.0f})) << j;
        }
    }
}

// A system of meshes has a particle per vertex of its largest mesh: its count is its records', so the pass
// calculates it from the next frames on (its particles born on the active mesh state's vertices) rather than wait
// for a count that never matches. Without a texture no mesh counts: no particles, and the frames pass quietly.
TEST_F(MeadowPresets, ASystemOfMeshesCountsItsLargestMeshAndCalculates)
{
    MakeManager();
    MeadowParticlesC* prefab = MakeSystem("System prefab", 6);
    m_Resources->GetContainer().insert(
        {std::string("particle meadow system"),
         PPtr<::Object>(reinterpret_cast<::Object*>(prefab->get_gameObject()->GetCachedPtr()))});
    UntilInitialized();
    auto mesh = [this](int32_t n) {
        auto* vertices = Transil::Array<Vector3>::New(n);
        for (int32_t v = 0; v < n; ++v)
            (*vertices)[v] = Vector3{float(v), float(n), 1.0f};
        auto* made = Transil::New<VexilEngine::Mesh>();
        made->set_vertices(vertices);
        return KeepAsset(made);
    };
    // Meshes of 3 and 9 vertices, each with a texture, so the system must have 9 particles.
    auto* meshes = Transil::Array<VexilEngine::Mesh*>::New(2);
    (*meshes)[0] = mesh(3);
    (*meshes)[1] = mesh(9);
    auto* textures = Transil::Array<VexilEngine::Texture2D*>::New(2);
    (*textures)[0] = Image(2, 2, {});
    (*textures)[1] = Image(2, 2, {});
    MeadowParticlesC* fromMeshes = MeadowC::Particle(meshes, textures);
    ASSERT_NE(fromMeshes, nullptr);
    EXPECT_EQ(fromMeshes->particleCount, 9);
    EXPECT_EQ(fromMeshes->particleCache->Length(), 9);
    fromMeshes->source = Meadow::SOURCEC::State;
    // State 1 belongs to the mesh of 9 vertices, which gives each particle a vertex of its own.
    fromMeshes->activeState = 1;
    fromMeshes->sorting = Meadow::SORTINGC::Burst;
    fromMeshes->lifetime = 10.0f;
    // The system was made by the package and not by MakeSystem, so it is put into the list by hand
    // before the wait.
    m_Systems = {fromMeshes};
    UntilInitialized();
    Frames(3);
    MeadowC::WaitForJobs();
    EXPECT_EQ(fromMeshes->particleCount, 9);
    ASSERT_EQ(fromMeshes->particleCache->Length(), 9);
    ASSERT_NE(fromMeshes->meadowCache->life, nullptr);
    EXPECT_EQ(fromMeshes->meadowCache->life->Length(), 9);
    // Particle p must sit on vertex p, (p, 9, 1). The 9 shows that the positions come from the
    // second mesh.
    for (int32_t p = 0; p < 9; ++p)
        EXPECT_EQ((*fromMeshes->particleCache)[p].m_Position, (Vector3{float(p), 9.0f, 1.0f})) << p;

    auto* untextured = Transil::Array<VexilEngine::Mesh*>::New(1);
    (*untextured)[0] = mesh(5);
    MeadowParticlesC* none = MeadowC::Particle(untextured, Transil::Array<VexilEngine::Texture2D*>::New(0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->particleCount, 0);
    EXPECT_EQ(none->particleCache->Length(), 0);
    // An empty system must pass its frames without a message, and its count must not jump back to
    // the prefab's.
    LogCapture quiet;
    Frames(3);
    EXPECT_EQ(quiet.Stop(), "");
    EXPECT_EQ(none->particleCount, 0);
}

// The dispatch's jobs: a job per group over processor count - 1 groups, a job per system when they are fewer,
// one group on one processor, the start-up phase's one local job over every ready system, and no second global
// all-in-one job while one runs.
TEST_F(MeadowCore, TheDispatchQueuesAJobPerGroupOrSystemAndOneAllInOneJob)
{
    // Ten systems are made once and each case puts a number of them into the manager's list, so
    // the cases differ only in list, method and processor count.
    MeadowC* manager = MakeManager();
    std::vector<MeadowParticlesC*> systems;
    for (int i = 0; i < 10; ++i)
        systems.push_back(MakeSystem("Dispatched", 8));
    UntilInitialized();
    // The processor count is shared by everything that runs later, so the real one is kept here
    // and put back at the end.
    const int32_t processors = MeadowC::processorCount;
    struct Case {
        const char* what;
        Meadow::ThreadMethod method;
        bool startUp;
        int32_t systems, processors, jobs, threads;
    };
    // With 4 processors the ten systems form 3 groups. With 8 there would be 7 groups for two
    // systems, so each system gets a job. One processor still means one group, not 0. A thread
    // count of -1 stands for not checked.
    for (const Case& c : {Case{"ten systems on 4 processors", Meadow::ThreadMethod::Automatic, false, 10, 4, 3, 3},
                          Case{"two systems on 8 processors", Meadow::ThreadMethod::Automatic, false, 2, 8, 2, 7},
                          Case{"one processor", Meadow::ThreadMethod::Automatic, false, 10, 1, 1, 1},
                          Case{"the start-up phase", Meadow::ThreadMethod::Automatic, true, 10, 4, 1, -1},
                          Case{"one for all", Meadow::ThreadMethod::OneForAll, false, 10, 4, 1, -1}}) {
        SCOPED_TRACE(c.what);
        manager->particleSystems->Clear();
        for (int32_t i = 0; i < c.systems; ++i)
            manager->particleSystems->Add(systems[size_t(i)]);
        manager->threadMethod = c.method;
        manager->isFirstUnsafeAutomaticFrames = c.startUp;
        // Clears the signs of systems with a threading method of their own, so all of them follow
        // the manager's.
        manager->hasLocalNoThreads = manager->hasLocalOnePerSystem = manager->hasLocalOneForAll = false;
        MeadowC::processorCount = c.processors;
        // Moves the clock on for each case, so that a system's last pass can equal it only if this
        // very dispatch calculated the system.
        Meadow::Store(MeadowC::globalTime, Meadow::Load(MeadowC::globalTime) + 0.25f);
        for (MeadowParticlesC* s : systems)
            Meadow::Store(s->isReadyForThreadedCalculations, true);
        const int32_t before = MeadowC::QueuedJobs();
        // Called directly instead of through a frame, so every job counted below comes from this
        // single dispatch.
        manager->ThreadAggregator();
        MeadowC::WaitForJobs();
        EXPECT_EQ(MeadowC::QueuedJobs() - before, c.jobs);
        if (c.threads > 0) {
            EXPECT_EQ(manager->threads, c.threads);
        }
        for (int32_t i = 0; i < c.systems; ++i)
            EXPECT_EQ(systems[size_t(i)]->lastTimeUpdated, Meadow::Load(MeadowC::globalTime)) << "system " << i;
    }
    // A global all-in-one job still running (its flag taken): the next frame queues none.
    for (MeadowParticlesC* s : systems)
        Meadow::Store(s->isReadyForThreadedCalculations, true);
    // The method of the last case, one job for all, is still set. Taking the flag by hand stands
    // in for a job that has not finished.
    Meadow::Store(manager->isDoneThread, false);
    const int32_t before = MeadowC::QueuedJobs();
    manager->ThreadAggregator();
    EXPECT_EQ(MeadowC::QueuedJobs(), before);
    Meadow::Store(manager->isDoneThread, true);
    manager->particleSystems->Clear();
    for (MeadowParticlesC* s : systems)
        manager->particleSystems->Add(s);
    MeadowC::processorCount = processors;
}

// A nearest-neighbour system starts with every particle at once (Burst) and is re-timed by its distances from the
// origin particle a few main-thread steps later.
TEST_F(MeadowCore, NearestNeighbourStartsInABurstThenSortsByDistance)
{
    // The offset lays the six particles out in a line, so each has a different distance from the
    // origin particle and the order is unambiguous.
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Nearest", 6, [](MeadowParticlesC* s) {
        s->sorting = SORTINGC::NearestNeighbor;
        s->overflowOffset = Vector3{1.0f, 0.0f, 0.0f};
    });
    UntilInitialized();
    std::vector<int32_t> burstAt, sortedAt;
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        const std::vector<float> offsets = Offsets(system);
        // While all offsets are 0 the system is still in its burst; the first offset above 0 shows
        // that it has been timed by distance. The step number is noted on whichever side the frame
        // falls.
        const bool allZero = std::all_of(offsets.begin(), offsets.end(), [](float o) { return o == 0.0f; });
        (allZero ? burstAt : sortedAt).push_back(system->initNearestNeighborSeq);
    }
    ASSERT_FALSE(sortedAt.empty()) << "never sorted by distance";
    // Step 5 is the border: no burst may be seen from there on, and no sorted offsets before it.
    EXPECT_GE(sortedAt.front(), 5) << "sorted after the burst steps";
    ASSERT_FALSE(burstAt.empty());
    EXPECT_LT(burstAt.back(), 5);
    const std::vector<float> offsets = Offsets(system);
    // The offsets fall from the whole lifetime, 2, at the origin particle to almost 0 at the
    // farthest, so the nearest lead and the others follow in order.
    EXPECT_EQ(offsets.front(), 2.0f) << "the origin particle first: its whole lifetime ahead";
    EXPECT_LT(offsets.back(), 0.01f);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end(), std::greater<float>())) << "further along, later";
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

// Calls Rebirth directly for each particle in turn, without a pass, to see how the gradients are
// dealt and what rotation a particle at rest gets.
TEST_F(MeadowPass, RebirthsDealTheGradientsInTurnAndTurnTowardsAZeroVelocityBy90)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) {
        s->colorSource = Meadow::COLORSOURCEC::LifetimeColors;
        for (int i = 0; i < 3; ++i)
            s->lifetimeColors->Add(Transil::New<Meadow::MeadowGradientC>());
        s->rotateTowardsDirection = true;
    });
    // The system's own field is the running number; the cache holds the one each particle was
    // given. It is raised before use, so from 0 the particles get 1, 2, then 0 after the wrap at
    // three, then 1.
    system->lifetimeColorId = 0;
    std::vector<int32_t> ids;
    for (int32_t p : {0, 1, 2, 3}) {
        (*system->meadowCache->initialRotation)[p] = 10.0f;
        MeadowParticlesC::Rebirth(system, p, system->internalRandom01);
        ids.push_back((*system->meadowCache->lifetimeColorId)[p]);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 0, 1}));
    // The velocity is 0, whose angle counts as 90 degrees, and the initial rotation is added: 90 +
    // 10 = 100.
    EXPECT_FLOAT_EQ((*system->meadowCache->rotation)[0], 100.0f);
}

// A gradient of several colour and alpha keys.
VexilEngine::Gradient* ManyKeys(float shift)
{
    // The shift moves one colour key and one alpha key: with 0.1 the colour key goes from 0.3 to
    // 0.4 and the alpha key from 0.5 to 0.4. The number of keys stays the same, so only their
    // contents tell two such gradients apart.
    auto* gradient = Transil::New<VexilEngine::Gradient>();
    auto* colors = Transil::Array<VexilEngine::GradientColorKey>::New(4);
    auto* alphas = Transil::Array<VexilEngine::GradientAlphaKey>::New(3);
    (*colors)[0] = {Color{1.0f, 0.5f, 0.0f, 1.0f}, 0.0f};
    (*colors)[1] = {Color{0.2f, 0.9f, 0.3f, 1.0f}, 0.3f + shift};
    (*colors)[2] = {Color{0.0f, 0.1f, 1.0f, 1.0f}, 0.71f};
    (*colors)[3] = {Color{0.6f, 0.6f, 0.6f, 1.0f}, 1.0f};
    (*alphas)[0] = {1.0f, 0.0f};
    (*alphas)[1] = {0.35f, 0.5f - shift};
    (*alphas)[2] = {0.0f, 1.0f};
    gradient->SetKeys(colors, alphas);
    return gradient;
}

// Above a certain size a system reads its colours from a table instead of evaluating the gradient.
// The two must agree in every bit, for any time asked.
TEST_F(MeadowCore, TheLifetimeColourTableReadsAsTheGradient)
{
    MakeManager();
    MeadowParticlesC* system =
        MakeSystem("Table", 1100, [](MeadowParticlesC* s) { s->lifetimeColor = ManyKeys(0.0f); });  // large: a table
    UntilInitialized();
    // A simple generator with a fixed start, so every execution tests the same times. Its upper 24
    // bits over 2 to the 24th give values from 0 to below 1 that a float holds exactly.
    uint32_t state = 7;
    std::vector<float> times;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        times.push_back(float(state >> 8) / float(1u << 24));
    }
    // Either side of the gradient's rounding of its time, the ends, and outside them.
    for (uint32_t k : {0u, 1u, 19660u, 19661u, 32767u, 32768u, 46530u, 65534u, 65535u}) {
        times.push_back((float(k) - 0.49f) / 65535.0f);
        times.push_back((float(k) + 0.49f) / 65535.0f);
    }
    for (float t : {-0.5f, 1.5f, std::nanf("")})
        times.push_back(t);
    for (float t : times) {
        const Color expected = system->lifetimeColor->Evaluate(t);
        const Color read = Meadow::LifetimeColorForTests(system, t);
        // Compares the bytes and not the values, so even a difference in the last bit or in the
        // sign of a zero fails.
        ASSERT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << t;
    }
    // Without a table the colours would have come from the gradient itself, and the comparisons
    // above would have shown nothing.
    ASSERT_NE(system->lifetimeColorTable, nullptr);
}

// Runs two equal systems side by side, one with the table and one without, and requires identical
// records after every pass.
TEST_F(MeadowCore, ALargeSystemsColoursAreTheGradientsWithAndWithoutItsTable)
{
    MakeManager();
    // Two systems alike in every setting (no draw changes a particle: every range is one value) and, once the
    // second takes a copy of the first's particles, in every particle; the second's passes read the gradient itself.
    auto setUp = [](MeadowParticlesC* s) {
        s->colorSource = Meadow::COLORSOURCEC::LifetimeColor;
        s->lifetimeColor = ManyKeys(0.0f);
        s->lifetime = 1.3f;
        s->particleMaskTime = 0.4f;
        s->calculate = false;  // the test runs the passes
    };
    MeadowParticlesC* table = MakeSystem("Table", 1500, setUp);
    MeadowParticlesC* plain = MakeSystem("Plain", 1500, setUp);
    UntilInitialized();
    // The two were initialised separately, so the second takes the first's arrays and records.
    // From here on any difference can come only from the way colours are read.
    plain->meadowCache = table->meadowCache->Clone();
    Transil::ArrayBase::Copy(table->particleCache, 0, plain->particleCache, 0, 1500);
    for (MeadowParticlesC* s : {table, plain}) {
        s->calculate = true;
        s->t = 1.0f / 60.0f;
        for (int32_t p = 0; p < 1500; ++p) {
            (*s->meadowCache->isNonBirthed)[p] = false;
            (*s->meadowCache->maskAlpha)[p] = p % 3 == 0 ? 0.0f : 1.0f;  // some fade in
        }
    }
    // Takes the records as raw bytes, which covers every field at once without naming them.
    auto records = [](MeadowParticlesC* s) {
        std::vector<uint8_t> bytes(size_t(s->particleCache->Length()) * sizeof(VexilEngine::ParticleSystem::Particle));
        std::memcpy(bytes.data(), s->particleCache->Data(), bytes.size());
        return bytes;
    };
    ASSERT_EQ(records(table), records(plain));
    // 120 passes at 60 a second are two seconds, longer than the lifetime of 1.3, so particles
    // also end and are reborn during the comparison.
    for (int pass = 0; pass < 120; ++pass) {
        if (pass == 60) {  // new keys: the table no longer holds the gradient's colours
            // The keys change inside the same gradient object, so a table that only remembered
            // which gradient it was made from would go on giving the old colours.
            table->lifetimeColor->SetKeys(ManyKeys(0.1f)->get_colorKeys(), ManyKeys(0.1f)->get_alphaKeys());
            plain->lifetimeColor->SetKeys(ManyKeys(0.1f)->get_colorKeys(), ManyKeys(0.1f)->get_alphaKeys());
        }
        Meadow::Store(MeadowC::globalTime, 10.0f + float(pass) / 60.0f);
        for (MeadowParticlesC* s : {table, plain}) {
            // The switch is shared by all systems, so it is set before each system's turn: on for
            // the first, off for the second.
            Meadow::SetColorTablesForTests(s == table);
            s->RefreshColorTable();  // as the preparation does every frame
            // Marks the system as held, as it is when the dispatch starts a pass.
            Meadow::Store(s->isDoneThread, false);
            MeadowParticlesC::ThreadedCalculations(s);
        }
        // Back on after each pass, before the check, so that a failure, which leaves the test at
        // once, does not leave the tables off for the tests that follow.
        Meadow::SetColorTablesForTests(true);
        ASSERT_EQ(records(table), records(plain)) << "pass " << pass;
    }
    // Confirms that the two really took different ways: the first built a table and the second did
    // not.
    EXPECT_NE(table->lifetimeColorTable, nullptr);
    EXPECT_EQ(plain->lifetimeColorTable, nullptr);
}

// Nine frames must contain three passes, each in a frame whose number divides by 3.
TEST_F(MeadowCore, AnUpdateRateOfThreeCalculatesEveryThirdFrame)
{
    MeadowC* manager = MakeManager();
    // Without threads a pass runs inside the frame that starts it, so a change of the last time
    // can be assigned to that frame.
    manager->threadMethod = Meadow::ThreadMethod::NoThreads;
    MeadowParticlesC* system = MakeSystem("Slow", 4, [](MeadowParticlesC* s) { s->updateRate = 3; });
    UntilInitialized();
    Frames(2);
    std::vector<int> calculated;
    for (int i = 0; i < 9; ++i) {
        const float before = system->lastTimeUpdated;
        Frame();
        // The time of the last pass changes only when the system was calculated; the remainder of
        // the frame number is noted then, so the list shows how many passes there were and when.
        if (system->lastTimeUpdated != before)
            calculated.push_back(VexilEngine::Time::get_frameCount() % 3);
    }
    EXPECT_EQ(calculated, (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace MeadowTest
