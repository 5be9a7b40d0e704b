#pragma once
// Snapshots of a particle system (MeadowSave): its settings in a hidden system of its own and a copy of its
// particles, saved and loaded back by coroutines of the component, optionally blended in over a transition.
// Script-layer code.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Meadow {

struct MeadowParticlesC;
struct MeadowTransformC;
struct MeadowCache;

enum class INDIVIDUALTRANSITIONTYPEC : int32_t { Inherit = 0, Linear = 1, EaseIn = 2, EaseOut = 3 };

struct MeadowSave : Transil::Object {
    TRANSIL_CLASS(MeadowSave);
    TRANSIL_DECLARE_FIELD(Transil::String*, name, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, time, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lifetime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowParticlesC*, settings, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowTransformC*, transform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, loadMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, loadTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, loadMaterial, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, setMaterialAfterTransition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, transitionMultiplier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(INDIVIDUALTRANSITIONTYPEC, transitionType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, unfolded, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isLoading, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    void Ctor();
    void Save(MeadowParticlesC* meadowParticles);
    void Load(MeadowParticlesC* loadTo);
    bool IsLoading();
    MeadowSave* Clone();
    // The number of stored particles every stored array holds (0 when one the calculation needs is missing, or
    // without stored particles).
    int32_t ConsistentCount();
};
using SnapshotList = Transil::List<MeadowSave*>*;

// Test hook (C++ only): the next snapshot copy raises.
void SetSnapshotCopyFaultForTests(bool fail);

}  // namespace Meadow

TRANSIL_DECLARE_ENUM(Meadow::INDIVIDUALTRANSITIONTYPEC);
