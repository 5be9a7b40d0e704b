#include "Game/Run/Lane/CorridorFlash.h"

#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CorridorFlash, "", "CorridorFlash", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(DoFadeIn);
    TRANSIL_METHOD(FlashComplete);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(FinalArtifactNotifier, "", "FinalArtifactNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

int32_t FinalArtifactNotifier::FinalArtifactDistance = 250;

void CorridorFlash::Go(bool, VexilEngine::Color color) { _flashColor = color; }

void CorridorFlash::DoFadeIn(float) {}

void CorridorFlash::FlashComplete() {}

void FinalArtifactNotifier::Start() {}

void FinalArtifactNotifier::Update() {}

}  // namespace Game
