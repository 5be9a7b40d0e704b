#pragma once
// The Collision module: particles bounce off up to six planes (each a transform's position and up axis) or off
// the physics scene's colliders, found by raycasting each particle's motion of the step. Lower qualities cast
// only a per-frame budget of rays against static colliders and let the other particles reuse the planes a
// voxel-keyed cache remembers. A hit reflects position and velocity with damping and bounce, costs lifetime,
// can spawn collision sub-emitters or kill, and can record an event that becomes "OnParticleCollision" for both
// game objects. Included by ParticleSystemModules.h after the module base. The hits are found and applied in
// the system's job; the plane snapshot and the messages are main-thread work.
#include "Runtime/Foundation/ParticleCollisionCache.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Rendering/Camera.h"

class ParticleSystem;
class IRaycast;

// One plane of the frame's snapshot, in simulation space: unit normal and distance.
struct ParticleCollisionPlane {
    Vector3f normal;
    float distance;
};

// What one particle hit this step; distance kNoCollision means nothing.
struct ParticleCollisionRecord {
    static constexpr float kNoCollision = 3.4028235e38f;
    Vector3f normal;
    float distance;
    bool exact;  // from a full-quality raycast: applied without the crossing test
    int32_t colliderInstanceID;
    int32_t receiverInstanceID;
};

class CollisionModule : public ParticleSystemModule {
public:
    enum : int32_t { kPlanes = 0, kWorldColliders = 1 };
    static constexpr int kMaxPlanes = 6;

    CollisionModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    // Main thread, before the jobs: the frame's planes; FreePlanes in the finish step.
    void BuildPlanes(const ParticleSystemSettings& settings, ParticlePlaybackState& state) const;
    static void FreePlanes(ParticlePlaybackState& state);
    // The records of particles [first, count) for a step of dt (planes tested, rays cast within the budget,
    // the cache read), the budget and cursor advanced. False when nothing could have been hit.
    bool FindHits(const ParticleSystemSettings& settings, ParticlePlaybackState& state, ParticleArrays& particles,
                  size_t first, float dt, dynamic_array<ParticleCollisionRecord>& records);
    // Reflects particle i off its record's plane, costs its lifetime and records the event; false when the
    // motion of the step does not cross the plane.
    bool ApplyHit(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                  size_t i, const ParticleCollisionRecord& record, float dt) const;
    // Whether a reflected particle is too slow to live on.
    bool IsTooSlow(const ParticleArrays& particles, size_t i) const;
    bool UsesWorld() const { return type != kPlanes; }

    ParticleCollisionCache& GetCache() { return m_Cache; }

    int32_t type = kPlanes;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    SerializedBitField collidesWith;
    int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;

private:
    void TestPlanes(const ParticlePlaybackState& state, const ParticleArrays& particles, size_t first,
                    dynamic_array<ParticleCollisionRecord>& records) const;
    // Answers the rays cast.
    int64_t CastWorldRays(IRaycast& raycast, const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                          const ParticleArrays& particles, size_t first, size_t start, float dt,
                          dynamic_array<ParticleCollisionRecord>& records);

    ParticleCollisionCache m_Cache;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferBase(transfer);
    transfer.Transfer(type, "type");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(dampen, "dampen");
    transfer.Transfer(bounce, "bounce");
    transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(particleRadius, "particleRadius");
    transfer.AlignTo4();
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(quality, "quality");
    transfer.AlignTo4();
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    CheckConsistency();
}

// Sends the events the last frame's jobs recorded as "OnParticleCollision" to the system's game object and each
// receiver's (once per receiver). Immediate destruction is forbidden meanwhile, and the buffer is re-read after
// every message, so a handler cannot free what the walk still reads.
void DispatchParticleCollisionEvents(ParticleSystem& system);
