#pragma once
// The legacy particles: the particle record and the emitter's shared frame info, the list of emitters that the
// one per-frame pass walks (frame slot 26, after the audio update, and once more when a scene load completes),
// and the four random generators of the legacy particle code, each reseeded at the end of every scene load so a
// reloaded scene replays the same streams. The components are in ParticleEmitter.h, ParticleAnimator.h and
// WorldParticleCollider.h. Main thread only.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ListNode.h"

#include <cstdint>

class ParticleEmitter;

struct LegacyParticle {
    Vector3f position;  // world space, or the emitter's local space
    Vector3f velocity;  // units per second, in the same space
    float size;
    float rotation;         // radians about the view axis
    float angularVelocity;  // radians per second
    float energy;           // seconds left; dead at 0
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "the legacy particle record is 48 bytes");

using LegacyParticleArray = dynamic_array<LegacyParticle>;

// At most this many particles per emitter.
constexpr int kMaxLegacyParticles = 16250;

// The emitter's frame state, shared with its animator, collider and renderer.
struct ParticleEmitterInfo {
    MinMaxAABB bounds;  // empty at construction
    float maxSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool worldSpace = false;
    bool emittedEver = false;
    bool emitting = false;
};

// The list of emitters whose game object is active, oldest member visited first.
ListNode<ParticleEmitter>& GetParticleEmitterList();

// The generators: emitter rate (seed 5), ellipsoid set-up (3), mesh set-up (4), animator forces (2).
enum LegacyRandomKind { kLegacyEmitterRandom, kLegacyEllipsoidRandom, kLegacyMeshRandom, kLegacyAnimatorRandom };
GlobalRandom& GetLegacyRandom(LegacyRandomKind kind);
void ReseedLegacyRandom(LegacyRandomKind kind);

// The frame's pass: every listed emitter drives its animator, world collider and renderer. Nothing when the
// frame's delta time is below 0.0001.
void UpdateLegacyParticles();
// The delta time the pass and the emitters use (the time manager's; 0 without one).
float LegacyParticleDeltaTime();

// The class registry entries of the six legacy classes, and the module: frame slot 26 and the scene-load pass.
void RegisterLegacyParticleClassLifecycles();
void LegacyParticlesModuleInitialize();
void LegacyParticlesModuleCleanup();

// A non-finite or negative emission count is none; the rest truncate as written.
int32_t LegacyEmissionCount(float count);
