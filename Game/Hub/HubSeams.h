#pragma once
// The hub's names that the framework's and the profile's screens hold: the finale's runners (Finale/: the
// pre-flight and the flight, each existing only while its sequence runs), the flight confirmation (its operations
// are the voyage's, Voyage/Progressor.cpp) and the button (Framework/SimpleButton.h). The hub itself is in Boat/
// (the boat, its loader, its character, the bounce, the stations' dispatch and its open screen) and Voyage/ (the
// voyage, the map, the library); code that calls it includes HubParts.h.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Finale/PreflightRunner.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

// The confirmation of the flight: confirming starts the pre-flight under "CameraParent" at (0, 0.75, 460),
// cancelling gives panning back; either removes the dialog.
struct GoConfirmer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GoConfirmer);
    TRANSIL_DECLARE_FIELD(FingerTappable*, ConfirmGo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, CancelGo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PreflightRunner*, PreflightPrefab, .Flags(Transil::kFieldPublic));
    void Start();
    void Update() {}
    void ConfirmGo_OnTap(Transil::Object* sender, EventArgs* e);
    void CancelGo_OnTap(Transil::Object* sender, EventArgs* e);
};

}  // namespace Game
