#pragma once
// Collision planes of a particle system (MeadowColliderC): an infinite plane through a transform's position (plus
// an offset), facing the transform's up direction. Script-layer code.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Meadow {

struct MeadowColliderC : Transil::Object {
    TRANSIL_CLASS(MeadowColliderC);
    TRANSIL_DECLARE_FIELD(bool, enabled, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, transform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Plane, plane, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, offset, .Flags(Transil::kFieldPublic));

    void Ctor();
    // The plane from the transform (unchanged without a living transform).
    void UpdatePlane();
    MeadowColliderC* Clone();
};
using ColliderList = Transil::List<MeadowColliderC*>*;

}  // namespace Meadow
