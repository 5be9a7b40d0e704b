#pragma once
// What the framework calls of the boat hub before the hub exists: the hub and its loader, the boat's character and
// the flight sequences' runners. For now they answer "none" (no pan bonus beyond 1, the home zoom 1, no menu, the
// character awake): the hub's own code grows them here.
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

struct ArkLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ArkLoader);
    static bool InMenu;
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

}  // namespace Game
