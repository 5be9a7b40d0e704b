// The settings screen on a copy of the stored settings: the first opening's choices (a saved resolution the
// device lacks falls back to "1120 x 700"), the game held still while open, the volume tick after 0.06 of
// travel, Cancel that restores the video options and keeps the volumes, and Apply of a video option that needs
// no new screen mode saving the settings alone; the quit dialog's words for a new game.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/SettingsScreen.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"

#include "TestSupport/LogCapture.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>

using namespace Game;
using GameDataTest::S;
using SceneObject = VexilEngine::Object;
using SpriteToolkit::sk2dUIDropDownMenu;
using VexilEngine::GameObject;

namespace {

// Fixture that wires a SettingsScreen by hand, the way a scene would, so each test drives the real
// widgets: slider values, drop-down indices and button taps. A test that wants other stored
// settings changes them before MakeScreen, because the screen takes its copy while it starts.
class SettingsScreenTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the check is repeated
        // here before anything is built on a half-made engine.
        if (HasFatalFailure())
            return;
        m_Player = MakePlayer();
        // The jukebox has an empty list of pitch sources on purpose: a request to play then writes
        // "Jukebox has no pitch sources", and the volume test counts that line as one tick.
        MakeObject("Jukebox")->AddComponent<Jukebox>()->PitchSources =
            Transil::Array<VexilEngine::AudioSource*>::New(0);
    }
    void TearDown() override
    {
        // Both values are static and would reach the next test. Most tests here end with the
        // screen still open, which leaves the time scale at 0, so it is put back by hand.
        Jukebox::instance = nullptr;
        VexilEngine::Time::set_timeScale(1.0f);
        ProfileEngineTest::TearDown();
    }
    template <class T>
    T* Part(GameObject* parent, const char* name)
    {
        GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object->AddComponent<T>();
    }
    // The tappable and the label sit on the button's own object, so a test taps it with
    // button->tappable->FireOnTap() and shows or hides all of it with one SetActive.
    SimpleButton* Button(GameObject* parent, const char* name)
    {
        auto* button = Part<SimpleButton>(parent, name);
        button->tappable = button->get_gameObject()->AddComponent<FingerTappable>();
        button->ButtonText = button->get_gameObject()->AddComponent<SdfText::SdfTextMesh>();
        return button;
    }
    sk2dUIDropDownMenu* DropDown(GameObject* parent, const char* name)
    {
        GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        // The menu is added while its object is inactive and switched on only once the row
        // template is in place, so activation finds a menu that is fully wired.
        object->SetActive(false);
        auto* menu = object->AddComponent<sk2dUIDropDownMenu>();
        GameObject* row = MakeObject("Row");
        row->get_transform()->set_parent(object->get_transform());
        auto* item = row->AddComponent<SpriteToolkit::sk2dUIDropDownItem>();
        item->uiItem = row->AddComponent<SpriteToolkit::sk2dUIItem>();
        menu->dropDownItemTemplate = item;
        object->SetActive(true);
        return menu;
    }
    SpriteToolkit::sk2dUIScrollbar* Slider(GameObject* parent, const char* name)
    {
        return Part<SpriteToolkit::sk2dUIScrollbar>(parent, name);
    }
    // The screen (landscape) over the stored settings, started.
    SettingsScreen* MakeScreen()
    {
        GameObject* object = MakeObject("Settings");
        auto* screen = object->AddComponent<SettingsScreen>();
        screen->MusicSlider = Slider(object, "Music");
        screen->SoundSlider = Slider(object, "Sound");
        screen->CloseButton = Button(object, "Close");
        screen->ApplyButton = Button(object, "Apply");
        screen->CancelButton = Button(object, "Cancel");
        screen->ResolutionDropdown = DropDown(object, "Resolution");
        screen->DisplayModeDropdown = DropDown(object, "DisplayMode");
        screen->VSyncDropdown = DropDown(object, "VSync");
        screen->ShaderEffectsDropdown = DropDown(object, "Shaders");
        screen->ParticleCountDropdown = DropDown(object, "Particles");
        screen->GameParent = MakeObject("GamePage");
        screen->SoundParent = MakeObject("SoundPage");
        screen->VideoParent = MakeObject("VideoPage");
        // Apply and Cancel start hidden, as they are before any change. A test that later finds
        // one active knows that the screen itself showed it.
        screen->ApplyButton->get_gameObject()->SetActive(false);
        screen->CancelButton->get_gameObject()->SetActive(false);
        // The first frame starts the screen, so all fields must be assigned above this call.
        Frame();
        return screen;
    }
    static std::string Selected(sk2dUIDropDownMenu* menu) { return Transil::String::ToUtf8(menu->get_SelectedItem()); }

    ThePlayer* m_Player = nullptr;
};

}  // namespace

// Covers what one opening does: drop-downs filled from the stored settings, the fallback written
// into the copy as well as shown, the starting tab, and the time scale from opening to Close.
TEST_F(SettingsScreenTest, TheFirstOpeningShowsTheStoredChoicesAndFallsBackFromAResolutionTheDeviceLacks)
{
    // This is the object the manager hands out, so changing it in place is enough for the screen
    // to read these values; no file is written.
    GameSettings* stored = SaveGameManager::GetGameSettings();
    stored->HorizontalRes = 1601;
    stored->VerticalRes = 901;
    stored->VSync = false;
    stored->ParticleCount = 1;
    SettingsScreen* screen = MakeScreen();
    EXPECT_NE(screen->settings, stored);  // a copy
    EXPECT_EQ(Selected(screen->ResolutionDropdown), "1120 x 700");
    EXPECT_EQ(screen->settings->HorizontalRes, 1120);
    EXPECT_EQ(screen->settings->VerticalRes, 700);
    // VSync false reads "Off" and particle count 1 reads "Medium", the middle of Low, Medium and
    // High. Shader effects were not touched and show their default, "On".
    EXPECT_EQ(Selected(screen->VSyncDropdown), "Off");
    EXPECT_EQ(Selected(screen->ShaderEffectsDropdown), "On");
    EXPECT_EQ(Selected(screen->ParticleCountDropdown), "Medium");
    // The display mode depends on the machine running the test, so the expected word is taken from
    // the screen's current state.
    EXPECT_EQ(Selected(screen->DisplayModeDropdown), VexilEngine::Screen::get_fullScreen() ? "Fullscreen" : "Windowed");
    EXPECT_EQ(screen->GameParent->get_transform()->get_localPosition().x, 0.0f);  // the game tab first
    // Pages are switched by moving them, not by deactivating them: the shown page sits at x = 0
    // and the video page waits at x = -500.
    EXPECT_EQ(screen->VideoParent->get_transform()->get_localPosition().x, -500.0f);
    EXPECT_FALSE(screen->ApplyButton->get_gameObject()->get_activeSelf());  // no change yet
    // Several frames pass so that the check covers a pause that lasts, not just the moment of
    // opening.
    Frames(3);
    EXPECT_EQ(VexilEngine::Time::get_timeScale(), 0.0f);
    screen->Close();
    EXPECT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(SettingsScreenTest, TheVolumeTicksAfterSixHundredthsOfTravelAndCancelKeepsTheVolumes)
{
    SettingsScreen* screen = MakeScreen();
    const float music = screen->settings->MusicVolume;
    LogCapture log;
    // Each target is taken from the current volume, so the test does not depend on the default. A
    // move of 0.05 stays under 0.06 and must be silent; 0.02 more makes 0.07 and must tick exactly
    // once.
    screen->SoundSlider->set_Value(screen->settings->SoundVolume - 0.05f);
    const int before = LogCapture::CountOccurrences(log.Stop(), "Jukebox has no pitch sources");
    EXPECT_EQ(before, 0);
    // The first capture was ended by Stop, so a second one counts the second move alone.
    LogCapture again;
    screen->SoundSlider->set_Value(screen->settings->SoundVolume - 0.02f);
    EXPECT_EQ(LogCapture::CountOccurrences(again.Stop(), "Jukebox has no pitch sources"), 1);
    // The travel goes back to exactly 0 after a tick; the 0.01 beyond the threshold is not carried
    // over.
    EXPECT_EQ(screen->movementSinceLastTick, 0.0f);
    screen->MusicSlider->set_Value(0.25f);
    EXPECT_EQ(screen->settings->MusicVolume, 0.25f);

    // Setting the index counts as a user's choice: it writes the value into the copy, and Apply
    // and Cancel take the place of Close until one of them is tapped.
    screen->ParticleCountDropdown->set_Index(0);
    EXPECT_EQ(screen->settings->ParticleCount, 0);
    EXPECT_TRUE(screen->ApplyButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->CloseButton->get_gameObject()->get_activeSelf());
    screen->CancelButton->tappable->FireOnTap();
    // 2 is the count the screen opened with, so both the copy and the drop-down have to return to
    // it.
    EXPECT_EQ(screen->settings->ParticleCount, 2);
    EXPECT_EQ(Selected(screen->ParticleCountDropdown), "High");
    EXPECT_EQ(screen->settings->MusicVolume, 0.25f);  // the volumes stay
    // Guards the check above: if the music volume had started at 0.25, finding 0.25 after Cancel
    // would prove nothing.
    EXPECT_NE(music, 0.25f);
    EXPECT_FALSE(screen->ApplyButton->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(screen->CloseButton->get_gameObject()->get_activeSelf());
}

TEST_F(SettingsScreenTest, ApplyingOnlyTheParticleCountSavesTheSettingsAndKeepsACopyForTheNextCancel)
{
    SettingsScreen* screen = MakeScreen();
    screen->ParticleCountDropdown->set_Index(0);
    // DirtyScreen marks a change that needs a new screen mode. A particle count does not, so Apply
    // takes the path that only saves.
    EXPECT_FALSE(screen->DirtyScreen);
    screen->ApplyButton->tappable->FireOnTap();
    EXPECT_EQ(SaveGameManager::GetGameSettings()->ParticleCount, 0);
    // The check before this could be met by the cached object alone. With the cache dropped, the
    // value must come back from the file.
    SaveGameManager::cachedGameSettings = nullptr;  // read the file again
    EXPECT_EQ(SaveGameManager::GetGameSettings()->ParticleCount, 0);
    EXPECT_FALSE(screen->ApplyButton->get_gameObject()->get_activeSelf());
    // A later change can still be cancelled back to what was applied.
    screen->ParticleCountDropdown->set_Index(2);
    // Cancel must give 0, the applied value. Had the restore copy still been the one from the
    // opening, it would give 2, the same as the change being cancelled.
    screen->CancelButton->tappable->FireOnTap();
    EXPECT_EQ(screen->settings->ParticleCount, 0);
}

TEST_F(SettingsScreenTest, TheQuitDialogSaysNewGameAndItsButtonsConfirmOrCancel)
{
    GameObject* object = MakeObject("Quit");
    auto* dialog = object->AddComponent<QuitConfirmer>();
    dialog->Header = Part<SdfText::SdfTextMesh>(object, "Header");
    dialog->Words = Part<SdfText::SdfTextMesh>(object, "Words");
    dialog->ConfirmWords = Part<SdfText::SdfTextMesh>(object, "Yes");
    dialog->CancelWords = Part<SdfText::SdfTextMesh>(object, "No");
    dialog->ConfirmQuit = Part<FingerTappable>(object, "ConfirmButton");
    dialog->CancelQuit = Part<FingerTappable>(object, "CancelButton");
    dialog->SetToNew();
    EXPECT_EQ(Transil::String::ToUtf8(dialog->Header->get_text()), "New Game");
    EXPECT_EQ(Transil::String::ToUtf8(dialog->Words->get_text()), "Start New Game?");
    int confirmed = 0;
    dialog->ConfirmAction = Transil::NewDelegateFromLambda<Transil::Action<>>([&confirmed] { ++confirmed; });
    // A frame passes before the taps so that they reach a started dialog.
    Frame();
    dialog->ConfirmQuit->FireOnTap();
    EXPECT_EQ(confirmed, 1);
    dialog->CancelQuit->FireOnTap();
    // The dialog's removal takes effect with the frame, so the object is tested only afterwards;
    // op_Implicit is false for a destroyed object.
    Frame();
    EXPECT_FALSE(SceneObject::op_Implicit(object));
}

// DirtyScreen has to add up over several changes: a later choice that needs no new mode may not
// clear it, and only Cancel does so here.
TEST_F(SettingsScreenTest, AChangeWithoutANewScreenModeKeepsAnEarlierOneThatNeedsIt)
{
    SettingsScreen* screen = MakeScreen();
    // 1 - index picks the other of the two modes whichever one the machine started in: 0 becomes 1
    // and 1 becomes 0.
    screen->DisplayModeDropdown->set_Index(1 - screen->DisplayModeDropdown->get_Index());
    EXPECT_TRUE(screen->DirtyScreen);
    screen->ParticleCountDropdown->set_Index(0);
    EXPECT_TRUE(screen->DirtyScreen);  // Apply still sets the new mode
    screen->CancelButton->tappable->FireOnTap();
    EXPECT_FALSE(screen->DirtyScreen);
}

TEST_F(SettingsScreenTest, AVideoListOpensToARowPerEntryAndARowChoosesItsEntry)
{
    SettingsScreen* screen = MakeScreen();
    // Opening the tab fills the drop-downs again, which sets their indices from code. That must
    // not be taken for a user's choice, or Apply would appear at once.
    screen->SwitchToVideoTab_OnTap(nullptr, nullptr);
    EXPECT_FALSE(screen->ApplyButton->get_gameObject()->get_activeSelf());  // reloading the lists is no change
    sk2dUIDropDownMenu* particles = screen->ParticleCountDropdown;
    particles->ExpandButtonPressed();
    // An ASSERT, because the loop below indexes the rows and must not run with fewer than three.
    ASSERT_EQ(particles->dropDownItems->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SpriteToolkit::sk2dUIDropDownItem* row = particles->dropDownItems->get_Item(i);
        EXPECT_TRUE(row->get_gameObject()->get_activeSelf()) << "row " << i;
        EXPECT_EQ(row->get_Index(), i);
    }
    // Row 0 is chosen through the row itself, so the path from row to menu to screen is covered,
    // unlike the tests that set the index directly.
    particles->dropDownItems->get_Item(0)->ItemSelected();
    EXPECT_EQ(Selected(particles), "Low");
    EXPECT_EQ(screen->settings->ParticleCount, 0);
    EXPECT_TRUE(screen->ApplyButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(particles->dropDownItems->get_Item(1)->get_gameObject()->get_activeSelf());  // the list closed
    // Another list's rows follow its own entries.
    EXPECT_EQ(screen->VSyncDropdown->dropDownItems->get_Count(), 2);
}

// Stored settings of no level or mode, as read from a file that still reads: held as they are read (one line
// each), so the video tab shows what the game plays them as and offers no change nobody made.
TEST_F(SettingsScreenTest, AStoredParticleCountOrDisplayModeOutOfRangeOffersNoChange)
{
    // The pairs cover both sides of each range: well outside it, one step outside it (-1 and 2),
    // and the ends of int32, where careless arithmetic on the value would overflow.
    for (const char* stored : {R"({"ParticleCount":7,"DisplayMode":-3})", R"({"ParticleCount":-1,"DisplayMode":2})",
                               R"({"ParticleCount":-2147483648,"DisplayMode":2147483647})"}) {
        // The cache is cleared before the file is written, so that the next read of the settings
        // takes this round's file and not the previous round's object.
        SaveGameManager::ClearCache();
        Packages::Coffer::Save(S(stored), S(SaveGameManager::kSettingsPath));
        // Capturing starts before the screen is made, because the file is read during its start.
        // Two lines are expected, one for each field out of range.
        ConsoleCapture console;
        SettingsScreen* screen = MakeScreen();
        EXPECT_EQ(console.Count("until they are next saved"), 2) << console.Text();
        screen->SwitchToVideoTab_OnTap(nullptr, nullptr);
        Frame();
        // Values too low and too high alike are shown as "High", and that correction must not
        // count as a change.
        EXPECT_EQ(Selected(screen->ParticleCountDropdown), "High") << stored;
        EXPECT_FALSE(screen->ApplyButton->get_gameObject()->get_activeSelf()) << stored;
        EXPECT_FALSE(screen->CancelButton->get_gameObject()->get_activeSelf()) << stored;
        screen->Close();
        // Destroyed at once, so that the next round does not start with this screen still in the
        // scene. Close comes first because it restores the time scale.
        SceneObject::DestroyImmediate(screen->get_gameObject());
    }
}
