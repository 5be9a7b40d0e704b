#pragma once
// The kit's records behind cloth fabrics and cloths, and the scene's cloth step. Used by the kit's .cpp files
// and its tests only.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

namespace physicskit {

struct PkSceneData;

struct PkClothDistance {
    uint32_t a, b;
    float rest;
};

struct PkClothFabricData {
    PkClothFabric* owner = nullptr;
    uint32_t particles = 0;
    btAlignedObjectArray<PkClothDistance> phases[5];  // by phase type; 0 and 4 stay empty
    btAlignedObjectArray<uint32_t> tetherAnchors;     // per particle; ~0u: none
    btAlignedObjectArray<float> tetherLengths;
    uint32_t tetherCount = 0;
};

struct PkClothCapsule {
    uint32_t first, second;
};

struct PkClothData {
    PkCloth* owner = nullptr;
    PkClothFabric* fabric = nullptr;
    PkSceneData* scene = nullptr;
    btAlignedObjectArray<PkClothParticle> current, previous;
    btAlignedObjectArray<PkClothParticleMotionConstraint> motion, separation;
    btAlignedObjectArray<PkClothCollisionSphere> spheres;
    btAlignedObjectArray<PkClothCapsule> capsules;
    btAlignedObjectArray<uint32_t> virtualIndices;
    btAlignedObjectArray<PkVec3> virtualWeights;
    PkClothParticleData lock;
    bool locked = false;
    PkTransform pose, target;
    bool hasTarget = false;
    PkVec3 externalAcceleration;
    PkVec3 linearInertia{1, 1, 1}, angularInertia{1, 1, 1};
    PkVec3 damping;
    float friction = 0.0f;
    float collisionMassScale = 0.0f;
    float solverFrequency = 60.0f;
    float sleepVelocity = 0.0f;
    PkClothStretchConfig stretch[5];
    PkClothTetherConfig tether;
    uint32_t clothFlags = 0;
    uint8_t actorFlags = 0;
    bool sleeping = false;
    uint32_t slowSteps = 0;
};

inline PkClothData& D(const PkCloth& cloth) { return *cloth.m_Data; }

// One step of dt of every cloth of the scene, under the gravity given (the step task runs it after the rigid
// bodies); cloths locked or asleep stay as they are.
void StepSceneCloths(PkSceneData& scene, const PkVec3& gravity, float dt);
// The scene going: its cloths leave it.
void DetachSceneCloths(PkSceneData& scene);

}  // namespace physicskit
