// A tween's life on the engine's frame loop: its steps against the float32 reference, delays, callbacks and
// their order, loops, the conflict check, pause, resume, stop and count, and the faults built soundly.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HashTweenLifecycleTestsFile {

using namespace Packages;
using namespace VexilEngine;
using Transil::String;
using TweenTest::g_Calls;
using TweenTest::Listener;
using TweenTest::TweenEngineTest;

namespace {

using Strings = std::vector<std::string>;

Transil::Object* F(float value) { return Transil::BoxValue(value); }
Transil::Object* V(float x, float y, float z) { return Transil::BoxValue(Vector3{x, y, z}); }
String* S(const char* text) { return String::New(text); }

class HashTweenLifecycle : public TweenEngineTest {
protected:
    GameObject* MakeListening(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<Listener>();
        return object;
    }
    static Vector3 Position(GameObject* object) { return object->get_transform()->get_position(); }
    static int Running(GameObject* object) { return HashTween::Count(object); }
};

}  // namespace

TEST_F(HashTweenLifecycle, AMoveToStepsOnTheFloat32ReferenceAndEndsExactlyOnItsGoal)
{
    GameObject* mover = MakeObject("Mover");
    HashTween::MoveTo(mover, Vector3{1, 2, 3}, 1.0f);
    EXPECT_EQ(HashTween::Count(), 1);
    // Nothing runs before the next frame; that frame's Start starts it (no delay) and its Update applies the
    // start value.
    EXPECT_EQ(Position(mover), Vector3::get_zero());
    Frame(0.05);
    Vector3 at = Position(mover);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    float running = Time::get_deltaTime();
    int frames = 1;
    while (running < 1.0f) {
        Frame(0.05);
        ++frames;
        float p = running / 1.0f;
        at = Position(mover);
        EXPECT_EQ(at.x, Easing::easeOutExpo(0, 1, p)) << frames;
        EXPECT_EQ(at.y, Easing::easeOutExpo(0, 2, p)) << frames;
        EXPECT_EQ(at.z, Easing::easeOutExpo(0, 3, p)) << frames;
        running += Time::get_deltaTime();
        ASSERT_LT(frames, 100);
    }
    // The completing frame snaps to the goal, the tween disposes of itself.
    Frame(0.05);
    at = Position(mover);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);
    EXPECT_EQ(HashTween::Count(), 0);
    Frame(0.05);
    EXPECT_EQ(mover->GetComponents<HashTween>()->Length(), 0);
}

TEST_F(HashTweenLifecycle, ValueTweensReportEveryStepAndTheExactEndAndCallbacksComeInOrder)
{
    GameObject* listener = MakeListening("Listener");
    HashTween::ValueTo(
        listener, HashTween::HashOf(S("from"), Transil::BoxValue(int32_t(0)), S("to"), Transil::BoxValue(int32_t(10)),
                                    S("time"), F(0.1f), S("onstart"), S("OnStart"), S("onupdate"), S("OnValue"),
                                    S("oncomplete"), S("OnNote"), S("oncompleteparams"), S("done")));
    Frames(6, 0.05);
    ASSERT_GE(g_Calls.size(), 4u);
    EXPECT_EQ(g_Calls.front(), "OnStart");
    EXPECT_EQ(g_Calls[1], "OnValue 0");  // the first step applies the start value
    // The completion's own step reports exactly "to", once more after the snap, then completes.
    EXPECT_EQ(g_Calls[g_Calls.size() - 2], "OnValue 10");
    EXPECT_EQ(g_Calls.back(), "OnNote done");
}

// 20 tiles gliding as the board glides them (a value tween from 0 to 1 whose steps and arrival are messages to
// the tile): once launched, 100 frames send nothing by name, and every tile still takes each step's value in
// order, the exact end once (the report after the snap), then its arrival once.
TEST_F(HashTweenLifecycle, GlidingTilesSendNothingByNameOnceLaunchedAndStillTakeEveryStep)
{
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 20; ++i) {
        tiles.push_back(MakeObject(("Tile" + std::to_string(i)).c_str()));
        tiles.back()->AddComponent<TweenTest::Glider>();
        GameObject* self = tiles.back();
        HashTween::ValueTo(self, HashTween::HashOf(S("from"), F(0.0f), S("to"), F(1.0f), S("delay"), F(0.0f),
                                                   S("speed"), F(3.0f + 0.05f * float(i)), S("onupdate"),
                                                   S("StepTowardsTarget"), S("onupdatetarget"), self, S("oncomplete"),
                                                   S("PositionAcquired"), S("oncompletetarget"), self));
    }
    Frame(0.05);  // each Start launches its tween and takes the first step
    const UInt64 sentBefore = ScriptMessagesSentByName();
    Frames(100, 0.02);
    EXPECT_EQ(ScriptMessagesSentByName(), sentBefore);
    EXPECT_EQ(HashTween::Count(), 0);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Tile" + std::to_string(i);
        SCOPED_TRACE(name);
        std::vector<float> steps;
        int arrivals = 0;
        bool arrivedLast = false;
        for (const std::string& call : g_Calls) {
            if (call.rfind(name + " ", 0) != 0)
                continue;
            arrivedLast = call == name + " Acquired";
            if (arrivedLast)
                ++arrivals;
            else
                steps.push_back(std::stof(call.substr(name.size() + 6)));
        }
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front(), 0.0f);
        for (size_t k = 1; k < steps.size(); ++k)
            EXPECT_LE(steps[k - 1], steps[k]) << k;
        EXPECT_EQ(steps[steps.size() - 1], 1.0f);
        EXPECT_LT(steps[steps.size() - 2], 1.0f);
        EXPECT_EQ(arrivals, 1);
        EXPECT_TRUE(arrivedLast);
    }
}

// A message reaches every behaviour of its object that has the method, in component order, with the step's
// value; one the direct call cannot make (a double parameter) is still sent by name and converted by the
// engine; a method no behaviour has calls nothing and says nothing, as a send that requires no receiver.
TEST_F(HashTweenLifecycle, MessageCallbacksReachEveryReceiverAndLeaveConversionsToTheEngine)
{
    GameObject* both = MakeObject("Both");
    both->AddComponent<TweenTest::Glider>();
    both->AddComponent<TweenTest::GliderEcho>();
    HashTween::ValueTo(both, HashTween::HashOf(S("from"), F(0.0f), S("to"), F(2.0f), S("time"), F(0.1f), S("easetype"),
                                               S("linear"), S("onupdate"), S("StepTowardsTarget")));
    GameObject* doubled = MakeObject("Doubled");
    doubled->AddComponent<TweenTest::Glider>();
    HashTween::ValueTo(doubled, HashTween::HashOf(S("from"), F(0.0f), S("to"), F(0.5f), S("time"), F(0.1f),
                                                  S("easetype"), S("linear"), S("onupdate"), S("StepAsDouble")));
    GameObject* deaf = MakeObject("Deaf");
    deaf->AddComponent<TweenTest::Glider>();
    HashTween::MoveTo(deaf, HashTween::HashOf(S("x"), F(1.0f), S("time"), F(0.1f), S("onupdate"), S("NoSuchMethod"),
                                              S("oncomplete"), S("NoSuchMethodEither")));
    LogCapture capture;
    const UInt64 sentBefore = ScriptMessagesSentByName();
    Frames(6, 0.05);
    EXPECT_EQ(capture.Stop(), "");
    // Each step reaches the glider, then the echo, with the same value; the doubled tween (a quarter of the
    // distance, linear, the same time) takes a quarter of each value, as a double.
    std::vector<float> steps;
    std::vector<double> doubles;
    std::string lastStep;
    for (const std::string& call : g_Calls) {
        if (call.rfind("Both Step ", 0) == 0) {
            steps.push_back(std::stof(call.substr(10)));
            lastStep = call.substr(10);
        } else if (call.rfind("Both Echo ", 0) == 0) {
            EXPECT_EQ(call.substr(10), lastStep);
        } else if (call.rfind("Doubled Double ", 0) == 0) {
            doubles.push_back(std::stod(call.substr(15)));
        } else {
            ADD_FAILURE() << call;
        }
    }
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.front(), 0.0f);
    EXPECT_EQ(steps.back(), 2.0f);
    ASSERT_EQ(doubles.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_EQ(float(doubles[k]), steps[k] * 0.25f) << k;
    // The doubled tween's four steps went by name; nothing else did.
    EXPECT_EQ(ScriptMessagesSentByName() - sentBefore, 4u);
    EXPECT_EQ(HashTween::Count(), 0);
}

// A step's receivers that fail: one that throws is logged, each time, and the next receiver still takes the step;
// one that destroys the object ends the send there, and nothing steps again.
TEST_F(HashTweenLifecycle, AReceiverThatThrowsIsLoggedAndOneThatDestroysTheObjectEndsTheSend)
{
    for (TweenTest::Fault fault : {TweenTest::Fault::Throw, TweenTest::Fault::DestroyObject}) {
        const bool throws = fault == TweenTest::Fault::Throw;
        SCOPED_TRACE(throws ? "throws" : "destroys");
        g_Calls.clear();
        TweenTest::g_Fault = fault;
        GameObject* faulty = MakeObject("Faulty");
        faulty->AddComponent<TweenTest::GliderFault>();
        faulty->AddComponent<TweenTest::Glider>();
        HashTween::ValueTo(faulty,
                           HashTween::HashOf(S("from"), F(0.0f), S("to"), F(1.0f), S("time"), F(0.1f), S("easetype"),
                                             S("linear"), S("onupdate"), S("StepTowardsTarget")));
        LogCapture capture;
        Frames(6, 0.05);
        const std::string log = capture.Stop();
        if (!throws) {
            EXPECT_EQ(g_Calls, Strings({"Faulty Fault 0"}));
            EXPECT_FALSE(VexilEngine::Object::op_Implicit(faulty));
            continue;
        }
        // Each step reaches the faulty receiver, then the glider, with the same value, up to the end.
        ASSERT_GE(g_Calls.size(), 6u);
        ASSERT_EQ(g_Calls.size() % 2, 0u);
        for (size_t k = 0; k < g_Calls.size(); k += 2) {
            ASSERT_EQ(g_Calls[k].rfind("Faulty Fault ", 0), 0u) << k;
            EXPECT_EQ(g_Calls[k + 1], "Faulty Step " + g_Calls[k].substr(13)) << k;
        }
        EXPECT_EQ(g_Calls.back(), "Faulty Step 1");
        size_t logged = 0;
        for (size_t at = log.find("the step is refused"); at != std::string::npos;
             at = log.find("the step is refused", at + 1))
            ++logged;
        EXPECT_EQ(logged, g_Calls.size() / 2) << log;
        EXPECT_EQ(HashTween::Count(), 0);
    }
}

TEST_F(HashTweenLifecycle, ALoopWithoutDelayStartsItsNextCycleBeforeTheLastCompletesAndPingPongComesBack)
{
    GameObject* looper = MakeListening("Looper");
    HashTween::MoveTo(looper,
                      HashTween::HashOf(S("x"), F(4.0f), S("time"), F(0.1f), S("looptype"), S("loop"), S("easetype"),
                                        S("linear"), S("onstart"), S("OnStart"), S("oncomplete"), S("OnDone")));
    Frames(5, 0.05);
    Strings cycle(g_Calls.begin(), g_Calls.begin() + 3);
    EXPECT_EQ(cycle, (Strings{"OnStart", "OnStart", "OnDone"}));

    GameObject* swinger = MakeObject("Swinger");
    HashTween::MoveTo(swinger, HashTween::HashOf(S("x"), F(2.0f), S("time"), F(0.1f), S("looptype"), S("pingPong"),
                                                 S("easetype"), S("linear")));
    float lastX = 0.0f;
    bool reachedEnd = false, cameBack = false;
    for (int i = 0; i < 12; ++i) {
        Frame(0.05);
        lastX = Position(swinger).x;
        reachedEnd = reachedEnd || lastX == 2.0f;
        cameBack = cameBack || (reachedEnd && lastX == 0.0f);
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(HashTween::Count(swinger), 1);  // it runs on
}

TEST_F(HashTweenLifecycle, CallbacksReachTargetsAndCallablesAChildTableCallsNothingAndABadOneIsAnError)
{
    GameObject* listener = MakeListening("Listener");
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(parent->get_transform());
    // The colour entry point starts a tween on the child too; only the parent's table calls back.
    HashTween::ColorTo(parent, HashTween::HashOf(S("a"), F(0.0f), S("time"), F(0.05f), S("onstart"), S("OnNote"),
                                                 S("onstarttarget"), listener, S("onstartparams"), S("parent")));
    EXPECT_EQ(HashTween::Count(), 2);
    Frame(0.05);
    EXPECT_EQ(g_Calls, Strings{"OnNote parent"});

    static int s_Called = 0;
    s_Called = 0;
    auto* callable = Transil::NewDelegateFromLambda<Transil::Action<Transil::Object*>>(
        [](Transil::Object* value) { s_Called += int(Transil::UnboxValue<float>(value)); });
    GameObject* mover = MakeObject("Mover");
    // Its integer parameter arrives as a float, as every number of a cleaned table.
    HashTween::MoveBy(mover, HashTween::HashOf(S("x"), F(1.0f), S("time"), F(0.05f), S("oncomplete"), callable,
                                               S("oncompleteparams"), Transil::BoxValue(int32_t(7))));
    Frames(4, 0.05);
    EXPECT_EQ(s_Called, 7);

    GameObject* bad = MakeObject("Bad");
    LogCapture capture;
    HashTween::MoveBy(bad, HashTween::HashOf(S("x"), F(1.0f), S("onstart"), F(3.0f)));
    Frame(0.05);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "HashTween Error: Callback method references must be passed as a String!"),
              1);
    Frame(0.05);
    EXPECT_EQ(bad->GetComponents<HashTween>()->Length(), 0);
}

TEST_F(HashTweenLifecycle, TheConflictCheckKeepsOneOfTwinsReplacesADifferentTweenAndLetsOtherMethodsRun)
{
    GameObject* mover = MakeListening("Mover");
    auto table = [] {
        return HashTween::HashOf(S("position"), V(5, 0, 0), S("time"), F(1.0f), S("onupdate"), S("OnStep"));
    };
    HashTween::MoveTo(mover, table());
    Frame(0.05);
    g_Calls.clear();
    // A twin (all but "id" alike) removes itself: it neither applies nor calls back, even in the frame it starts.
    HashTween::MoveTo(mover, table());
    EXPECT_EQ(HashTween::Count(), 2);
    Frame(0.05);
    EXPECT_EQ(g_Calls.size(), 1u);
    EXPECT_EQ(HashTween::Count(), 1);
    EXPECT_EQ(Running(mover), 1);

    // A different move-to disposes of the running one; a move-by beside it runs too.
    HashTween::MoveTo(mover, HashTween::HashOf(S("position"), V(-5, 0, 0), S("time"), F(1.0f)));
    HashTween::MoveBy(mover, Vector3{0, 1, 0}, 1.0f);
    Frame(0.05);
    EXPECT_EQ(Running(mover), 2);
    Transil::Array<HashTween*>* tweens = mover->GetComponents<HashTween>();
    int moveTo = 0, moveBy = 0;
    for (int32_t i = 0; i < tweens->Length(); ++i) {
        HashTween* tween = tweens->Get(i);
        if (tween->disposed)
            continue;
        if (tween->method->ToUtf8() == "to") {
            ++moveTo;
            EXPECT_EQ(Transil::UnboxValue<Vector3>(tween->tweenArguments->get_Item(S("position"))).x, -5.0f);
        } else {
            ++moveBy;
        }
    }
    EXPECT_EQ(moveTo, 1);
    EXPECT_EQ(moveBy, 1);

    // A value tween first in component order ends the check: both twins run.
    GameObject* valued = MakeListening("Valued");
    HashTween::ValueTo(valued, HashTween::HashOf(S("from"), F(0), S("to"), F(1), S("onupdate"), S("OnValue")));
    Frame(0.05);
    HashTween::MoveTo(valued, table());
    Frame(0.05);
    HashTween::MoveTo(valued, table());
    Frame(0.05);
    EXPECT_EQ(Running(valued), 3);
}

TEST_F(HashTweenLifecycle, APauseInTheDelayKeepsWhatRemainsAndFiltersAndNamesPickTheirTweens)
{
    GameObject* mover = MakeObject("Mover");
    HashTween::MoveTo(mover, HashTween::HashOf(S("x"), F(3.0f), S("time"), F(1.0f), S("delay"), F(2.0f)));
    Frame(0.05);  // Start: the delay begins
    float began = Time::get_time();
    while (Time::get_time() - began < 0.5f)
        Frame(0.05);
    float elapsed = Time::get_time() - began;
    HashTween::Pause(mover);
    HashTween* tween = mover->GetComponents<HashTween>()->Get(0);
    EXPECT_TRUE(tween->isPaused);
    // Start (and so the delay) ran in the frame's fixed step, a step behind the frame clock at most.
    EXPECT_NEAR(tween->delay, 2.0f - elapsed, 0.021f);
    Frames(20, 0.05);  // paused: nothing runs
    EXPECT_FALSE(tween->isRunning);
    HashTween::Resume(mover);
    float resumed = Time::get_time();
    float remaining = tween->delay;
    while (!tween->isRunning) {
        Frame(0.05);
        ASSERT_LT(Time::get_time() - resumed, 3.0f);
    }
    EXPECT_NEAR(Time::get_time() - resumed, remaining, 0.051f);

    // "MoveTo" pauses move-to only, "move" all moves, a scale goes on; the names pick theirs.
    GameObject* busy = MakeObject("Busy");
    HashTween::MoveTo(busy, HashTween::HashOf(S("x"), F(1.0f), S("time"), F(5.0f), S("name"), S("walk")));
    HashTween::MoveBy(busy, HashTween::HashOf(S("y"), F(1.0f), S("time"), F(5.0f)));
    HashTween::ScaleTo(busy, HashTween::HashOf(S("x"), F(2.0f), S("time"), F(5.0f)));
    Frame(0.05);
    EXPECT_EQ(HashTween::Count(busy, S("move")), 2);
    EXPECT_EQ(HashTween::Count(busy, S("MOVETO")), 1);
    EXPECT_EQ(HashTween::Count(busy, S("scaletoolong")), 0);
    EXPECT_EQ(HashTween::Count(S("scale")), 1);
    HashTween::Pause(busy, S("MoveTo"));
    int paused = 0;
    Transil::Array<HashTween*>* all = busy->GetComponents<HashTween>();
    for (int32_t i = 0; i < all->Length(); ++i)
        paused += all->Get(i)->isPaused ? 1 : 0;
    EXPECT_EQ(paused, 1);
    HashTween::Resume(busy);
    // StopByName(null) stops the unnamed ones; the named one stays.
    HashTween::StopByName(busy, nullptr);
    EXPECT_EQ(HashTween::Count(busy), 1);
    HashTween::StopByName(S("walk"));
    EXPECT_EQ(HashTween::Count(busy), 0);

    // Stop() empties the registry.
    for (const char* name : {"A", "B", "C"})
        HashTween::MoveBy(MakeObject(name), Vector3{1, 0, 0}, 3.0f);
    EXPECT_GE(HashTween::Count(), 3);
    HashTween::Stop();
    EXPECT_EQ(HashTween::Count(), 0);
}

TEST_F(HashTweenLifecycle, DisposedTweensApplyNothingAndCallNothingInTheFrameTheyAreDisposed)
{
    struct Case {
        const char* what;
        void (*launch)(GameObject*);
        const char* error;
    };
    const Case cases[] = {
        {"audio without a source",
         [](GameObject* target) {
             HashTween::AudioTo(target, HashTween::HashOf(S("volume"), F(0.0f), S("onupdate"), S("OnStep")));
         },
         "HashTween Error: AudioTo requires an AudioSource."},
        {"a one-point path",
         [](GameObject* target) {
             auto* path = Transil::Array<Vector3>::New(1);
             path->Set(0, Vector3{4, 0, 0});
             HashTween::MoveTo(target, HashTween::HashOf(S("path"), path, S("onupdate"), S("OnStep")));
         },
         "HashTween Error: Attempting a path movement with MoveTo requires an array of more than 1 entry!"},
        {"a look without a look target",
         [](GameObject* target) { HashTween::LookTo(target, HashTween::HashOf(S("onupdate"), S("OnStep"))); },
         "HashTween Error: LookTo needs a 'looktarget' property!"},
        {"an unknown kind",
         [](GameObject* target) {
             HashTween::Launch(target, HashTween::HashOf(S("type"), S("move"), S("method"), S("sideways"),
                                                         S("onupdate"), S("OnStep")));
         },
         "HashTween Error: there is no tween of type \"move\" and method \"sideways\"!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = MakeListening(c.what);
        g_Calls.clear();
        LogCapture capture;
        c.launch(target);
        Frame(0.05);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), c.error), 1);
        EXPECT_EQ(g_Calls, Strings{});
        EXPECT_EQ(Position(target), Vector3::get_zero());
        EXPECT_EQ(HashTween::Count(), 0);
        Frame(0.05);
        EXPECT_EQ(target->GetComponents<HashTween>()->Length(), 0);
    }
}

TEST_F(HashTweenLifecycle, AnEasedKindWithThePunchEaseRunsLinearly)
{
    GameObject* grower = MakeObject("Grower");
    HashTween::ScaleTo(grower, HashTween::HashOf(S("scale"), V(3, 3, 3), S("time"), F(1.0f), S("easetype"),
                                                 Transil::BoxValue(EaseType::punch)));
    Frame(0.05);
    float running = Time::get_deltaTime();
    Frame(0.05);
    EXPECT_EQ(grower->get_transform()->get_localScale().x, Easing::linear(1, 3, running));
    Frames(30, 0.05);
    EXPECT_EQ(grower->get_transform()->get_localScale().x, 3.0f);
}

TEST_F(HashTweenLifecycle, ATweenDestroyedWithItsObjectLeavesTheRegistryAndWalksSkipIt)
{
    GameObject* doomed = MakeObject("Doomed");
    GameObject* kept = MakeObject("Kept");
    HashTween::MoveTo(doomed, Vector3{1, 0, 0}, 2.0f);
    HashTween::MoveTo(kept, Vector3{1, 0, 0}, 2.0f);
    Frame(0.05);
    VexilEngine::Object::Destroy(doomed);
    Frame(0.05);
    EXPECT_EQ(HashTween::Count(), 1);
    HashTween::Pause();
    HashTween::Resume();
    HashTween::StopByName(nullptr);
    EXPECT_EQ(HashTween::Count(), 0);
}

TEST_F(HashTweenLifecycle, ASpeedOfZeroOrBelowIsIgnoredWithAWarningAndTheTweenEnds)
{
    for (float speed : {0.0f, -1.0f}) {
        GameObject* mover = MakeObject("Mover");
        LogCapture capture;
        HashTween::MoveTo(mover, HashTween::HashOf(S("x"), F(10.0f), S("time"), F(0.5f), S("speed"), F(speed)));
        Frames(15, 0.05);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "HashTween: a \"speed\" of zero or below is ignored"),
                  1);
        EXPECT_EQ(Position(mover).x, 10.0f);
        EXPECT_EQ(HashTween::Count(mover), 0);
    }
    // A speed above zero sets the time: 10 units at 2 per second is 5 seconds.
    GameObject* mover = MakeObject("Mover");
    HashTween::MoveTo(mover, HashTween::HashOf(S("x"), F(10.0f), S("time"), F(0.5f), S("speed"), F(2.0f)));
    Frame(0.05);
    EXPECT_EQ(mover->GetComponents<HashTween>()->Get(0)->time, 5.0f);
}

TEST_F(HashTweenLifecycle, TheEngineCallsATweenInItsStepPassAndInLateUpdateOnlyOnceItHasSomethingToLookAt)
{
    const size_t updates = GetBehaviourManager().GetBehaviourCount();
    const size_t fixed = GetFixedBehaviourManager().GetBehaviourCount();
    const size_t lates = GetLateBehaviourManager().GetBehaviourCount();
    GameObject* mover = MakeObject("Mover");
    HashTween::MoveTo(mover, Vector3{1, 0, 0}, 1.0f);
    Frame(0.05);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), updates + 1);
    EXPECT_EQ(GetFixedBehaviourManager().GetBehaviourCount(), fixed);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), lates);
    Frame(0.05);  // the first frame applied the start value
    EXPECT_GT(Position(mover).x, 0.0f);

    // A look target: the tween looks from the frame it starts in, turning toward -x the short way (270 read back).
    GameObject* looker = MakeObject("Looker");
    HashTween::MoveTo(looker,
                      HashTween::HashOf(S("position"), V(0, 0, 1), S("time"), F(1.0f), S("looktarget"), V(-100, 0, 0)));
    Frame(0.05);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), lates + 1);
    Frames(5, 0.05);
    const float turned = looker->get_transform()->get_eulerAngles().y;
    EXPECT_GT(turned, 265.0f);
    EXPECT_LT(turned, 359.0f);

    // A path move facing along its path looks from its first step on.
    GameObject* walker = MakeObject("Walker");
    auto* path = Transil::Array<Vector3>::New(3);
    path->Set(0, Vector3{0, 0, 0});
    path->Set(1, Vector3{0, 0, 5});
    path->Set(2, Vector3{0, 0, 10});
    HashTween::MoveTo(
        walker, HashTween::HashOf(S("path"), path, S("time"), F(1.0f), S("orienttopath"), Transil::BoxValue(true)));
    Frame(0.05);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), lates + 2);
    // The tweens that end leave every pass.
    Frames(30, 0.05);
    EXPECT_EQ(HashTween::Count(), 0);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), updates);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), lates);
}

}  // namespace HashTweenLifecycleTestsFile
