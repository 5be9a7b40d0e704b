#pragma once
// The endless restart (Proe's). Before the boat's flight the character only sends the player away; after it the
// restart button offers a full reset of the game with the ace level one higher, in two taps: the first turns
// the button into "Confirm", the second starts the resetter. The reset goes ahead whether or not a social
// service is present (none on desktop Linux). ProeNotifier bobs over the station while the restart is there.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct EventArgs;
struct GameResetter;
struct SimpleButton;

struct ProeGui : ClosableGui {
    TRANSIL_CLASS(ProeGui);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GoAwayText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, TookFlightParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, RestartButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GameResetter*, Resetter, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    void SyncToGood();
    void SyncToGoAway();
    void restart_OnTap(Transil::Object* sender, EventArgs* e);
    // The full reset; a resetter already under way is left to finish.
    void actuallyRestart_OnTap(Transil::Object* sender, EventArgs* e);
    void tappable_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { tappable_OnTap(nullptr, nullptr); }
};

struct ProeNotifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ProeNotifier);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, StartLocal, .Flags(Transil::kFieldPublic));
    void Start();
    // Hides the marker before the flight; never shows it.
    void Sync();
    void Recheck() { Sync(); }
    void Update();
};

}  // namespace Game
