#pragma once
// What the framework and the profile's screens call of the boat hub before the hub exists: the hub and its
// loader, the boat's character, the flight sequences' runners, the button, the flight confirmation, the voyage and
// the stations' open screen. For now they answer "none" (no pan bonus beyond 1, the home zoom 1, no menu, the
// character awake, no voyage): the hub's own code grows them here.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/FingerTappable.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Ark : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Ark);
    TRANSIL_DECLARE_FIELD(float, PanBonus, .Flags(Transil::kFieldPublic));
    static Ark* instance;
    void Ctor() { PanBonus = 1.0f; }
    static Ark* Get();
    float GetHomeCameraScale() { return 1.0f; }
};

struct DungeonTemplate;

struct ArkLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ArkLoader);
    static bool InMenu;
    // The next hub load shows the title menu.
    static bool ForceMenu;
    static ArkLoader* Get();
    // Shows the boat at the dungeon; for now nothing moves.
    void LoadToDungeon(DungeonTemplate*) {}
};

struct TrialCharacter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrialCharacter);
    TRANSIL_DECLARE_FIELD(bool, inBed, .Flags(Transil::kFieldPublic));
    static TrialCharacter* instance;
    static TrialCharacter* Get();
    // Leaves the bed with a jump.
    void WakeUp() { inBed = false; }
};

// Bounces its object up and down by tweens; for now it only carries its settings.
struct Bouncedown : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Bouncedown);
    TRANSIL_DECLARE_FIELD(float, distanceUp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeToApex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, distanceDown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeToBottom, .Flags(Transil::kFieldPublic));
};

// Exist only while the pre-flight and flight sequences run.
struct PreflightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PreflightRunner);
};

struct FlightRunner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FlightRunner);
};

// A button: its tap target, sprite and label.
struct SimpleButton : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SimpleButton);
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ButtonSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ButtonText, .Flags(Transil::kFieldPublic));
};

// The confirmation that starts the party's flight; for now it only carries its parts.
struct GoConfirmer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GoConfirmer);
    TRANSIL_DECLARE_FIELD(FingerTappable*, ConfirmGo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CancelGo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PreflightRunner*, PreflightPrefab, .Flags(Transil::kFieldPublic));
};

// The boat's voyage to the next dungeon; for now readying it does nothing.
struct Progressor : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Progressor);
    static Progressor* instance;
    static Progressor* Get();
    void MakeReadyForProgess(Ark*) {}
};

// The hub's stations; LiveGui is the hub screen open, null when none.
struct TrialActioner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrialActioner);
    static ClosableGui* LiveGui;
};

}  // namespace Game
