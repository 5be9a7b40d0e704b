#pragma once
// What the framework calls of the boat hub before the hub exists: the hub and its loader and the flight
// sequences' runners. For now they answer "none" (no pan bonus beyond 1, the home zoom 1, no menu): the hub's own
// code grows them here. The boat's character is Boat/TrialCharacter.h.
#include "Game/Hub/Boat/TrialCharacter.h"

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
