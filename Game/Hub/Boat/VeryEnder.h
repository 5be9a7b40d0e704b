#pragma once
// The game's end card: four lines fading in one after another 2 s apart (the third counts the recruited
// monsters: "You recruited 12 Monsters", "You recruited every monster" for all 39, "You have reached your
// destination" with iron level 4 redeemed), then the rewind button, which restarts the game (it answers taps from
// the start, while still invisible).

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct EventArgs;
struct SimpleButton;

struct VeryEnder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(VeryEnder);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, CongratsLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TitleLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, EndingLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TovikLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, RewindButton, .Flags(Transil::kFieldPublic));

    static constexpr int32_t kAllMonsters = 39;

    void Start();
    void tappable_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator DoFaders();
    // The third line for that many recruits.
    static Transil::String* EndingTextFor(int32_t recruited, bool ironLevelFour);
};

}  // namespace Game
