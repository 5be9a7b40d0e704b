// The counter's length from the size of the change, its suffixes, the default colours by sense, every third change
// ticking, a retarget bending the count once, a counter without scale touching no scale, and the swell in times
// the text's own size.
#include "Game/Framework/FancyCounter.h"

#include "Game/Framework/Jukebox.h"
#include "Game/TestSupport/GameEngineTest.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Game;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

class FancyCounterTest : public GameTest::GameEngineTest {
protected:
    void TearDown() override
    {
        Jukebox::instance = nullptr;
        GameEngineTest::TearDown();
    }
    FancyCounter* MakeCounter(int32_t base)
    {
        GameObject* object = MakeObject("Counter");
        auto* counter = object->AddComponent<FancyCounter>();
        counter->mesh = object->AddComponent<SdfText::SdfTextMesh>();
        counter->SetBase(base);
        return counter;
    }
    // Seconds of frames of dt until the count stops.
    float RunCount(FancyCounter* counter, double dt = 0.02)
    {
        float elapsed = 0.0f;
        for (int i = 0; i < 1000 && counter->boosting; ++i) {
            Frame(dt);
            elapsed += float(dt);
        }
        return elapsed;
    }
    static std::string Text(FancyCounter* c) { return String::ToUtf8(c->mesh->get_text()); }
};

}  // namespace

TEST_F(FancyCounterTest, AnUnsetLengthGrowsWithTheChangeUpToThreeSeconds)
{
    struct Case {
        int32_t from, to;
        float seconds;
    };
    const Case cases[] = {{100, 150, 0.5f + 2.5f * 50.0f / 60.0f}, {0, 1000, 3.0f}, {10, 9, 0.5f + 2.5f / 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        FancyCounter* counter = MakeCounter(c.from);
        counter->BoostTo(c.to, -1, nullptr, nullptr, true);
        EXPECT_TRUE(counter->boosting);
        const float elapsed = RunCount(counter);
        // The pop-up wait (0.175 s), the count, the closing 0.1 s.
        EXPECT_NEAR(elapsed, 0.175f + c.seconds + 0.1f, 0.08f);
        EXPECT_EQ(Text(counter), std::to_string(c.to));
        Frames(30);
        VexilEngine::Object::Destroy(counter->get_gameObject());
        Frame();
    }
}

TEST_F(FancyCounterTest, SuffixesByDisplayTypeAndAnUnknownTypeRaises)
{
    FancyCounter* counter = MakeCounter(0);
    counter->displayType = CounterDisplayType::Distance;
    counter->SetMesh(42);
    EXPECT_EQ(Text(counter), "42m");
    counter->displayType = CounterDisplayType::Percent;
    counter->SetMesh(42);
    EXPECT_EQ(Text(counter), "42%");
    counter->displayType = CounterDisplayType::Time;
    counter->SetMesh(-7);
    EXPECT_EQ(Text(counter), "-7");
    counter->displayType = CounterDisplayType(9);
    EXPECT_EQ(GameTest::ParamOfRaise([counter] { counter->SetMesh(1); }), "displayType");
}

TEST_F(FancyCounterTest, TheDefaultTintFollowsTheSenseOfTheChange)
{
    struct Case {
        bool downIsGood;
        int32_t to;
        bool green;
    };
    const Case cases[] = {{false, 20, true}, {false, 0, false}, {true, 20, false}, {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        FancyCounter* counter = MakeCounter(10);
        counter->downIsGood = c.downIsGood;
        counter->EnableScale = false;
        counter->BoostTo(c.to, 0.3f, nullptr, nullptr, true);
        Frames(5, 0.02);
        const Color tint = counter->mesh->get_color();
        EXPECT_EQ(tint.g, c.green ? 1.0f : 0.0f);
        EXPECT_EQ(tint.r, c.green ? 0.0f : 1.0f);
        RunCount(counter);
        Frames(30);
        VexilEngine::Object::Destroy(counter->get_gameObject());
        Frame();
    }
}

TEST_F(FancyCounterTest, EveryThirdChangeTicksStartingWithTheFirst)
{
    MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources = Transil::Array<VexilEngine::AudioSource*>::New(0);
    FancyCounter* counter = MakeCounter(0);
    counter->EnableScale = false;
    counter->playSound = true;
    counter->upClip = String::New("CountUp");
    counter->EaseType = Packages::EaseType::linear;
    LogCapture log;
    counter->BoostTo(10, 2.0f, nullptr, nullptr, false);
    RunCount(counter);
    // Each tick reaches a jukebox without sources, which logs it: changes 1, 4, 7 and 10.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Jukebox has no pitch sources"), 4);
    EXPECT_EQ(counter->currentValue, 10);
}

TEST_F(FancyCounterTest, ARetargetMidCountBendsItOnceAndItEndsOnTheNewTarget)
{
    FancyCounter* counter = MakeCounter(0);
    counter->EnableScale = false;
    LogCapture log;
    counter->BoostTo(50, 1.0f, nullptr, nullptr, true);
    Frames(20, 0.02);
    counter->SetTo(80);
    counter->BoostTo(80, 1.0f, nullptr, nullptr, true);  // only the target again
    RunCount(counter);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Ticking it back a little bit"), 1);
    EXPECT_EQ(Text(counter), "80");
    EXPECT_NEAR(counter->currentValue, 80, 1);
}

TEST_F(FancyCounterTest, TheShownValueChangesOnlySkippingAndNoScaleMeansNoScaleAndNoTweens)
{
    FancyCounter* counter = MakeCounter(5);
    counter->BoostTo(5, 1.0f, nullptr, nullptr, true);
    EXPECT_TRUE(counter->skippingSound);
    EXPECT_FALSE(counter->boosting);
    counter->EnableScale = false;
    counter->mesh->get_transform()->set_localScale({2, 2, 2});
    counter->BoostTo(9, 0.2f, nullptr, nullptr, false);
    EXPECT_FALSE(counter->skippingSound);
    EXPECT_EQ(Packages::HashTween::Count(counter->get_gameObject()), 0);
    RunCount(counter);
    Frames(20);
    EXPECT_EQ(counter->mesh->get_transform()->get_localScale(), (Vector3{2, 2, 2}));
}

// The swells are in times the text's own size: a text laid out at a hundredth of a unit per point grows to at most
// 1.6 times that, never to whole units, and settles back on it, over two counts in a row.
TEST_F(FancyCounterTest, TheSwellIsInTimesTheTextsOwnSizeAndSettlesBackOnIt)
{
    FancyCounter* counter = MakeCounter(0);
    counter->mesh->get_transform()->set_localScale({0.01f, 0.01f, 0.01f});
    float largest = 0.0f;
    for (int32_t target : {4, 9}) {
        SCOPED_TRACE(target);
        counter->BoostTo(target, 0.3f, nullptr, nullptr, true);
        for (int frame = 0; frame < 60; ++frame) {
            Frame(0.02);
            largest = std::max(largest, counter->mesh->get_transform()->get_localScale().x);
        }
        EXPECT_FALSE(counter->boosting);
        EXPECT_NEAR(counter->mesh->get_transform()->get_localScale().x, 0.01f, 1e-5f);
    }
    EXPECT_GT(largest, 0.014f);
    EXPECT_LE(largest, 0.0161f);
}
