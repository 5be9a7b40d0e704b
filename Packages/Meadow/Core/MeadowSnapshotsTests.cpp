// Snapshots: the transition curves, saving and naming, loading by index and name with the clock moved on, the
// transition's blend when the counts differ, and loads of damaged stored particles and of a copy that fails.
#include "Packages/Meadow/Core/MeadowSnapshots.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Platform/Transil/String.h"

#include <cmath>

using Meadow::INDIVIDUALTRANSITIONTYPEC;
using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::MeadowSave;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

TEST(MeadowTransitionCurves, EaseInEaseOutAndLinear)
{
    EXPECT_NEAR(MeadowParticlesC::TransitionType(INDIVIDUALTRANSITIONTYPEC::EaseIn, 0.5f), 0.29289f, 1e-5f);
    EXPECT_NEAR(MeadowParticlesC::TransitionType(INDIVIDUALTRANSITIONTYPEC::EaseOut, 0.5f), 0.70711f, 1e-5f);
    // Linear hands its input back even beyond 1, while EaseIn holds it at 1 first: without the
    // clamp the same curve would reach 1 - cos(pi) = 2 here.
    EXPECT_EQ(MeadowParticlesC::TransitionType(INDIVIDUALTRANSITIONTYPEC::Linear, 1.3f), 1.3f);
    EXPECT_EQ(MeadowParticlesC::TransitionType(INDIVIDUALTRANSITIONTYPEC::EaseIn, 2.0f), 1.0f) << "clamped";
}

// A system of n particles with long lives, saved once it runs.
class MeadowSnapshots : public MeadowEngineTest {
protected:
    // The lifetime of 100 seconds outlasts the time the tests let pass, so no particle is born
    // again between a save and its load. The y velocity lies between 1 and 2, so each particle
    // moves away from its start.
    MeadowParticlesC* Running(int32_t n)
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Saved", n, [](MeadowParticlesC* s) {
            s->sorting = Meadow::SORTINGC::Burst;
            s->lifetime = 100.0f;
            s->applyInitialVelocity = true;
            s->initialVelocityMin = Vector3{-1, 1, -1};
            s->initialVelocityMax = Vector3{1, 2, 1};
        });
        UntilInitialized();
        Frames(5);
        return system;
    }
    // Saving ends in a later frame, so the helper runs up to five frames until the list has grown,
    // then waits for the jobs before the stored arrays are read. It hands back the last entry,
    // which is the new one because saves are appended.
    MeadowSave* SaveNow(MeadowParticlesC* system, const char* name = nullptr)
    {
        const int32_t before = system->snapshots->get_Count();
        if (name != nullptr)
            system->SaveSnapshot(Transil::String::New(name));
        else
            system->SaveSnapshot();
        for (int i = 0; i < 5 && system->snapshots->get_Count() == before; ++i)
            Frame();
        MeadowC::WaitForJobs();
        EXPECT_EQ(system->snapshots->get_Count(), before + 1);
        return system->snapshots->get_Item(system->snapshots->get_Count() - 1);
    }
    // Runs one frame before it asks, so that a load which has only been requested gets a chance to
    // start. A failed ASSERT leaves only this helper: the calling test goes on with its next line.
    void UntilLoaded(MeadowParticlesC* system, int limit = 200)
    {
        Frame();
        for (int i = 0; i < limit && (system->IsLoading() || system->InTransition()); ++i)
            Frame();
        MeadowC::WaitForJobs();
        ASSERT_FALSE(system->IsLoading());
    }
};

TEST_F(MeadowSnapshots, SavesAreNamedInTurnAndFoundByIndexOrTrimmedName)
{
    MeadowParticlesC* system = Running(8);
    EXPECT_EQ(system->LoadSnapshot(0), -1) << "nothing to load";
    MeadowSave* first = SaveNow(system);
    MeadowSave* second = SaveNow(system);
    EXPECT_EQ(first->name->ToUtf8(), "New Snapshot 1");
    EXPECT_EQ(second->name->ToUtf8(), "New Snapshot 2");
    SaveNow(system, "Third");
    // An index past the end wraps: with three snapshots, 7 % 3 = 1. A negative index does not wrap
    // and gives -1, as the next load shows.
    EXPECT_EQ(system->LoadSnapshot(7), 1);
    UntilLoaded(system);
    EXPECT_EQ(system->LoadSnapshot(-2), -1);
    // Blanks and tabs around the name are cut off before the comparison, but case still counts, so
    // "third" finds nothing.
    EXPECT_EQ(system->LoadSnapshot(Transil::String::New("  Third \t")), 2);
    UntilLoaded(system);
    EXPECT_EQ(system->LoadSnapshot(Transil::String::New("third")), -1) << "names compare exactly";
    // A snapshot's hidden system saves nothing.
    MeadowParticlesC* hidden = first->settings;
    ASSERT_TRUE(hidden->isSnapshot);
    hidden->SaveSnapshot();
    Frames(3);
    EXPECT_EQ(hidden->snapshots->get_Count(), 0);
    // The manager's list must not hold the hidden system, or it would be run along with the
    // ordinary ones.
    EXPECT_FALSE(Meadow::Load(MeadowC::reference)->particleSystems->Contains(hidden));
}

TEST_F(MeadowSnapshots, ALoadMovesEveryBirthAndDeathByTheTimeSinceTheSave)
{
    MeadowParticlesC* system = Running(8);
    // The clock is moved well past the births first, so that the births and the time of the save
    // are clearly different numbers.
    while (Meadow::Load(MeadowC::globalTime) < 10.0f)
        Frame(0.25);
    MeadowSave* save = SaveNow(system);
    const float saved = save->settings->timeOfSnapshot;
    // Copied by value, so the later comparison cannot end up reading an array that the load itself
    // has written.
    std::vector<float> births(8), deaths(8);
    for (int32_t p = 0; p < 8; ++p) {
        births[p] = (*save->settings->snapshotData->birth)[p];
        deaths[p] = (*save->settings->snapshotData->death)[p];
    }
    // The slack of 0.01 keeps a rounding error in the summed clock from costing one more frame of
    // 0.25 seconds.
    while (Meadow::Load(MeadowC::globalTime) < saved + 15.0f - 0.01f)
        Frame(0.25);
    save->transitionMultiplier = 0.0f;  // at once, although the system would blend
    system->loadTransition = true;
    system->LoadSnapshot(0);
    EXPECT_FALSE(system->InTransition());
    UntilLoaded(system);
    // The shift is measured on particle 0, with room for the frames the load itself takes. The
    // other particles must then show the same shift to within a thousandth, so that ages and
    // remaining lives keep their relation to each other.
    const float moved = (*system->meadowCache->birth)[0] - births[0];
    EXPECT_NEAR(moved, 15.0f, 0.6f);
    for (int32_t p = 0; p < 8; ++p) {
        EXPECT_NEAR((*system->meadowCache->birth)[p] - births[p], moved, 1e-3f) << p;
        EXPECT_NEAR((*system->meadowCache->death)[p] - deaths[p], moved, 1e-3f) << p;
    }
}

TEST_F(MeadowSnapshots, FewerStoredParticlesFadeTheRestAndMoreStartTransparentAtTheFirstOnes)
{
    // The first pair stores fewer particles than the loading system has, the second stores more.
    // Either way the transition has to pair up particles that have no partner of their own index.
    for (const auto& [stored, live] : {std::pair<int32_t, int32_t>{50, 100}, {150, 100}}) {
        MeadowParticlesC* donor = Running(stored);
        MeadowSave* save = SaveNow(donor);
        MeadowParticlesC* system = MakeSystem("Loading", live, [](MeadowParticlesC* s) {
            s->sorting = Meadow::SORTINGC::Burst;
            s->lifetime = 100.0f;
        });
        UntilInitialized();
        Frames(3);
        MeadowC::WaitForJobs();
        // The donor's snapshot goes straight into the other system's list; this is how the stored
        // and the live counts come to differ.
        system->snapshots->Add(save);
        system->loadTransition = true;
        system->loadTransitionTime = 1.0f;
        save->transitionType = INDIVIDUALTRANSITIONTYPEC::Linear;
        const Vector3 startOf0 = (*system->meadowCache->position)[0];
        // Made to wait for a moment without blending: the transition starts from here.
        ASSERT_EQ(system->LoadSnapshot(0), 0);
        ASSERT_TRUE(system->InTransition());
        // These frames have to end inside the transition of one second, since the alphas below are
        // checked strictly between their start and end values.
        Frames(31);
        MeadowC::WaitForJobs();
        auto& shown = *system->particleCache;
        if (stored < live) {
            // Particle 75 blends towards stored particle 25 and fades.
            EXPECT_LT(shown[75].m_Color.a, 255);
            EXPECT_GT(shown[75].m_Color.a, 0);
        } else {
            // The particle cache has already grown to 150 during the blend, otherwise index 120
            // would lie outside it.
            ASSERT_EQ(system->particleCache->Length(), stored);
            // Particle 120 started at particle 20's place, transparent, and is on its way to stored particle 120.
            EXPECT_GT(shown[120].m_Color.a, 0);
            EXPECT_LT(shown[120].m_Color.a, (*save->settings->snapshotData->color)[120].a);
        }
        UntilLoaded(system);
        // Once the blend is over the system has the stored count: the faded particles 50 to 99 are
        // gone in the first case, and 100 to 149 stay in the second.
        EXPECT_EQ(system->particleCount, stored);
        EXPECT_FALSE(system->InTransition());
        EXPECT_NE((*system->meadowCache->position)[0], startOf0);
        // Running makes a manager each time, so the fixture is taken down and set up again between
        // the cases. Pointers from the finished case must not be used after this.
        TearDown();
        SetUp();
    }
}

TEST_F(MeadowSnapshots, DamagedStoredParticlesLoadTheConsistentPartOrNothing)
{
    MeadowParticlesC* system = Running(8);
    MeadowSave* save = SaveNow(system);
    Meadow::MeadowCache* data = save->settings->snapshotData;
    // A short array bounds the load; a non-finite number reads as 0.
    data->size = Transil::Array<float>::New(5);
    (*data->size)[1] = std::nanf("");
    (*data->position)[2] = Vector3{INFINITY, 0, 0};
    EXPECT_EQ(save->ConsistentCount(), 5);
    system->LoadSnapshot(0);
    UntilLoaded(system);
    EXPECT_EQ(system->particleCount, 5);
    EXPECT_TRUE(std::isfinite((*system->meadowCache->size)[1]));
    EXPECT_TRUE(std::isfinite((*system->particleCache)[1].m_Size));
    EXPECT_TRUE(std::isfinite((*system->meadowCache->position)[2].x));
    // A missing array: nothing is loaded, and the system loads again afterwards.
    data->velocity = nullptr;
    EXPECT_EQ(save->ConsistentCount(), 0);
    system->LoadSnapshot(0);
    UntilLoaded(system);
    // The count is still 5 from the load before, which shows that the refused load left the system
    // as it was.
    EXPECT_EQ(system->particleCount, 5);
    // A copy that raises leaves the snapshot and the system loadable.
    MeadowSave* good = SaveNow(system);
    Meadow::SetSnapshotCopyFaultForTests(true);
    // The hook affects one copy only: this load uses it up, and the second load of the same index
    // runs normally. The loading flag has to be cleared on the failing path too, or the snapshot
    // would stay busy.
    system->LoadSnapshot(1);
    UntilLoaded(system);
    EXPECT_FALSE(good->IsLoading());
    EXPECT_EQ(system->LoadSnapshot(1), 1);
    UntilLoaded(system);
    Frames(3);
    EXPECT_TRUE(system->IsAlive());
}

}  // namespace
}  // namespace MeadowTest

#include "Packages/Meadow/Fuzz/MeadowSnapshotRun.h"

#include "TestSupport/LogCapture.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace MeadowTest {
namespace {

// The fuzz target's run (Fuzz/MeadowSnapshotRun.h) over random snapshots and states, and over ones made of the
// values that break arithmetic: every record handed to the engine stays finite.
TEST_F(MeadowSnapshots, RandomSnapshotsAndStatesHandTheEngineOnlyFiniteRecords)
{
    MakeManager();
    Frame();
    ASSERT_TRUE(MeadowC::IsReady());
    int failedRun = -1;
    std::string text, failedSeeds;
    {
        LogCapture log;
        // A fixed seed makes the runs repeatable, so the number of a failing run is enough to get
        // the same bytes again.
        Transil::Random* random = Transil::Random::New(13);
        std::vector<uint8_t> bytes(512);
        const float hostile[] = {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0.0f, -0.0f, 1e-38f, 2.0f};
        for (int run = 0; run < 200; ++run) {
            // Each word of four bytes becomes a float two times out of three and raw random bits
            // otherwise. Even runs draw from the nine hostile values, odd runs from the range -2
            // to 6.
            for (size_t i = 0; i < bytes.size(); i += 4) {
                const float value =
                    run % 2 == 0 ? hostile[random->NextRange(0, 9)] : float(random->NextDouble() * 8.0 - 2.0);
                uint32_t word = uint32_t(random->Next());
                if (random->NextRange(0, 3) != 0)
                    std::memcpy(&word, &value, 4);
                std::memcpy(&bytes[i], &word, 4);
            }
            // Set after the fill, which would otherwise overwrite both bytes.
            bytes[0] = uint8_t(random->NextRange(0, 40));  // counts the run can afford
            bytes[1] = 0;
            if (!Meadow::Fuzz::RunSnapshot(bytes.data(), bytes.size())) {
                failedRun = run;
                break;
            }
        }
        // The fuzz target's seeds: stored whole (a real transition), short and not-a-number.
        const std::string here = __FILE__;
        const std::string seeds = here.substr(0, here.rfind("/Core/")) + "/Fuzz/SnapshotSeeds/";
        for (const char* name : {"stored-fitting", "stored-short", "stored-nan", "empty"}) {
            std::ifstream file(seeds + name, std::ios::binary);
            const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file.good() && !seed.empty())
                failedSeeds += std::string(name) + " (unread) ";
            else if (!Meadow::Fuzz::RunSnapshot(seed.data(), seed.size()))
                failedSeeds += std::string(name) + " ";
        }
        text = log.Stop();
    }
    // Checked after the capture has ended, with the start of the captured log attached to explain
    // a failure.
    EXPECT_EQ(failedRun, -1) << text.substr(0, 2000);
    EXPECT_EQ(failedSeeds, "") << text.substr(0, 2000);
}

}  // namespace
}  // namespace MeadowTest
