// The foundation (host allocator and error callbacks, Bullet's allocation routed through them), the physics
// object with its materials, the task protocol, and the transform and geometry helpers.
#include "Platform/PhysicsKit/Internal/PkInternal.h"
#include "Platform/PhysicsKit/Internal/PkJointInternal.h"
#include "Platform/PhysicsKit/Internal/PkMeshInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace physicskit {

namespace {
// Null until PkCreateFoundation succeeds and again after release(). PkAllocate, PkDeallocate and
// PkReportError all go through this pointer, so without a foundation they do nothing.
PkFoundation* s_Foundation = nullptr;
// Set by PkSetCreationFailure; while true, PkCreateFoundation and PkCreatePhysics return null
// before they allocate.
bool s_FailCreation = false;

void* BulletAlignedAlloc(size_t size, int alignment)
{
    // Bullet asks for 16-byte alignment at most in the float build; the host's blocks are 16-byte aligned.
    if (alignment > 16) {
        PK_REPORT(eINTERNAL_ERROR, "Bullet asked for an alignment above 16 bytes");
        return nullptr;
    }
    return PkAllocate(size, "Bullet");
}
void BulletAlignedFree(void* pointer) { PkDeallocate(pointer); }
void* BulletAlloc(size_t size) { return PkAllocate(size, "Bullet"); }
void BulletFree(void* pointer) { PkDeallocate(pointer); }
}  // namespace

bool CreationFails() { return s_FailCreation; }

// Returns null when there is no foundation. The file and line passed on are those of this
// function, so typeName is what tells one allocation from another in the host's records.
void* PkAllocate(size_t size, const char* typeName)
{
    if (s_Foundation == nullptr)
        return nullptr;
    return s_Foundation->getAllocator().allocate(size, typeName, __FILE__, __LINE__);
}

// Blocks must be given back while the foundation exists: without it the host's allocator can't be
// reached and the call does nothing.
void PkDeallocate(void* pointer)
{
    if (pointer != nullptr && s_Foundation != nullptr)
        s_Foundation->getAllocator().deallocate(pointer);
}

void PkReportError(PkErrorCode code, const char* message, const char* file, int line)
{
    // The error level is a bit mask, and a code that shares no bit with it is dropped before the
    // host's callback is reached.
    if (s_Foundation == nullptr || (int32_t(s_Foundation->getErrorLevel()) & int32_t(code)) == 0)
        return;
    s_Foundation->getErrorCallback().reportError(code, message, file, line);
}

PkFoundation::PkFoundation(PkAllocatorCallback& allocator, PkErrorCallback& errors)
    : m_Allocator(&allocator), m_Errors(&errors)
{
}
PkFoundation::~PkFoundation() = default;

// One foundation exists at a time. A wrong version, a second creation or a failed allocation
// returns null without a report, since the error callback can't be reached until s_Foundation is
// set.
PkFoundation* PkCreateFoundation(uint32_t version, PkAllocatorCallback& allocator, PkErrorCallback& errors)
{
    if (s_FailCreation || version != PK_PHYSICS_VERSION || s_Foundation != nullptr)
        return nullptr;
    // The host's allocator is called directly, because PkAllocate returns null until s_Foundation
    // is set.
    void* memory = allocator.allocate(sizeof(PkFoundation), "PkFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    s_Foundation = ::new (memory) PkFoundation(allocator, errors);
    // Bullet's hooks come after s_Foundation is set, as they allocate through PkAllocate. Bullet
    // objects made from here on live in the host's memory and have to be destroyed before
    // release() takes the hooks away.
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    btAlignedAllocSetCustomAligned(&BulletAlignedAlloc, &BulletAlignedFree);
    return s_Foundation;
}

void PkFoundation::release()
{
    // Null puts Bullet's default allocation functions back, so Bullet no longer calls into a
    // foundation that is about to go.
    btAlignedAllocSetCustom(nullptr, nullptr);
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    // Fetched before the destructor runs, because m_Allocator is a member of the object being
    // destroyed and the allocator is still needed to free its block.
    PkAllocatorCallback& allocator = *m_Allocator;
    s_Foundation = nullptr;
    this->~PkFoundation();
    allocator.deallocate(this);
}

void PkFoundation::setErrorLevel(PkErrorCode mask) { m_ErrorLevel = mask; }
PkErrorCode PkFoundation::getErrorLevel() const { return m_ErrorLevel; }
PkAllocatorCallback& PkFoundation::getAllocator() const { return *m_Allocator; }
PkErrorCallback& PkFoundation::getErrorCallback() const { return *m_Errors; }
PkFoundation* PkGetFoundation() { return s_Foundation; }
void PkSetCreationFailure(bool fail) { s_FailCreation = fail; }

// ---- Tasks ----

void PkLightCpuTask::setContinuation(PkTaskManager& manager, PkBaseTask* continuation)
{
    // The count starts at 1 for whoever set the task up, so the task can't be submitted before
    // that holder calls removeReference(). The continuation gains one reference per task that
    // leads to it: with two such tasks its count is 1 + 2 = 3, and it is submitted after both have
    // been released and its own holder has let go.
    m_TaskManager = &manager;
    m_RefCount = 1;
    m_Continuation = static_cast<PkLightCpuTask*>(continuation);
    if (m_Continuation != nullptr)
        m_Continuation->addReference();
}

void PkLightCpuTask::addReference() { std::atomic_ref<int32_t>(m_RefCount).fetch_add(1); }

void PkLightCpuTask::removeReference()
{
    // fetch_sub returns the value before the subtraction, so 1 means this call took the last
    // reference. When several threads let go at once, exactly one of them sees 1 and submits the
    // task.
    if (std::atomic_ref<int32_t>(m_RefCount).fetch_sub(1) == 1 && m_TaskManager != nullptr)
        m_TaskManager->submitTask(*this);
}

int32_t PkLightCpuTask::getReference() const
{
    // std::atomic_ref is made here over a non-const int, hence the const_cast; the count is only
    // read.
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(m_RefCount)).load();
}

void PkLightCpuTask::release()
{
    // The member is cleared before the reference is dropped, because removeReference() may run the
    // continuation at once on this thread. A second release() then finds null and doesn't drop the
    // reference twice.
    PkLightCpuTask* continuation = m_Continuation;
    m_Continuation = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}

void PkTaskManager::submitTask(PkBaseTask& task)
{
    if (m_Dispatcher != nullptr) {
        m_Dispatcher->submitTask(task);
    } else {
        // Without a dispatcher the task runs on the calling thread, inside submitTask. release()
        // has to follow run(), since it lets the continuation start; a chain of tasks therefore
        // runs as nested calls, in order.
        task.run();
        task.release();
    }
}

// ---- Physics and materials ----

struct PkPhysics::Data {
    PkFoundation* foundation;
    PkTolerancesScale scale;
    std::vector<PkMaterial*> materials;  // index = the material's place; null after release
    // Counts the live materials, not the table's length: a table with a null place in it is longer
    // than this count.
    uint32_t materialCount = 0;
};

namespace {
// Every actor not released yet: the physics object's release releases them.
btAlignedObjectArray<PkRigidActor*>* s_Actors = nullptr;
}  // namespace

// Adds an actor to the list or takes it off. Outside the physics object's life there is no list
// and the call does nothing. Removal searches the list and swaps the last actor into the gap, so
// the order of the actors isn't kept.
void TrackActor(PkRigidActor* actor, bool live)
{
    if (s_Actors == nullptr)
        return;
    if (live)
        s_Actors->push_back(actor);
    else
        s_Actors->remove(actor);
}

namespace {
PkPhysics* s_Physics = nullptr;
}

PkPhysics* CurrentPhysics() { return s_Physics; }

// One physics object exists at a time, and s_Physics is the pointer that holds the place. The
// actor list is created with it, so TrackActor records actors from here until release().
PkPhysics* PkCreatePhysics(uint32_t version, PkFoundation& foundation, const PkTolerancesScale& scale, bool, void*)
{
    if (s_FailCreation || version != PK_PHYSICS_VERSION || s_Physics != nullptr)
        return nullptr;
    PkPhysics* physics = PkNew<PkPhysics>();
    if (physics == nullptr)
        return nullptr;
    physics->m_Data = PkNew<PkPhysics::Data>();
    physics->m_Data->foundation = &foundation;
    physics->m_Data->scale = scale;
    s_Actors = PkNew<btAlignedObjectArray<PkRigidActor*>>();
    s_Physics = physics;
    return physics;
}

void PkPhysics::release()
{
    // Controller managers and joints are released ahead of the actors, while the actors they may
    // refer to still exist.
    ReleaseAllControllerManagers();
    ReleaseAllJoints();
    // The size is read again on each pass, so the loop depends on release() taking the actor off
    // the list through TrackActor. An iterator would not survive those removals.
    while (s_Actors->size() > 0)
        (*s_Actors)[s_Actors->size() - 1]->release();
    PkDelete(s_Actors);
    // From here TrackActor does nothing, as the list it would change has been deleted.
    s_Actors = nullptr;
    // Materials are deleted directly instead of through PkMaterial::release(), which would write
    // to the table while it is being walked.
    for (PkMaterial* material : m_Data->materials)
        PkDelete(material);
    PkDelete(m_Data);
    s_Physics = nullptr;
    PkDelete(this);
}

bool PkInitExtensions(PkPhysics&) { return true; }
void PkCloseExtensions() {}

PkMaterial* PkPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // The table grows only when it has no free place, so its length never passes the limit and
    // indices stay within 0 to 65534.
    if (m_Data->materialCount >= 65535) {
        PK_REPORT(eINVALID_OPERATION, "PkPhysics::createMaterial: the limit of 65535 materials is reached");
        return nullptr;
    }
    PkMaterial* material = PkNew<PkMaterial>();
    material->m_StaticFriction = staticFriction;
    material->m_DynamicFriction = dynamicFriction;
    material->m_Restitution = restitution;
    // The lowest free place, so that the first material created is material 0.
    auto free = std::find(m_Data->materials.begin(), m_Data->materials.end(), nullptr);
    // A live material's index never changes. With materials 0, 1 and 2, releasing 1 leaves a null
    // there; the next material takes index 1 and the one after that is appended as 3.
    if (free == m_Data->materials.end()) {
        material->m_Index = uint32_t(m_Data->materials.size());
        m_Data->materials.push_back(material);
    } else {
        material->m_Index = uint32_t(free - m_Data->materials.begin());
        *free = material;
    }
    ++m_Data->materialCount;
    return material;
}

void PkMaterial::release()
{
    // The place is cleared only if it still holds this very material. The table isn't shortened,
    // as that would shift the indices of the materials behind it.
    if (s_Physics != nullptr && m_Index < s_Physics->m_Data->materials.size() &&
        s_Physics->m_Data->materials[m_Index] == this) {
        s_Physics->m_Data->materials[m_Index] = nullptr;
        --s_Physics->m_Data->materialCount;
    }
    PkDelete(this);
}

uint32_t PkPhysics::getNbMaterials() const { return m_Data->materialCount; }

// startIndex counts live materials, not places in the table. With the table {A, null, C, D},
// startIndex 1 and bufferSize 1, A is skipped, C is written, the walk stops at D and 1 is
// returned.
uint32_t PkPhysics::getMaterials(PkMaterial** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0, seen = 0;
    for (PkMaterial* material : m_Data->materials) {
        if (material == nullptr)
            continue;
        if (seen++ < startIndex)
            continue;
        if (written == bufferSize)
            break;
        buffer[written++] = material;
    }
    return written;
}

const PkTolerancesScale& PkPhysics::getTolerancesScale() const { return m_Data->scale; }
PkFoundation& PkPhysics::getFoundation() const { return *m_Data->foundation; }

float PkCombine(float a, PkCombineMode modeA, float b, PkCombineMode modeB)
{
    // When the two materials ask for different modes, the one with the larger enumerator value
    // wins, so swapping the materials gives the same result. For 0.5 and 1.0, multiplying gives
    // 0.5 and the default average 0.75.
    switch (std::max(modeA, modeB)) {
    case PkCombineMode::eMIN:
        return std::min(a, b);
    case PkCombineMode::eMULTIPLY:
        return a * b;
    case PkCombineMode::eMAX:
        return std::max(a, b);
    default:
        return 0.5f * (a + b);
    }
}

// ---- Transforms and geometry ----

PkTransform PkTransformMultiply(const PkTransform& a, const PkTransform& b) { return FromBt(ToBt(a) * ToBt(b)); }
PkTransform PkTransformInverse(const PkTransform& t) { return FromBt(ToBt(t).inverse()); }
// Expects a unit quaternion; any other would also scale the vector, by the square of the
// quaternion's length.
PkVec3 PkRotate(const PkQuat& q, const PkVec3& v) { return FromBt(quatRotate(ToBt(q), ToBt(v))); }

// Rejects NaN and infinity in the seven numbers, but doesn't check that the quaternion has unit
// length.
bool IsFinite(const PkTransform& t)
{
    const float values[] = {t.q.x, t.q.y, t.q.z, t.q.w, t.p.x, t.p.y, t.p.z};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// Decides whether CreateBulletShape builds a shape at all. Sizes must be finite and above zero,
// which also rejects NaN; a capsule's halfHeight may be zero, which leaves a sphere.
bool PkGeometry::isValid() const
{
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    switch (type) {
    case PkGeometryType::eSPHERE:
        return positive(radius);
    case PkGeometryType::eCAPSULE:
        return positive(radius) && std::isfinite(halfHeight) && halfHeight >= 0.0f;
    case PkGeometryType::eBOX:
        return positive(halfExtents.x) && positive(halfExtents.y) && positive(halfExtents.z);
    case PkGeometryType::eCONVEXMESH:
    case PkGeometryType::eTRIANGLEMESH:
        return IsValidMeshGeometry(*this);
    default:
        return false;
    }
}

// This and the two functions below store the sizes unchecked; bad values are caught by isValid()
// when a shape is built.
PkGeometry PkBoxGeometry(float hx, float hy, float hz)
{
    PkGeometry geometry;
    geometry.type = PkGeometryType::eBOX;
    geometry.halfExtents = PkVec3{hx, hy, hz};
    return geometry;
}

PkGeometry PkSphereGeometry(float radius)
{
    PkGeometry geometry;
    geometry.type = PkGeometryType::eSPHERE;
    geometry.radius = radius;
    return geometry;
}

PkGeometry PkCapsuleGeometry(float radius, float halfHeight)
{
    PkGeometry geometry;
    geometry.type = PkGeometryType::eCAPSULE;
    geometry.radius = radius;
    geometry.halfHeight = halfHeight;
    return geometry;
}

// The caller owns the new shape and frees it with PkDelete. Null means that the geometry is
// invalid or its type has no case here.
btCollisionShape* CreateBulletShape(const PkGeometry& geometry)
{
    if (!geometry.isValid())
        return nullptr;
    switch (geometry.type) {
    case PkGeometryType::eSPHERE:
        return PkNew<btSphereShape>(geometry.radius);
    case PkGeometryType::eCAPSULE:
        // The capsule lies along x. Bullet takes the full distance between the centres of the two
        // caps: radius 0.25 and halfHeight 0.5 give a height of 1.0 and a total length of 1.5.
        return PkNew<btCapsuleShapeX>(geometry.radius, 2.0f * geometry.halfHeight);
    case PkGeometryType::eBOX: {
        btBoxShape* box = PkNew<btBoxShape>(ToBt(geometry.halfExtents));
        // Bullet's box is its half extents shrunk by the margin and rounded by it again: a box smaller than
        // the default margin would turn inside out, so its margin never exceeds its smallest half extent.
        const PkVec3& h = geometry.halfExtents;
        const float smallest = std::min(h.x, std::min(h.y, h.z));
        // setMargin recomputes the inner extents, so the box keeps its outer size. A half extent
        // of 0.02 is below Bullet's default of 0.04 and gets a zero margin.
        if (smallest < CONVEX_DISTANCE_MARGIN)
            box->setMargin(0.0f);
        return box;
    }
    case PkGeometryType::eCONVEXMESH:
        return CreateConvexMeshShape(geometry);
    case PkGeometryType::eTRIANGLEMESH:
        return CreateTriangleMeshShape(geometry);
    default:
        return nullptr;
    }
}

uint16_t PkDefaultSimulationFilterShader(uint32_t attributes0, PkFilterData, uint32_t attributes1, PkFilterData,
                                         uint16_t& pairFlags, const void*, uint32_t)
{
    // The attributes are combined, so one trigger in the pair is enough: the pair then reports
    // touches and its contacts aren't solved. The filter data has no influence on the result.
    if (((attributes0 | attributes1) & eFILTER_TRIGGER) != 0)
        pairFlags = eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST;
    else
        pairFlags = eSOLVE_CONTACT | eDETECT_DISCRETE_CONTACT;
    return eDEFAULT;
}

namespace {
// The closest hit and, on a triangle mesh, its triangle.
struct ClosestFaceRayCallback : btCollisionWorld::ClosestRayResultCallback {
    ClosestFaceRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // A compound shape passes its child index in m_triangleIndex with a shape part of -1, and
        // a plain convex shape passes no info; neither may be taken for a triangle. Bullet reports
        // a hit only when it is nearer than the last one, so the value left at the end belongs to
        // the closest hit.
        if (result.m_localShapeInfo != nullptr && result.m_localShapeInfo->m_shapePart >= 0)
            triangle = result.m_localShapeInfo->m_triangleIndex;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int triangle = -1;
};
}  // namespace

namespace PkGeometryQuery {

// Tests one ray against a temporary shape and writes at most one hit, the closest, however large
// maxHits is. unitDirection must have length 1, or the distance comes out wrong. Invalid geometry
// counts as a miss.
uint32_t raycast(const PkVec3& origin, const PkVec3& unitDirection, const PkGeometry& geometry, const PkTransform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, PkRaycastHit* hits)
{
    if (maxHits == 0 || hits == nullptr || !std::isfinite(maxDistance) || maxDistance <= 0.0f)
        return 0;
    btCollisionShape* shape = CreateBulletShape(geometry);
    if (shape == nullptr)
        return 0;
    btCollisionObject object;
    object.setCollisionShape(shape);
    const btTransform world = ToBt(pose);
    object.setWorldTransform(world);
    const btVector3 from = ToBt(origin);
    // A ray longer than the way to the shape's far side is clipped there (3.4028235e38 would overflow).
    btVector3 minimum, maximum;
    shape->getAabb(world, minimum, maximum);
    // No point of the shape is farther from the origin than the farthest corner of its bounding
    // box. For a sphere of radius 1 at x = 10 and a ray from zero, that corner (11, 1, 1) is about
    // 11.09 away, so the ray ends at 12.09 at most.
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point((corner & 1) ? maximum.x() : minimum.x(), (corner & 2) ? maximum.y() : minimum.y(),
                              (corner & 4) ? maximum.z() : minimum.z());
        reach = std::max(reach, (point - from).length());
    }
    const float length = std::min(maxDistance, reach + 1.0f);
    const btVector3 to = from + ToBt(unitDirection) * length;
    ClosestFaceRayCallback faceCallback(from, to);
    btCollisionWorld::ClosestRayResultCallback& callback = faceCallback;
    btTransform fromTransform(btQuaternion::getIdentity(), from), toTransform(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, &object, shape, world, callback);
    // The results are held by value in the callback, so the shape can go before they are read.
    PkDelete(shape);
    if (!callback.hasHit())
        return 0;
    PkRaycastHit& hit = hits[0];
    hit = PkRaycastHit();
    hit.flags = hitFlags;
    // The fraction refers to the clipped ray, so it is multiplied by length and not by
    // maxDistance: in the sphere's case about 0.744 * 12.09 gives 9.
    hit.distance = callback.m_closestHitFraction * length;
    hit.position = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.safeNormalize());
    if (geometry.type == PkGeometryType::eTRIANGLEMESH) {
        hit.faceIndex = uint32_t(faceCallback.triangle);
        // Barycentric coordinates are computed on request only; they need the triangle index and
        // the hit position set above.
        if ((hitFlags & eUV) != 0)
            TriangleBarycentric(geometry, pose, hit.faceIndex, hit.position, hit.u, hit.v);
    }
    return 1;
}

PkBounds3 getWorldBounds(const PkGeometry& geometry, const PkTransform& pose, float inflation)
{
    PkBounds3 bounds;
    btCollisionShape* shape = CreateBulletShape(geometry);
    if (shape == nullptr) {
        // Geometry that yields no shape gets an empty box at the pose's position, and inflation
        // isn't applied.
        bounds.minimum = bounds.maximum = pose.p;
        return bounds;
    }
    btVector3 minimum, maximum;
    shape->getAabb(ToBt(pose), minimum, maximum);
    PkDelete(shape);
    // Inflation multiplies the half size about the centre, so 1 leaves the box as it is. A side
    // from 2 to 4 with inflation 1.5 has centre 3 and half size 1.5, and becomes 1.5 to 4.5.
    const btVector3 centre = (minimum + maximum) * 0.5f;
    const btVector3 extents = (maximum - minimum) * 0.5f * inflation;
    bounds.minimum = FromBt(centre - extents);
    bounds.maximum = FromBt(centre + extents);
    return bounds;
}

}  // namespace PkGeometryQuery

}  // namespace physicskit
