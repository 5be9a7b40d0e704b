#pragma once
// The floating bubble of a run with the final quest: it counts down the distance to the final artifact and fades
// out once it is near.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct RoomController;

struct FinalArtifactNotifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FinalArtifactNotifier);
    TRANSIL_DECLARE_FIELD(RoomController*, controller, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DistanceMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BubbleSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ArtifactSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, StartPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneFade, .Flags(Transil::kFieldPublic));
    // The total distance at which the final artifact may come.
    static int32_t FinalArtifactDistance;

    // Gone at once unless a quest of the dungeon is "The Final Quest".
    void Start();
    void Update();
};

}  // namespace Game
