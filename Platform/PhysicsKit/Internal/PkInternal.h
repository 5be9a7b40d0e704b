#pragma once
// The kit's own records behind its public objects, and the Bullet objects they own. Used by the kit's .cpp
// files and its tests only.
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <new>
#include <utility>

namespace physicskit {

// Kit memory: every block through the foundation's allocator callback.
void* PkAllocate(size_t size, const char* typeName);
void PkDeallocate(void* pointer);
// PkSetCreationFailure's switch.
bool CreationFails();

template <class T, class... Args>
T* PkNew(Args&&... args)
{
    void* memory = PkAllocate(sizeof(T), "PkObject");
    return memory == nullptr ? nullptr : ::new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void PkDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    PkDeallocate(object);
}

// Reports through the foundation's error callback when its error level lets the code through.
void PkReportError(PkErrorCode code, const char* message, const char* file, int line);
#define PK_REPORT(code, message) ::physicskit::PkReportError((code), (message), __FILE__, __LINE__)

inline btVector3 ToBt(const PkVec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const PkQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const PkTransform& t) { return btTransform(ToBt(t.q), ToBt(t.p)); }
inline PkVec3 FromBt(const btVector3& v) { return PkVec3{v.x(), v.y(), v.z()}; }
inline PkQuat FromBt(const btQuaternion& q) { return PkQuat{q.x(), q.y(), q.z(), q.w()}; }
inline PkTransform FromBt(const btTransform& t) { return PkTransform{FromBt(t.getRotation()), FromBt(t.getOrigin())}; }
bool IsFinite(const PkTransform& t);
// A scene's sweep of a Bullet shape the caller keeps (PkScene::sweep makes one per call).
bool SweepConvexShape(const PkScene& scene, const btConvexShape& shape, const PkTransform& pose,
                      const PkVec3& unitDirection, float distance, PkHitCallback<PkSweepHit>& hits, uint16_t hitFlags,
                      const PkQueryFilterData& filterData, PkQueryFilterCallback* filterCall);
// The physics object while it exists.
PkPhysics* CurrentPhysics();
// The controller managers go with the physics object, or with their scene.
void ReleaseAllControllerManagers();
void ReleaseControllerManagersOfScene(PkScene& scene);
inline bool IsFinite(const PkVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The Bullet shape of a geometry (owned by the caller, PkDelete); null for an invalid geometry.
btCollisionShape* CreateBulletShape(const PkGeometry& geometry);

// What a collision object stands for (its user index): the compound of an actor, or a pinned shape.
enum BulletObjectKind : int { kObjectActor = 1, kObjectPinnedShape = 2 };

struct PkShapeData {
    PkShape* owner = nullptr;
    uint64_t serial = 0;
    PkGeometry geometry;
    PkTransform localPose;
    uint8_t flags = 0;
    PkFilterData simulationFilter;
    PkFilterData queryFilter;
    PkMaterial* material = nullptr;
    float contactOffset = 0.02f;
    float restOffset = 0.0f;
    PkRigidActor* actor = nullptr;
    btCollisionShape* bulletShape = nullptr;  // user pointer: the PkShape
    // A trigger or query-only shape is an object of its own, pinned to the actor; solid shapes are children
    // of the actor's compound.
    btCollisionObject* pinned = nullptr;
    btCompoundShape* pinnedCompound = nullptr;  // the pinned object's one-child compound
};

// Solid shapes are compound children, the rest pinned objects.
inline bool IsCompoundChild(const PkShapeData& shape)
{
    return (shape.flags & eSIMULATION_SHAPE) != 0 && (shape.flags & eTRIGGER_SHAPE) == 0;
}

struct PkActorData {
    PkRigidActor* owner = nullptr;
    bool dynamic = false;
    PkSceneData* scene = nullptr;
    PkTransform pose;  // the actor frame; for a dynamic actor kept equal to body pose x mass frame^-1
    btCollisionObject* object = nullptr;  // a btRigidBody for a dynamic actor
    btCompoundShape* compound = nullptr;
    btEmptyShape* empty = nullptr;  // the object's shape while it has no solid shape
    btAlignedObjectArray<PkShape*> shapes;
    uint8_t actorFlags = 0;
    PkController* controller = nullptr;  // the character controller this actor is the body of
    // Dynamic actors.
    float mass = 1.0f;
    PkTransform massFrame;
    PkVec3 inertia{1, 1, 1};
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint8_t rigidBodyFlags = 0;
    bool hasTarget = false;
    PkTransform target;
    float sleepThreshold = 0.005f;
    uint32_t positionIterations = 4;
    uint32_t velocityIterations = 1;
    float dampingDt = -1.0f;  // the step length the Bullet damping was converted for

    btRigidBody* Body() const { return static_cast<btRigidBody*>(object); }
    bool IsKinematic() const { return dynamic && (rigidBodyFlags & eKINEMATIC) != 0; }
};

// The body's collision shape, mass properties, child poses and world placement after a change of shapes,
// mass frame, mass, inertia or kinematic state. Keeps the actor pose.
void RefreshActorBody(PkActorData& actor);
// Writes the actor pose into the Bullet objects (body and pinned shapes) and their bounds.
void PlaceActorObjects(PkActorData& actor);
// The actor pose from the body after a step (dynamic actors).
void ReadActorPoseFromBody(PkActorData& actor);
void ApplyDamping(PkActorData& actor, float dt);
// The world pose of a shape.
PkTransform ShapeWorldPose(const PkShapeData& shape);
// Adds or removes the actor's objects from its scene's world.
void AddActorObjects(PkActorData& actor);
void RemoveActorObjects(PkActorData& actor);
// Filter object attributes of a shape for the filter shader.
uint32_t ShapeFilterAttributes(const PkShapeData& shape);

// The scene's report keeping: a touching shape pair of the last step.
struct PkPairRecord {
    PkShape* shapes[2];
    PkRigidActor* actors[2];
    uint64_t serials[2];
    uint16_t pairFlags;
    bool trigger;  // shapes[0] is the trigger
};

// The kit's own data behind a shape and an actor.
inline PkShapeData& D(const PkShape& shape) { return *shape.m_Data; }
inline PkActorData& D(const PkRigidActor& actor) { return *actor.m_Data; }

// Keeps the list of live actors the physics object's release goes through.
void TrackActor(PkRigidActor* actor, bool live);

// The shape a collision object's contact or hit index stands for; null when none.
// partId: the shape part Bullet reported (0 or more for a triangle of a triangle mesh, whose index then is the
// triangle, not the child).
PkShape* ResolveShape(const btCollisionObject* object, int childIndex, int partId = -1);

}  // namespace physicskit
