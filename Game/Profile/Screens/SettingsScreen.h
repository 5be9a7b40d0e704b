#pragma once
// The settings screen: three tabs in landscape (the profile and quit actions, the two volume sliders, the video
// options), one page in portrait. It edits a copy of the stored settings; the volumes take effect at once, the
// video options on Apply, Cancel puts the video options back (the volumes stay). The game is paused (time scale 0)
// while it is open. QuitConfirmer asks before a quit or a new game; StartNewGameConfirmer before the flight.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/UI/UIDropDown.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct EventArgs;
struct FingerTappable;
struct GameResetter;
struct GameSettings;
struct LoadGameGui;
struct SimpleButton;
struct VersionPrefab;

struct QuitConfirmer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(QuitConfirmer);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, Header, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ConfirmWords, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, CancelWords, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, Words, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, ConfirmQuit, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CancelQuit, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Action<>*, ConfirmAction, .Flags(Transil::kFieldPublic));

    void Start();
    // Escape confirms on Android, cancels elsewhere.
    void Update();
    void ConfirmGo_OnTap(Transil::Object* sender, EventArgs* e);
    void CancelGo_OnTap(Transil::Object* sender, EventArgs* e);
    // The dialog's words for starting a new game.
    void SetToNew();
};

struct StartNewGameConfirmer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(StartNewGameConfirmer);
    TRANSIL_DECLARE_FIELD(FingerTappable*, ConfirmGo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CancelGo, .Flags(Transil::kFieldPublic));
    // The hub's departure, started from this prefab by the hub's hooks.
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, PreflightPrefab, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    void ConfirmGo_OnTap(Transil::Object* sender, EventArgs* e);
    void CancelGo_OnTap(Transil::Object* sender, EventArgs* e);
};

using SettingsQuitConfirmer = QuitConfirmer*;
using SettingsVersionPrefab = VersionPrefab*;
using SettingsDropDown = SpriteToolkit::sk2dUIDropDownMenu*;

struct SettingsScreen : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SettingsScreen);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollbar*, MusicSlider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollbar*, SoundSlider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, Blacker, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GameSettings*, settings, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsDropDown, ResolutionDropdown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsDropDown, DisplayModeDropdown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsDropDown, VSyncDropdown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsDropDown, ShaderEffectsDropdown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsDropDown, ParticleCountDropdown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, GameParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, SoundParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, VideoParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, GameTabButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, SoundTabButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, VideoTabButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DirtyScreen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsVersionPrefab, VersionPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, VersionText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, LoadButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, QuitToDesktopButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, QuitToMenuButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SettingsQuitConfirmer, QuitConfirmer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, started, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LoadGameGui*, LoadScreen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GameResetter*, resetter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Resolution>*, ValidResolutions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, RiggedEvents, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIScrollableArea*, ScrollableArea, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ScrollableContentParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, ApplyButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CancelButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, movementSinceLastTick, .Flags(Transil::kFieldPublic));

    // Runs once (the title flow calls it directly): panning off, the working copy, the handlers, the tabs.
    void Start();
    // Holds the time scale at 0; Escape on Android quits to the desktop.
    void Update();
    // The two sliders to the copy's volumes, without their events.
    void SyncToSettings();
    // The five drop-downs from the copy; a saved resolution the device lacks falls back to 1120 x 700.
    void LoadDropdowns();
    void SwitchToPortraitMode();
    void SwitchToGameTab_OnTap(Transil::Object* sender, EventArgs* e);
    void SwitchToSoundTab_OnTap(Transil::Object* sender, EventArgs* e);
    void SwitchToVideoTab_OnTap(Transil::Object* sender, EventArgs* e);
    // Collapses every drop-down but the spared one (all with null).
    void CollapseDropdownsExcept(SpriteToolkit::sk2dUIDropDownMenu* spared);
    void SetDirty(bool screen);
    void MusicSlider_OnScroll(SpriteToolkit::sk2dUIScrollbar* scrollbar);
    void SoundSlider_OnScroll(SpriteToolkit::sk2dUIScrollbar* scrollbar);
    void apply_OnTap(Transil::Object* sender, EventArgs* e);
    void cancel_OnTap(Transil::Object* sender, EventArgs* e);
    void close_OnTap(Transil::Object* sender, EventArgs* e);
    void loadTappable_OnTap(Transil::Object* sender, EventArgs* e);
    void quitToMenu_OnTap(Transil::Object* sender, EventArgs* e);
    void quitToDesktop_OnTap(Transil::Object* sender, EventArgs* e);
    void HideGameOptions();
    // What the input manager's Escape and the close button do.
    void Close() { close_OnTap(nullptr, nullptr); }

private:
    void ShowTab(VexilEngine::GameObject* page, SimpleButton* tab);
    void ShowApplyCancel(bool show);
    void OnResolutionChanged();
    void OnDisplayModeChanged();
    void OnVSyncChanged();
    void OnShaderEffectsChanged();
    void OnParticleCountChanged();
    Game::QuitConfirmer* OpenQuitConfirmer();
};

// The time spent in the scene so far added to the current dungeon's play time, unless that time is locked: in the
// hub the dungeon the dungeon select shows, in a run the run's.
void AddSceneTimeToCurrentDungeon();

}  // namespace Game
