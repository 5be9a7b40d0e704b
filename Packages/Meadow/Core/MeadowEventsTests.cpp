// Particle events: the dispatch's rules (thresholds, inheritance, subscribers), timers and clones, the death
// dispatch with the tracking manipulators' callbacks, the enter and exit callbacks, and emissions from two systems
// into one, alike on 0 and 7 workers.
#include "Packages/Meadow/Core/MeadowEvents.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include <vector>

using Meadow::EVENTBROADCASTC;
using Meadow::EVENTINHERITANCEC;
using Meadow::EVENTTYPEC;
using Meadow::ManipulatorObjectC;
using Meadow::MANIPULATORTYPEC;
using Meadow::MeadowC;
using Meadow::MeadowEventC;
using Meadow::MeadowEventParticle;
using Meadow::MeadowParticlesC;
using Meadow::OnMeadowParticle;
using VexilEngine::Color32;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

// What the subscribers saw: the particle index and velocity of each call.
struct Seen {
    // Both lists hold copies taken during the call. A manipulator fills one record again for each
    // particle it reports, so keeping the pointer would leave later values in earlier entries.
    std::vector<int32_t> particles;
    std::vector<Vector3> velocities;
};

// The delegate captures the bare pointer, so the Seen has to outlive every raise of the event it
// is attached to.
OnMeadowParticle* Recorder(Seen* seen)
{
    return Transil::NewDelegateFromLambda<OnMeadowParticle>([seen](MeadowEventParticle* e) {
        seen->particles.push_back(e->particleId);
        seen->velocities.push_back(e->velocity);
    });
}

// A system of four living particles, one second into lives of 100 s, at the manager's time 50.
class MeadowEvents : public MeadowEngineTest {
protected:
    // setUp runs after sorting and lifetime are set, so a test can override both. The cache is
    // written by hand after initialization, with a velocity of (p, 0, 0) and a position of (0, p,
    // 0), so a value found later tells which particle it came from.
    MeadowParticlesC* Alive(const std::function<void(MeadowParticlesC*)>& setUp = {})
    {
        MakeManager();
        MeadowParticlesC* system = MakeSystem("Events", 4, [&](MeadowParticlesC* s) {
            s->sorting = Meadow::SORTINGC::Burst;
            s->lifetime = 100.0f;
            if (setUp)
                setUp(s);
        });
        UntilInitialized();
        MeadowC::waitForJobs = true;
        // The clock agrees with the cache below: a birth at 49 plus a life of 1 gives 50.
        Meadow::Store(MeadowC::globalTime, 50.0f);
        Meadow::MeadowCache* c = system->meadowCache;
        for (int32_t p = 0; p < 4; ++p) {
            (*c->birth)[p] = 49.0f;
            (*c->life)[p] = 1.0f;
            (*c->isNonBirthed)[p] = false;
            (*c->rebirth)[p] = true;
            (*c->velocity)[p] = Vector3{float(p), 0, 0};
            (*c->position)[p] = Vector3{0, float(p), 0};
        }
        return system;
    }
    // The recorder is attached before Initialize, and the event joins the system's list fully set
    // up. The returned event lets a test change fields such as the threshold or sendToManager
    // afterwards.
    MeadowEventC* Listener(MeadowParticlesC* system, EVENTTYPEC type, Seen* seen)
    {
        auto* e = Transil::New<MeadowEventC>();
        e->eventType = type;
        e->broadcastType = EVENTBROADCASTC::EventListeners;
        e->particleEvent += Recorder(seen);
        e->Initialize();
        system->events->Add(e);
        return e;
    }
};

TEST_F(MeadowEvents, ACollisionFiresFromItsThresholdAndAFailedOneStopsTheRest)
{
    MeadowParticlesC* system = Alive();
    Seen first, second;
    MeadowEventC* a = Listener(system, EVENTTYPEC::Collision, &first);
    // 1.0 is below every speed tried here, so when this event stays silent the cause is the first
    // event and not its own threshold.
    Listener(system, EVENTTYPEC::Collision, &second)->collisionThreshold = 1.0f;
    Listener(system, EVENTTYPEC::Birth, &second);  // another type: never reached by a collision
    struct Case {
        Vector3 preEventVelocity;
        size_t calls;
    };
    // The speeds are 4, 3 and 3.2, each on another axis. The expected counts put the first event's
    // default threshold above 3 and no higher than 3.2. At speed 3 the second event would pass its
    // own threshold of 1, yet 0 calls are expected of it.
    for (const Case& c : {Case{{4, 0, 0}, 1}, Case{{0, 3, 0}, 0}, Case{{0, 0, 3.2f}, 1}}) {
        // Cleared for each case, so the sizes count the calls of one dispatch.
        first.particles.clear();
        second.particles.clear();
        system->SendEvent(EVENTTYPEC::Collision, 2, c.preEventVelocity);
        EXPECT_EQ(first.particles.size(), c.calls) << c.preEventVelocity.y;
        EXPECT_EQ(second.particles.size(), c.calls) << "the second stops with the first";
    }
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_FALSE(first.particles.empty());
    EXPECT_EQ(first.particles[0], 2);
    // Disabled, the first is skipped and its threshold no longer stops the second.
    a->enabled = false;
    second.particles.clear();
    // Speed 2 lies below the first event's threshold and above the second's 1.0, so the second can
    // fire only if the disabled event is passed over without its test.
    system->SendEvent(EVENTTYPEC::Collision, 1, Vector3{0, 2, 0});
    EXPECT_EQ(second.particles, (std::vector<int32_t>{1}));
}

TEST_F(MeadowEvents, TheEmittedParticleTakesWhatItsInheritanceSaysAndWaitsForTheTargetsFrame)
{
    MeadowParticlesC* target = nullptr;
    // With the local velocity off and the initial velocity on, the Source velocity of a particle
    // comes from initialVelocity alone, which keeps the sums below simple.
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) {
        s->applyInitialLocalVelocity = false;
        s->applyInitialVelocity = true;
    });
    target = MakeSystem("Target", 8, [](MeadowParticlesC* s) { s->source = Meadow::SOURCEC::Script; });
    UntilInitialized();
    // The clock is set once more because the second UntilInitialized ran after Alive had set it.
    Meadow::Store(MeadowC::globalTime, 50.0f);
    (*system->meadowCache->initialVelocity)[3] = Vector3{0, 1, 0};
    (*system->meadowCache->targetPosition)[3] = Vector3{7, 0, 0};
    // Every event made here takes its position from the source's targetPosition and its color from
    // eventColor. The velocity mode and its multiplier are what vary.
    auto makeEvent = [&](EVENTINHERITANCEC velocity, float multiplier) {
        auto* e = Transil::New<MeadowEventC>();
        e->eventType = EVENTTYPEC::Death;
        e->target = target;
        e->eventInheritancePosition = EVENTINHERITANCEC::Source;
        e->eventInheritanceVelocity = velocity;
        e->eventInheritanceColor = EVENTINHERITANCEC::User;
        e->eventColor = Color32{10, 20, 30, 255};
        e->velocityMultiplier = multiplier;
        e->Initialize();
        system->events->Add(e);
        return e;
    };
    // Two Source events without the local velocity: the second starts from the first's multiplied velocity.
    makeEvent(EVENTINHERITANCEC::Source, 2.0f);
    makeEvent(EVENTINHERITANCEC::Source, 1.0f);
    // The dispatch only queues: both emissions sit in the target's pendingEmissions until
    // ApplyPendingEmissions writes them into its cache.
    system->SendEvent(EVENTTYPEC::Death, 3);
    ASSERT_EQ(target->pendingEmissions->get_Count(), 2);
    EXPECT_EQ(target->pendingEmissions->get_Item(0)->velocity, (Vector3{0, 2, 0}));
    // Traced: the first event gives (0, 1, 0) x 2 = (0, 2, 0), and the second gives ((0, 2, 0) +
    // (0, 1, 0)) x 1 = (0, 3, 0). Had the second started afresh, it would give (0, 1, 0).
    EXPECT_EQ(target->pendingEmissions->get_Item(1)->velocity, (Vector3{0, 3, 0}));
    EXPECT_EQ(target->pendingEmissions->get_Item(1)->position, (Vector3{7, 0, 0}));
    EXPECT_EQ(target->pendingEmissions->get_Item(1)->color.g, 20);
    EXPECT_EQ(target->ApplyPendingEmissions(), 2);
    EXPECT_EQ(target->pendingEmissions->get_Count(), 0);
    // Slot 1 holds the second emission, as the queue is applied in order to a target that had
    // emitted nothing before.
    EXPECT_EQ((*target->meadowCache->targetPosition)[1], (Vector3{7, 0, 0}));
    EXPECT_EQ((*target->meadowCache->scriptedColor)[1].b, 30);
    // An inactive target receives nothing.
    target->get_gameObject()->SetActive(false);
    // The events are initialized again so that they are set up against a target that is already
    // inactive.
    for (int32_t i = 0; i < system->events->get_Count(); ++i)
        system->events->get_Item(i)->Initialize();
    system->SendEvent(EVENTTYPEC::Death, 3);
    EXPECT_EQ(target->pendingEmissions->get_Count(), 0);
}

TEST_F(MeadowEvents, ATimerTicksOnTheThirdFrameOfPointFourAndAClonedEventKeepsItsSubscribers)
{
    Meadow::Store(MeadowC::globalDeltaTime, 0.4f);
    auto* e = Transil::New<MeadowEventC>();
    e->eventType = EVENTTYPEC::Time;
    std::vector<bool> ticks;
    // The timer reads 0.4, 0.8 and then 1.2, where it ticks. The default threshold is therefore
    // above 0.8 and at most 1.2.
    for (int i = 0; i < 4; ++i)
        ticks.push_back(e->UpdateTime());
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, false}));
    // The overshoot of the tick is dropped. Were it carried over, the fourth frame would leave
    // more than 0.4.
    EXPECT_FLOAT_EQ(e->timer, 0.4f) << "restarted from 0";

    Seen seen;
    e->particleEvent += Recorder(&seen);
    e->sendToManager = true;
    // The timer stands at 0.4 and sendToManager is true at this point, so the two expectations
    // below show that Clone resets them and does not just copy defaults.
    MeadowEventC* copy = e->Clone();
    EXPECT_EQ(copy->timer, 0.0f);
    EXPECT_FALSE(copy->sendToManager);
    copy->Initialize();
    auto* record = Transil::New<MeadowEventParticle>();
    record->particleId = 5;
    copy->SendParticleEvent(record);
    EXPECT_EQ(seen.particles, (std::vector<int32_t>{5}));
    // A copy of the record resets the two loop flags.
    record->isNonBirthed = record->isFirstLoop = true;
    record->size = 3.0f;
    // The size shows that ordinary fields are copied. GetParticles of a manipulator hands out such
    // clones, so its records carry these two flags as false.
    MeadowEventParticle* kept = record->Clone();
    EXPECT_EQ(kept->size, 3.0f);
    EXPECT_FALSE(kept->isNonBirthed);
    EXPECT_FALSE(kept->isFirstLoop);
}

TEST_F(MeadowEvents, ADeathOfANonLoopingSystemFiresOnlyInTheFirstLoopAndTheManipulatorsDeathStillRuns)
{
    MeadowParticlesC* system = Alive([](MeadowParticlesC* s) { s->loop = false; });
    Seen deaths, manager, tracked;
    // With sendToManager, one death is reported to the event's own subscriber and to the
    // manager's. The manipulator's callback makes a third, separate path.
    Listener(system, EVENTTYPEC::Death, &deaths)->sendToManager = true;
    MeadowC::particleEventDeath += Recorder(&manager);
    MeadowC::CheckEvents();  // the manager's next frame sees the subscriber
    auto* m = Transil::New<ManipulatorObjectC>();
    // Tracking and the subscriber must both be in place before Update, which notes whether a death
    // subscriber exists only while trackParticles is set.
    m->trackParticles = true;
    m->particleEventDeath += Recorder(&tracked);
    m->transform->SetFromTransform(MakeObject("Tracker")->get_transform());
    m->Update();
    system->manipulators->Add(m);
    system->hasEventManipulatorLocal = true;
    // The two particles are listed by hand, as no pass over the volume runs in this test.
    m->AddParticle(system->particleSystemId, 0);
    m->AddParticle(system->particleSystemId, 1);
    (*system->meadowCache->isFirstLoop)[0] = true;
    (*system->meadowCache->isFirstLoop)[1] = false;
    MeadowParticlesC::SendDeathEvents(system, 0);
    MeadowParticlesC::SendDeathEvents(system, 1);
    EXPECT_EQ(deaths.particles, (std::vector<int32_t>{0}));
    EXPECT_EQ(manager.particles, (std::vector<int32_t>{0}));
    EXPECT_EQ(tracked.particles, (std::vector<int32_t>{0, 1})) << "whatever the loop";
    // A death also takes the particle off the manipulator's list, whether or not the event fired.
    EXPECT_EQ(m->TrackedCount(), 0);
    EXPECT_TRUE((*system->meadowCache->isNonBirthed)[1]);
    // Not born (any more): no event.
    MeadowParticlesC::SendDeathEvents(system, 0);
    // Particle 0 is still in its first loop, so its isNonBirthed flag, set by the first death, is
    // what stops a second report.
    EXPECT_EQ(deaths.particles.size(), 1u);
}

TEST_F(MeadowEvents, EnteringAndLeavingInConsecutivePassesCallsEachOnceOnlyWithSubscribers)
{
    // The second round shows that the tracking list is kept even when nobody listens.
    for (bool subscribed : {true, false}) {
        auto* m = Transil::New<ManipulatorObjectC>();
        m->type = MANIPULATORTYPEC::Attractor;
        m->size = 2.0f;
        // The strength must not be 0: such a manipulator is rejected before the tracking is
        // reached, and nothing would be listed.
        m->strength = 1.0f;
        m->trackParticles = true;
        Seen enter, exit;
        if (subscribed) {
            m->particleEventEnter += Recorder(&enter);
            m->particleEventExit += Recorder(&exit);
        }
        MeadowParticlesC* system = Alive([m](MeadowParticlesC* s) { s->manipulators->Add(m); });
        // With a size of 2, three particles at distance 9 lie outside and particle 2 at distance 1
        // lies inside.
        for (int32_t p = 0; p < 4; ++p)
            (*system->meadowCache->position)[p] = Vector3{9, 0, 0};
        (*system->meadowCache->position)[2] = Vector3{1, 0, 0};
        system->t = 0.0f;
        m->transform->SetFromTransform(MakeObject("Tracker")->get_transform());
        // Update has to come before the pass. It makes the transform available and notes the
        // subscribers, and without it the manipulator would be skipped.
        m->Update();
        MeadowParticlesC::ThreadedCalculations(system);
        EXPECT_EQ(m->TrackedCount(), 1);
        // The argument is a place in the tracking list, not a particle index: place 0 holds
        // particle 2.
        EXPECT_EQ(m->GetParticle(0)->particleId, 2);
        EXPECT_EQ(m->GetParticle(-1), nullptr);
        EXPECT_EQ(m->GetParticle(1), nullptr) << "the count itself";
        EXPECT_EQ(m->GetParticles()->get_Count(), 1);
        (*system->meadowCache->position)[2] = Vector3{9, 0, 0};
        // The second pass finds particle 2 listed but outside, which is the one combination that
        // raises the exit.
        MeadowParticlesC::ThreadedCalculations(system);
        EXPECT_EQ(m->TrackedCount(), 0);
        EXPECT_EQ(m->GetParticle(0), nullptr) << "an empty list";
        EXPECT_EQ(enter.particles, subscribed ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        EXPECT_EQ(exit.particles, subscribed ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        // Each round gets a fresh engine and manager. The SetUp after the last round leaves the
        // fixture ready for the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

// Two fountains whose deaths emit into one spark system, on the manager's frames: the sparks are the same on 0
// and 7 workers, and every one of them is applied before the sparks hand their records over.
class MeadowEventFrames : public MeadowEngineTest {
protected:
    // The count is assigned between TearDown and SetUp in Run, so the engine of each run starts
    // with its own number of workers.
    int32_t Workers() const override { return m_Workers; }
    uint64_t Run(int32_t workers)
    {
        // The framework has already called SetUp before the test body, so that engine goes first.
        TearDown();
        m_Workers = workers;
        SetUp();
        // The same seed for every run, or the random initial velocities would differ and the
        // checksums with them.
        Transil::SeedScriptRandomSource(7);
        MakeManager();
        MeadowParticlesC* sparks = MakeSystem("Sparks", 64, [](MeadowParticlesC* s) {
            s->source = Meadow::SOURCEC::Script;
            s->lifetime = 0.5f;
        });
        for (int32_t i = 0; i < 2; ++i) {
            MakeSystem(i == 0 ? "Left" : "Right", 20, [&](MeadowParticlesC* s) {
                // Lifetimes of 0.3 and 0.4 put the deaths of the two fountains out of step, so
                // their emissions interleave in different ways over the frames.
                s->lifetime = 0.3f + 0.1f * float(i);
                s->applyInitialVelocity = true;
                s->initialVelocityMin = Vector3{-1.0f, 2.0f, 0.0f};
                s->initialVelocityMax = Vector3{1.0f, 3.0f, 0.0f};
                s->threadMethod = Meadow::ThreadMethodLocal::OnePerSystem;
                auto* e = Transil::New<MeadowEventC>();
                e->eventType = EVENTTYPEC::Death;
                e->target = sparks;
                e->eventInheritancePosition = EVENTINHERITANCEC::Particle;
                e->eventInheritanceVelocity = EVENTINHERITANCEC::Particle;
                s->events->Add(e);
            });
        }
        Frames(90);
        // The jobs must be finished before the cache is read, as workers may still be writing to
        // it.
        MeadowC::WaitForJobs();
        int32_t alive = 0;
        for (int32_t p = 0; p < sparks->particleCount; ++p)
            alive += (*sparks->meadowCache->simulate)[p] ? 1 : 0;
        // Guards against an empty success: two runs without a living spark could match and prove
        // nothing. The next check likewise requires more than one entry in eventControlledBy.
        EXPECT_GT(alive, 0) << workers << " workers";
        EXPECT_GT(sparks->eventControlledBy->get_Count(), 1);
        const uint64_t sum = Checksum(sparks);
        // The random source is released before returning, so the seed does not reach into later
        // tests.
        Transil::UnseedScriptRandomSource();
        return sum;
    }
    int32_t m_Workers = 0;
};

TEST_F(MeadowEventFrames, TwoSystemsEmittingIntoOneGiveTheSameSparksOnZeroAndSevenWorkers)
{
    // The run without workers is the reference. Seven workers are tried twice because the
    // scheduling of threads can differ from one run to the next.
    const uint64_t none = Run(0);
    EXPECT_EQ(Run(7), none);
    EXPECT_EQ(Run(7), none);
}

}  // namespace
}  // namespace MeadowTest
