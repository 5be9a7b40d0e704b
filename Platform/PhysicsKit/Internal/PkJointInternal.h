#pragma once
// The kit's record behind a joint, and the scene's calls into the joints. Used by the kit's .cpp files and its
// tests only.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

namespace physicskit {

struct PkSceneData;

struct PkJointData {
    PkJoint* owner = nullptr;
    PkJointType type = PkJointType::eFIXED;
    PkRigidActor* actors[2] = {nullptr, nullptr};
    PkTransform frames[2];
    float breakForce = PK_MAX_F32;
    float breakTorque = PK_MAX_F32;
    uint16_t constraintFlags = 0;
    float minResponseThreshold = 0.0f;
    PkConstraint constraint;
    bool broken = false;

    // Revolute.
    PkJointAngularLimitPair limit;
    float driveVelocity = 0.0f;
    float driveForceLimit = PK_MAX_F32;
    uint16_t revoluteFlags = 0;
    // D6: every axis locked until set.
    PkD6Motion motions[6] = {PkD6Motion::eLOCKED, PkD6Motion::eLOCKED, PkD6Motion::eLOCKED,
                             PkD6Motion::eLOCKED, PkD6Motion::eLOCKED, PkD6Motion::eLOCKED};
    PkJointAngularLimitPair twistLimit;
    PkJointLimitCone swingLimit;
    PkJointLinearLimit linearLimit;
    PkD6JointDrive drives[6];
    PkTransform drivePose;
    PkVec3 driveLinearVelocity;
    PkVec3 driveAngularVelocity;
    float projectionLinearTolerance = 1e10f;
    float projectionAngularTolerance = 3.1415927f;
    // Distance.
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    uint16_t distanceFlags = 0;

    // The Bullet constraint made for the current actors and frames, in the world it was added to.
    btTypedConstraint* bullet = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    btRigidBody* worldBody = nullptr;  // the world's side, made when needed
    btJointFeedback feedback;
    bool dirty = true;
    float builtDt = 0.02f;
    PkTransform builtMassFrames[2];
    PkTransform builtStaticPoses[2];
};

// Before a step of dt: the scene's joints get their constraints made again where anything changed.
void UpdateSceneJoints(PkSceneData& scene, float dt);
// After the step: joints that broke in it, each once.
void CollectBrokenJoints(PkSceneData& scene, btAlignedObjectArray<PkConstraintInfo>& broken);
// An actor leaves its scene (its joints stop acting) or is released (its joints hold the world instead).
void NoteActorGoneForJoints(PkRigidActor& actor, bool released);
// The scene's world goes: its constraints are taken out first.
void DetachSceneJoints(PkSceneData& scene);
// The physics object goes: every joint with it.
void ReleaseAllJoints();

}  // namespace physicskit
