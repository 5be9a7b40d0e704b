#pragma once
// The hub's start: the boat of the player's ark level (the scene's when it is that level's, else a new one), the
// crew member on its "Start" point, the riverside dressed for the dock, the recruits on deck, the camera's pan
// limits (2 wider than the boat in landscape, 1.4 narrower in portrait), zoom and place, and the opening: the
// title menu ("Begin", or "Continue" once lesson 1 is done), the hub music straight away, or the title sweep after
// a rescue or a boat upgrade. A dock past the last dungeon is clamped to it (logged) and a dock without a dungeon
// falls back to the first, so the hub always builds. Taps on the boat's points walk the crew member there.
// OverworldElementLoader dresses the banks, river and sky for a dungeon and holds the title menu's buttons.

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Ark;
struct DungeonTemplate;
struct EventArgs;
struct Repository;
struct SimpleButton;
struct SimpleParallax;
struct SpriteRotator;
struct ThePlayer;
struct TrialCharacter;

struct GameResetter;
struct QuitConfirmer;

// How the hub opens: the title menu, the hub music at once, the title sweep, the first lowering (portrait) or the
// first title menu (landscape).
enum class HubOpening : int32_t { TitleMenu = 0, Music = 1, TitlePunch = 2, PortraitLowering = 3, FirstMenu = 4 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::HubOpening);

namespace Game {

#define OVERWORLD_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

using LoaderResetterPrefab = GameResetter*;
using LoaderConfirmerPrefab = QuitConfirmer*;

struct OverworldElementLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(OverworldElementLoader);
    OVERWORLD_FIELD(SpriteToolkit::sk2dTiledSprite*, NearBankSprite);
    OVERWORLD_FIELD(SpriteToolkit::sk2dTiledSprite*, FarBankSprite);
    OVERWORLD_FIELD(SpriteToolkit::sk2dTiledSprite*, FarSprite);
    OVERWORLD_FIELD(SpriteToolkit::sk2dTiledSprite*, VeryFarSprite);
    OVERWORLD_FIELD(SpriteRotator*, RiverSprites);
    OVERWORLD_FIELD(SpriteToolkit::sk2dSprite*, RiverSafety);
    OVERWORLD_FIELD(SpriteToolkit::sk2dSprite*, SkySprite);
    OVERWORLD_FIELD(SpriteToolkit::sk2dSprite*, PortraitLogo);
    OVERWORLD_FIELD(SdfText::SdfTextMesh*, LandscapeQORDA);
    OVERWORLD_FIELD(SdfText::SdfTextMesh*, PortraitQORDA);
    OVERWORLD_FIELD(SimpleParallax*, NearBankParallax);
    OVERWORLD_FIELD(SimpleParallax*, RiverParallax);
    OVERWORLD_FIELD(SimpleParallax*, FarBankParallax);
    OVERWORLD_FIELD(SimpleParallax*, FarDistanceParallax);
    OVERWORLD_FIELD(SimpleButton*, StartButton);
    OVERWORLD_FIELD(SimpleButton*, SettingsButton);
    OVERWORLD_FIELD(SimpleButton*, LoadButton);
    OVERWORLD_FIELD(SimpleButton*, NewButton);
    OVERWORLD_FIELD(SimpleButton*, QuitButton);
    static OverworldElementLoader* instance;

    static OverworldElementLoader* Get();
    // The banks by the dungeon's name without blanks + "_Nearbank", "_FarBank", "_FarDistance"; the river and
    // the sky in the dungeon's colours; the far distance's parallax.
    void LoadToDungeon(DungeonTemplate* d);
    void ShowSpecials(bool show);
    void StartParallax();
    // "Name Without Blanks" + suffix.
    static Transil::String* BankSpriteName(Transil::String* dungeonName, const char* suffix);
};

struct ArkLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ArkLoader);
    OVERWORLD_FIELD(Transil::Array<Ark*>*, ArkPrefabs);
    OVERWORLD_FIELD(Ark*, CurrentArk);
    OVERWORLD_FIELD(int32_t, CurrentArkLevel);
    OVERWORLD_FIELD(TrialCharacter*, character);
    OVERWORLD_FIELD(VexilEngine::GameObject*, CameraParent);
    OVERWORLD_FIELD(OverworldElementLoader*, OverworldLoader);
    OVERWORLD_FIELD(bool, PrestartedMusic);
    // The opening the last start chose (for the scene's own checks).
    OVERWORLD_FIELD(HubOpening, Opening);
    OVERWORLD_FIELD(bool, startTapped);
    // The new game's confirmation and the restart it starts.
    OVERWORLD_FIELD(LoaderResetterPrefab, GameResetterPrefab);
    OVERWORLD_FIELD(LoaderConfirmerPrefab, QuitConfirmer);
    static bool InMenu;
    static bool ForceMenu;
    static ArkLoader* instance;

    // The scene's loader.
    static ArkLoader* Get();
    void Start();
    void OnDestroy();
    void LoadArk();
    void SetCameraPositioning();
    void LoadToDungeon(DungeonTemplate* d);
    static int32_t GetArkLevel();
    // The dock's dungeon: a dock without a dungeon is held by the store's rule (StoredValues::DockFor: one past
    // the last dungeon the last, else the first; logged), and the profile holds the dock used; null, logged as an
    // error, without dungeons.
    static DungeonTemplate* DungeonForDock(Repository* repository, ThePlayer* player);
    void tappable_OnTap(Transil::Object* sender, EventArgs* e);
    void start_OnTap(Transil::Object* sender, EventArgs* e);
    void quit_OnTap(Transil::Object* sender, EventArgs* e);
    void settings_OnTap(Transil::Object* sender, EventArgs* e);
    // The profiles' screen under the rig, without its new-game entry; a registry without it opens nothing.
    void load_OnTap(Transil::Object* sender, EventArgs* e);
    // The confirmation under the main camera; confirming saves, starts a fresh profile and restarts the game.
    void new_OnTap(Transil::Object* sender, EventArgs* e);
    void ConfirmNewGame();
    Transil::Enumerator WaitForJourneyBeginInput();
    // The rig lowered from the title sky: lesson 7 after it (CueJourneyBegin) or input back (WaitForLower), then
    // the currency bar back.
    Transil::Enumerator CueJourneyBegin();
    Transil::Enumerator WaitForLower();
    Transil::Enumerator Lowering(bool cueJourney);
    // The camera sweeps from the title to the boat while the title's five words show one by one, each shaken.
    Transil::Enumerator PunchQORDA(bool wasSpecialBoatUpgrade);
    VexilEngine::Vector3 GetNewCameraPos(bool special, float t);
    void PlayHubMusic();
    // The rig's animation.
    void PlayRig(const char* clip);
    static const char* const kTitleWords[5];
};

#undef OVERWORLD_FIELD

}  // namespace Game
