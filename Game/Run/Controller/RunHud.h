#pragma once
// The run's small displays: the backup horn's meter (hits on the party fill it; full, with the party in trouble,
// it calls the rescuing hammerhorn), the two-line notice over the board and a lane artifact's contract (the tile
// type it asks for and a counter). The doom countdown over a tile is the board's (Board/TileVisuals.h).
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/ShapedSprites.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct FancyCounter;

enum class BarState : int32_t { Idle = 0, Moving = 1 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::BarState);

namespace Game {

// The meter's bar: drawn a little below its value with a Perlin jitter.
struct InfoTrackerBar : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InfoTrackerBar);
    TRANSIL_DECLARE_FIELD(float, perlinSeed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(BarState, barState, .Flags(Transil::kFieldPublic));
    // The meter's value in percent.
    TRANSIL_DECLARE_FIELD(float, realValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, InactiveSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIProgressBar*, BarSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BarIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, targetAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, ZeroColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, EndColor, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    void Update();
    void LoadTo(float percent);
    void LoadToUnavailable();
    void BoostTo(float percent) { realValue = percent; }
    void SetBarPosition(float percent);
    void FadeAwayAndReset();
    // The emptying animation's copy of the bar: it swells and fades.
    Transil::Enumerator FadeCopy(SpriteToolkit::sk2dClippedSprite* copy);
};

// The backup horn's meter; one per run scene.
struct InfoTracker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InfoTracker);
    TRANSIL_DECLARE_FIELD(InfoTrackerBar*, BackupHornBar, .Flags(Transil::kFieldPublic));
    // The meter works in this run (the hammerhorn's quest is complete).
    TRANSIL_DECLARE_FIELD(bool, hornActive, .Flags(Transil::kFieldPublic));
    // The rescue to spawn (the hammerhorn's effect).
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, DoruzaroreEffectPrefab, .Flags(Transil::kFieldPublic));
    // The silent boosts the board gave this run.
    TRANSIL_DECLARE_FIELD(float, silentBoosts, .Flags(Transil::kFieldPublic));

    static InfoTracker* instance;

    static InfoTracker* Get();
    void Start();
    void OnDestroy();
    void NotifyPlayerWasHit(float shownDamage);
    // Fills the meter without the rescue check; a locked horn keeps the stored meter as it is.
    void SilentBoost(float amount);
    // Whether a full meter may call the rescue now (the party's progress, the monsters in view).
    bool RescueAllowed(float progress);
};

// A notice of two lines over the board (the multi-match and long-run notices).
struct TwoLineNotification : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TwoLineNotification);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TopText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, BottomText, .Flags(Transil::kFieldPublic));
    // The texts last set (kept also without text meshes).
    TRANSIL_DECLARE_FIELD(Transil::String*, topText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, bottomText, .Flags(Transil::kFieldPublic));
    void SetTexts(Transil::String* top, Transil::String* bottom);
    // Keeps the notice on screen: x in [-3, 0], y in [-5.5, 1.7]; upright, its letters inside the view too.
    void ClampPositions();
    void KeepInView();
};

// A lane artifact's contract: the tile type it asks for and how many.
struct ContractDisplay : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ContractDisplay);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, tileTypeSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, TheParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, NumberMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileType, ofType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, targetPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FancyCounter*, Fancy, .Flags(Transil::kFieldPublic));
    void Init();
    void PhaseIn();
    Transil::Enumerator TickUpToCurrent();
};

}  // namespace Game
