// The treasure's bar: the locks the thumb passes open one by one with a rising key, letting go with locks left
// flicks the thumb back (a touch stops it), letting go with none raises SlideComplete once and closes the bar.
#include "Game/Framework/GameEvents.h"
#include "Game/Profile/Player/Lock.h"
#include "Game/Profile/Player/TreasureUnlockBar.h"
#include "Game/TestSupport/ProfileTestSupport.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <cmath>

using Game::TreasureUnlockBar;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// The SlideComplete handler in MakeBar captures nothing, so it counts here; the count outlives a
// test, which is why SetUp sets it back to zero.
int g_Completions = 0;

class TreasureBarTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        g_Completions = 0;
    }
    // A bar with its locks at x = 1, 2, ... and the thumb at x = 0, as the reward screen makes it.
    TreasureUnlockBar* MakeBar(int locks)
    {
        GameObject* object = MakeObject("TreasureBar");
        // The object stays inactive until its fields are set: Start counts LockList and subscribes
        // to sliderUIItem, so running it on a half-wired bar would leave zero locks and no release
        // handler.
        object->SetActive(false);
        auto* bar = object->AddComponent<TreasureUnlockBar>();
        bar->LockList = Transil::List<Game::Lock*>::New();
        for (int i = 0; i < locks; ++i) {
            GameObject* lockObject = MakeObject("Lock");
            lockObject->get_transform()->set_parent(object->get_transform());
            // World positions, because Update compares the world x of the thumb with that of each
            // lock.
            lockObject->get_transform()->set_position(Vector3{float(i + 1), 0.0f, 0.0f});
            auto* lock = lockObject->AddComponent<Game::Lock>();
            GameObject* top = MakeObject("Top");
            top->AddComponent<VexilEngine::MeshRenderer>();
            lock->TopHalfSprite = top->AddComponent<SpriteToolkit::sk2dSprite>();
            GameObject* bottom = MakeObject("Bottom");
            bottom->AddComponent<VexilEngine::MeshRenderer>();
            lock->BottomHalfSprite = bottom->AddComponent<SpriteToolkit::sk2dSprite>();
            bar->LockList->Add(lock);
        }
        GameObject* thumb = MakeObject("Thumb");
        thumb->get_transform()->set_parent(object->get_transform());
        bar->TheSlider = thumb->AddComponent<SpriteToolkit::sk2dSprite>();
        bar->sliderUIItem = thumb->AddComponent<SpriteToolkit::sk2dUIItem>();
        bar->theSlideBar = MakeObject("SlideBar")->AddComponent<SpriteToolkit::sk2dUIScrollbar>();
        bar->add_SlideComplete(Transil::NewDelegateFromLambda<Game::EventHandler>(
            [](Transil::Object*, Game::EventArgs*) { ++g_Completions; }));
        object->SetActive(true);
        // One frame lets Start run, so a test can read LocksRemaining and raise events as soon as
        // it has the bar.
        Frame();
        return bar;
    }
    // Moves the thumb sprite itself and leaves the scrollbar's value alone. Nothing opens until
    // the next frame, when Update compares positions.
    static void MoveThumb(TreasureUnlockBar* bar, float x)
    {
        bar->TheSlider->get_transform()->set_position(Vector3{x, 0.0f, 0.0f});
    }
};

TEST_F(TreasureBarTest, ABarWithoutLocksCompletesOnTheFirstRelease)
{
    TreasureUnlockBar* bar = MakeBar(0);
    EXPECT_EQ(bar->LocksRemaining(), 0);
    bar->sliderUIItem->RaiseRelease();
    EXPECT_EQ(g_Completions, 1);
    // Ten frames of 0.05 s make 0.5 s, longer than the 0.3 s delay AnimateOut gives to Destroy.
    Frames(10, 0.05);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(bar));  // scaled away and gone
}

TEST_F(TreasureBarTest, ThreeLocksPassedInOneMotionOpenWithRisingKeys)
{
    TreasureUnlockBar* bar = MakeBar(3);
    EXPECT_EQ(bar->LocksRemaining(), 3);
    EXPECT_FLOAT_EQ(bar->NextPitch(), 1.0f);
    Frames(10, 0.05);  // the bar and its locks animated in
    EXPECT_NEAR(bar->get_transform()->get_localScale().y, 1.0f, 1e-3);
    // 3.5 lies beyond the last lock at x = 3, so a single Update has to open three locks while it
    // removes them from the list.
    MoveThumb(bar, 3.5f);
    Frame();
    EXPECT_EQ(bar->LocksRemaining(), 0);
    EXPECT_EQ(bar->LockList->get_Count(), 0);
    EXPECT_NEAR(bar->NextPitch(), 1.24f, 1e-5);  // 1.0, 1.08 and 1.16 played
    Frames(25, 0.05);
    EXPECT_EQ(Transil::ArrayBase::LengthOf(VexilEngine::Object::FindObjectsOfType<Game::Lock>()), 0);  // burst and gone
    bar->sliderUIItem->RaiseRelease();
    EXPECT_EQ(g_Completions, 1);
    Frames(10, 0.05);
    // The frames in which the closing bar is destroyed must not raise the event a second time.
    EXPECT_EQ(g_Completions, 1);
}

TEST_F(TreasureBarTest, ReleasingWithALockLeftFlicksTheThumbBackAndATouchStopsIt)
{
    TreasureUnlockBar* bar = MakeBar(2);
    Frames(10, 0.05);
    // Between the locks at 1 and 2, so one opens and one stays to make the release flick back.
    MoveThumb(bar, 1.5f);
    Frame();
    EXPECT_EQ(bar->LocksRemaining(), 1);
    bar->theSlideBar->set_Value(0.9f);
    bar->sliderUIItem->RaiseRelease();  // 10 bar-lengths a second
    // A frame of 0.02 s takes 10 * 0.02 = 0.2 off the value. The checks leave the exact figure
    // open and ask just that the thumb has started back and not yet arrived.
    Frames(1, 0.02);
    const float stopped = bar->theSlideBar->get_Value();
    EXPECT_LT(stopped, 0.9f);
    EXPECT_GT(stopped, 0.0f);
    bar->sliderUIItem->RaiseDown();
    Frames(5, 0.02);
    // Five more frames would have brought the value to zero if the touch had not stopped the
    // coroutine.
    EXPECT_FLOAT_EQ(bar->theSlideBar->get_Value(), stopped);
    bar->sliderUIItem->RaiseRelease();
    // Ten frames can take off 2.0, more than the whole bar, so the value ends on the clamp at
    // exactly 0.
    Frames(10, 0.02);
    EXPECT_FLOAT_EQ(bar->theSlideBar->get_Value(), 0.0f);
    // Flicking back neither closes the opened lock again nor counts as a completion.
    EXPECT_EQ(bar->LocksRemaining(), 1);
    EXPECT_EQ(g_Completions, 0);
}

}  // namespace
