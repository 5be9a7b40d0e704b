#pragma once
// The lane's looks under two run modifiers: the darkness overlay of "Dark" (DarkChecker) and the drifting mist of
// "Misty" (MistyChecker). Each looks at the current dungeon's modifiers when the scene starts and again when a
// segment rolls new ones; each enlarges its effect for a landscape screen once.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {
struct ParticleSystem;
}  // namespace VexilEngine

namespace Game {

struct DarkChecker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DarkChecker);
    TRANSIL_DECLARE_FIELD(bool, doneMod, .Flags(Transil::kFieldPublic));

    // Hides the overlay, then checks.
    void Start();
    // Shows the overlay when a current modifier is "Dark"; never hides it.
    void Check();
    void LandscapeCheck();
};

struct MistyChecker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MistyChecker);
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, particles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneMod, .Flags(Transil::kFieldPublic));

    // Stops the emission, then checks.
    void Start();
    // Starts the emission when a current modifier is "Misty"; never stops it.
    void Check();
    void LandscapeCheck();
};

}  // namespace Game
