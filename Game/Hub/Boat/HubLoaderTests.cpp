// The hub's start: the dock's dungeon (a dock past the last dungeon clamped, so the hub builds), the boat of the
// ark level reused or made, the crew member on "Start", the pan limits by orientation, and the openings.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/LoadGame.h"
#include "Game/Profile/Screens/SettingsScreen.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <cstdint>
#include <string>

using Game::Ark;
using Game::ArkLoader;
using Game::HubOpening;
using GameDataTest::S;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// Gives a test the player, the loaded repository, a camera under a movable rig and an input
// manager. The hub comes in two steps: MakeHub builds it with the loader asleep, Start wakes the
// loader. Whatever the loader reads while starting (the boat's values, its own fields, the
// profile, the orientation) has to be set before Start.
class HubLoaderTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // Runs before the scene is built, so that no instance left in a static is taken for one of
        // this test's objects.
        ResetLoaderStatics();
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Rig = MakeObject("CameraParent");
        GameObject* cameraObject = MakeObject("Main Camera");
        // The camera hangs 500 behind the rig, and both the input manager and the loader are given
        // the rig. The tests therefore read the view's place from the rig's position and not from
        // the camera's.
        cameraObject->get_transform()->set_parent(m_Rig->get_transform());
        cameraObject->get_transform()->set_localPosition({0, 0, -500});
        cameraObject->AddComponent<VexilEngine::Camera>();
        cameraObject->set_tag(S("MainCamera"));
        auto* toolkitCamera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
        toolkitCamera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
        toolkitCamera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
        toolkitCamera->UpdateCameraMatrix();
        m_Input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
        m_Input->inOverworld = true;
        m_Input->CameraParent = m_Rig;
    }
    void TearDown() override
    {
        // The statics outlive a test and point at objects of its scene, so they are let go before
        // the base class takes the engine down.
        ResetLoaderStatics();
        ProfileEngineTest::TearDown();
    }
    static void ResetLoaderStatics()
    {
        Game::MainInputManager::instance = nullptr;
        Ark::instance = nullptr;
        Game::TrialCharacter::instance = nullptr;
        Game::OverworldElementLoader::instance = nullptr;
        // The menu is forced by default; a test of another opening has to set this to false itself
        // before Start.
        ArkLoader::ForceMenu = true;
        ArkLoader::InMenu = false;
        Game::TutorialBase::IgnoreTutorials = false;
        SpriteToolkit::sk2dCamera::ResetStatics();
        Game::Locator::SetPortraitForTests(false);
    }
    // A scene boat named for level 1 with a "Start" point and a helm, and the loader beside it.
    ArkLoader* MakeHub()
    {
        GameObject* boatObject = MakeObject("ArkLevel1");
        Ark* boat = boatObject->AddComponent<Ark>();
        // The boat's half width of 5 is what the pan limits of 3.6 and 7 are worked out from, and
        // the camera place's x of 1 and y of 2 are where the title sweep has to end. Changing them
        // here changes those expected numbers.
        boat->MinExtents = {-5, 0, 0};
        boat->MaxExtents = {5, 2, 0};
        boat->IdealCameraPosition = {1, 2, -500};
        for (const char* tag : {"Helm", "Start"}) {
            GameObject* point = MakeObject(tag);
            point->get_transform()->set_parent(boatObject->get_transform());
            // The tag's first letter picks the place: "Start" stands at x 2 and "Helm" at x -1, so
            // the crew member's x alone tells which point was taken.
            point->get_transform()->set_localPosition({tag[0] == 'S' ? 2.0f : -1.0f, 0.5f, 0});
            point->AddComponent<Game::NavPoint>()->Tag = S(tag);
            point->AddComponent<Game::FingerTappable>();
        }
        auto* loaderObject = MakeObject("Loader");
        // The loader's object sleeps until Start, which leaves the caller time to add buttons, a
        // dialog or other boat values after MakeHub returns.
        loaderObject->SetActive(false);
        auto* loader = loaderObject->AddComponent<ArkLoader>();
        loader->CameraParent = m_Rig;
        loader->character = MakeObject("Trial")->AddComponent<Game::TrialCharacter>();
        loader->OverworldLoader = MakeObject("Riverside")->AddComponent<Game::OverworldElementLoader>();
        return loader;
    }
    void Start(ArkLoader* loader)
    {
        // Waking the object lets the loader's start-up steps run, and the frame after it carries
        // them out before the test looks at the result.
        loader->get_gameObject()->SetActive(true);
        Frame();
    }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    GameObject* m_Rig = nullptr;
    Game::MainInputManager* m_Input = nullptr;
};

TEST_F(HubLoaderTest, ADockWithoutADungeonStillBuildsTheHub)
{
    // Holds the dock put into the profile, the dock expected in it after the lookup, the name of
    // the dungeon found and whether the log must mention a dock that has no dungeon.
    struct Case {
        int stored, used;
        const char* dungeon;
        bool warned;
    };
    // A dock set since the profile was read (the store holds a read one by the same rule): each held in a line.
    const Case cases[] = {{57, 10, "Gallery", true},
                          {INT32_MAX, 10, "Gallery", true},
                          {0, 1, "Pyramid", true},
                          {INT32_MIN, 1, "Pyramid", true},
                          {3, 3, "Jail", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The lookup also writes the dock it used back into the profile: 57 becomes 10 with
        // "Gallery", 0 and INT32_MIN become 1 with "Pyramid", and 3 stays 3 without a warning. The
        // raw number in the log is the one from before the clamp, so it is compared with the
        // stored dock and not with the used one.
        m_Player->data->CurrentlyDockedAt = c.stored;
        LogCapture log;
        Game::DungeonTemplate* d = ArkLoader::DungeonForDock(m_Repository, m_Player);
        const std::string text = log.Stop();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DungeonName->ToUtf8(), c.dungeon);
        EXPECT_EQ(m_Player->data->CurrentlyDockedAt, c.used);
        EXPECT_EQ(text.find("has no dungeon") != std::string::npos, c.warned) << text;
        EXPECT_NE(text.find("Raw number premod is " + std::to_string(c.stored)), std::string::npos);
    }
    // The loop leaves dock 3 in the profile, so 57 is set once more to take the clamp through a
    // whole start of the hub.
    m_Player->data->CurrentlyDockedAt = 57;
    ArkLoader* loader = MakeHub();
    LogCapture log;
    Start(loader);
    EXPECT_NE(log.Stop().find("loading toGallery"), std::string::npos);
    // The space must drop out of the dungeon's name before the suffix is joined to it, or the
    // sprite's name would not match.
    EXPECT_EQ(Game::OverworldElementLoader::BankSpriteName(S("Clockwork Ruins"), "_Nearbank")->ToUtf8(),
              "ClockworkRuins_Nearbank");
}

// Get keeps the loader it found in static data, which the collector reads as a root: the loader must let go of it
// when its object goes, else a left hub and all its loader reaches stay on the heap until the next hub asks.
TEST_F(HubLoaderTest, TheLoaderFoundIsLetGoWithItsObject)
{
    ArkLoader* loader = MakeHub();
    Start(loader);
    // Asking through Get makes sure that the static holds this loader; without that the null
    // expected at the end would prove little.
    EXPECT_EQ(ArkLoader::Get(), loader);
    VexilEngine::Object::Destroy(loader->get_gameObject());
    // Destroy waits for the end of the frame, unlike the DestroyImmediate used by the other tests,
    // so a frame has to pass before the static is checked.
    Frame();
    EXPECT_EQ(ArkLoader::instance, nullptr);
}

TEST_F(HubLoaderTest, TheCrewStandsOnStartAndThePanLimitsFollowTheOrientation)
{
    for (bool portrait : {false, true}) {
        SCOPED_TRACE(portrait);
        Game::Locator::SetPortraitForTests(portrait);
        // A viewed lesson 1 together with a menu that is not forced leads to the Music opening
        // checked below.
        m_Player->data->tutorialsViewed->set_Item(1, true);
        ArkLoader::ForceMenu = false;
        ArkLoader* loader = MakeHub();
        Start(loader);
        ASSERT_NE(loader->CurrentArk, nullptr);
        EXPECT_EQ(loader->CurrentArk->get_gameObject()->get_name()->ToUtf8(), "ArkLevel1");  // the scene's, reused
        EXPECT_EQ(loader->character->currentNavPoint->Tag->ToUtf8(), "Start");
        EXPECT_EQ(loader->character->get_transform()->get_localPosition().x, 2.0f);
        // With the boat reaching from -5 to 5, portrait gives 5 - 1.4 = 3.6 and landscape 5 + 2 =
        // 7; the left limit mirrors the right one.
        const float w = portrait ? 3.6f : 7.0f;  // 1.4 inside the boat, or 2 outside it
        EXPECT_FLOAT_EQ(m_Input->minPanBounds.x, -w);
        EXPECT_FLOAT_EQ(m_Input->maxPanBounds.x, w);
        EXPECT_FLOAT_EQ(m_Input->maxPanBounds.y, 10.0f);
        EXPECT_EQ(loader->Opening, HubOpening::Music);
        // Both objects go at once, because the next pass builds a boat of the same name and a
        // second loader, and a search must not find the old ones. Ark::instance is a plain static
        // and is cleared by hand along with them.
        VexilEngine::Object::DestroyImmediate(loader->CurrentArk->get_gameObject());
        VexilEngine::Object::DestroyImmediate(loader->get_gameObject());
        Ark::instance = nullptr;
    }
}

TEST_F(HubLoaderTest, TheOpeningMenuSaysBeginOrContinueAndTheStartTapEndsIt)
{
    for (bool doneFirst : {false, true}) {
        SCOPED_TRACE(doneFirst);
        // Starting the hub clears this flag, as checked below, so it has to be raised again for
        // the second pass.
        ArkLoader::ForceMenu = true;
        m_Player->data->tutorialsViewed->set_Item(1, doneFirst);
        ArkLoader* loader = MakeHub();
        auto* start = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        GameObject* button = MakeObject("Start");
        button->AddComponent<VexilEngine::MeshRenderer>();
        // The label and the tap target share one object here, apart from the button's own object.
        start->ButtonText = button->AddComponent<SdfText::SdfTextMesh>();
        start->tappable = button->AddComponent<Game::FingerTappable>();
        loader->OverworldLoader->StartButton = start;
        Start(loader);
        EXPECT_EQ(loader->Opening, doneFirst ? HubOpening::TitleMenu : HubOpening::FirstMenu);
        EXPECT_TRUE(ArkLoader::InMenu);
        EXPECT_FALSE(ArkLoader::ForceMenu);
        EXPECT_EQ(start->ButtonText->get_text()->ToUtf8(), doneFirst ? "Continue" : "Begin");
        EXPECT_FLOAT_EQ(m_Rig->get_transform()->get_position().y, 17.46444f);  // the title sky
        // Calls the tap's handlers directly, without a finger or a ray; the menu's end is read one
        // frame later.
        start->tappable->FireOnTap();
        Frame();
        EXPECT_FALSE(ArkLoader::InMenu);
        VexilEngine::Object::DestroyImmediate(loader->CurrentArk->get_gameObject());
        VexilEngine::Object::DestroyImmediate(loader->get_gameObject());
        Ark::instance = nullptr;
    }
}

// The menu's other four buttons: the new game hidden until lesson 1, its confirmation under the main camera whose
// confirm starts a fresh profile (written) without the menu next time; quit and load (without a profiles' screen
// in the registry: logged, nothing opened) wired too; after the start tap all five fade out in 0.1 s.
TEST_F(HubLoaderTest, TheMenuWiresItsFiveButtonsAndTheNewGameConfirmStartsAFreshProfile)
{
    // Unlike in the test above, the tap target sits on the button's own object and the label on a
    // separate one. Hiding the new-game button can thus be read from the button's object itself.
    auto makeButton = [this](const char* name) {
        auto* button = MakeObject(name)->AddComponent<Game::SimpleButton>();
        GameObject* label = MakeObject("Label");
        label->AddComponent<VexilEngine::MeshRenderer>();
        button->ButtonText = label->AddComponent<SdfText::SdfTextMesh>();
        button->tappable = button->get_gameObject()->AddComponent<Game::FingerTappable>();
        return button;
    };
    // The confirmation's prefab: its four texts and two buttons, waiting under an inactive holder.
    GameObject* holder = MakeObject("Prefabs");
    // Under an inactive parent the prefab does not run as a dialog of the scene, while a copy hung
    // under the camera is active, since the prefab's own object was left switched on.
    holder->SetActive(false);
    GameObject* dialogObject = MakeObject("Confirm");
    dialogObject->get_transform()->set_parent(holder->get_transform());
    auto* dialog = dialogObject->AddComponent<Game::QuitConfirmer>();
    // The addresses of the four text fields, so that one loop can make a text object for each and
    // store it in place.
    SdfText::SdfTextMesh** texts[] = {&dialog->Header, &dialog->Words, &dialog->ConfirmWords, &dialog->CancelWords};
    for (SdfText::SdfTextMesh** text : texts) {
        GameObject* part = MakeObject("Text");
        part->get_transform()->set_parent(dialogObject->get_transform());
        part->AddComponent<VexilEngine::MeshRenderer>();
        *text = part->AddComponent<SdfText::SdfTextMesh>();
    }
    dialog->ConfirmQuit = dialogObject->AddComponent<Game::FingerTappable>();
    // One tap target serves both fields; the test invokes ConfirmAction itself and taps neither of
    // them.
    dialog->CancelQuit = dialog->ConfirmQuit;
    for (bool doneFirst : {false, true}) {
        SCOPED_TRACE(doneFirst);
        ArkLoader::ForceMenu = true;
        m_Player->data->tutorialsViewed->set_Item(1, doneFirst);
        // An amount unlike the 50 of a fresh profile, so the gold read after the confirm tells the
        // new profile from the old one.
        m_Player->data->CurrentGold = 999;
        ArkLoader* loader = MakeHub();
        // The dialog and the five buttons must be in place before Start, because the menu is wired
        // while the hub starts.
        loader->QuitConfirmer = dialog;
        Game::OverworldElementLoader* riverside = loader->OverworldLoader;
        riverside->StartButton = makeButton("Start");
        riverside->SettingsButton = makeButton("Settings");
        riverside->LoadButton = makeButton("Load");
        riverside->NewButton = makeButton("New");
        riverside->QuitButton = makeButton("Quit");
        Start(loader);
        EXPECT_EQ(riverside->NewButton->get_gameObject()->get_activeSelf(), doneFirst);
        for (Game::SimpleButton* button : {riverside->LoadButton, riverside->QuitButton})
            EXPECT_TRUE(button->tappable->IsRegged());
        LogCapture log;
        riverside->LoadButton->tappable->FireOnTap();
        EXPECT_NE(log.Stop().find("no profiles' screen"), std::string::npos);
        EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Game::LoadGameGui>(), nullptr);
        if (doneFirst) {
            riverside->NewButton->tappable->FireOnTap();
            // A copy carries its prefab's name with "(Clone)" added, which keeps this search from
            // finding the prefab "Confirm".
            GameObject* opened = GameObject::Find(S("Confirm(Clone)"));
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->get_transform()->get_parent(), VexilEngine::Camera::get_main()->get_transform());
            EXPECT_FLOAT_EQ(opened->get_transform()->get_localPosition().z, 50.0f);
            auto* shown = opened->GetComponent<Game::QuitConfirmer>();
            EXPECT_EQ(shown->Words->get_text()->ToUtf8(), "Start New Game?");
            // The hub's start has already cleared the flag. Raising it again means that the false
            // expected below comes from the confirm.
            ArkLoader::ForceMenu = true;
            LogCapture confirm;
            shown->ConfirmAction->Invoke();
            const std::string text = confirm.Stop();
            EXPECT_NE(text.find("did fresh player with hammerhorn of 70"), std::string::npos);
            EXPECT_NE(text.find("no resetter"), std::string::npos) << text;  // none in this scene: logged
            EXPECT_FALSE(ArkLoader::ForceMenu);
            // The player is asked for again through Get, so the check reads the profile in force
            // after the confirm.
            EXPECT_EQ(Game::ThePlayer::Get()->data->CurrentGold, 50);
            // The dialog hangs under the fixture's camera and would not go with the boat or the
            // loader destroyed below.
            VexilEngine::Object::DestroyImmediate(opened);
        }
        riverside->StartButton->tappable->FireOnTap();
        // Four frames of 0.05 s are 0.2 s, twice the length of the fade.
        Frames(4, 0.05);
        for (Game::SimpleButton* button :
             {riverside->StartButton, riverside->SettingsButton, riverside->LoadButton, riverside->QuitButton})
            EXPECT_FLOAT_EQ(button->ButtonText->get_color().a, 0.0f);
        VexilEngine::Object::DestroyImmediate(loader->CurrentArk->get_gameObject());
        VexilEngine::Object::DestroyImmediate(loader->get_gameObject());
        Ark::instance = nullptr;
    }
}

// After the start tap the rig lowers: with lesson 1 done input comes back 1.2 s on (no rig clip); without it
// lesson 7 appears then instead and keeps input.
TEST_F(HubLoaderTest, TheStartTapLowersTheRigIntoLessonSevenOrBackToInput)
{
    GameObject* holder = MakeObject("Prefabs");
    holder->SetActive(false);
    auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
    auto* profilePrefabs = registry->get_gameObject()->AddComponent<Game::ProfilePrefabs>();
    profilePrefabs->TutorialPrefabs = Transil::List<Game::TutorialBase*>::New();
    // Lessons count from 1 and the list from 0, so lesson 7 is entry 6 and six others have to fill
    // the places before it. Its own name lets the test find its copy.
    for (int i = 0; i < 7; ++i) {
        GameObject* lesson = MakeObject(i == 6 ? "Lesson7" : "Lesson");
        lesson->get_transform()->set_parent(holder->get_transform());
        profilePrefabs->TutorialPrefabs->Add(lesson->AddComponent<Game::TutorialBase>());
    }
    // The pass without a lesson comes first: the clean-up at the end of a pass destroys the boat
    // and the loader but no opened lesson, so in the other order the search could meet the copy of
    // the earlier pass.
    for (bool doneFirst : {true, false}) {
        SCOPED_TRACE(doneFirst);
        ArkLoader::ForceMenu = true;
        m_Player->data->tutorialsViewed->set_Item(1, doneFirst);
        ArkLoader* loader = MakeHub();
        auto* start = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        GameObject* button = MakeObject("Start");
        start->tappable = button->AddComponent<Game::FingerTappable>();
        loader->OverworldLoader->StartButton = start;
        Start(loader);
        start->tappable->FireOnTap();
        Frame();
        EXPECT_TRUE(m_Input->ForceNoInput);
        // 30 frames of 0.05 s pass the 1.2 s mark with 0.3 s to spare. By then ForceNoInput is
        // false and no lesson is open if lesson 1 was done; otherwise the lesson is open and the
        // flag is still set.
        Frames(30, 0.05);  // 1.5 s
        EXPECT_EQ(m_Input->ForceNoInput, !doneFirst);
        EXPECT_EQ(GameObject::Find(S("Lesson7(Clone)")) != nullptr, !doneFirst);
        VexilEngine::Object::DestroyImmediate(loader->CurrentArk->get_gameObject());
        VexilEngine::Object::DestroyImmediate(loader->get_gameObject());
        Ark::instance = nullptr;
    }
}

// Back from a rescue the camera sweeps from twice the title offset left of the boat (landscape) onto it, input
// held meanwhile.
TEST_F(HubLoaderTest, TheTitlePunchSweepsTheCameraOntoTheBoat)
{
    m_Player->data->tutorialsViewed->set_Item(1, true);
    ArkLoader::ForceMenu = false;
    // The profile and the flag alone would give the Music opening, as in the test of the pan
    // limits; the token of a rescue turns it into the title punch.
    MakeObject("Results")->AddComponent<Game::TrialResultsToken>()->didRescue = true;
    ArkLoader* loader = MakeHub();
    // MakeHub does not set the loader's CurrentArk, so the boat is looked up in the scene. Its
    // offset and time must be set before Start, which doubles the offset from 6 to 12 and begins
    // the sweep.
    Ark* boat = VexilEngine::Object::FindObjectOfType<Ark>();
    boat->QORDAOffset = 6.0f;
    boat->TimeToZoom = 2.5f;
    Start(loader);
    EXPECT_EQ(loader->Opening, HubOpening::TitlePunch);
    EXPECT_FLOAT_EQ(loader->CurrentArk->QORDAOffset, 12.0f);
    Frame();
    EXPECT_TRUE(m_Input->ForceNoInput);
    // The sweep starts at 1 - 12 = -11, and after these first frames the rig must still be left of
    // -9.
    EXPECT_LT(m_Rig->get_transform()->get_position().x, -9.0f);
    // No view curve is set on this boat, so the share of the way is the time itself: half of 12 is
    // 6, which gives 1 - 12 + 6 = -5.
    EXPECT_NEAR(loader->GetNewCameraPos(false, 0.5f).x, 1.0f - 12.0f + 6.0f, 1e-4);
    // The sweep and the shakes take 2.5 + 5 * 0.3 = 4 s; 90 frames of 0.05 s are 4.5 s, so the
    // input must be back by then.
    Frames(90, 0.05);  // 2.5 s of sweep and five 0.3 s shakes
    EXPECT_FALSE(m_Input->ForceNoInput);
    EXPECT_GT(m_Rig->get_transform()->get_position().x, 0.5f);
    EXPECT_FLOAT_EQ(m_Rig->get_transform()->get_position().y, 2.0f);
}

// The sweep's place follows the curve of its view: the home curve onto the home place, the upgrade's onto the
// special place, each plus its landscape offset, starting the title's offset left of it.
TEST_F(HubLoaderTest, TheSweepFollowsTheCurveOfItsView)
{
    // Makes a curve through (0, 0), (0.5, mid) and (1, 1). The first key needs no values of its
    // own, as the array starts out zeroed.
    auto curve = [](float mid) {
        auto* c = Transil::New<VexilEngine::AnimationCurve>();
        auto* keys = Transil::Array<VexilEngine::Keyframe>::New(3);
        VexilEngine::Keyframe k[3]{};
        k[1].m_Time = 0.5f;
        k[1].m_Value = mid;
        k[2].m_Time = 1.0f;
        k[2].m_Value = 1.0f;
        for (int i = 0; i < 3; ++i)
            keys->Set(i, k[i]);
        c->SetKeys(keys);
        return c;
    };
    // The loader is not started here: CurrentArk is set by hand, and the offset stays at 6 instead
    // of being doubled as in the title punch.
    ArkLoader* loader = MakeHub();
    Ark* boat = VexilEngine::Object::FindObjectOfType<Ark>();
    loader->CurrentArk = boat;
    boat->QORDAOffset = 6.0f;
    boat->IdealCameraPosition = {1, 2, -500};
    boat->IdealCameraPosLandscapeMod = {0.5f, 0, 0};
    boat->SpecialCameraPosition = {-2, 3, -500};
    boat->SpecialCameraPosLandscapeMod = {-1, 0, 0};
    // The two midpoints differ so that a mix-up of the curves shows: at t 0.5 the home view has
    // gone 0.25 * 6 = 1.5 of its way, the special one 0.75 * 6 = 4.5.
    boat->BoatViewCurve = curve(0.25f);
    boat->SpecialZoomCurve = curve(0.75f);
    struct Case {
        bool special, portrait;
        float t, x, y;
    };
    // Each x is the place, less the offset of 6, plus the curve's share of 6. Home in portrait at
    // 0.5 is 1 - 6 + 1.5 = -3.5. In landscape the boat's own shift is added: home ends at 1 + 0.5
    // = 1.5, and the special view runs from -3 - 6 = -9 to -2 - 1 = -3.
    const Case cases[] = {{false, true, 0.0f, 1 - 6.0f, 2},  {false, true, 0.5f, 1 - 6 + 1.5f, 2},
                          {false, false, 1.0f, 1.5f, 2},     {true, true, 0.5f, -2 - 6 + 4.5f, 3},
                          {true, false, 0.0f, -3 - 6.0f, 3}, {true, false, 1.0f, -3.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.special << " " << c.portrait << " " << c.t);
        // The orientation decides whether the landscape shift counts, so it is set before the
        // place is asked for.
        Game::Locator::SetPortraitForTests(c.portrait);
        const Vector3 at = loader->GetNewCameraPos(c.special, c.t);
        EXPECT_NEAR(at.x, c.x, 1e-4);
        EXPECT_FLOAT_EQ(at.y, c.y);
        EXPECT_FLOAT_EQ(at.z, -500.0f);
    }
}

}  // namespace
