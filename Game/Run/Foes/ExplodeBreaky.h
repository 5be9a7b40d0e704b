#pragma once
// The burst left by a broken tile or a disarmed trap: small mesh pieces dressed in the broken picture's texture
// coordinates (the board's table, TileInfo), thrown apart by explosion forces, the whole gone after its lifetime.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace VexilEngine {
struct MeshFilter;
struct Rigidbody;
}  // namespace VexilEngine

namespace Game {

struct ExplodeBreaky : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ExplodeBreaky);
    // The pieces, found at the burst.
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Rigidbody*>*, children, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeUntilDestroy, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, currentTime, .Flags(Transil::kFieldPublic));
    // When set, they replace the random point and force (the game leaves them unset).
    TRANSIL_DECLARE_FIELD(bool, hasDefinedExplosionPoint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, definedExplosionPoint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, hasDefinedExplosionForce, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, definedExplosionForce, .Flags(Transil::kFieldPublic));
    // Which entry of the board's texture-coordinate table fits these pieces.
    TRANSIL_DECLARE_FIELD(int32_t, index, .Flags(Transil::kFieldPublic));
    // The pieces' meshes, in the order of the table's lists.
    TRANSIL_DECLARE_FIELD(Transil::List<VexilEngine::MeshFilter*>*, subMeshes, .Flags(Transil::kFieldPublic));
    // The sprite the burst was last dressed as (null before the first).
    TRANSIL_DECLARE_FIELD(Transil::String*, shownSprite, .Flags(Transil::kFieldPublic));

    void Ctor();
    // Dresses the pieces as `spriteName` and bursts them.
    void Splode(Transil::String* spriteName);
    // The dressing: a name or an index the table lacks is logged and leaves the pieces as they are.
    void SetVisuals(Transil::String* spriteName);
    void Update();
    VexilEngine::MeshFilter* GetFilter();
    Transil::List<VexilEngine::MeshFilter*>* GetSubmeshes() { return subMeshes; }
};

}  // namespace Game
