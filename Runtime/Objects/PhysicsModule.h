#pragma once
// The 3D physics module's two interfaces. `PhysicsModule` (IPhysics) gives rigid-body state, gravity, the
// collision records' script form, collider data and collision meshes, reached through
// GetPhysicsModuleInterface; `IRaycast` answers ray queries, reached through GetPhysicsKitRaycastInterface.
// Both are null when the module is absent (meshes then cook nothing, and rays hit nothing). Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Matrix4x4f;
class Mesh;
class Object;
struct RaycastSegment;
namespace Vexil {
class GameObject;
}

// A body's pose and motion.
struct RigidbodyState {
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// One hit of a 3D query: the layout of the script-side RaycastHit, whose collider field holds the collider's
// script object once handed to scripts (a native Collider pointer before). 48 bytes.
struct RaycastHit {
    Vector3f point;
    Vector3f normal;
    SInt32 faceID;  // the source triangle of a mesh collider; -1 for every other shape
    float distance;
    Vector2f uv;
    void* collider;
};
static_assert(sizeof(RaycastHit) == 48, "the script side's RaycastHit is 48 bytes");

// The nearest hit of one segment of IRaycast::RaycastSegments.
struct RaycastSegmentHit {
    SInt32 segmentIndex;
    Vector3f point;
    Vector3f normal;
    SInt32 colliderInstanceID;
    SInt32 ownerInstanceID;  // the collider's attached rigid body, else the collider
};

// A ray from the origin along a unit direction.
struct PhysicsRay {
    Vector3f origin;
    Vector3f direction;
};

class IRaycast {
public:
    virtual ~IRaycast() = default;
    // The nearest hit of each segment, written in segment order; answers the number written.
    virtual int RaycastSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* hits,
                                UInt32 layerMask, bool staticOnly) = 0;
    virtual bool Raycast(const PhysicsRay& ray, float distance, UInt32 layerMask, RaycastHit& hit) = 0;
    // Appends every hit to the array.
    virtual void RaycastAll(const PhysicsRay& ray, float distance, UInt32 layerMask,
                            dynamic_array<RaycastHit>& hits) = 0;
    // The game object of the hit collider's attached rigid body, else of the collider; null without one.
    virtual Vexil::GameObject* GetHitOwner(const RaycastHit& hit) = 0;
};

// The interface's slots, in order. Every slot but the mesh ones (8, 13, 14) has a default answering none (0,
// null, false, nothing done), which a module keeps for what it does not serve.
class PhysicsModule {
public:
    virtual ~PhysicsModule() = default;
    virtual void SetRigidbodyState(Object&, const RigidbodyState&) {}                             // 0
    virtual void GetRigidbodyState(Object&, RigidbodyState& state) { state = RigidbodyState(); }  // 1
    virtual Vector3f GetRigidbodyVelocity(Object&) { return Vector3f(0, 0, 0); }                  // 2
    virtual Vector3f GetGravity() { return Vector3f(0, 0, 0); }                                   // 3
    virtual void SetCapsuleHeight(Object&, float) {}                                              // 4
    virtual ScriptingObjectPtr ConvertCollisionToScript(const void*) { return nullptr; }          // 5
    virtual SInt32 GetColliderMaterial(Object&) { return 0; }                                     // 6
    virtual SInt32 GetMeshColliderMesh(Object&) { return 0; }                                     // 7
    // 8: the mesh's triangles in the kit's convex or triangle-mesh form, transformed; null on failure.
    virtual void* CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, UInt32 flags) = 0;
    // 9: cooked bytes for a platform; false (and an empty array) on failure.
    virtual bool CookCollisionMeshBytes(Mesh&, bool, int, dynamic_array<UInt8>& bytes)
    {
        bytes.clear();
        return false;
    }
    // 10: the skinned pose handed to a cloth: the vertices (writable, positions first), the normals and tangents
    // within them (or null), the stride, and whether the cloth reads its result back at once.
    virtual void UpdateClothFromSkinning(Object&, void*, const void*, const void*, int, bool) {}
    virtual void ReleaseKitObject(void*) {}                                                   // 11
    virtual void* CreateHeightField(const void*) { return nullptr; }                          // 12
    virtual void ReleaseTriangleMesh(void* mesh) = 0;                                         // 13
    virtual void ReleaseConvexMesh(void* mesh) = 0;                                           // 14
    virtual void* CreateCollisionMeshFromData(bool, const void*, size_t) { return nullptr; }  // 15
    virtual void DeleteObject(void*) {}                                                       // 16
};
