#pragma once
// The lessons that play in the hub: lesson 1 over the first visit to the dungeon select (off to the first run, the
// start button marked with sparkles), lesson 7 on the boat as the journey begins, lesson 10 over a later visit to the
// dungeon select (no speech: sparkles lead to the add-quest button until two quests are on display, then to the
// start button), and lesson 14 on the voyage while the current pushes the boat back.
#include "Game/Profile/Tutorial/TutorialLesson.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

namespace Game {

struct EventArgs;
struct EventHandler;
struct FingerTappable;

struct DungeonSelectGui;

struct Tutorial01EnterDungeon : TutorialLesson {
    TRANSIL_CLASS(Tutorial01EnterDungeon);
    // Not used by the script.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HintSprite, .Flags(Transil::kFieldPublic));
    // The sparkles left on the start button.
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ButtonHintParticles, .Flags(Transil::kFieldPublic));

    void Start();
    // Holds the time scale at targetTimeScale while the lesson lives.
    void Update();
    void LateUpdate() {}
    Transil::Enumerator DoTutorial();
};

struct Tutorial07CantCross : TutorialLesson {
    TRANSIL_CLASS(Tutorial07CantCross);

    void Start();
    Transil::Enumerator DoTutorial();
};

struct Tutorial10SecondEnter : TutorialLesson {
    TRANSIL_CLASS(Tutorial10SecondEnter);
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ButtonHintParticles, .Flags(Transil::kFieldPublic));
    // The screen the lesson plays over, and its two buttons.
    TRANSIL_DECLARE_FIELD(DungeonSelectGui*, currentGui, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, addQuestButton, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerTappable*, startButton, .Flags(Transil::kFieldPrivate));
    // The handler added to the start button, taken off again when the lesson ends.
    TRANSIL_DECLARE_FIELD(EventHandler*, startHandler, .Flags(Transil::kFieldPrivate));

    void Start();
    void Update() {}
    void LateUpdate() {}
    void OnDestroy();
    Transil::Enumerator DoTutorial();
    // Fewer than two quests on display: the add-quest button is punched; else the lesson is recorded.
    void startRunButton_OnTap(Transil::Object* sender, EventArgs* args);

private:
    // The screen is destroyed, or another screen (or none) is the live one: it has closed.
    bool ScreenClosed();
    // The handler off the start button and quests removable again.
    void Release();
};

struct Tutorial14RowRow : TutorialLesson {
    TRANSIL_CLASS(Tutorial14RowRow);

    void Start();
    Transil::Enumerator DoTutorial();
};

}  // namespace Game
