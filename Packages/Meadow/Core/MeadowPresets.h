/*
 * Declares script components whose public fields hold the settings and whose methods apply them to
 * a particle system or transform. The circle shot, laser and sine overflow look up
 * MeadowParticlesC on their own game object in Start and do nothing further when it is absent. The
 * circle shot then runs once as a coroutine, while the laser and both sine behaviours rewrite
 * their target on every Update. Start must come before Update, since it fills the cached pointers
 * and starting values that Update relies on.
 */
#pragma once
// The behaviours of the package's presets, each driving the particle system on its own game object: a circle shot
// (rings of particles from a turning transform), a laser (particles spread along the source's forward direction
// up to the first obstacle), a sine overflow (a waving overflow offset), a sine rotation (a tumbling transform),
// and a brush preset (painting settings, read by nothing at run time). Script-layer code.
#include "Packages/Meadow/Core/MeadowSources.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Coroutine.h"

namespace Meadow {

// A forward declaration is enough for the pointer fields below; code that reaches into the
// particle system needs the full type.
struct MeadowParticlesC;

// Chosen action once the rings are out. Shoot tests for Nothing and Inactivate, and treats any
// other value as Destroy.
enum class WhenDoneCircleShot : int32_t { Nothing = 0, Inactivate = 1, Destroy = 2 };

struct MeadowPresetCircleShotC : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowPresetCircleShotC);
    TRANSIL_DECLARE_FIELD(int32_t, numberOfParticles, .Flags(Transil::kFieldPublic));
    // Multiplies the transform's right axis to give the velocity argument of each Emit.
    TRANSIL_DECLARE_FIELD(float, force, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, cycles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, rotationNormal, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, color, .Flags(Transil::kFieldPublic));
    // This and the next two waits are lengths on MeadowC::globalTime; zero or less skips the wait
    // without yielding.
    TRANSIL_DECLARE_FIELD(float, yieldBeforeEmission, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, yieldBetweenShots, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, yieldBetweenCycles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(WhenDoneCircleShot, whenDone, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, thisTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowParticlesC*, particles, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    // The returned enumerator has to go to StartCoroutine, as Start does, for its waits to be
    // resumed.
    Transil::Enumerator Shoot();
};

struct MeadowPresetLaserC : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowPresetLaserC);
    // Ray length, and also the beam's reach when nothing is hit.
    TRANSIL_DECLARE_FIELD(float, laserMaxDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Gradient*, laserColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, collisionLayer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowParticlesC*, particles, .Flags(Transil::kFieldPublic));
    // Last count handed on, so Update calls SetParticleCount only when particleCount differs from
    // it.
    TRANSIL_DECLARE_FIELD(int32_t, previousParticleCount, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    void Update();
};

struct MeadowSineOverflow : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowSineOverflow);
    TRANSIL_DECLARE_FIELD(MeadowParticlesC*, particles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, amount, .Flags(Transil::kFieldPublic));
    // Overwritten by Start with the system's own offset, so a value set beforehand lasts only if
    // no particle system is found.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialOverflow, .Flags(Transil::kFieldPublic));

    // Largest swing on each axis, to either side of the initial offset.
    void Ctor() { amount = 0.1f; }
    void Start();
    void Update();
};

struct MeadowSineRotation : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowSineRotation);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, thisTransform, .Flags(Transil::kFieldPublic));

    void Start();
    void Update();
};

// Holds data only: it has no Start or Update, and its constructor sets a default for every field
// but texture.
struct MeadowBrushPresetC : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowBrushPresetC);
    TRANSIL_DECLARE_FIELD(Transil::String*, presetName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, texture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BRUSHDETAILC, detail, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, distance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, spacing, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, exceedMaxStopsPaint, .Flags(Transil::kFieldPublic));

    void Ctor();
};

}  // namespace Meadow

// Stands outside the namespace, hence the qualified name, and pairs with the definition in the
// source file.
TRANSIL_DECLARE_ENUM(Meadow::WhenDoneCircleShot);
