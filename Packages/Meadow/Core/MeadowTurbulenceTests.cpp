// Turbulence and simplex noise: the tables, fastfloor, the noise against a plain rewrite of the same algorithm
// to the bit, the turbulence of one particle by type, axis and lifetime strength; and the global manipulators and
// the turbulence job on the manager's frames, alike on 0 and 7 workers.
#include "Packages/Meadow/Core/MeadowTurbulence.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"
#include "Packages/Meadow/Core/TestSupport/PlainSimplexNoise.h"

#include <cmath>
#include <cstring>
#include <random>
#include <set>

using Meadow::ManipulatorObjectC;
using Meadow::MANIPULATORTYPEC;
using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::SimplexNoise;
using Meadow::TURBULENCETYPE;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

// Checks the simplex noise and the turbulence built on it in three stages. The first tests take
// SimplexNoise alone: its tables, its rounding and its output bit for bit against PlainNoise. The
// MeadowTurbulence fixture then sets up one particle by hand, calls the turbulence on it directly
// and recomputes the expected velocity from the noise. Last, MeadowGlobalFrames runs eight systems
// for many frames and reduces them to one checksum, which has to be the same with 0 and 7 workers.
// Its Run restarts the engine environment, so two runs in one test begin alike.
TEST(MeadowSimplexNoise, TablesAndFastfloor)
{
    struct Case {
        double x;
        int32_t floor;
    };
    // Truncation followed by the subtraction: -0.5 truncates to 0 and gives -1, while -2.0 is
    // already whole and still drops to -3.
    for (const Case& c : {Case{0.5, 0}, Case{-0.5, -1}, Case{0.0, -1}, Case{-2.0, -3}, Case{2.0, 2}, Case{1.9, 1}})
        EXPECT_EQ(SimplexNoise::fastfloor(c.x), c.floor) << c.x;
    // 256 distinct integers with minimum 0 and maximum 255 can only be the numbers 0 to 255 once
    // each, so these three checks together prove a permutation.
    std::set<int32_t> values(SimplexNoise::p, SimplexNoise::p + 256);
    EXPECT_EQ(values.size(), 256u);
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), 255);
    EXPECT_EQ(SimplexNoise::Perm()[256 + 7], SimplexNoise::p[7]);
    const int32_t(*simplex)[4] = SimplexNoise::Simplex();
    EXPECT_EQ(std::vector<int32_t>(simplex[0], simplex[0] + 4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(simplex[63], simplex[63] + 4), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(std::vector<int32_t>(simplex[2], simplex[2] + 4), (std::vector<int32_t>{0, 0, 0, 0})) << "impossible";
    int possible = 0;
    // A row for a real ordering holds the ranks 0, 1, 2 and 3, which add up to 6, and four values
    // have 4! = 24 orderings. The remaining 40 rows belong to contradictory comparisons.
    for (int c = 0; c < 64; ++c)
        possible += (simplex[c][0] + simplex[c][1] + simplex[c][2] + simplex[c][3]) == 6 ? 1 : 0;
    EXPECT_EQ(possible, 24);
}

TEST(MeadowSimplexNoise, EqualsAPlainRewriteToTheBit)
{
    // At the origin the cell is (-1, -1, -1) and every offset 0.5.
    EXPECT_EQ(MeadowTest::PlainNoise::Floor(0.0), -1);
    const double origin = SimplexNoise::noise(0.0, 0.0, 0.0);
    const double plain = MeadowTest::PlainNoise::Noise3(0.0, 0.0, 0.0);
    // Comparing bytes is stricter than ==, which would let 0.0 pass for -0.0.
    EXPECT_EQ(std::memcmp(&origin, &plain, sizeof origin), 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> range(-300.0, 300.0);
    int differing = 0;
    double sumAbs = 0.0;
    for (int i = 0; i < 10000; ++i) {
        double x = range(random), y = range(random), z = range(random);
        if (i % 10 == 0)
            x = std::round(x), y = std::round(y);  // whole numbers: the non-positive cells one lower
        const double a = SimplexNoise::noise(x, y, z);
        const double b = MeadowTest::PlainNoise::Noise3(x, y, z);
        // Mismatches are counted and checked once after the loop, so a broken table gives one
        // failure with a total, not thousands of lines.
        differing += std::memcmp(&a, &b, sizeof a) != 0 ? 1 : 0;
        sumAbs += std::fabs(a);
        EXPECT_LE(std::fabs(a), 1.01);
    }
    EXPECT_EQ(differing, 0);
    // Needed beside the bit comparison, since two implementations that both returned 0 would agree
    // perfectly.
    EXPECT_GT(sumAbs / 10000.0, 0.05) << "the noise is not flat";
    // The 4D noise is continuous across a cell's face and bounded.
    const double w0 = SimplexNoise::noise(0.3, 0.7, 1.1, 2.0 - 1e-9), w1 = SimplexNoise::noise(0.3, 0.7, 1.1, 2.0);
    EXPECT_NEAR(w0, w1, 1e-6);
    // The four draws may be evaluated in any order, which does not matter because only the bound
    // is checked.
    for (int i = 0; i < 2000; ++i)
        EXPECT_LE(std::fabs(SimplexNoise::noise(range(random), range(random), range(random), range(random))), 1.01);
}

// One particle at (0.2, 0.3, 0.4) with velocity (1, 1, 1), half-way through a life of 2 s.
class MeadowTurbulence : public MeadowEngineTest {
protected:
    // The cache is written after UntilInitialized, so these values replace whatever start-up left
    // in slot 0.
    MeadowParticlesC* One()
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Turbulent", 1);
        UntilInitialized();
        (*system->meadowCache->simulate)[0] = true;
        (*system->meadowCache->position)[0] = Vector3{0.2f, 0.3f, 0.4f};
        (*system->meadowCache->life)[0] = 1.0f;
        return system;
    }
    // Puts the velocity back to (1, 1, 1) before each call, so pushes never add up and results can
    // be compared with each other. The step 0.5 and scale 1.5 passed here must agree with t and sc
    // in the test below, and the default strength with k.
    Vector3 Push(MeadowParticlesC* s, TURBULENCETYPE type, float timeScale, float strength = 2.0f)
    {
        (*s->meadowCache->velocity)[0] = Vector3{1, 1, 1};
        MeadowParticlesC::Turbulence(s, Transil::New<SimplexNoise>(), 0, 0.5f, type, timeScale, 1.5f, strength, false,
                                     nullptr);
        return (*s->meadowCache->velocity)[0];
    }
};

TEST_F(MeadowTurbulence, ThePushFollowsTheNoiseAndStopsOnConstrainedAxesAndAZeroLifetimeStrength)
{
    MeadowParticlesC* s = One();
    Meadow::Store(MeadowC::globalTime, 3.0f);
    const float k = 2.0f, t = 0.5f, sc = 1.5f;
    // The sample point is 1.5 * 1.2 = 1.8, 1.5 * 2.3 = 3.45 and 1.5 * 3.4 = 5.1. The sums are made
    // in float as written; the exact comparisons below depend on that rounding.
    const double x = sc * (0.2f + 1.0f), y = sc * (0.3f + 2.0f), z = sc * (0.4f + 3.0f);
    const Vector3 still = Push(s, TURBULENCETYPE::Simplex, 0.0f);
    // Each axis puts its own coordinate first, so one noise function gives three different pushes.
    // With k * t = 1 the velocity changes by the noise value itself.
    EXPECT_EQ(still.x, 1.0f + float(SimplexNoise::noise(x, y, z)) * k * t);
    EXPECT_EQ(still.y, 1.0f + float(SimplexNoise::noise(y, x, z)) * k * t);
    EXPECT_EQ(still.z, 1.0f + float(SimplexNoise::noise(z, x, y)) * k * t);
    const Vector3 moving = Push(s, TURBULENCETYPE::Simplex, 2.0f);
    // A time scale other than 0 selects the 4D noise, whose fourth coordinate is global time times
    // time scale, here 3 * 2 = 6.
    EXPECT_EQ(moving.y, 1.0f + 1.0f * (float(SimplexNoise::noise(y, x, z, double(3.0f * 2.0f))) * k * t));
    // A lifetime strength of 0: moving noise and Perlin add nothing, still noise ignores the curve.
    s->turbulenceApplyLifetimeStrength = true;
    s->turbulenceLifetimeStrength = Transil::New<VexilEngine::AnimationCurve>();
    // Both keys are 0 with zero tangents, so the curve reads 0 at whatever age the particle has.
    Meadow::AnimationCurveExtensions::Reset(s->turbulenceLifetimeStrength);
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 2.0f), (Vector3{1, 1, 1}));
    EXPECT_EQ(Push(s, TURBULENCETYPE::Perlin, 2.0f), (Vector3{1, 1, 1}));
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 0.0f), still);
    // Switched off again, or the curve would go on zeroing the pushes checked next.
    s->turbulenceApplyLifetimeStrength = false;
    // Perlin reads the system's own strength: 0 there stops it whatever was passed.
    EXPECT_NE(Push(s, TURBULENCETYPE::Perlin, 2.0f), (Vector3{1, 1, 1}));
    s->turbulenceStrength = 0.0f;
    EXPECT_EQ(Push(s, TURBULENCETYPE::Perlin, 2.0f), (Vector3{1, 1, 1}));
    // Simplex takes the strength passed in, so the system's own 0 changes nothing.
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 2.0f), moving);
    s->axisConstraints->x = s->axisConstraints->y = s->axisConstraints->z = true;
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 2.0f), (Vector3{1, 1, 1}));
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 0.0f), (Vector3{1, 1, 1}));
    // A particle not simulated is left alone.
    s->axisConstraints->x = s->axisConstraints->y = s->axisConstraints->z = false;
    (*s->meadowCache->simulate)[0] = false;
    // The constraints were lifted first, so only the simulate flag can be what stops this push.
    EXPECT_EQ(Push(s, TURBULENCETYPE::Simplex, 0.0f), (Vector3{1, 1, 1}));
}

// Eight fountains under one global attractor that tracks its particles, with simplex turbulence in its own job,
// on the manager's frames: the same records on 0 and 7 workers, every tracked particle listed once.
class MeadowGlobalFrames : public MeadowEngineTest {
protected:
    int32_t Workers() const override { return m_Workers; }
    // Runs the whole scene from a fresh environment and returns a checksum of the eight systems.
    // The test framework has already called SetUp once, hence the TearDown first; m_Workers
    // changes between the two so that the new environment starts with the new count.
    uint64_t Run(int32_t workers, int frames, Meadow::ThreadMethodComponent turbulenceMethod)
    {
        TearDown();
        m_Workers = workers;
        SetUp();
        // The same seed for each run, so that only the worker count differs between the runs
        // compared.
        Transil::SeedScriptRandomSource(7);
        MeadowC* manager = MakeManager();
        manager->turbulenceThreadMethod = turbulenceMethod;
        auto* m = Transil::New<ManipulatorObjectC>();
        m->type = MANIPULATORTYPEC::Attractor;
        m->size = 3.0f;
        m->strength = 3.0f;
        m->affects = 1;  // the default layer only
        m->trackParticles = true;
        VexilEngine::GameObject* centre = MakeObject("Global Attractor");
        centre->get_transform()->set_position(Vector3{0, 1, 0});
        m->transform->transform = centre->get_transform();
        manager->manipulators->Add(m);
        std::vector<MeadowParticlesC*> systems;
        for (int32_t i = 0; i < 8; ++i) {
            systems.push_back(MakeSystem("Fountain", 24, [&](MeadowParticlesC* s) {
                s->lifetime = 0.7f + 0.1f * float(i);
                s->applyInitialVelocity = true;
                s->initialVelocityMin = Vector3{-1.0f, 1.0f, -1.0f};
                s->initialVelocityMax = Vector3{1.0f, 3.0f, 1.0f};
                s->turbulenceType = TURBULENCETYPE::Simplex;
                s->turbulenceStrength = 4.0f;
                s->turbulenceTimeScale = 0.5f;
            }));
            // Two rows of four: system 5 stands at x = 1 - 1.5 = -0.5, z = 1.
            systems.back()->get_transform()->set_position(Vector3{float(i % 4) - 1.5f, 0, float(i / 4)});
        }
        // The attractor's mask 1 has only bit 0 set, so layer 3 falls outside it.
        systems.back()->get_gameObject()->set_layer(3);  // not affected
        Frames(frames);
        // The particle list and the caches are read below, so the jobs must have finished writing
        // them.
        MeadowC::WaitForJobs();
        std::set<std::pair<int32_t, int32_t>> listed;
        for (int32_t i = 0; i < m->particles->get_Count(); ++i) {
            Meadow::ManipulatorParticle* e = m->particles->get_Item(i);
            EXPECT_TRUE(listed.insert({e->particleSystemId, e->particleId}).second) << "listed twice";
            EXPECT_NE(e->particleSystemId, systems.back()->particleSystemId) << "another layer";
        }
        // Without at least one entry the two checks in the loop would pass without testing
        // anything.
        EXPECT_GT(listed.size(), 0u) << workers << " workers";
        // Multiplying before each addition makes the order of the systems count; overflow wraps,
        // as unsigned arithmetic does.
        uint64_t sum = 0;
        for (MeadowParticlesC* s : systems)
            sum = sum * 1000003u + Checksum(s);
        Transil::UnseedScriptRandomSource();
        return sum;
    }
    int32_t m_Workers = 0;
};

// The run without workers is the reference for the run with 7, separately for each method; results
// are not compared between methods.
TEST_F(MeadowGlobalFrames, TheGlobalAndTurbulenceJobsFollowTheCalculationsOnAnyNumberOfWorkers)
{
    for (Meadow::ThreadMethodComponent method :
         {Meadow::ThreadMethodComponent::OneForAll, Meadow::ThreadMethodComponent::OnePerSystem,
          Meadow::ThreadMethodComponent::InsideParticleCalculation}) {
        const int frames = method == Meadow::ThreadMethodComponent::OneForAll ? 1000 : 120;
        const uint64_t none = Run(0, frames, method);
        EXPECT_EQ(Run(7, frames, method), none) << int(method);
    }
}

}  // namespace
}  // namespace MeadowTest
