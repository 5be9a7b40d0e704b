// The input manager on the engine's frame loop with real fingers: the zoom's clamp and its no-op, a pinch that
// blocks panning until every finger lifted, Escape closing the open screen before it opens the settings, the
// camera seek that leaves panning blocked, the landscape's wider pan, the tappables' press and tap, and a finger
// reaching the button or tile under it through the gestures' raycast.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/SettingsScreen.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// The tap handlers below are lambdas without captures, so they count in this global; SetUp sets it
// back to zero for each test.
int g_InputTaps = 0;

// A hub in miniature: the camera hangs under a rig that the manager moves as its CameraParent, so
// pans and seeks show in the rig's position, and zooms in the manager's ZoomFactor and the toolkit
// camera's. The recognizers are left out, and a test that needs real fingers adds them.
class InputTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        // A fatal failure in the base's SetUp only leaves that function, so without this check the
        // lines below would go on without a working engine.
        if (HasFatalFailure())
            return;
        // The singletons are statics and outlive a test. They are cleared before the objects are
        // made, so that the components below never meet the instance of an earlier test.
        ResetStatics();
        SpriteToolkit::sk2dCamera::ResetStatics();
        m_Rig = MakeObject("CameraParent");
        m_Rig->get_transform()->set_position({0, 50, 0});
        GameObject* cameraObject = MakeObject("Main Camera");
        cameraObject->get_transform()->set_parent(m_Rig->get_transform());
        cameraObject->get_transform()->set_localPosition({0, 0, -500});
        cameraObject->AddComponent<VexilEngine::Camera>();
        cameraObject->set_tag(String::New("MainCamera"));
        m_Camera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
        m_Camera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
        m_Camera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
        m_Camera->UpdateCameraMatrix();
        MakeObject("Ark")->AddComponent<Ark>();
        m_Input = MakeObject("Input")->AddComponent<MainInputManager>();
        m_Input->inOverworld = true;
        m_Input->CameraParent = m_Rig;
        // Bounds of a thousand units either way keep the pan limits out of the tests that are not
        // about them; those that are set narrower ones.
        m_Input->minPanBounds = {-1000, -1000, 0};
        m_Input->maxPanBounds = {1000, 1000, 0};
        g_InputTaps = 0;
    }
    void TearDown() override
    {
        // Cleared again here, so that no pointer to this test's objects passes to a fixture that
        // does not reset them.
        ResetStatics();
        SpriteToolkit::sk2dCamera::ResetStatics();
        GameEngineTest::TearDown();
    }
    static void ResetStatics()
    {
        MainInputManager::instance = nullptr;
        Ark::instance = nullptr;
        TrialCharacter::instance = nullptr;
        PrefabManager::instance = nullptr;
        Jukebox::instance = nullptr;
        ArkLoader::InMenu = false;
        Locator::SetPortraitForTests(false);  // the square screen: landscape
    }
    // The camera keeps its local place under the rig, so the rig's position alone tells where the
    // view has gone.
    Vector3 RigAt() { return m_Rig->get_transform()->get_position(); }
    // A settings screen prefab under an inactive holder, as prefabs are out of the scene.
    SettingsScreen* MakeSettingsPrefab()
    {
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        GameObject* prefab = MakeObject("SettingsScreen");
        prefab->get_transform()->set_parent(holder->get_transform());
        return prefab->AddComponent<SettingsScreen>();
    }
    GameObject* m_Rig = nullptr;
    SpriteToolkit::sk2dCamera* m_Camera = nullptr;
    MainInputManager* m_Input = nullptr;
};

}  // namespace

// Compares the manager's zoom and the toolkit camera's after each call, since both must carry the
// clamped value and not the one asked for.
TEST_F(InputTest, QuickZoomClampsUnlessOverriddenAndAnUnchangedZoomMovesNothing)
{
    struct Case {
        float asked;
        bool clampOverride;
        float applied;
    };
    // Without the override 2.0 falls to 1.75 and 0.5 rises to 0.8, while 1.2 lies inside the range
    // and passes; with it 2.0 and 0.25 are applied as asked.
    const Case cases[] = {
        {2.0f, false, 1.75f}, {0.5f, false, 0.8f}, {1.2f, false, 1.2f}, {2.0f, true, 2.0f}, {0.25f, true, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        m_Input->QuickZoom(c.asked, {500, 500, 0}, c.clampOverride);
        EXPECT_EQ(m_Input->ZoomFactor, c.applied);
        EXPECT_EQ(m_Camera->get_ZoomFactor(), c.applied);
    }
    // The table leaves the zoom at 0.25. Going back to 1 first makes the next call a real change
    // from a known zoom.
    m_Input->QuickZoom(1.0f, {500, 500, 0}, false);
    m_Input->QuickZoom(1.5f, {900, 900, 0}, false);  // off centre: the view moves towards the point
    const Vector3 moved = RigAt();
    EXPECT_NE(moved, (Vector3{0, 50, 0}));
    // The point is now the screen's corner, far from the last one, so a re-centring would show;
    // asking for the zoom already set must return before it.
    m_Input->QuickZoom(1.5f, {0, 0, 0}, false);
    EXPECT_EQ(RigAt(), moved);
    m_Input->DoZoom(5.0f, {0, 0, 0});  // accumulates, then clamps
    EXPECT_EQ(m_Input->ZoomFactor, 1.75f);
    // 3.0 lies far above the 1.75 that bounds QuickZoom, and the camera takes it whole.
    m_Input->JustZoom(3.0f);  // no clamp
    EXPECT_EQ(m_Camera->get_ZoomFactor(), 3.0f);
}

TEST_F(InputTest, APinchBlocksPanningUntilEveryFingerHasLifted)
{
    Packages::TouchGestures::set_ScreenDPI(254);  // the recognizers' tolerance: 25 pixels
    MakeGestures();
    GameObject* object = m_Input->get_gameObject();
    // The recognizers sit on the manager's own object, so that their messages reach its OnDrag and
    // OnPinch.
    object->AddComponent<Packages::DragRecognizer>();
    auto* pinch = object->AddComponent<Packages::PinchRecognizer>();
    (void)pinch;
    Frame();
    // One finger drags: the camera pans against it.
    Down(0, 300, 500);
    Frame();
    // Each step of 30 pixels is more than the tolerance of 25, so the first one already counts as
    // a drag. The finger ends at x = 420, where the pinch below takes it up.
    for (int i = 1; i <= 4; ++i) {
        Move(0, 300 + 30.0f * i, 500);
        Frame();
    }
    const Vector3 afterDrag = RigAt();
    // The finger went right, so the rig must have gone left of its starting x of 0.
    EXPECT_LT(afterDrag.x, 0.0f);
    // A second finger pinches: the zoom changes and panning stops.
    Down(1, 700, 500);
    Frame();
    // The fingers part from 420 and 700 to 300 and 820, which widens the gap from 280 to 520
    // pixels, so the zoom must grow.
    for (int i = 1; i <= 4; ++i) {
        Move(0, 420 - 30.0f * i, 500);
        Move(1, 700 + 30.0f * i, 500);
        Frame();
    }
    EXPECT_TRUE(m_Input->dragBlocker);
    EXPECT_GT(m_Input->ZoomFactor, 1.0f);
    Up(1);
    Frame();
    const Vector3 afterPinch = RigAt();
    // The finger left over travels 160 pixels, far enough to pan if the blocker had fallen with
    // the first lift.
    for (int i = 1; i <= 4; ++i) {
        Move(0, 300 + 40.0f * i, 500);
        Frame();
    }
    EXPECT_TRUE(m_Input->dragBlocker);
    EXPECT_EQ(RigAt().x, afterPinch.x);  // one finger still down: still blocked
    Up(0);
    // Two frames, so that the check does not depend on whether the manager's Update sees the empty
    // screen in the frame of the lift or in the one after.
    Frame();
    Frame();
    EXPECT_FALSE(m_Input->dragBlocker);
    // The next drag pans again.
    Down(0, 300, 500);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        Move(0, 300 + 30.0f * i, 500);
        Frame();
    }
    // Measured from the place after the pinch, where the rig has stood in x since; the first drag
    // had already taken it below zero.
    EXPECT_LT(RigAt().x, afterPinch.x);
    Up(0);
    Frame();
}

// Goes through Escape's order of choice: an open screen is closed first, the settings open only
// when there is none to close, and a further press with the settings open changes nothing.
TEST_F(InputTest, EscapeClosesTheOpenScreenThenOpensTheSettingsThenDoesNothing)
{
    m_Input->SettingsPrefab = MakeSettingsPrefab();
    GameObject* select = MakeObject("DungeonSelect");
    select->AddComponent<DungeonSelectGui>();
    Frame();
    // 27 is the Escape key. Every press gets a frame down and a frame up, so that the next one
    // counts as a new press.
    PressKey(27);
    Frame();
    ReleaseKey(27);
    Frame();
    // The dungeon select closes by going away to wait for the helm.
    EXPECT_EQ(select->get_transform()->get_position(), (Vector3{1000, 1000, 1000}));
    // One press does one thing: the press that sent the dungeon select away must not open the
    // settings as well.
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(m_Input->CurrentSettingsScreen));

    PressKey(27);
    Frame();
    ReleaseKey(27);
    Frame();
    auto* settings = Transil::Cast<SettingsScreen>(m_Input->CurrentSettingsScreen);
    ASSERT_TRUE(VexilEngine::Object::op_Implicit(settings));
    // The screen hangs under the camera's rig, so it moves with the view. Its local z of 50 puts
    // it 550 units in front of the camera, which stands at -500.
    EXPECT_EQ(settings->get_transform()->get_parent(), m_Rig->get_transform());
    EXPECT_EQ(settings->get_transform()->get_localPosition(), (Vector3{0, 0, 50}));
    EXPECT_TRUE(m_Input->DisablePan);  // the screen's Start

    PressKey(27);
    Frame();
    ReleaseKey(27);
    Frame();
    EXPECT_EQ(m_Input->CurrentSettingsScreen, settings);
    // The prefab under its inactive holder is not found by this search, so a length of 1 means
    // that the third press made no second screen.
    EXPECT_EQ(VexilEngine::Object::FindObjectsOfType<SettingsScreen>()->Length(), 1);

    // While the hub's menu shows, Escape does nothing; an off-screen dungeon select does not count as open.
    settings->Close();
    Frame();
    GameObject* away = MakeObject("AwaySelect");
    away->AddComponent<DungeonSelectGui>();
    // Out of view like the first select, which still waits at (1000, 1000, 1000); neither may take
    // the Escape meant for the settings.
    away->get_transform()->set_position({60, 0, 0});
    ArkLoader::InMenu = true;
    PressKey(27);
    Frame();
    ReleaseKey(27);
    Frame();
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(m_Input->CurrentSettingsScreen));
    // Only this flag changes between the two presses, so it alone kept the settings shut.
    ArkLoader::InMenu = false;
    PressKey(27);
    Frame();
    ReleaseKey(27);
    Frame();
    // The far select lives on and the settings open, so the press was not spent on closing it.
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(away));
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(m_Input->CurrentSettingsScreen));
}

TEST_F(InputTest, ASeekKeepsTheZoomForMinusOneArrivesAndLeavesPanningBlocked)
{
    // A zoom other than 1 shows that the target zoom of -1 keeps the current one and does not fall
    // back to a default.
    m_Input->QuickZoom(1.5f, {500, 500, 0}, false);
    m_Input->StartCoroutine(m_Input->DoCameraSeekYouAreResponsibleForReenablingPan(0.3f, {4, 60, 0}, -1, false));
    // Checked before any frame has run: the seek blocks panning in the part that StartCoroutine
    // runs at once, up to the first yield.
    EXPECT_TRUE(m_Input->DisablePan);
    // Ten frames of 0.05 s make 0.5 s, well past the seek's 0.3 s. The equality below then asks
    // for the exact target, not a place near it.
    Frames(10, 0.05);
    EXPECT_EQ(RigAt(), (Vector3{4, 60, 0}));
    EXPECT_EQ(m_Input->ZoomFactor, 1.5f);
    EXPECT_TRUE(m_Input->DisablePan);
    // Called with panning still blocked from the first seek: DisablePan holds back the player's
    // gestures, not a scripted move. This time the zoom is given, so it changes from 1.5 to 1.
    m_Input->CheekyRoute(0.2f, {0, 50, 0}, 1.0f);
    Frames(10, 0.05);
    EXPECT_EQ(RigAt(), (Vector3{0, 50, 0}));
    EXPECT_EQ(m_Input->ZoomFactor, 1.0f);
}

TEST_F(InputTest, LandscapePansTwoUnitsPastTheSideBoundsAndTheYLimitsCanBeSwitchedOff)
{
    m_Camera->get_transform()->get_parent();
    const Vector3 start = RigAt();
    // The distance from the rig to the world x of the screen's left edge is half the width of the
    // view.
    const float halfWidth = start.x - m_Camera->GetComponent<VexilEngine::Camera>()->ScreenToWorldPoint({0, 0, -500}).x;
    // The bounds are just as wide as the view, so without an allowance the rig could not move
    // sideways at all, and any shift that remains is the landscape's own.
    m_Input->minPanBounds = {-halfWidth, -1000, 0};
    m_Input->maxPanBounds = {halfWidth, 1000, 0};
    // The camera moves five units for each unit of drag, the other way, as the last step shows.
    // This call would take the rig to x = 500 without the limit.
    m_Input->DoDrag({-100, 0, 0});  // far right: stopped two units past the bound
    EXPECT_NEAR(RigAt().x, 2.0f, 1e-3f);
    // From 2 the rig would go to -498, and it is stopped as far past the left bound as it was past
    // the right.
    m_Input->DoDrag({100, 0, 0});
    EXPECT_NEAR(RigAt().x, -2.0f, 1e-3f);
    m_Input->DisableYBoundChecking = true;
    // Five times the drag is added to (-2, 50): x becomes -2 + 500 = 498 and y 50 - 500 = -450.
    // The x is not pulled back to 2 either, so here the whole correction is left out.
    m_Input->DoDrag({-100, 100, 0});  // below y = -6: applied uncorrected
    EXPECT_NEAR(RigAt().x, 498.0f, 1e-3f);
    EXPECT_NEAR(RigAt().y, -450.0f, 1e-3f);
}

TEST_F(InputTest, TappablesPunchOnceWhileReactingAlternateRotationsAndWarnWithoutSubscribers)
{
    GameObject* button = MakeObject("Foo");
    auto* tappable = button->AddComponent<FingerTappable>();
    {
        LogCapture log;
        // The log is read inside this block, before any handler is added, so the one warning
        // belongs to this tap.
        tappable->Tap();
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Tapped Foo but nobody cares"), 1);
    }
    tappable->add_OnTap(Transil::NewDelegateFromLambda<EventHandler>([](Transil::Object* sender, EventArgs* e) {
        ++g_InputTaps;
        EXPECT_NE(sender, nullptr);
        EXPECT_NE(e, nullptr);
    }));
    EXPECT_TRUE(tappable->IsRegged());
    // The count comes back as a boxed integer, so it has to be unboxed before it can be compared.
    EXPECT_EQ(Transil::UnboxValue<int32_t>(tappable->GetListenerCount()), 1);
    tappable->reaction = ReactionType::Punch;
    tappable->Tap();
    // The second tap comes while the first punch still runs. It must reach the handler, giving two
    // taps, but start no second tween on top of the first.
    tappable->Tap();
    EXPECT_EQ(g_InputTaps, 2);
    EXPECT_EQ(Packages::HashTween::Count(button), 1);  // one punch
    Frames(10, 0.05);
    EXPECT_FALSE(tappable->reacting);

    // rotateMod is shared by all tappables and keeps its value between tests, so it is given a
    // known start here.
    FingerTappable::rotateMod = 1;
    tappable->reaction = ReactionType::Rotate;
    auto* other = MakeObject("Bar")->AddComponent<FingerTappable>();
    other->reaction = ReactionType::Rotate;
    tappable->Tap();
    EXPECT_EQ(FingerTappable::rotateMod, -1);
    // Another button flips the same sign back, so the turn alternates from tap to tap and not per
    // button.
    other->Tap();
    EXPECT_EQ(FingerTappable::rotateMod, 1);
}

TEST_F(InputTest, AnEmptyTapInTheHubWhooshesAndSparksWakesTheSleeperAndInTheRunDoesNothing)
{
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    GameObject* sparks = MakeObject("BadTapParticles");
    // Being under the inactive holder keeps the prefab itself out of sight; the search further
    // down asks for the name of its clone.
    sparks->get_transform()->set_parent(holder->get_transform());
    auto* prefabs = MakeObject("Registry")->AddComponent<PrefabManager>();
    prefabs->BadTapParticles = sparks;
    // With an empty list of sources the jukebox can play nothing and logs that instead, which
    // gives the test a trace of the whoosh to count.
    MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources = Transil::Array<VexilEngine::AudioSource*>::New(0);
    auto* sleeper = MakeObject("Trial")->AddComponent<TrialCharacter>();
    sleeper->inBed = true;
    // A newly made gesture has no object under it, which is what makes this an empty tap.
    auto* tap = Transil::New<Packages::TapGesture>();
    {
        LogCapture log;
        m_Input->OnTap(tap);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Jukebox has no pitch sources"), 1);  // the whoosh
    }
    EXPECT_TRUE(sleeper->Jumping);  // out of bed 0.5 s later
    // Twelve frames of 0.05 s make 0.6 s, just past the half second after which the sleeper leaves
    // the bed.
    Frames(12, 0.05);
    EXPECT_FALSE(sleeper->inBed);
    EXPECT_NE(GameObject::Find(String::New("BadTapParticles(Clone)")), nullptr);

    m_Input->DisablePan = true;  // an open screen: no feedback
    // One capture spans both silent taps, so the zero at the end covers the open screen and the
    // run alike.
    LogCapture quiet;
    m_Input->OnTap(tap);
    // Panning is allowed again before the second tap, so that only inOverworld can be what
    // silences it.
    m_Input->DisablePan = false;
    m_Input->inOverworld = false;  // the run
    m_Input->OnTap(tap);
    EXPECT_EQ(LogCapture::CountOccurrences(quiet.Stop(), "Jukebox has no pitch sources"), 0);
}

// A hub without the jukebox or the prefab registry: an empty tap raises the null reference the engine logs, and
// never reads through a null pointer.
TEST_F(InputTest, ZoomingWithoutTheToolkitsCameraRaisesANullReference)
{
    // Only the toolkit's component goes; the engine's own camera stays on the object.
    VexilEngine::Object::DestroyImmediate(m_Camera);
    for (int zoom = 0; zoom < 2; ++zoom) {
        // Stays as it is when nothing is thrown, so the check below then fails and prints the
        // word.
        std::string raised = "nothing";
        try {
            if (zoom == 0)
                m_Input->QuickZoom(1.5f, {500, 500, 0}, false);
            else
                m_Input->JustZoom(1.5f);
        } catch (const Transil::ScriptException& e) {
            raised = Transil::DescribeException(e.Get());
        }
        EXPECT_NE(raised.find("NullReferenceException"), std::string::npos) << zoom << raised;
    }
}

TEST_F(InputTest, AnEmptyTapInAHubWithoutTheRegistryRaisesANullReference)
{
    auto* tap = Transil::New<Packages::TapGesture>();
    // The first pass lacks both the jukebox and the registry, the second only the registry, so
    // each of the two missing objects is met in turn.
    for (bool withJukebox : {false, true}) {
        if (withJukebox)
            MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources =
                Transil::Array<VexilEngine::AudioSource*>::New(0);
        std::string raised = "nothing";
        try {
            m_Input->OnTap(tap);
        } catch (const Transil::ScriptException& e) {
            raised = Transil::DescribeException(e.Get());
        }
        EXPECT_NE(raised.find("NullReferenceException"), std::string::npos) << withJukebox << raised;
    }
}

TEST_F(InputTest, AFingerUpEndsTheLineSliderOrReleasesThePressedButtonEvenWithoutInput)
{
    auto* button = MakeObject("Button")->AddComponent<FingerTappable>();
    m_Input->CurrentlyDepressedTappable = button;
    // Lifting a finger is handled even while input is off; otherwise a button pressed before the
    // block would stay pressed after it.
    m_Input->ForceNoInput = true;
    // The null event shows that neither way of ending a touch reads the event.
    m_Input->OnFingerUp(nullptr);
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, nullptr);
    m_Input->LiveHexlyScroller = MakeObject("Slider")->AddComponent<HexlyScroller>();
    m_Input->CurrentlyDepressedTappable = button;
    m_Input->OnFingerUp(nullptr);
    EXPECT_EQ(m_Input->LiveHexlyScroller, nullptr);
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, button);  // only one of the two ends
    EXPECT_NE(MainInputManager::s_NoOpCompletion, nullptr);
}

TEST_F(InputTest, AFingerOnAButtonPressesItAndLiftingTapsItAFingerOnATileStartsTheLineSlider)
{
    Packages::TouchGestures::set_ScreenDPI(254);
    MakeGestures();
    GameObject* object = m_Input->get_gameObject();
    // The raycaster finds the object under a finger, the two detectors report the finger going
    // down and up, and the tap recognizer reports the tap. Press and tap thus reach the manager as
    // separate messages.
    object->AddComponent<Packages::ScreenRaycaster>();
    object->AddComponent<Packages::FingerDownDetector>();
    object->AddComponent<Packages::FingerUpDetector>();
    object->AddComponent<Packages::TapRecognizer>();
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    GameObject* sliderPrefab = MakeObject("Slider");
    sliderPrefab->get_transform()->set_parent(holder->get_transform());
    GameObject* registry = MakeObject("Registry");
    registry->AddComponent<PrefabManager>();
    registry->AddComponent<RunPrefabs>()->HexlyScroller = sliderPrefab->AddComponent<HexlyScroller>();
    GameObject* button = MakeObject("Button");
    button->get_transform()->set_position({0, 50, 0});  // under the screen's centre
    // The ray meets colliders, so without this box the button could not be found under the finger.
    button->AddComponent<VexilEngine::BoxCollider2D>()->set_size({2, 2});
    auto* tappable = button->AddComponent<FingerTappable>();
    tappable->add_OnTap(
        Transil::NewDelegateFromLambda<EventHandler>([](Transil::Object*, EventArgs*) { ++g_InputTaps; }));
    Frame();
    Down(0, 500, 500);
    Frame();
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, tappable);
    Up(0);
    Frame();
    // The lift clears the pressed button and the tap reaches its handler once, both within this
    // one frame.
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, nullptr);
    EXPECT_EQ(g_InputTaps, 1);

    Down(0, 100, 100);  // nothing there: nothing pressed
    Frame();
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, nullptr);
    Up(0);
    Frame();

    // The same object and collider now serve as a tile. The tappable goes at once, so that the
    // next finger finds a tile and no button.
    VexilEngine::Object::DestroyImmediate(tappable);
    button->AddComponent<Tile>();
    Frame();
    Down(0, 500, 500);
    Frame();
    ASSERT_NE(m_Input->LiveHexlyScroller, nullptr);
    EXPECT_EQ(m_Input->CurrentlyDepressedTappable, nullptr);
    Up(0);
    Frame();
    EXPECT_EQ(m_Input->LiveHexlyScroller, nullptr);
}

// Compares the two ways back: with a boat the camera returns to the boat's view and zoom, without
// one it stays where it is.
TEST_F(InputTest, ZoomBackSeeksToTheBoatsViewAndWithoutABoatOnlyZooms)
{
    Ark::Get()->IdealCameraPosition = {0.5f, 1.2f, -500};
    m_Input->QuickZoom(1.6f, {500, 500, 0}, false);
    GameObject* screen = MakeObject("Screen");
    auto* select = screen->AddComponent<DungeonSelectGui>();
    select->ZoomBack();
    // A quarter of a second is enough for the whole way back, position and zoom.
    Frames(5, 0.05);
    EXPECT_EQ(m_Input->ZoomFactor, 1.0f);  // the boat's home zoom
    EXPECT_NEAR(RigAt().x, 0.5f, 1e-4f);
    EXPECT_NEAR(RigAt().y, 1.2f, 1e-4f);
    EXPECT_TRUE(m_Input->DisablePan);

    // A scene without the boat (a screen tried alone): the zoom comes back where the camera stands.
    VexilEngine::Object::DestroyImmediate(Ark::Get()->get_gameObject());
    // The static would still point at the destroyed boat, so it is cleared as well.
    Ark::instance = nullptr;
    m_Rig->get_transform()->set_position({3, 4, -500});
    m_Input->QuickZoom(1.6f, {500, 500, 0}, false);
    // Read after the zoom and before ZoomBack, so that only what ZoomBack itself moves can show as
    // a difference.
    const Vector3 at = RigAt();
    select->ZoomBack();
    Frames(5, 0.05);
    EXPECT_NEAR(RigAt().x, at.x, 1e-4f);
    EXPECT_NEAR(RigAt().y, at.y, 1e-4f);
}

TEST_F(InputTest, InLandscapeTheSettingsButtonGoesAndAFlickBackEasesTheCameraInsideTheBounds)
{
    GameObject* buttonObject = MakeObject("SettingsButton");
    auto* button = buttonObject->AddComponent<FingerTappable>();
    GameObject* inputObject = MakeObject("Input2");
    // The object is switched off while its fields are filled, so that Start runs only afterwards
    // and finds the button and the rig.
    inputObject->SetActive(false);
    auto* input = inputObject->AddComponent<MainInputManager>();
    input->SettingsButton = button;
    input->CameraParent = m_Rig;
    inputObject->SetActive(true);
    Frame();  // Start
    EXPECT_FALSE(buttonObject->get_activeSelf());
    EXPECT_FALSE(button->IsRegged());

    input->minPanBounds = {-1, 0, 0};
    input->maxPanBounds = {1, 49.8f, 0};
    // The rig starts 0.2 units past both upper bounds, at x = 1.2 against 1 and y = 50 against
    // 49.8.
    m_Rig->get_transform()->set_position({1.2f, 50, 0});
    input->StartCoroutine(input->FlickBack());
    // After one second the rig must lie inside each bound but less than 0.1 from it: the move ends
    // just within the edge and does not return to the middle.
    Frames(20, 0.05);
    const Vector3 at = RigAt();
    EXPECT_LE(at.x, 1.0f);
    EXPECT_GT(at.x, 0.9f);
    EXPECT_LE(at.y, 49.8f);
    EXPECT_GT(at.y, 49.7f);
}

// In the run a turn of the wheel ends the manager's Update early, so an Escape pressed in the same
// frame goes unnoticed; a press without the wheel works there as in the hub.
TEST_F(InputTest, TheWheelZoomsTheHubAndInTheRunSkipsTheRestOfThatFramesUpdate)
{
    Scroll(1.0f);
    Frame();
    const float zoomed = m_Input->ZoomFactor;
    EXPECT_GT(zoomed, 1.0f);
    EXPECT_EQ(m_Camera->get_ZoomFactor(), zoomed);

    m_Input->inOverworld = false;
    m_Input->SettingsPrefab = MakeSettingsPrefab();
    Scroll(1.0f);
    PressKey(27);
    Frame();
    ReleaseKey(27);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(m_Input->CurrentSettingsScreen));  // Escape unseen
    // The turn of the wheel in the run must not have changed the zoom either.
    EXPECT_EQ(m_Input->ZoomFactor, zoomed);
    PressKey(27);
    Frame();
    ReleaseKey(27);
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(m_Input->CurrentSettingsScreen));
}
