// The preset behaviours: the circle shot's coroutine, the laser's beam, the sine overflow and rotation.
#include "Packages/Meadow/Core/MeadowPresets.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using VexilEngine::Color32;
using VexilEngine::Vector3;

// Names and numbers have to match the enum in the header, since they are given here a second time
// by hand.
TRANSIL_DEFINE_ENUM(Meadow::WhenDoneCircleShot, "Meadow", "WhenDoneCircleShot", "Packages")
{
    b.Value("Nothing", 0);
    b.Value("Inactivate", 1);
    b.Value("Destroy", 2);
}

namespace Meadow {

// Shared by the five definitions below and undefined after them, so the module, the package folder
// and the base class are written once. The body after each use lists what is registered; a method
// added to a struct needs its own entry there.
#define MEADOW_PRESET_CLASS(T, NAME) TRANSIL_DEFINE_CLASS(T, "Meadow", NAME, "Packages", VexilEngine::TransilBehaviour)

MEADOW_PRESET_CLASS(MeadowPresetCircleShotC, "MeadowPresetCircleShotC")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Shoot);
}
MEADOW_PRESET_CLASS(MeadowPresetLaserC, "MeadowPresetLaserC")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}
MEADOW_PRESET_CLASS(MeadowSineOverflow, "MeadowSineOverflow")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}
// No constructor is registered here: the only field is filled by Start.
MEADOW_PRESET_CLASS(MeadowSineRotation, "MeadowSineRotation")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}
MEADOW_PRESET_CLASS(MeadowBrushPresetC, "MeadowBrushPresetC")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    TRANSIL_CONSTRUCTOR(Ctor);
}

#undef MEADOW_PRESET_CLASS

void MeadowPresetCircleShotC::Ctor()
{
    numberOfParticles = 30;
    force = 10.0f;
    cycles = 1;
    rotationNormal = Vector3{0, 0, 1};
    color = VexilEngine::Color::get_white();
    yieldBeforeEmission = yieldBetweenShots = yieldBetweenCycles = 0.0f;
    whenDone = WhenDoneCircleShot::Nothing;
}

// Caches the component and transform first, because Shoot reads both fields as soon as it runs.
void MeadowPresetCircleShotC::Start()
{
    particles = get_gameObject()->GetComponent<MeadowParticlesC>();
    thisTransform = get_transform();
    StartCoroutine(Shoot());
}

// Sizes the particle system for the whole show, then emits ring by ring, yielding only where a
// wait is set. With every wait at zero all the rings go out in one step.
Transil::Enumerator MeadowPresetCircleShotC::Shoot()
{
    if (particles == nullptr || numberOfParticles <= 0)
        co_return;
    // Degrees between neighbouring shots: 30 particles give 12. The check above keeps the divisor
    // from being zero.
    const float turn = 360.0f / float(numberOfParticles);
    // In 64 bits: a stored ring and cycle count may multiply past the int range; the count's bound refuses it.
    particles->particleCount = int32_t(std::min<int64_t>(int64_t(numberOfParticles) * std::max(cycles, 0),
                                                         int64_t(MeadowParticlesC::kMaxParticleCount) + 1));
    if (yieldBeforeEmission > 0.0f) {
        // The deadline is measured on the shared globalTime, so the wait lasts as long as that
        // clock takes to reach it, checked once per resume.
        const float until = Load(MeadowC::globalTime) + yieldBeforeEmission;
        while (Load(MeadowC::globalTime) < until)
            co_yield nullptr;
    }
    // Converted once, so changing the colour during the show has no effect on later shots.
    const Color32 c = Color32::op_ImplicitFromColor(color);
    for (int32_t cycle = 0; cycle < cycles; ++cycle) {
        for (int32_t i = 0; i < numberOfParticles; ++i) {
            particles->Emit(thisTransform->get_position(), thisTransform->get_right() * force, c);
            // Turning after the emission lets the first shot leave along the transform's starting
            // right axis. With the default normal, 30 turns of 12 degrees bring it back to that
            // direction, so the next ring repeats the same angles. The normal's length scales the
            // turn.
            thisTransform->Rotate(rotationNormal * turn);
            if (yieldBetweenShots > 0.0f) {
                const float until = Load(MeadowC::globalTime) + yieldBetweenShots;
                while (Load(MeadowC::globalTime) < until)
                    co_yield nullptr;
            }
        }
        // Runs after the last ring too, which delays the whenDone action by the same wait.
        if (yieldBetweenCycles > 0.0f) {
            const float until = Load(MeadowC::globalTime) + yieldBetweenCycles;
            while (Load(MeadowC::globalTime) < until)
                co_yield nullptr;
        }
    }
    if (whenDone == WhenDoneCircleShot::Nothing)
        co_return;
    // Waits one particle lifetime so the last shots can fade before their game object is switched
    // off or destroyed.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(particles->lifetime);
    if (whenDone == WhenDoneCircleShot::Inactivate)
        get_gameObject()->SetActive(false);
    else
        VexilEngine::Object::Destroy(get_gameObject());
}

void MeadowPresetLaserC::Ctor()
{
    laserMaxDistance = 100.0f;
    particleCount = 1000;
    // All bits set, so as a raycast mask it takes in every layer.
    collisionLayer = -1;
    previousParticleCount = 0;
}

void MeadowPresetLaserC::Start()
{
    particles = get_gameObject()->GetComponent<MeadowParticlesC>();
    // The particle system's gradient replaces whatever laserColor held before; later assignments
    // to laserColor flow the other way, in Update.
    if (particles != nullptr)
        laserColor = particles->lifetimeColor;
    // Marks the starting count as already applied, so only a later change reaches
    // SetParticleCount.
    previousParticleCount = particleCount;
}

void MeadowPresetLaserC::Update()
{
    if (particles == nullptr || !IsLive(particles->sourceTransform))
        return;
    VexilEngine::Transform* source = particles->sourceTransform;
    const Vector3 from = source->get_position();
    VexilEngine::RaycastHit hit{};
    const float reach =
        VexilEngine::Physics::Raycast(from, source->get_forward(), hit, laserMaxDistance, collisionLayer)
            ? Vector3::Distance(from, hit.get_point())
            : laserMaxDistance;
    // Splits the beam into equal steps: a reach of 100 with 999 particles gives 0.1 each. The
    // added one also keeps the divisor above zero for an empty system. The system's own count is
    // used, so a change made just below affects the spacing on a later Update.
    particles->overflowOffset.z = reach / float(particles->particleCount + 1);
    if (particleCount != previousParticleCount) {
        MeadowParticlesC::SetParticleCount(particles, particleCount);
        previousParticleCount = particleCount;
    }
    // Compares gradient pointers, not their keys, so this reacts to a different gradient object
    // being assigned.
    if (particles->lifetimeColor != laserColor)
        particles->lifetimeColor = laserColor;
}

void MeadowSineOverflow::Start()
{
    particles = get_gameObject()->GetComponent<MeadowParticlesC>();
    // Kept as the fixed centre of the wave; Update adds to it instead of to the current offset, so
    // the swing can't drift.
    if (particles != nullptr)
        initialOverflow = particles->overflowOffset;
}

void MeadowSineOverflow::Update()
{
    if (particles == nullptr)
        return;
    const float t = VexilEngine::Time::get_time();
    // At t = 0 with amount 0.1 the added offset is (0.1, 0, 0.1). X and z move together while y
    // runs a quarter period behind.
    particles->overflowOffset =
        initialOverflow + Vector3{std::cos(t) * amount, std::sin(t) * amount, std::cos(t) * amount};
}

void MeadowSineRotation::Start() { thisTransform = get_transform(); }

void MeadowSineRotation::Update()
{
    if (!IsLive(thisTransform))
        return;
    const float t = VexilEngine::Time::get_time();
    // Adds to the current rotation, at most one degree per axis on each call; at t = 0 the step is
    // (0, 1, 0).
    thisTransform->Rotate(Vector3{std::sin(t), std::cos(t), std::sin(t)});
}

void MeadowBrushPresetC::Ctor()
{
    presetName = Transil::String::New("Brush");
    scale = 1.0f;
    detail = BRUSHDETAILC::Perfect;
    distance = 10000.0f;
    spacing = 0.1f;
    exceedMaxStopsPaint = false;
}

}  // namespace Meadow
