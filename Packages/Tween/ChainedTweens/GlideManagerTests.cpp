// The manager: GlideKit's life (made on first add, asleep when empty, awake on the next add), one entry per
// tween, the duplicate-property rules, from tweens at addition, real-time tweens at time scale 0, queries, the
// log gates, and passes whose callbacks change the list.
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Packages;
using GlideTest::g_Events;
using GlideTest::GlideProbe;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// These tests add tweens through the static Glide calls, step the engine with Frame or
// Frames(count, seconds), and then check the targets, the tween states and the list. The fixture
// shortens two frequent steps, making a config and counting the entries. The list, the duplicate
// rule and the log level are static and thus shared between tests, and the expected counts hold
// only if each test begins with an empty list.
class GlideManager : public GlideTest::GlideEngineTest {
protected:
    static GlideTweenConfig* Config() { return Transil::New<GlideTweenConfig>(); }
    static int Entries() { return Glide::tweens()->get_Count(); }
};

}  // namespace

TEST_F(GlideManager, GlideKitAppearsOnTheFirstAddSleepsWhenEmptyAndWakesOnTheNextAdd)
{
    // Nothing has been added yet, so this shows that the object is made on demand.
    EXPECT_EQ(GameObject::Find(String::New("GlideKit")), nullptr);
    VexilEngine::Transform* mover = MakeTransform("Mover");
    GlideTween* tween = Glide::to(mover, 0.2f, Config()->position(Vector3{1, 0, 0}, false));
    GameObject* kit = GameObject::Find(String::New("GlideKit"));
    ASSERT_NE(kit, nullptr);
    Glide* manager = kit->GetComponent<Glide>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Glide::get_instance(), manager);
    EXPECT_TRUE(manager->get_enabled());
    // Marked to survive level loads.
    const auto& survivors = GetLevelState().dontDestroyOnLoad;
    EXPECT_NE(std::find(survivors.begin(), survivors.end(), kit->GetInstanceID()), survivors.end());
    // A tween added twice is one entry.
    Glide::addTween(tween);
    EXPECT_EQ(Entries(), 1);
    // Five steps of 0.05 make 0.25 seconds, enough to finish the 0.2 second tween. Its removal
    // empties the list, which puts the manager to sleep.
    Frames(5, 0.05);
    EXPECT_EQ(mover->get_position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(Entries(), 0);
    EXPECT_FALSE(manager->get_enabled());
    Glide::to(mover, 0.2f, Config()->position(Vector3{2, 0, 0}, false));
    EXPECT_TRUE(manager->get_enabled());
    // The same component must wake up; a second manager would also be enabled but would differ
    // here.
    EXPECT_EQ(Glide::get_instance(), manager);
    Frames(5, 0.05);
    EXPECT_EQ(mover->get_position(), (Vector3{2, 0, 0}));
}

TEST_F(GlideManager, TheDuplicateRulesRefuseOrStripAPositionTween)
{
    VexilEngine::Transform* mover = MakeTransform("Mover");
    Glide::duplicatePropertyRule = GlideDuplicatePropertyRuleType::DontAddCurrentProperty;
    GlideTween* first = Glide::to(mover, 1.0f, Config()->position(Vector3{1, 0, 0}, false));
    // Scale is not being tweened yet, but the shared position is enough to refuse the whole tween,
    // so its scale part does not run either.
    GlideTween* second = Glide::to(mover, 1.0f, Config()->position(Vector3{5, 0, 0}, false)->scaleUniform(2.0f, false));
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(Glide::tweens()->get_Item(0), first);
    (void)second;

    Glide::duplicatePropertyRule = GlideDuplicatePropertyRuleType::RemoveRunningProperty;
    GlideTween* third = Glide::to(mover, 1.0f, Config()->position(Vector3{0, 3, 0}, false));
    EXPECT_EQ(Entries(), 2);
    // The first tween loses its one property yet stays listed and running, which is why two
    // entries are counted.
    EXPECT_EQ(first->allTweenProperties()->get_Count(), 0);
    EXPECT_EQ(first->state, GlideTweenState::Running);
    Frames(30, 0.05);
    // Passes run from the last entry to the first, so a first tween that still held its position
    // would write after the third and spoil this result.
    EXPECT_EQ(mover->get_position(), (Vector3{0, 3, 0}));
    (void)third;
}

TEST_F(GlideManager, AFromTweenShowsItsStartValuesInTheFrameItIsAdded)
{
    VexilEngine::Transform* shown = MakeTransform("Shown");
    VexilEngine::Transform* delayed = MakeTransform("Delayed");
    VexilEngine::Transform* paused = MakeTransform("Paused");
    Glide::from(shown, 1.0f, Config()->position(Vector3{4, 0, 0}, false));
    Glide::from(delayed, 1.0f, Config()->position(Vector3{4, 0, 0}, false)->setDelay(0.5f));
    GlideTween* held = Glide::from(paused, 1.0f, Config()->position(Vector3{4, 0, 0}, false)->startPaused());
    // No frame has run yet: the value comes from the zero step inside addTween.
    EXPECT_EQ(shown->get_position(), (Vector3{4, 0, 0}));
    // The delayed tween gets the same zero step, but its 0.5 second delay has not passed, so the
    // target stays where it was.
    EXPECT_EQ(delayed->get_position(), Vector3{});
    EXPECT_EQ(paused->get_position(), Vector3{});
    // addTween skips the zero step for a paused tween, so it has not been initialised at all.
    EXPECT_FALSE(held->_didInit);
    // 40 steps of 0.05 are 2 seconds, past the 1 second duration, and a from tween ends at the
    // position the target had before.
    Frames(40, 0.05);
    EXPECT_EQ(shown->get_position(), Vector3{});
}

TEST_F(GlideManager, ARealTimeTweenMovesAtTimeScaleZero)
{
    auto* probe = Transil::New<GlideProbe>();
    auto* scaled = Transil::New<GlideProbe>();
    VexilEngine::Time::set_timeScale(0.0f);
    Glide::to(probe, 0.5f,
              Config()
                  ->floatProp(String::New("level"), 1.0f, false)
                  ->setUpdateType(GlideUpdateType::TimeScaleIndependentUpdate));
    // Differs from the first tween in its update type alone, so it shows that a scaled tween
    // stands still.
    Glide::to(scaled, 0.5f, Config()->floatProp(String::New("level"), 1.0f, false));
    // At most about 0.3 of the 0.5 seconds pass, so the value must lie strictly between start and
    // end.
    Frames(3, 0.1);
    EXPECT_GT(probe->m_Level, 0.1f);
    EXPECT_LT(probe->m_Level, 1.0f);
    EXPECT_EQ(scaled->m_Level, 0.0f);
    Frames(10, 0.1);
    EXPECT_EQ(probe->m_Level, 1.0f);
    EXPECT_EQ(scaled->m_Level, 0.0f);
    // The time scale is engine-wide and would freeze the scaled tweens of later tests if left at
    // 0.
    VexilEngine::Time::set_timeScale(1.0f);
}

TEST_F(GlideManager, QueriesByIdAndTargetAndKillingThroughCollections)
{
    VexilEngine::Transform* a = MakeTransform("A");
    VexilEngine::Transform* b = MakeTransform("B");
    GlideTween* top = Glide::to(a, 1.0f, Config()->position(Vector3{1, 0, 0}, false)->setId(7));
    GlideTween* inner = Glide::to(a, 1.0f, Config()->scaleUniform(2.0f, false));
    auto* chain = Transil::New<GlideTweenChain>();
    // Appending takes the inner tween out of the top-level list. That is why the query without
    // collections finds one tween below and the one with them finds two.
    chain->append(inner);
    // An unused id gives null, not an empty list.
    EXPECT_EQ(Glide::tweensWithId(8), nullptr);
    ASSERT_NE(Glide::tweensWithId(7), nullptr);
    EXPECT_EQ(Glide::tweensWithId(7)->get_Item(0), top);
    EXPECT_EQ(Glide::tweensWithTarget(b, true)->get_Count(), 0);
    EXPECT_EQ(Glide::tweensWithTarget(a, false)->get_Count(), 1);
    EXPECT_EQ(Glide::tweensWithTarget(a, true)->get_Count(), 2);
    Glide::killAllTweensWithTarget(a);
    EXPECT_EQ(top->state, GlideTweenState::Destroyed);
    EXPECT_EQ(inner->state, GlideTweenState::Destroyed);
    EXPECT_EQ(inner->target, nullptr);
    // The next pass drops the destroyed top tween from the list.
    Frame();
    EXPECT_EQ(Entries(), 1);  // the chain stays
    EXPECT_EQ(Glide::tweens()->get_Item(0), chain);
}

TEST_F(GlideManager, WarnWritesAtWarnAndErrorAndErrorOnlyAtError)
{
    // Each row gives a level and whether warn and error must write at it; log is expected at every
    // level.
    struct Case {
        GlideLogLevel level;
        bool warns;
        bool errs;
    } cases[] = {{GlideLogLevel::None, false, false},
                 {GlideLogLevel::Info, false, false},
                 {GlideLogLevel::Warn, true, false},
                 {GlideLogLevel::Error, true, true}};
    for (const Case& c : cases) {
        Glide::logLevel = c.level;
        // A fresh capture for each row keeps text written at one level from satisfying the check
        // for another.
        ConsoleCapture capture;
        // The array holds one null element, so "{0}" is replaced by empty text and "said "
        // remains.
        Glide::log(String::New("said {0}"), Transil::Array<Transil::Object*>::New(1));
        Glide::warn("warned");
        Glide::error("erred");
        EXPECT_TRUE(capture.Contains("said ")) << int(c.level);
        EXPECT_EQ(capture.Contains("warned"), c.warns) << int(c.level);
        EXPECT_EQ(capture.Contains("erred"), c.errs) << int(c.level);
    }
}

TEST_F(GlideManager, ACallbackRemovingTweensMidPassReadsNothingPastTheList)
{
    std::vector<GlideTween*> made;
    for (int i = 0; i < 4; ++i) {
        auto* probe = Transil::New<GlideProbe>();
        made.push_back(Glide::to(probe, 1.0f, Config()->floatProp(String::New("level"), 1.0f, false)));
    }
    // The last entry's update (visited first) removes every other entry.
    made[3]->setOnUpdateHandler(Transil::NewDelegateFromLambda<GlideTweenHandler>([](AbstractGlideTween*) {
        GlideTweenEntries list = Glide::tweens();
        // Stopping at one entry keeps the list from emptying, which would disable the manager in
        // the middle of the pass. Index 0 is removed each time, so the updating tween is the one
        // left.
        while (list->get_Count() > 1)
            Glide::removeTween(list->get_Item(0));
    }));
    ConsoleCapture capture;
    Frame();
    // After the callback the loop still counts through indices 2 and 1, which no longer exist.
    // Reading them would show up as an exception in the console.
    EXPECT_FALSE(capture.Contains("Exception")) << capture.Text();
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(Glide::tweens()->get_Item(0), made[3]);
}

TEST_F(GlideManager, ATweenWhoseTargetIsDestroyedWarnsAndLeaves)
{
    GameObject* doomed = MakeObject("Doomed");
    Glide::to(doomed->get_transform(), 1.0f, Config()->position(Vector3{1, 0, 0}, false));
    // One frame with a living target comes first, so the target is lost while the tween is
    // running.
    Frame();
    // The immediate form makes the target invalid before the next frame's pass instead of at a
    // later point.
    VexilEngine::Object::DestroyImmediate(doomed);
    ConsoleCapture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("target validation failed. destroying the tween to avoid errors. Target type: "));
    // The failed validation destroys the tween, and the same frame must also take it out of the
    // list.
    EXPECT_EQ(Entries(), 0);
}
