#pragma once
// The lessons that play in a run: 2 at the first monster (only the target tile answers, a finger demonstrates the
// slide, the lesson ends when the tile moves), 3 right after it, 4 and 5 at the first two chests (5 makes the run
// losable), 6 over the first run's end screen (holding its return button), 8 at the first crate broken after the
// second visit to the dungeon select, 9 at the first segment boundary (it rolls the next segment), 11 and 12 at
// the first shield, power or thought match, 13 at the first trap (immune until its fourth line).
#include "Game/Profile/Tutorial/TutorialLesson.h"

#include "Packages/SpriteToolkit/Sprite.h"

namespace Game {

struct Tile;

// The base of the run's lessons: the target tile field they all declare (only lesson 2 uses it), the common start
// under the "CameraParent" object and the standard closing followed by the lesson's destruction.
struct RunLesson : TutorialLesson {
    TRANSIL_CLASS(RunLesson);
    TRANSIL_DECLARE_FIELD(Tile*, TileTwelve, .Flags(Transil::kFieldPublic));

    // The common start, then DoTutorial started by its name; alone: lessons 11 to 13.
    void BeginRunLesson(bool alone);
    // The standard closing (afterOccluder may be null), then the lesson's record (0: none) and its destruction.
    Transil::Enumerator CloseAndEnd(Transil::Action<>* afterOccluder, int32_t record);
    // "tapping" upright, "clicking" in landscape.
    static const char* PressWord();
};

struct Tutorial02Encounters : RunLesson {
    TRANSIL_CLASS(Tutorial02Encounters);
    // The bands framing the target tile's row and column.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, HorizontalAdviceMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, VerticalAdviceMask, .Flags(Transil::kFieldPublic));
    // The finger that demonstrates the slide, and the hint shown with the first line.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, FingerNotifierSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintSprite, .Flags(Transil::kFieldPublic));

    // The target tile: "Tile_12" upright, "Tile_9" in landscape (the opening script makes it a Sword tile).
    static const char* TargetName();
    // The seconds of one finger lap: the slide and the pause after it.
    static constexpr float kLapSeconds = 2.2f;

    void Start();
    Transil::Enumerator DoTutorial();
    // Ends the lesson once the target tile starts to move.
    Transil::Enumerator ScrutiniseTileTwelve();
};

struct Tutorial03GoodHit : RunLesson {
    TRANSIL_CLASS(Tutorial03GoodHit);
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial04Treasure : RunLesson {
    TRANSIL_CLASS(Tutorial04Treasure);
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial05HowLong : RunLesson {
    TRANSIL_CLASS(Tutorial05HowLong);
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial06FirstLoss : RunLesson {
    TRANSIL_CLASS(Tutorial06FirstLoss);
    void Start();
    Transil::Enumerator DoTutorial();
    // The end screen's return button released.
    void ReleaseEndScreen();
    // A lesson gone before its closing (a broken prefab, the scene left) still releases the return button.
    void OnDestroy() { ReleaseEndScreen(); }
};

struct Tutorial08CrateOpen : RunLesson {
    TRANSIL_CLASS(Tutorial08CrateOpen);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintOne, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintTwo, .Flags(Transil::kFieldPublic));
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial09NextSegement : RunLesson {
    TRANSIL_CLASS(Tutorial09NextSegement);
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial11ShieldTile : RunLesson {
    TRANSIL_CLASS(Tutorial11ShieldTile);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintOne, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintTwo, .Flags(Transil::kFieldPublic));
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial12PowerAndThought : RunLesson {
    TRANSIL_CLASS(Tutorial12PowerAndThought);
    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial13Traps : RunLesson {
    TRANSIL_CLASS(Tutorial13Traps);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintOne, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintTwo, .Flags(Transil::kFieldPublic));
    void Start();
    Transil::Enumerator DoTutorial();
};

}  // namespace Game
