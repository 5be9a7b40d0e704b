// IRaycast (PhysicsKitRaycast) and IPhysics (the module object): the physics module as other modules reach it.
#include "Runtime/Physics/Internal/PhysicsServices.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/PhysicsRaycastHooks.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/ScriptCollision.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

#include <vector>

using namespace physicskit;

namespace {

class PhysicsKitRaycast final : public IRaycast {
public:
    int RaycastSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* hits, UInt32 layerMask,
                        bool staticOnly) override;
    // Answers false without a manager, and then leaves hit as the caller passed it.
    bool Raycast(const PhysicsRay& ray, float distance, UInt32 layerMask, RaycastHit& hit) override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr && manager->Raycast(ray, distance, layerMask, hit);
    }
    // Appends to the caller's array without clearing it, so hits already in there stay in front of
    // the new ones.
    void RaycastAll(const PhysicsRay& ray, float distance, UInt32 layerMask, dynamic_array<RaycastHit>& hits) override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager == nullptr)
            return;
        const dynamic_array<RaycastHit>& all = manager->RaycastAll(ray, distance, layerMask);
        for (const RaycastHit& hit : all)
            hits.push_back(hit);
    }
    // The hit object is the body's when the collider belongs to one: a ray that meets a collider
    // on a child of a moving object names the object carrying the Rigidbody. Without an attached
    // body it is the collider's own object, and null when neither is on a game object.
    Vexil::GameObject* GetHitOwner(const RaycastHit& hit) override
    {
        Collider* collider = static_cast<Collider*>(hit.collider);
        if (collider == nullptr)
            return nullptr;
        Rigidbody* body = collider->GetAttachedRigidbody();
        if (body != nullptr && body->IsAttached())
            return &body->GetGameObject();
        return collider->IsAttached() ? &collider->GetGameObject() : nullptr;
    }
};

// Scene shapes whose bounds the query box touches.
class OverlapCollector : public PkHitCallback<PkOverlapHit> {
public:
    // The collector takes at most 256 shapes, the size of its buffer; returning false from
    // processTouches tells the query that no more are wanted.
    OverlapCollector() : PkHitCallback<PkOverlapHit>(m_Buffer, 256) {}
    bool processTouches(const PkOverlapHit* buffer, uint32_t count) override
    {
        for (uint32_t i = 0; i < count && shapes.size() < 256; ++i)
            shapes.push_back(buffer[i].shape);
        return shapes.size() < 256;
    }
    std::vector<PkShape*> shapes;

private:
    PkOverlapHit m_Buffer[256];
};

class LayerOnlyFilter : public PkQueryFilterCallback {
public:
    explicit LayerOnlyFilter(UInt32 mask) : m_Mask(mask) {}
    PkQueryHitType preFilter(const PkFilterData&, const PkShape* shape, const PkRigidActor*, uint16_t&) override
    {
        // The shape's layer is in the low five bits of word0. Layer 2 tests bit 4 of the mask, so
        // a mask of -5, which has that bit clear, drops the shape before the overlap test.
        return (m_Mask & (1u << (shape->getQueryFilterData().word0 & 31))) != 0 ? PkQueryHitType::eTOUCH
                                                                                : PkQueryHitType::eNONE;
    }
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit&) override { return PkQueryHitType::eTOUCH; }

private:
    UInt32 m_Mask;
};

// Works in two phases: one box overlap around all the segments gathers candidate shapes, then each
// segment is cast against the candidates whose bounds it touches. At most one hit is written for a
// segment, the nearest, so hits needs room for as many entries as there are segments. Segments
// that miss leave no gap; the index stored in each hit tells which segment it belongs to.
int PhysicsKitRaycast::RaycastSegments(const dynamic_array<RaycastSegment>& segments, RaycastSegmentHit* hits,
                                       UInt32 layerMask, bool staticOnly)
{
    PkScene* scene = GetPhysicsScene();
    if (scene == nullptr || segments.empty())
        return 0;
    MinMaxAABB box = ComputeSegmentBounds(segments);
    const Vector3f grow(0.00001f, 0.00001f, 0.00001f);
    // The small growth keeps the box from being flat: segments lying in one plane have no extent
    // along its normal, and would give a half size of 0 there.
    const Vector3f half = (box.m_Max - box.m_Min) * 0.5f + grow;
    LayerOnlyFilter filter(layerMask);
    PkQueryFilterData data;
    data.flags = UInt16(staticOnly ? (eSTATIC | ePREFILTER) : (eSTATIC | eDYNAMIC | ePREFILTER));
    OverlapCollector collector;
    scene->overlap(PkBoxGeometry(half.x, half.y, half.z),
                   ToKit((box.m_Min + box.m_Max) * 0.5f, Quaternionf::identity()), collector, data, &filter);
    std::vector<AABB> boxes;
    std::vector<PkTransform> poses;
    for (PkShape* shape : collector.shapes) {
        // The world pose is worked out once for each shape and kept beside its bounds, so boxes,
        // poses and collector.shapes share one index in the loops below.
        const PkTransform pose = PkTransformMultiply(shape->getActor()->getGlobalPose(), shape->getLocalPose());
        const PkBounds3 bounds = PkGeometryQuery::getWorldBounds(shape->getGeometry(), pose, 1.0f);
        const Vector3f minimum = ToVector(bounds.minimum) - grow, maximum = ToVector(bounds.maximum) + grow;
        boxes.push_back(AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f));
        poses.push_back(pose);
    }
    int written = 0;
    for (const RaycastSegment& segment : segments) {
        if (!SegmentBoxOverlapsAny(segment, boxes.data(), int(boxes.size())))
            continue;
        const Vector3f d = segment.end - segment.start;
        const float length = Magnitude(d);
        // A segment this short has no usable direction, and d / length below would divide by a
        // value at or near zero.
        if (length <= 0.000001f)
            continue;
        dynamic_array<RaycastSegment> one;
        one.push_back(segment);
        bool found = false;
        RaycastSegmentHit best{};
        float bestDistance = 0.0f;
        for (size_t i = 0; i < collector.shapes.size(); ++i) {
            if (!SegmentBoxOverlapsAny(segment, &boxes[i], 1))
                continue;
            Collider* collider = static_cast<Collider*>(collector.shapes[i]->userData);
            // Triggers and shapes without a collider do not stop a segment.
            if (collider == nullptr || collider->GetIsTrigger())
                continue;
            PkRaycastHit hit;
            if (PkGeometryQuery::raycast(ToKit(segment.start), ToKit(d / length), collector.shapes[i]->getGeometry(),
                                         poses[i], length, ePOSITION | eNORMAL, 1, &hit) == 0)
                continue;
            // Squared distance from the segment's start. It is only compared with other squared
            // distances, so no root is needed, and on a tie the earlier shape stays.
            const float distance = SqrMagnitude(ToVector(hit.position) - segment.start);
            if (found && distance >= bestDistance)
                continue;
            found = true;
            bestDistance = distance;
            Rigidbody* body = collider->GetAttachedRigidbody();
            // The last ID names the body, or repeats the collider's own ID when it has none, so it
            // is filled for every hit.
            best = {segment.index, ToVector(hit.position), ToVector(hit.normal), collider->GetInstanceID(),
                    body != nullptr ? body->GetInstanceID() : collider->GetInstanceID()};
        }
        if (found)
            hits[written++] = best;
    }
    return written;
}

// Adapts the physics classes to the interface other modules call. Objects arrive as Object& and
// are cast without a check, so the caller must pass an object of the class the method works on.
class PhysicsModuleImplementation final : public PhysicsModule {
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override
    {
        Rigidbody& body = static_cast<Rigidbody&>(rigidbody);
        body.SetPosition(state.position);
        body.SetRotation(state.rotation);
        body.SetVelocity(state.velocity);
        body.SetAngularVelocity(state.angularVelocity);
    }
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override
    {
        Rigidbody& body = static_cast<Rigidbody&>(rigidbody);
        state.position = body.GetPosition();
        state.rotation = body.GetRotation();
        state.velocity = body.GetVelocity();
        state.angularVelocity = body.GetAngularVelocity();
    }
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override
    {
        return static_cast<Rigidbody&>(rigidbody).GetVelocity();
    }
    Vector3f GetGravity() override
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
    }
    void SetCapsuleHeight(Object& capsule, float height) override
    {
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
    }
    ScriptingObjectPtr ConvertCollisionToScript(const void* value) override;
    SInt32 GetColliderMaterial(Object& collider) override
    {
        return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
    }
    SInt32 GetMeshColliderMesh(Object& collider) override
    {
        return static_cast<MeshCollider&>(collider).GetSharedMesh().GetInstanceID();
    }
    void* CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, UInt32 options) override
    {
        return CreateCollisionMesh(mesh, convex, transform, options);
    }
    bool CookCollisionMeshBytes(Mesh& mesh, bool convex, int platform, dynamic_array<UInt8>& bytes) override
    {
        // The leading :: is required: inside the class the plain name finds the member
        // CookCollisionMesh, which takes other arguments.
        return ::CookCollisionMesh(mesh, convex, platform, bytes);
    }
    void ReleaseKitObject(void*) override {}
    void ReleaseTriangleMesh(void* mesh) override { ReleaseCollisionTriangleMesh(mesh); }
    void ReleaseConvexMesh(void* mesh) override { ReleaseCollisionConvexMesh(mesh); }
    void* CreateCollisionMeshFromData(bool convex, const void* data, size_t size) override
    {
        // Without the leading :: this would call itself without end.
        return ::CreateCollisionMeshFromData(convex, data, size);
    }
    void DeleteObject(void* object) override { ::operator delete(object); }
};

// The script Collision of a collision record, seen from the side receiving the message; null while the
// script class is not loaded.
ScriptingObjectPtr PhysicsModuleImplementation::ConvertCollisionToScript(const void* value)
{
    const TransilManager* scripts = GetTransilManager();
    ScriptingClassPtr klass = scripts != nullptr ? scripts->GetCommonClasses().m_Collision : nullptr;
    if (value == nullptr || klass == nullptr)
        return nullptr;
    const CollisionRecord& record = *static_cast<const CollisionRecord*>(value);
    PhysicsContactPair pair;
    for (int side = 0; side < 2; ++side) {
        pair.rigidbodies[side] = record.bodies[side];
        pair.colliders[side] = record.colliders[side];
    }
    pair.relativeVelocity = record.relativeVelocity;
    // The script side is told from which of the two sides to read the pair: side 1 receiving marks
    // it flipped, side 0 leaves it as recorded.
    pair.flipped = record.receiverSide == 1;
    for (const CollisionContact& contact : record.contacts) {
        PhysicsContact converted;
        converted.point = contact.point;
        converted.normal = contact.normal;
        // A contact without a collider on one side gets ID 0 there.
        converted.colliderIDs[0] = contact.thisCollider != nullptr ? contact.thisCollider->GetInstanceID() : 0;
        converted.colliderIDs[1] = contact.otherCollider != nullptr ? contact.otherCollider->GetInstanceID() : 0;
        pair.contacts.push_back(converted);
    }
    const ScriptCollision collision = MakeScriptCollision(pair);
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    ScriptingObjectSetFieldValue(object, klass, "m_RelativeVelocity", collision.relativeVelocity);
    ScriptingObjectSetFieldValue(object, klass, "m_Rigidbody", collision.rigidbody);
    ScriptingObjectSetFieldValue(object, klass, "m_Collider", collision.collider);
    ScriptingObjectSetFieldValue(object, klass, "m_Contacts", collision.contacts);
    return object;
}

// A plain function, so its address can be stored in kCollisionServices below. It goes through the
// published interface, which gives null once the services are removed.
ScriptingObjectPtr CollisionToScript(const MessageData& data)
{
    PhysicsModule* module = GetPhysicsModuleInterface();
    return module != nullptr ? module->ConvertCollisionToScript(data.GetPointer()) : nullptr;
}

const PhysicsCollisionServices kCollisionServices{.collisionToScript = &CollisionToScript};

PhysicsKitRaycast* s_Raycast = nullptr;
PhysicsModuleImplementation* s_Module = nullptr;

// Game object of the nearest hit, or null on a miss, without a manager, or while the services are
// not installed. The owner is chosen by GetHitOwner, so a body's object comes before the
// collider's.
Vexil::GameObject* RaycastClosest(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit hit;
    if (manager == nullptr || s_Raycast == nullptr || !manager->Raycast({origin, direction}, distance, layerMask, hit))
        return nullptr;
    return s_Raycast->GetHitOwner(hit);
}

}  // namespace

// Makes the two service objects on the first call and publishes them. A second call reuses them,
// so pointers handed out before stay valid.
void InstallPhysicsServices()
{
    if (s_Raycast == nullptr)
        s_Raycast = new PhysicsKitRaycast();
    if (s_Module == nullptr)
        s_Module = new PhysicsModuleImplementation();
    SetPhysicsKitRaycastInterface(s_Raycast);
    SetPhysicsModuleInterface(s_Module);
    SetPhysicsRaycastHooks({.raycastClosest = &RaycastClosest});
    SetPhysicsCollisionServices(&kCollisionServices);
}

// Withdraws the interfaces and hooks before deleting the objects behind them, so no published
// pointer outlives its object. Clearing the two pointers lets InstallPhysicsServices make new
// ones, and lets this run twice, since deleting null does nothing.
void RemovePhysicsServices()
{
    SetPhysicsKitRaycastInterface(nullptr);
    SetPhysicsModuleInterface(nullptr);
    ResetPhysicsRaycastHooks();
    // Taken back only while they are still this module's; another module's services stay in place.
    if (GetPhysicsCollisionServices() == &kCollisionServices)
        SetPhysicsCollisionServices(nullptr);
    delete s_Raycast;
    delete s_Module;
    s_Raycast = nullptr;
    s_Module = nullptr;
}

// Null before InstallPhysicsServices and after RemovePhysicsServices. The object stays owned here,
// so callers must not delete it.
IRaycast* GetPhysicsKitRaycast() { return s_Raycast; }
PhysicsModule* GetPhysicsModuleImplementation() { return s_Module; }
