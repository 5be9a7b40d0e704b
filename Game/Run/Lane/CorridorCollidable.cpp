#include "Game/Run/Lane/CorridorCollidable.h"

#include "Game/Framework/FancyCounter.h"
#include "Game/Run/BoardSeams.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CorridorCollidable, "", "CorridorCollidable", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(CorridorArtifact, "", "CorridorArtifact", "Game", CorridorCollidable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(SetEngagedSlot, "SetEngaged").Virtual();
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(WillAccept);
    TRANSIL_METHOD(NotifyTiles);
    TRANSIL_METHOD(GetTileMod);
    TRANSIL_METHOD(PhaseInContracts);
    TRANSIL_METHOD(FinishArtifact);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

void CorridorCollidable::SetEngagedSlot()
{
    VexilEngine::Debug::LogError(Transil::String::New("BWOOP BWOOP THIS SHOULDNT HAPPEN"));
}

void CorridorCollidable::Update() {}

void CorridorArtifact::Ctor() {}

void CorridorArtifact::Init() {}

Transil::Enumerator CorridorArtifact::PhaseInContracts() { co_return; }

bool CorridorArtifact::WillAccept(TileType) { return false; }

bool CorridorArtifact::NotifyTiles(MatchAttack*) { return false; }

Transil::Enumerator CorridorArtifact::FinishArtifact() { co_return; }

float CorridorArtifact::GetTileMod(TileType) { return 1.0f; }

}  // namespace Game
