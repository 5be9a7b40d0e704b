#pragma once
// The confirmation of the flight: confirming starts the pre-flight under "CameraParent" at (0, 0.75, 460),
// cancelling gives panning back; either removes the dialog. Its operations are the voyage's (Progressor.cpp).

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct EventArgs;

struct FingerTappable;
struct PreflightRunner;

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
