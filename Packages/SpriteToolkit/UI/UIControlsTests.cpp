// The controls and feedback of the touch UI: toggle groups and their order of effects, multi-state buttons,
// up/down buttons that wait for the release, hover buttons, the drag item, the progress bar's clamps, completion
// and fades, and the tween item re-aimed mid-way.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/UIControls.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "TestSupport/LogCapture.h"

#include <functional>

namespace UIControlsTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Fixture for the control tests: a manager, a camera and one object that logs the messages it
// receives, plus helpers that build controls and drive touches frame by frame.
class UIControlsTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        m_Manager = MakeManager();
        MakeUICamera("UICamera");
        m_Target = MakeObject("Target");
        m_Target->AddComponent<UIMessageReceiver>();
    }
    // Press and release get a frame each, so the press is processed as an event of its own before
    // the finger goes up.
    void Tap(float x, float y)
    {
        Down(0, x, y);
        UIFrame();
        Up(0);
        UIFrame();
    }
    // A control of class T on an inactive object, set up by `configure` before it wakes.
    template <class T, class F>
    T* MakeControl(sk2dUIItem* item, F configure)
    {
        GameObject* go = item->get_gameObject();
        // While the object is inactive the new control does not wake, so uiItem and everything set
        // by configure are in place when it does. Controls hook onto their item's events in
        // OnEnable and would miss them if uiItem were still null then.
        go->SetActive(false);
        auto* control = go->AddComponent<T>();
        control->uiItem = item;
        configure(control);
        go->SetActive(true);
        return control;
    }
    GameObject* StateObject(const char* name)
    {
        GameObject* go = MakeObject(name);
        return go;
    }

    // Kept so that a test can look at the manager's own events, as the drag test does after the
    // release.
    sk2dUIManager* m_Manager = nullptr;
    // Receives the messages of buttons and groups; they show up in the log with the prefix "msg:".
    GameObject* m_Target = nullptr;
};

TEST_F(UIControlsTest, ATapOnAnOffGroupedButtonShowsItsLookThenTheGroupsChangeThenItsOwnMessage)
{
    std::vector<sk2dUIToggleButton*> buttons;
    std::vector<GameObject*> onLooks;
    for (int i = 0; i < 3; ++i) {
        // The items stand at x = -3, 0 and 3, so the tap at PixelX(3.0f) below reaches only T2.
        sk2dUIItem* item = MakeItem(("T" + std::to_string(i)).c_str(), -3.0f + 3.0f * i, 0);
        item->sendMessageTarget = m_Target;
        GameObject* on = StateObject("on");
        onLooks.push_back(on);
        buttons.push_back(MakeControl<sk2dUIToggleButton>(item, [&](sk2dUIToggleButton* b) {
            b->onStateGO = on;
            b->offStateGO = StateObject("off");
            b->SendMessageOnToggleMethodName = Transil::String::New("OnToggle");
        }));
    }
    GameObject* groupObject = MakeObject("Group");
    // The group also stays inactive until its buttons and index are set, so that it starts with
    // button 0 on and the others off.
    groupObject->SetActive(false);
    auto* group = groupObject->AddComponent<sk2dUIToggleButtonGroup>();
    group->toggleBtns = ArrayOf<sk2dUIToggleButton*>({buttons[0], buttons[1], buttons[2]});
    group->selectedIndex = 0;
    group->sendMessageTarget = m_Target;
    group->SendMessageOnChangeMethodName = Transil::String::New("OnChange");
    groupObject->SetActive(true);
    UIFrame();
    EXPECT_TRUE(buttons[0]->get_IsOn());
    EXPECT_FALSE(buttons[1]->get_IsOn());
    EXPECT_TRUE(onLooks[0]->get_activeSelf());
    EXPECT_FALSE(onLooks[1]->get_activeSelf());

    // The listener logs whether the on look of T2 is already active at the moment the group
    // reports its change. That makes the order of look and event visible in a plain string.
    group->OnChange +=
        Transil::NewDelegateFromLambda<Transil::Action<sk2dUIToggleButtonGroup*>>([&onLooks](sk2dUIToggleButtonGroup*) {
            g_UILog.push_back(onLooks[2]->get_activeSelf() ? "Group.OnChange(look on)" : "Group.OnChange(look off)");
        });
    // Drops whatever was logged during setup, so the next comparison covers the tap alone.
    g_UILog.clear();
    Tap(PixelX(3.0f), 500);
    // The whole chain in one string: the item's press, up and click, then the group's event and
    // message, then the button's own message, and the item's release last. A change in the order
    // of effects fails here even if every effect still happens.
    EXPECT_EQ(Joined(),
              "T2.OnDown T2.OnDownUIItem T2.OnUp T2.OnClick Group.OnChange(look on) msg:OnChange(Group) "
              "msg:OnToggle(T2) T2.OnRelease");
    EXPECT_EQ(group->get_SelectedIndex(), 2);
    EXPECT_FALSE(buttons[0]->get_IsOn());

    // The button that is on ignores taps.
    g_UILog.clear();
    Tap(PixelX(3.0f), 500);
    EXPECT_TRUE(buttons[2]->get_IsOn());
    // The item still raises its own events for this tap, so only the messages are counted: neither
    // the group nor the button may send one.
    EXPECT_EQ(LogCapture::CountOccurrences(Joined(), "msg:"), 0);

    // Out of range: all off, index -1, one change; again nothing.
    g_UILog.clear();
    // With T2 switched off before the event, the listener now sees its look off, the reverse of
    // the tap above.
    group->set_SelectedIndex(-1);
    for (sk2dUIToggleButton* b : buttons)
        EXPECT_FALSE(b->get_IsOn());
    EXPECT_EQ(group->get_SelectedIndex(), -1);
    EXPECT_EQ(Joined(), "Group.OnChange(look off) msg:OnChange(Group)");
    // Valid indices are 0 to 2, so 7 means "none" just as -1 does. The group is already in that
    // state, so the log must not grow.
    group->set_SelectedIndex(7);
    EXPECT_EQ(group->get_SelectedIndex(), -1);
    EXPECT_EQ(Joined(), "Group.OnChange(look off) msg:OnChange(Group)");
}

TEST_F(UIControlsTest, AThreeStateButtonCyclesAndClampsItsIndexToTheStateCount)
{
    sk2dUIItem* item = MakeItem("M", 0, 0);
    GameObject* s0 = StateObject("s0");
    GameObject* s1 = StateObject("s1");
    GameObject* s2 = StateObject("s2");
    int toggles = 0;
    // The counter is hooked up before the button wakes, so it would also count a toggle raised
    // during setup; the total of 5 below shows there is none.
    auto* button = MakeControl<sk2dUIMultiStateToggleButton>(item, [&](sk2dUIMultiStateToggleButton* b) {
        b->states = ArrayOf<GameObject*>({s0, s1, s2});
        b->OnStateToggle += Transil::NewDelegateFromLambda<Transil::Action<sk2dUIMultiStateToggleButton*>>(
            [&toggles](sk2dUIMultiStateToggleButton*) { ++toggles; });
    });
    UIFrame();
    std::vector<int32_t> seen;
    // Starting from index 0, three taps give 1, 2 and then 0 again, since a tap wraps round where
    // the setter clamps.
    for (int i = 0; i < 3; ++i) {
        Tap(500, 500);
        seen.push_back(button->get_Index());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_TRUE(s0->get_activeSelf());
    EXPECT_FALSE(s1->get_activeSelf());
    // The upper limit is the state count, 3, and not the last state, 2. Index 3 therefore belongs
    // to no state object, and all three are hidden.
    button->set_Index(7);
    EXPECT_EQ(button->get_Index(), 3);
    EXPECT_FALSE(s0->get_activeSelf() || s1->get_activeSelf() || s2->get_activeSelf());
    button->set_Index(-2);
    EXPECT_EQ(button->get_Index(), 0);
    // Three taps plus the jumps to 3 and to 0 make five toggles.
    EXPECT_EQ(toggles, 5);
    // Setting the index it already has is no toggle.
    button->set_Index(0);
    EXPECT_EQ(toggles, 5);
}

TEST_F(UIControlsTest, AnUpDownButtonWaitingForTheReleaseStaysDownWhileTheFingerSlidesOff)
{
    // The first pass follows the item's up event, which also comes when the finger slides off; the
    // second waits for the real release.
    for (bool onRelease : {false, true}) {
        sk2dUIItem* item = MakeItem("U", 0, 0);
        GameObject* up = StateObject("up");
        GameObject* down = StateObject("down");
        MakeControl<sk2dUIUpDownButton>(item, [&](sk2dUIUpDownButton* b) {
            b->upStateGO = up;
            b->downStateGO = down;
            b->InternalSetUseOnReleaseInsteadOfOnUp(onRelease);
        });
        UIFrame();
        EXPECT_TRUE(up->get_activeSelf());
        Down(0, 500, 500);
        UIFrame();
        EXPECT_TRUE(down->get_activeSelf());
        EXPECT_FALSE(up->get_activeSelf());
        // This point lies off the item. Without the release option the button goes back to its up
        // look here; with it the down look stays.
        Move(0, 900, 900);
        UIFrame();
        // The streamed flag tells which of the two passes failed.
        EXPECT_EQ(down->get_activeSelf(), onRelease) << onRelease;
        // Once the finger is lifted, both variants must show the up look again.
        Up(0);
        UIFrame();
        EXPECT_TRUE(up->get_activeSelf());
        EXPECT_FALSE(down->get_activeSelf());
        // The next pass puts its item in the same place, so this one has to be gone at once and
        // not at the end of the frame.
        VexilEngine::Object::DestroyImmediate(item->get_gameObject());
    }
}

// The item's hover and press methods are called directly here, without touches or frames, so each
// step can be checked on its own.
TEST_F(UIControlsTest, AHoverButtonPressedWhileHoveredRaisesItsOverEventOnlyAtTheRelease)
{
    sk2dUIItem* item = MakeItem("H", 0, 0);
    GameObject* up = StateObject("up");
    GameObject* down = StateObject("down");
    GameObject* hover = StateObject("hover");
    int over = 0;
    auto* button = MakeControl<sk2dUIUpDownHoverButton>(item, [&](sk2dUIUpDownHoverButton* b) {
        b->upStateGO = up;
        b->downStateGO = down;
        b->hoverOverStateGO = hover;
        // The event is raised for both directions of the hover state, entering and leaving, so the
        // count rises by one for each change that is reported.
        b->OnToggleOver += Transil::NewDelegateFromLambda<Transil::Action<sk2dUIUpDownHoverButton*>>(
            [&over](sk2dUIUpDownHoverButton*) { ++over; });
    });
    UIFrame();
    item->HoverOver(nullptr);
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(hover->get_activeSelf());
    // While pressed, the button shows its down look even though it is still hovered.
    item->Press(sk2dUITouch::Make(TouchPhase::Began, 0, Vector2{500, 500}, Vector2{0, 0}, 0));
    EXPECT_TRUE(down->get_activeSelf());
    EXPECT_FALSE(up->get_activeSelf());
    // Leaving during the press is not reported yet, so the count stays at 1.
    item->HoverOut(nullptr);
    EXPECT_EQ(over, 1);
    // The release makes up for the delayed change: the count goes to 2, the up look returns and
    // the button no longer counts as hovered.
    item->Release();
    EXPECT_EQ(over, 2);
    EXPECT_TRUE(up->get_activeSelf());
    EXPECT_FALSE(button->get_IsOver());
}

TEST_F(UIControlsTest, ADraggedItemKeepsItsDistanceToTheFingerUntilReleased)
{
    sk2dUIItem* item = MakeItem("Drag", 1, 1);
    MakeControl<sk2dUIDragItem>(item, [](sk2dUIDragItem*) {});
    UIFrame();
    // The finger lands at (1.3, 0.8) on an item at (1, 1), which leaves the item (-0.3, +0.2) away
    // from it. Moving the finger to (3.3, -1.2) must then put the item at (3.0, -1.0); without the
    // kept distance it would jump to the finger.
    Down(0, PixelX(1.3f), PixelX(0.8f));
    UIFrame();
    Move(0, PixelX(3.3f), PixelX(-1.2f));
    UIFrame();
    Vector3 p = item->get_transform()->get_position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, -1.0f, 1e-4f);
    Up(0);
    UIFrame();
    // The event must have no listener left after the release, or the item would go on following
    // input.
    EXPECT_FALSE(m_Manager->OnInputUpdate);
}

// Adds what the progress bar tests need: sprites of a chosen class from one small collection, and
// a bar set up before it wakes.
class UIProgressBarTest : public UIControlsTest {
protected:
    template <class T>
    T* MakeSprite(const char* name)
    {
        // The collection is made on first use and shared by the sprites of a test.
        if (m_Collection == nullptr)
            m_Collection = MakeCollection(MakeObject("Atlas"), {QuadDefinition("bar", 0, 0, 8, 8)});
        return sk2dBaseSprite::AddComponent<T>(MakeObject(name, true), m_Collection, 0);
    }
    sk2dUIProgressBar* MakeBar(std::function<void(sk2dUIProgressBar*)> configure)
    {
        GameObject* go = MakeObject("Bar");
        go->SetActive(false);
        auto* bar = go->AddComponent<sk2dUIProgressBar>();
        configure(bar);
        go->SetActive(true);
        // This frame lets Start record a sliced sprite's full size and show the initial value
        // before the test sets its own.
        UIFrame();
        return bar;
    }
    // GoogleTest builds a new fixture object for each test, so this starts at null every time.
    sk2dSpriteCollectionData* m_Collection = nullptr;
};

TEST_F(UIProgressBarTest, TheValueIsClampedAndCompletesOncePerRiseToFull)
{
    auto* clipped = MakeSprite<sk2dClippedSprite>("Clipped");
    GameObject* scalable = MakeObject("Scalable");
    int completions = 0;
    // Both a clipped sprite and a scalable transform are assigned, to show that the first one
    // wins.
    sk2dUIProgressBar* bar = MakeBar([&](sk2dUIProgressBar* b) {
        b->clippedSpriteBar = clipped;
        b->scalableBar = scalable->get_transform();
        b->OnProgressComplete += Transil::NewDelegateFromLambda<UIAction>([&completions] { ++completions; });
    });
    bar->set_Value(0.5f);
    EXPECT_EQ(clipped->get_clipTopRight(), (Vector2{0.5f, 1.0f}));
    EXPECT_EQ(scalable->get_transform()->get_localScale(), (Vector3{1, 1, 1}));  // only the clipped sprite
    // 1.7 is clamped to 1, which counts as reaching full.
    bar->set_Value(1.7f);
    EXPECT_EQ(bar->get_Value(), 1.0f);
    EXPECT_EQ(completions, 1);
    // Still full, so there is no second completion; only the drop to 0.5 below arms it again.
    bar->set_Value(1.0f);
    EXPECT_EQ(completions, 1);
    bar->set_Value(0.5f);
    bar->set_Value(1.0f);
    EXPECT_EQ(completions, 2);
    bar->set_Value(-3.0f);
    EXPECT_EQ(bar->get_Value(), 0.0f);
    EXPECT_EQ(clipped->get_clipTopRight(), (Vector2{0.0f, 1.0f}));
}

TEST_F(UIProgressBarTest, ASlicedBarResizesItsWidthAndAFadeChangesOnlyAlpha)
{
    auto* sliced = MakeSprite<sk2dSlicedSprite>("Sliced");
    sliced->set_dimensions(Vector2{40, 10});
    sk2dUIProgressBar* slicedBar = MakeBar([&](sk2dUIProgressBar* b) { b->slicedSpriteBar = sliced; });
    // A quarter of the full width of 40 is 10, and the height stays as it was.
    slicedBar->set_Value(0.25f);
    EXPECT_EQ(sliced->get_dimensions(), (Vector2{10, 10}));
    // -3 is clamped to 0, which gives an empty width. The full width is remembered apart from the
    // sprite's current size.
    slicedBar->set_Value(-3.0f);
    EXPECT_EQ(sliced->get_dimensions(), (Vector2{0, 10}));

    auto* background = MakeSprite<sk2dSprite>("Background");
    background->set_color(Color{0.2f, 0.4f, 0.6f, 1.0f});
    auto* clipped = MakeSprite<sk2dClippedSprite>("Fill");
    clipped->set_color(Color{1.0f, 0.5f, 0.0f, 0.9f});
    // FadeElementsTo needs both of these sprites, so both are assigned.
    sk2dUIProgressBar* bar = MakeBar([&](sk2dUIProgressBar* b) {
        b->BackgroundSprite = background;
        b->clippedSpriteBar = clipped;
    });
    // The alpha is replaced and not multiplied: the fill goes from 0.9 to 0.25, and red, green and
    // blue keep their values.
    bar->FadeElementsTo(0.25f);
    auto expectColor = [](Color c, float r, float g, float b, float a) {
        EXPECT_FLOAT_EQ(c.r, r);
        EXPECT_FLOAT_EQ(c.g, g);
        EXPECT_FLOAT_EQ(c.b, b);
        EXPECT_FLOAT_EQ(c.a, a);
    };
    expectColor(background->get_color(), 0.2f, 0.4f, 0.6f, 0.25f);
    expectColor(clipped->get_color(), 1.0f, 0.5f, 0.0f, 0.25f);
}

TEST_F(UIControlsTest, ATweenReleasedMidwayTurnsBackAndArrivesWhenTheRunningTweenEnds)
{
    sk2dUIItem* item = MakeItem("Tween", 0, 0);
    auto* tween = MakeControl<sk2dUITweenItem>(item, [](sk2dUITweenItem* t) { t->tweenDuration = 0.2f; });
    UIFrame();
    // Pressing shrinks the item from 1 towards 0.9, so at elapsed 0.05 of 0.2 its scale is 0.975.
    Down(0, 500, 500);
    UIFrame(0.05);  // the press starts the tween (elapsed 0)
    UIFrame(0.05);  // elapsed 0.05
    EXPECT_LT(item->get_transform()->get_localScale().x, 1.0f);
    Up(0);
    // The new tween starts at 0.975 but keeps the running clock. Elapsed 0.1 is half of 0.2, so
    // the scale is halfway from 0.975 to 1, about 0.9875.
    UIFrame(0.05);  // re-aimed at the up scale; elapsed 0.1
    float turned = item->get_transform()->get_localScale().x;
    EXPECT_LT(turned, 1.0f);
    UIFrame(0.05);
    UIFrame(0.05);
    // After three frames the clock is past 0.2 even if the float sum stops just short of it after
    // two.
    UIFrame(0.05);  // elapsed past 0.2: arrived
    EXPECT_NEAR(item->get_transform()->get_localScale().x, 1.0f, 1e-6f);
    EXPECT_FALSE(tween->internalTweenInProgress);

    // With no duration the scale is set at once in the handler, and no coroutine starts.
    tween->tweenDuration = 0.0f;
    Down(0, 500, 500);
    UIFrame();
    EXPECT_NEAR(item->get_transform()->get_localScale().x, 0.9f, 1e-6f);
    EXPECT_FALSE(tween->internalTweenInProgress);
    Up(0);
    UIFrame();
    EXPECT_NEAR(item->get_transform()->get_localScale().x, 1.0f, 1e-6f);
}

}  // namespace

}  // namespace UIControlsTestsFile
