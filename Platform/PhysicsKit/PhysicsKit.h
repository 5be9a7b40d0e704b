#pragma once
// The 3D physics kit, as the engine's physics integration calls it: the foundation with its host callbacks, the
// physics object, materials, shapes, static and dynamic actors, the scene with its step, filter shader, event
// reports and queries, and the geometry and rigid-body helpers. Written over Bullet (float build); no Bullet
// header is seen here. How each part maps:
//
// - Foundation: the host's allocator callback receives every Bullet allocation (btAlignedAllocSetCustom) and
//   every kit object; the host's error callback receives the kit's reports (invalid parameters and
//   operations). One foundation per process.
// - Scene: one btDiscreteDynamicsWorld. `simulate` hands one task to the host's CPU dispatcher; that task runs
//   one `stepSimulation(dt, 0)` (a single step of exactly dt) and then lets the completion task go.
//   `fetchResults` waits for it, diffs the contact manifolds per shape pair and calls the event callback on
//   the calling thread.
// - Actors: a dynamic actor is a btRigidBody over a compound shape of its solid shapes. Bullet's body origin
//   is the centre of mass, so the kit keeps the actor frame itself: body pose = actor pose x mass frame, and
//   every compound child sits at (mass frame)^-1 x shape local pose. A mass-space inertia component of 0
//   locks that axis (infinite inertia), as Bullet's inverse of 0 does. Kinematic targets are reached in the
//   next step (the body is placed at the target, Bullet derives the velocity). Damping is converted from the
//   kit's 1 / (1 + dt d) per step to Bullet's (1 - d')^dt for the step's dt.
// - Shapes: trigger shapes and shapes without the simulation flag are no-response collision objects of
//   their own, pinned to their actor's pose after every step and move; solid shapes are compound children.
//   Every shape has a serial that is never reused; contact reports are keyed by serial pairs, not addresses.
//   Box margins never exceed the smallest half extent (a tiny box gets none).
// - Filtering: the scene's filter shader runs from Bullet's compound-child pair callback (every shape is
//   reached as a compound child or as the single shape of a pinned object); the broadphase callback drops
//   pairs of one actor and pairs with no dynamic actor. Two triggers pair (as a trigger pair) when either is
//   on a rigid body, kinematic ones too; two static triggers never do.
// - Materials: friction and restitution are combined per contact by the two materials' combine modes (the
//   larger mode wins: average < min < multiply < max); only the dynamic friction reaches Bullet.
// - Bounce threshold: the solver's restitution velocity threshold.
// - Queries: rayTest and convexSweepTest through the query filter (pre-filter per shape, post-filter per
//   hit); a ray or sweep longer than the world (3.4028235e38) is clipped to the world's bounds; overlaps are
//   box-bounds tests over the broadphase. Geometry queries run on one shape at a given pose.
// - Reports: a shape pair touches while its manifold holds a point within the pair's contact distance. Pairs
//   seen new report found, pairs gone report lost (with the removed-shape flags when a shape went), the rest
//   persist. A trigger crossed entirely within one step is found by a sweep of the moving shape and reported
//   found and lost in that step.
// - Joints: a joint keeps its two actors (null: the world) and a local frame on each, in the actor frame;
//   its Bullet constraint is made again before the next step whenever any of that changed (or an actor's mass
//   frame or a static actor's pose moved), the frames brought into Bullet's centre-of-mass frames. The
//   revolute joint is a btHingeConstraint about the frames' x axis (free spin is not modelled), the fixed
//   joint a btFixedConstraint, the D6 joint a btGeneric6DofSpring2Constraint (twist = the x axis; its
//   drives are Bullet springs, approximate), the distance joint a constraint of our own: one row along the
//   line between the two frame origins, hard or, with the spring flag, soft by stiffness and damping. Breaks
//   come from Bullet's impulse threshold (the smaller break limit x the step) and are reported once, at the
//   fetch after the step; the force read back is Bullet's joint feedback. A joint whose actor is not in a
//   scene, or whose two actors are in different scenes, does nothing.
// - Meshes: convex and triangle meshes cooked into our own format and created from it (see the cooking
//   section); a ray's face index on a triangle mesh is the cooked triangle, its u, v the barycentric
//   coordinates on it. An actor holding several triangle-mesh shapes in one compound reports hits and contacts
//   on them as its first (Bullet's compound walk gives the triangle, not the child).
// - Vehicles: our own no-drive model (see the vehicles section).
// - Height fields: Bullet's btHeightfieldTerrainShape over a copy of the samples (see the height-field section).
// - Cloth: our own position-based solver (see the cloth section), stepped with its scene.
// - Not provided: articulation, particle and cloth module registration are no-ops.
#include <cstddef>
#include <cstdint>

namespace physicskit {

inline constexpr uint32_t PK_PHYSICS_VERSION = 0x3030100;
inline constexpr float PK_MAX_F32 = 3.4028235e38f;

struct PkVec3 {
    float x = 0, y = 0, z = 0;
};
struct PkQuat {
    float x = 0, y = 0, z = 0, w = 1;
};
// Rotation q, then translation p.
struct PkTransform {
    PkQuat q;
    PkVec3 p;
};
struct PkBounds3 {
    PkVec3 minimum;
    PkVec3 maximum;
};
PkTransform PkTransformMultiply(const PkTransform& a, const PkTransform& b);  // a x b
PkTransform PkTransformInverse(const PkTransform& t);
PkVec3 PkRotate(const PkQuat& q, const PkVec3& v);

struct PkTolerancesScale {
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

// ---- Host callbacks ----

class PkAllocatorCallback {
public:
    virtual ~PkAllocatorCallback() = default;
    // 16-byte aligned blocks; any thread.
    virtual void* allocate(size_t size, const char* typeName, const char* fileName, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

enum PkErrorCode : int32_t {
    eNO_ERROR = 0,
    eDEBUG_INFO = 1,
    eDEBUG_WARNING = 2,
    eINVALID_PARAMETER = 4,
    eINVALID_OPERATION = 8,
    eOUT_OF_MEMORY = 16,
    eINTERNAL_ERROR = 32,
    eABORT = 64,
    ePERF_WARNING = 128,
    eMASK_ALL = -1,
};

class PkErrorCallback {
public:
    virtual ~PkErrorCallback() = default;
    virtual void reportError(PkErrorCode code, const char* message, const char* file, int line) = 0;
};

class PkTaskManager;

// A unit of work the kit hands to the host's dispatcher: the host calls run, then release.
class PkBaseTask {
public:
    virtual ~PkBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void release() = 0;
};

// A task started by reference count: it is submitted when its count falls to 0, and its release lets its
// continuation's count fall by one.
class PkLightCpuTask : public PkBaseTask {
public:
    void setContinuation(PkTaskManager& manager, PkBaseTask* continuation);
    void addReference();
    void removeReference();
    int32_t getReference() const;
    void release() override;

    PkTaskManager* m_TaskManager = nullptr;
    PkLightCpuTask* m_Continuation = nullptr;
    int32_t m_RefCount = 0;  // changed only through the calls above (atomically)
};

class PkCpuDispatcher {
public:
    virtual ~PkCpuDispatcher() = default;
    virtual void submitTask(PkBaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
};

// The scene's task manager: submits a task whose count fell to 0 to the scene's dispatcher.
class PkTaskManager {
public:
    explicit PkTaskManager(PkCpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    void submitTask(PkBaseTask& task);
    PkCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }

private:
    PkCpuDispatcher* m_Dispatcher;
};

// ---- Foundation and physics ----

class PkFoundation {
public:
    void release();
    // Categories reported to the error callback (eMASK_ALL: every one).
    void setErrorLevel(PkErrorCode mask);
    PkErrorCode getErrorLevel() const;
    PkAllocatorCallback& getAllocator() const;
    PkErrorCallback& getErrorCallback() const;

private:
    friend PkFoundation* PkCreateFoundation(uint32_t, PkAllocatorCallback&, PkErrorCallback&);
    PkFoundation(PkAllocatorCallback& allocator, PkErrorCallback& errors);
    ~PkFoundation();
    PkAllocatorCallback* m_Allocator;
    PkErrorCallback* m_Errors;
    PkErrorCode m_ErrorLevel = eMASK_ALL;
};

// Null when the version differs, when a foundation exists already, or when creation is made to fail
// (PkSetCreationFailure, for tests).
PkFoundation* PkCreateFoundation(uint32_t version, PkAllocatorCallback& allocator, PkErrorCallback& errors);
// The one foundation, or null.
PkFoundation* PkGetFoundation();
// Tests: while set, foundation, physics and cooking creation answer null.
void PkSetCreationFailure(bool fail);

enum class PkCombineMode : int32_t { eAVERAGE = 0, eMIN = 1, eMULTIPLY = 2, eMAX = 3 };

class PkMaterial {
public:
    void release();
    void setDynamicFriction(float value) { m_DynamicFriction = value; }
    void setStaticFriction(float value) { m_StaticFriction = value; }
    void setRestitution(float value) { m_Restitution = value; }
    void setFrictionCombineMode(PkCombineMode mode) { m_FrictionCombine = mode; }
    void setRestitutionCombineMode(PkCombineMode mode) { m_RestitutionCombine = mode; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getStaticFriction() const { return m_StaticFriction; }
    float getRestitution() const { return m_Restitution; }
    PkCombineMode getFrictionCombineMode() const { return m_FrictionCombine; }
    PkCombineMode getRestitutionCombineMode() const { return m_RestitutionCombine; }

    float m_DynamicFriction = 0, m_StaticFriction = 0, m_Restitution = 0;
    PkCombineMode m_FrictionCombine = PkCombineMode::eAVERAGE, m_RestitutionCombine = PkCombineMode::eAVERAGE;
    uint32_t m_Index = 0;  // place in the physics object's list
};

// Combined friction or restitution of two values under two combine modes.
float PkCombine(float a, PkCombineMode modeA, float b, PkCombineMode modeB);

// ---- Geometry ----

enum class PkGeometryType : int32_t {
    eSPHERE = 0,
    ePLANE = 1,
    eCAPSULE = 2,
    eBOX = 3,
    eCONVEXMESH = 4,
    eTRIANGLEMESH = 5,
    eHEIGHTFIELD = 6,
    eINVALID = -1,
};

class PkConvexMesh;
class PkTriangleMesh;
class PkHeightField;

// A mesh geometry's scale; the rotation is kept but only the identity is modelled.
struct PkMeshScale {
    PkVec3 scale{1, 1, 1};
    PkQuat rotation;
};

// One geometry of any type: a sphere (radius), a capsule along X (radius, halfHeight), a box (halfExtents), a
// convex or triangle mesh at a scale (every axis finite and non-zero), or a height field under its height, row
// and column scales (each finite and above 0).
struct PkGeometry {
    PkGeometryType type = PkGeometryType::eINVALID;
    float radius = 0;
    float halfHeight = 0;
    PkVec3 halfExtents;
    PkConvexMesh* convexMesh = nullptr;
    PkTriangleMesh* triangleMesh = nullptr;
    PkMeshScale meshScale;
    uint8_t meshFlags = 0;
    PkHeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    bool isValid() const;
};
PkGeometry PkBoxGeometry(float hx, float hy, float hz);
PkGeometry PkSphereGeometry(float radius);
PkGeometry PkCapsuleGeometry(float radius, float halfHeight);
PkGeometry PkConvexMeshGeometry(PkConvexMesh* mesh, const PkMeshScale& scale = PkMeshScale());
PkGeometry PkTriangleMeshGeometry(PkTriangleMesh* mesh, const PkMeshScale& scale = PkMeshScale(), uint8_t flags = 0);
PkGeometry PkHeightFieldGeometry(PkHeightField* heightField, uint8_t flags, float heightScale, float rowScale,
                                 float columnScale);

// ---- Streams ----

// What cooked data is written to and read from.
class PkOutputStream {
public:
    // Answers the bytes taken.
    virtual uint32_t write(const void* source, uint32_t count) = 0;
    virtual ~PkOutputStream() = default;
};

class PkInputStream {
public:
    // Answers the bytes given, fewer at the end of the data.
    virtual uint32_t read(void* destination, uint32_t count) = 0;
    virtual ~PkInputStream() = default;
};

// ---- Meshes and cooking ----
//
// Cooked data is our own format: the magic "PKCM", a format version, the target platform, the kind (1 triangle
// mesh, 2 convex mesh), the vertex and triangle counts, the vertices (three floats each) and, for triangle
// meshes, the triangles (three 16-bit indices each). Reading checks every count and index against the format
// and the data: anything else (other data, data baked by another kit) is refused with an error report. A
// triangle mesh is a Bullet BVH built once at creation; each shape on it is a scaled view of that tree. A
// convex mesh is the hull Bullet's hull computer finds, cut by us to the vertex limit (the points farthest
// apart kept). Meshes are counted: each shape using one holds a reference, and release drops the creator's.

enum PkMeshFlag : uint16_t { eFLIPNORMALS = 1, e16_BIT_INDICES = 2 };
enum PkConvexFlag : uint16_t { eCOMPUTE_CONVEX = 4 };

struct PkBoundedData {
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

struct PkTriangleMeshDesc {
    PkBoundedData points;     // three floats each
    PkBoundedData triangles;  // three indices each, 16-bit with e16_BIT_INDICES, else 32-bit
    uint16_t flags = 0;
    bool isValid() const;
};

struct PkConvexMeshDesc {
    PkBoundedData points;
    PkBoundedData polygons;
    PkBoundedData indices;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256;
    bool isValid() const;
};

enum class PkPlatform : uint32_t { ePC = 0, eXENON = 1, ePLAYSTATION3 = 2, eARM = 3 };

struct PkCookingParams {
    explicit PkCookingParams(const PkTolerancesScale& tolerances) : scale(tolerances) {}
    PkPlatform targetPlatform = PkPlatform::ePC;
    float skinWidth = 0.025f;
    bool suppressTriangleMeshRemapTable = false;
    PkTolerancesScale scale;
};

class PkCooking {
public:
    void release();
    void setParams(const PkCookingParams& params);
    const PkCookingParams& getParams() const;
    // False (with an error report, nothing written) for a description that is not valid or a stream that
    // refuses bytes.
    bool cookTriangleMesh(const PkTriangleMeshDesc& desc, PkOutputStream& stream) const;
    bool cookConvexMesh(const PkConvexMeshDesc& desc, PkOutputStream& stream) const;

    struct Data;
    Data* m_Data = nullptr;
};

PkCooking* PkCreateCooking(uint32_t version, PkFoundation& foundation, const PkCookingParams& params);

struct PkTriangleMeshData;
struct PkConvexMeshData;

class PkTriangleMesh {
public:
    // Drops one reference; the mesh goes with the last.
    void release();
    void acquireReference();
    uint32_t getReferenceCount() const;
    uint32_t getNbVertices() const;
    const PkVec3* getVertices() const;
    uint32_t getNbTriangles() const;
    const uint16_t* getTriangles() const;  // three a triangle
    PkBounds3 getLocalBounds() const;

    PkTriangleMeshData* m_Data = nullptr;
};

class PkConvexMesh {
public:
    void release();
    void acquireReference();
    uint32_t getReferenceCount() const;
    uint32_t getNbVertices() const;
    const PkVec3* getVertices() const;
    PkBounds3 getLocalBounds() const;

    PkConvexMeshData* m_Data = nullptr;
};

// ---- Height fields ----
//
// A grid of 16-bit heights over Bullet's btHeightfieldTerrainShape (y up): sample (row, column) sits at
// (row x rowScale, height x heightScale, column x columnScale) in the shape's frame, so the field spans from its
// origin towards +x and +z (Bullet centres its shape on its bounds; the kit places it back). The samples are
// copied at creation. The material indices are kept per sample but every contact takes the shape's material;
// holes, the thickness and the edge threshold are kept and do nothing. Counted like the meshes.

struct PkHeightFieldSample {
    int16_t height = 0;
    uint8_t materialIndex0 = 0;  // bit 7: the tessellation flag (the first sample's sets every cell's diagonal)
    uint8_t materialIndex1 = 0;
};
static_assert(sizeof(PkHeightFieldSample) == 4, "a height-field sample is four bytes");

enum class PkHeightFieldFormat : int32_t { eS16_TM = 1 };

struct PkHeightFieldDesc {
    uint32_t nbRows = 0;     // at least 2
    uint32_t nbColumns = 0;  // at least 2
    PkHeightFieldFormat format = PkHeightFieldFormat::eS16_TM;
    PkBoundedData samples;  // nbRows x nbColumns samples, row by row; stride 0 means 4
    float thickness = -1.0f;
    float convexEdgeThreshold = 0.0f;
    uint16_t flags = 0;
    bool isValid() const;
};

struct PkHeightFieldData;

class PkHeightField {
public:
    void release();
    void acquireReference();
    uint32_t getReferenceCount() const;
    uint32_t getNbRows() const;
    uint32_t getNbColumns() const;
    // The sample's raw height; 0 outside the grid.
    float getHeight(uint32_t row, uint32_t column) const;
    PkHeightFieldSample getSample(uint32_t row, uint32_t column) const;
    float getThickness() const;

    PkHeightFieldData* m_Data = nullptr;
};

// ---- Shapes ----

struct PkFilterData {
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};

enum PkShapeFlag : uint8_t {
    eSIMULATION_SHAPE = 1,
    eSCENE_QUERY_SHAPE = 2,
    eTRIGGER_SHAPE = 4,
    eVISUALIZATION = 8,
};

class PkRigidActor;
class PkScene;
struct PkShapeData;

class PkShape {
public:
    PkGeometryType getGeometryType() const;
    PkGeometry getGeometry() const;
    void setGeometry(const PkGeometry& geometry);
    PkTransform getLocalPose() const;
    void setLocalPose(const PkTransform& pose);
    uint8_t getFlags() const;
    void setFlags(uint8_t flags);
    PkFilterData getSimulationFilterData() const;
    void setSimulationFilterData(const PkFilterData& data);
    PkFilterData getQueryFilterData() const;
    void setQueryFilterData(const PkFilterData& data);
    void setMaterials(PkMaterial* const* materials, uint16_t count);
    PkMaterial* getMaterial() const;
    void setContactOffset(float offset);
    float getContactOffset() const;
    void setRestOffset(float offset);
    PkRigidActor* getActor() const;
    // Never reused within a process.
    uint64_t getSerial() const;

    void* userData = nullptr;

    PkShapeData* m_Data;
};

// ---- Actors ----

enum class PkActorType : int32_t { eRIGID_STATIC = 1, eRIGID_DYNAMIC = 2 };
enum PkActorTypeSelection : uint32_t { eSELECT_RIGID_STATIC = 1, eSELECT_RIGID_DYNAMIC = 2, eSELECT_CLOTH = 32 };
// The kit's concrete type numbers (a dynamic rigid body is 5).
enum PkConcreteType : uint16_t { eRIGID_STATIC_TYPE = 6, eRIGID_DYNAMIC_TYPE = 5 };

enum PkActorFlag : uint8_t { eDISABLE_GRAVITY = 2 };
enum PkRigidBodyFlag : uint8_t { eKINEMATIC = 1, eENABLE_CCD = 4 };
enum class PkForceMode : int32_t { eFORCE = 0, eIMPULSE = 1, eVELOCITY_CHANGE = 2, eACCELERATION = 3 };

struct PkActorData;

class PkRigidActor {
public:
    void release();
    PkActorType getType() const;
    uint16_t getConcreteType() const;
    PkScene* getScene() const;
    PkTransform getGlobalPose() const;
    void setGlobalPose(const PkTransform& pose, bool autowake = true);
    PkShape* createShape(const PkGeometry& geometry, PkMaterial& material, uint8_t flags);
    // Releases the shape (the actor owned it).
    void detachShape(PkShape& shape, bool wakeOnLostTouch = true);
    uint32_t getNbShapes() const;
    uint32_t getShapes(PkShape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    uint8_t getActorFlags() const;
    void setActorFlag(PkActorFlag flag, bool value);

    void* userData = nullptr;

    PkActorData* m_Data;
};

class PkRigidStatic : public PkRigidActor {};

class PkRigidDynamic : public PkRigidActor {
public:
    float getMass() const;
    void setMass(float mass);
    PkTransform getCMassLocalPose() const;
    void setCMassLocalPose(const PkTransform& pose);
    PkVec3 getMassSpaceInertiaTensor() const;
    void setMassSpaceInertiaTensor(const PkVec3& inertia);
    PkVec3 getLinearVelocity() const;
    void setLinearVelocity(const PkVec3& velocity, bool autowake = true);
    PkVec3 getAngularVelocity() const;
    void setAngularVelocity(const PkVec3& velocity, bool autowake = true);
    float getLinearDamping() const;
    void setLinearDamping(float damping);
    float getAngularDamping() const;
    void setAngularDamping(float damping);
    void addForce(const PkVec3& force, PkForceMode mode = PkForceMode::eFORCE, bool autowake = true);
    void addTorque(const PkVec3& torque, PkForceMode mode = PkForceMode::eFORCE, bool autowake = true);
    uint8_t getRigidBodyFlags() const;
    void setRigidBodyFlag(PkRigidBodyFlag flag, bool value);
    // False when none is pending.
    bool getKinematicTarget(PkTransform& target) const;
    void setKinematicTarget(const PkTransform& target);
    bool isSleeping() const;
    void wakeUp();
    void putToSleep();
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const;
    void setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations = 1);
    void getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const;
};

// ---- Events ----

enum PkPairFlag : uint16_t {
    eSOLVE_CONTACT = 1,
    eMODIFY_CONTACTS = 2,
    eNOTIFY_TOUCH_FOUND = 4,
    eNOTIFY_TOUCH_PERSISTS = 8,
    eNOTIFY_TOUCH_LOST = 16,
    eNOTIFY_CONTACT_POINTS = 0x200,
    eDETECT_DISCRETE_CONTACT = 0x400,
    eDETECT_CCD_CONTACT = 0x800,
};
enum PkFilterFlag : uint16_t { eDEFAULT = 0, eKILL = 1, eSUPPRESS = 2 };
// Filter object attributes: bit 0x20 marks a trigger shape; the low bits the actor kind (0 static,
// 1 dynamic, 2 kinematic).
enum PkFilterObjectAttribute : uint32_t { eFILTER_TRIGGER = 0x20, eFILTER_KINEMATIC = 0x2, eFILTER_DYNAMIC = 0x1 };

typedef uint16_t (*PkSimulationFilterShader)(uint32_t attributes0, PkFilterData filterData0, uint32_t attributes1,
                                             PkFilterData filterData1, uint16_t& pairFlags, const void* constantBlock,
                                             uint32_t constantBlockSize);
// The extensions' shader: everything collides and is solved; triggers report found and lost.
uint16_t PkDefaultSimulationFilterShader(uint32_t attributes0, PkFilterData filterData0, uint32_t attributes1,
                                         PkFilterData filterData1, uint16_t& pairFlags, const void*, uint32_t);

enum PkContactPairHeaderFlag : uint16_t { eREMOVED_ACTOR_0 = 1, eREMOVED_ACTOR_1 = 2 };
enum PkContactPairFlag : uint16_t { eREMOVED_SHAPE_0 = 1, eREMOVED_SHAPE_1 = 2, eINTERNAL_HAS_IMPULSES = 32 };

struct PkContactPairHeader {
    PkRigidActor* actors[2];
    uint16_t flags;
};

struct PkContactPairPoint {
    PkVec3 position;
    float separation;
    PkVec3 normal;  // for shape 0
    uint32_t internalFaceIndex0, internalFaceIndex1;
    PkVec3 impulse;
};

struct PkContactPair {
    PkShape* shapes[2];  // of a removed shape: the address it had, never to be dereferenced
    uint16_t contactCount;
    uint16_t flags;
    uint16_t events;  // eNOTIFY_TOUCH_FOUND, _PERSISTS, _LOST
    const PkContactPairPoint* points;
    uint32_t extractContacts(PkContactPairPoint* buffer, uint32_t bufferSize) const;
};

enum PkTriggerPairFlag : uint8_t { eREMOVED_SHAPE_TRIGGER = 1, eREMOVED_SHAPE_OTHER = 2 };

struct PkTriggerPair {
    PkShape* triggerShape;  // of a removed shape: the address it had, never to be dereferenced
    PkRigidActor* triggerActor;
    PkShape* otherShape;
    PkRigidActor* otherActor;
    uint16_t status;  // eNOTIFY_TOUCH_FOUND or eNOTIFY_TOUCH_LOST
    uint8_t flags;
    // The two shapes' serials (PkShape::getSerial), removed shapes' too: a pair's key that no later shape
    // made at the same address can share.
    uint64_t triggerSerial;
    uint64_t otherSerial;
};

struct PkConstraintInfo {
    void* constraint;
    void* externalReference;
    uint32_t type;
};

class PkSimulationEventCallback {
public:
    virtual void onConstraintBreak(PkConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(PkRigidActor** actors, uint32_t count) = 0;
    virtual void onSleep(PkRigidActor** actors, uint32_t count) = 0;
    virtual void onContact(const PkContactPairHeader& header, const PkContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(PkTriggerPair* pairs, uint32_t count) = 0;
    virtual ~PkSimulationEventCallback() = default;
};

// ---- Queries ----

enum PkHitFlag : uint16_t { ePOSITION = 1, eNORMAL = 2, eDISTANCE = 4, eUV = 8, eDEFAULT_HIT = 7 };
enum PkQueryFlag : uint16_t { eSTATIC = 1, eDYNAMIC = 2, ePREFILTER = 4, ePOSTFILTER = 8, eANY_HIT = 16 };
enum class PkQueryHitType : int32_t { eNONE = 0, eTOUCH = 1, eBLOCK = 2 };

struct PkQueryHit {
    PkRigidActor* actor = nullptr;
    PkShape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFF;
};
struct PkLocationHit : PkQueryHit {
    uint16_t flags = 0;
    PkVec3 position;
    PkVec3 normal;
    float distance = PK_MAX_F32;
};
struct PkRaycastHit : PkLocationHit {
    float u = 0, v = 0;
};
struct PkSweepHit : PkLocationHit {};
struct PkOverlapHit : PkQueryHit {};

class PkQueryFilterCallback {
public:
    virtual PkQueryHitType preFilter(const PkFilterData& filterData, const PkShape* shape, const PkRigidActor* actor,
                                     uint16_t& queryFlags) = 0;
    virtual PkQueryHitType postFilter(const PkFilterData& filterData, const PkQueryHit& hit) = 0;
    virtual ~PkQueryFilterCallback() = default;
};

struct PkQueryFilterData {
    PkFilterData data;
    uint16_t flags = eSTATIC | eDYNAMIC;
};

// Receives the blocking hit and, through processTouches, batches of touching hits; answering false to
// processTouches ends the query.
template <class HitType>
class PkHitCallback {
public:
    PkHitCallback(HitType* touches, uint32_t maxTouches) : touches(touches), maxNbTouches(maxTouches) {}
    virtual ~PkHitCallback() = default;
    virtual bool processTouches(const HitType* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    HitType block;
    bool hasBlock = false;
    HitType* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

template <class HitType>
class PkHitBuffer : public PkHitCallback<HitType> {
public:
    explicit PkHitBuffer(HitType* touches = nullptr, uint32_t maxTouches = 0)
        : PkHitCallback<HitType>(touches, maxTouches)
    {
    }
    bool processTouches(const HitType*, uint32_t) override { return false; }
};

// ---- Scene ----

enum PkSceneFlag : uint32_t { eSCENE_ENABLE_CCD = 4, eSCENE_ADAPTIVE_FORCE = 16 };

struct PkSceneDesc {
    explicit PkSceneDesc(const PkTolerancesScale& scale);
    PkVec3 gravity;
    PkSimulationFilterShader filterShader = nullptr;
    PkCpuDispatcher* cpuDispatcher = nullptr;
    PkSimulationEventCallback* simulationEventCallback = nullptr;
    uint32_t flags = 0;
    float bounceThresholdVelocity;
    float contactCorrelationDistance;
    bool isValid() const { return filterShader != nullptr && cpuDispatcher != nullptr; }
};

struct PkSceneData;

class PkCloth;

class PkScene {
public:
    void release();
    void setGravity(const PkVec3& gravity);
    PkVec3 getGravity() const;
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const;
    void setSimulationEventCallback(PkSimulationEventCallback* callback, uint32_t client = 0);
    PkSimulationEventCallback* getSimulationEventCallback() const;
    void addActor(PkRigidActor& actor);
    void removeActor(PkRigidActor& actor, bool wakeOnLostTouch = true);
    uint32_t getNbActors(uint32_t types) const;
    uint32_t getActors(uint32_t types, PkRigidActor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    // Cloths step with the scene, after its rigid bodies (see the cloth section); getNbActors counts them
    // under eSELECT_CLOTH.
    void addActor(PkCloth& cloth);
    void removeActor(PkCloth& cloth);
    uint32_t getCloths(PkCloth** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    PkTaskManager* getTaskManager() const;
    // Starts the step of dt on the dispatcher; the completion task's count is raised and falls when the step
    // is done. False (with an error report) while a step is running or for dt <= 0.
    bool simulate(float dt, PkBaseTask* completionTask = nullptr, void* scratch = nullptr, uint32_t scratchSize = 0,
                  bool controlSimulation = true);
    // Waits for the step when block is set; then reports the step's events. False when no step was finished.
    bool fetchResults(bool block = false);
    bool checkResults(bool block = false);

    bool raycast(const PkVec3& origin, const PkVec3& unitDirection, float distance, PkHitCallback<PkRaycastHit>& hits,
                 uint16_t hitFlags = eDEFAULT_HIT, const PkQueryFilterData& filterData = PkQueryFilterData(),
                 PkQueryFilterCallback* filterCall = nullptr) const;
    bool sweep(const PkGeometry& geometry, const PkTransform& pose, const PkVec3& unitDirection, float distance,
               PkHitCallback<PkSweepHit>& hits, uint16_t hitFlags = eDEFAULT_HIT,
               const PkQueryFilterData& filterData = PkQueryFilterData(), PkQueryFilterCallback* filterCall = nullptr,
               float inflation = 0.0f) const;
    // Shapes whose world bounds overlap the geometry's world bounds.
    bool overlap(const PkGeometry& geometry, const PkTransform& pose, PkHitCallback<PkOverlapHit>& hits,
                 const PkQueryFilterData& filterData = PkQueryFilterData(),
                 PkQueryFilterCallback* filterCall = nullptr) const;

    PkSceneData* m_Data;
};

class PkClothFabric;
struct PkClothParticle;

class PkPhysics {
public:
    void release();
    PkScene* createScene(const PkSceneDesc& desc);
    PkRigidStatic* createRigidStatic(const PkTransform& pose);
    PkRigidDynamic* createRigidDynamic(const PkTransform& pose);
    // Null past 65535 materials.
    PkMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const;
    uint32_t getMaterials(PkMaterial** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    const PkTolerancesScale& getTolerancesScale() const;
    PkFoundation& getFoundation() const;
    // From cooked data (see the cooking section); null, with an error report, for data that fails a check.
    PkTriangleMesh* createTriangleMesh(PkInputStream& stream);
    PkConvexMesh* createConvexMesh(PkInputStream& stream);
    // Null, with an error report, for a description that is not valid.
    PkHeightField* createHeightField(const PkHeightFieldDesc& desc);
    // Null, with an error report, for particles that do not match the fabric or a pose that is not finite.
    PkCloth* createCloth(const PkTransform& globalPose, PkClothFabric& fabric, const PkClothParticle* particles,
                         uint32_t flags);

    struct Data;
    Data* m_Data;
};

PkPhysics* PkCreatePhysics(uint32_t version, PkFoundation& foundation, const PkTolerancesScale& scale,
                           bool trackOutstandingAllocations = false, void* profileZoneManager = nullptr);
bool PkInitExtensions(PkPhysics& physics);
void PkCloseExtensions();

// ---- Joints ----

// Projection (towards either actor) is kept but does nothing here.
enum PkConstraintFlag : uint16_t {
    eBROKEN = 1,
    ePROJECT_TO_ACTOR0 = 2,
    ePROJECT_TO_ACTOR1 = 4,
    ePROJECTION = 6,
    eCOLLISION_ENABLED = 8,
    eDISABLE_PREPROCESSING = 512
};
enum class PkJointType : int32_t { eREVOLUTE = 0, eFIXED = 1, eD6 = 2, eDISTANCE = 3 };

struct PkJointData;

class PkConstraint {
public:
    // The force and torque the joint applied to actor 0 in the last step.
    void getForce(PkVec3& linear, PkVec3& angular) const;
    void setMinResponseThreshold(float threshold);
    float getMinResponseThreshold() const;
    uint16_t getFlags() const;

    PkJointData* m_Data = nullptr;
};

class PkJoint {
public:
    void release();
    PkJointType getType() const;
    // Null stands for the world.
    void setActors(PkRigidActor* actor0, PkRigidActor* actor1);
    void getActors(PkRigidActor*& actor0, PkRigidActor*& actor1) const;
    // The frame on the actor (index 0 or 1), in the actor's frame; on the world, a world frame.
    void setLocalPose(uint32_t actor, const PkTransform& pose);
    PkTransform getLocalPose(uint32_t actor) const;
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    void setConstraintFlag(PkConstraintFlag flag, bool value);
    uint16_t getConstraintFlags() const;
    PkConstraint* getConstraint() const;

    void* userData = nullptr;
    PkJointData* m_Data = nullptr;
};

struct PkJointAngularLimitPair {
    PkJointAngularLimitPair(float lowerLimit = -1.5707964f, float upperLimit = 1.5707964f, float contact = 0.1f)
        : upper(upperLimit), lower(lowerLimit), contactDistance(contact)
    {
    }
    float restitution = 0.0f;
    float bounceThreshold = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float upper;
    float lower;
    float contactDistance;
};

enum PkRevoluteJointFlag : uint16_t { eLIMIT_ENABLED = 1, eDRIVE_ENABLED = 2, eDRIVE_FREESPIN = 4 };

class PkRevoluteJoint : public PkJoint {
public:
    void setLimit(const PkJointAngularLimitPair& limit);
    PkJointAngularLimitPair getLimit() const;
    void setDriveVelocity(float velocity);
    float getDriveVelocity() const;
    void setDriveForceLimit(float limit);
    float getDriveForceLimit() const;
    void setRevoluteJointFlag(PkRevoluteJointFlag flag, bool value);
    uint16_t getRevoluteJointFlags() const;
    // The angle of actor 1's frame about actor 0's frame x axis.
    float getAngle() const;
};

class PkFixedJoint : public PkJoint {};

// The swing range about the frame's y and z axes. Bullet limits each axis on its own: the cone is a box of the
// two angles here (the y angle at most just below a quarter turn, the middle axis of Bullet's angle order).
struct PkJointLimitCone {
    PkJointLimitCone(float y = 1.5707964f, float z = 1.5707964f, float contact = 0.1f)
        : yAngle(y), zAngle(z), contactDistance(contact)
    {
    }
    float restitution = 0.0f;
    float bounceThreshold = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float yAngle;
    float zAngle;
    float contactDistance;
};

// The distance each limited linear axis may move from the other frame, both ways.
struct PkJointLinearLimit {
    explicit PkJointLinearLimit(float extent = PK_MAX_F32, float contact = 0.01f)
        : value(extent), contactDistance(contact)
    {
    }
    float restitution = 0.0f;
    float bounceThreshold = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float value;
    float contactDistance;
};

enum class PkD6Axis : int32_t { eX = 0, eY = 1, eZ = 2, eTWIST = 3, eSWING1 = 4, eSWING2 = 5 };
enum class PkD6Motion : int32_t { eLOCKED = 0, eLIMITED = 1, eFREE = 2 };
enum class PkD6Drive : int32_t { eX = 0, eY = 1, eZ = 2, eSWING = 3, eTWIST = 4, eSLERP = 5 };

struct PkD6JointDrive {
    float stiffness = 0.0f;
    float damping = 0.0f;
    float forceLimit = PK_MAX_F32;
    uint32_t flags = 0;
};

class PkD6Joint : public PkJoint {
public:
    void setMotion(PkD6Axis axis, PkD6Motion motion);
    PkD6Motion getMotion(PkD6Axis axis) const;
    void setTwistLimit(const PkJointAngularLimitPair& limit);
    PkJointAngularLimitPair getTwistLimit() const;
    void setDrive(PkD6Drive drive, const PkD6JointDrive& value);
    PkD6JointDrive getDrive(PkD6Drive drive) const;
    void setDrivePosition(const PkTransform& pose);
    PkTransform getDrivePosition() const;
    void setDriveVelocity(const PkVec3& linear, const PkVec3& angular);
    void getDriveVelocity(PkVec3& linear, PkVec3& angular) const;
    void setSwingLimit(const PkJointLimitCone& limit);
    PkJointLimitCone getSwingLimit() const;
    void setLinearLimit(const PkJointLinearLimit& limit);
    PkJointLinearLimit getLinearLimit() const;
    void setProjectionLinearTolerance(float tolerance);
    float getProjectionLinearTolerance() const;
    void setProjectionAngularTolerance(float tolerance);
    float getProjectionAngularTolerance() const;
};

enum PkDistanceJointFlag : uint16_t { eMAX_DISTANCE_ENABLED = 2, eMIN_DISTANCE_ENABLED = 4, eSPRING_ENABLED = 8 };

class PkDistanceJoint : public PkJoint {
public:
    void setMinDistance(float distance);
    float getMinDistance() const;
    void setMaxDistance(float distance);
    float getMaxDistance() const;
    void setStiffness(float stiffness);
    float getStiffness() const;
    void setDamping(float damping);
    float getDamping() const;
    void setDistanceJointFlags(uint16_t flags);
    uint16_t getDistanceJointFlags() const;
    // The distance between the two frame origins now.
    float getDistance() const;
};

// Each joint ties actor0 at frame0 to actor1 at frame1 (either actor may be null: the world). Null (with an
// error report) when both are null or a frame is not valid.
PkRevoluteJoint* PkRevoluteJointCreate(PkPhysics& physics, PkRigidActor* actor0, const PkTransform& frame0,
                                       PkRigidActor* actor1, const PkTransform& frame1);
PkFixedJoint* PkFixedJointCreate(PkPhysics& physics, PkRigidActor* actor0, const PkTransform& frame0,
                                 PkRigidActor* actor1, const PkTransform& frame1);
PkD6Joint* PkD6JointCreate(PkPhysics& physics, PkRigidActor* actor0, const PkTransform& frame0, PkRigidActor* actor1,
                           const PkTransform& frame1);
PkDistanceJoint* PkDistanceJointCreate(PkPhysics& physics, PkRigidActor* actor0, const PkTransform& frame0,
                                       PkRigidActor* actor1, const PkTransform& frame1);

// ---- Character controllers ----

// A kinematic capsule standing along +y that moves by collide and slide over the scene's sweeps: it climbs
// obstacles up to its step offset, does not walk up slopes steeper than its slope limit (a cosine), keeps its
// contact offset from what it touches and reports every blocking hit it met. Its actor is a kinematic body with
// one capsule shape, placed at once by each move (queries see it straight away).
struct PkExtendedVec3 {
    double x = 0, y = 0, z = 0;
};

enum PkControllerCollisionFlag : uint8_t { eCOLLISION_SIDES = 1, eCOLLISION_UP = 2, eCOLLISION_DOWN = 4 };
enum class PkCapsuleClimbingMode : int32_t { eEASY = 0, eCONSTRAINED = 1 };
enum class PkControllerNonWalkableMode : int32_t { ePREVENT_CLIMBING = 0, ePREVENT_CLIMBING_AND_FORCE_SLIDING = 1 };

class PkController;
class PkObstacleContext;

struct PkControllerHit {
    PkController* controller = nullptr;
    PkExtendedVec3 worldPos;
    PkVec3 worldNormal;
    PkVec3 dir;
    float length = 0.0f;
};
struct PkControllerShapeHit : PkControllerHit {
    PkShape* shape = nullptr;
    PkRigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFF;
};
struct PkControllersHit : PkControllerHit {
    PkController* other = nullptr;
};
struct PkControllerObstacleHit : PkControllerHit {
    const void* userData = nullptr;
};

class PkUserControllerHitReport {
public:
    virtual void onShapeHit(const PkControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const PkControllersHit& hit) = 0;
    virtual void onObstacleHit(const PkControllerObstacleHit& hit) = 0;
    virtual ~PkUserControllerHitReport() = default;
};

// Whether two controllers block each other.
class PkControllerFilterCallback {
public:
    virtual bool filter(const PkController& a, const PkController& b) = 0;
    virtual ~PkControllerFilterCallback() = default;
};

struct PkControllerFilters {
    explicit PkControllerFilters(const PkFilterData* filterData = nullptr, PkQueryFilterCallback* callback = nullptr,
                                 PkControllerFilterCallback* controllerCallback = nullptr)
        : mFilterData(filterData), mFilterCallback(callback), mCCTFilterCallback(controllerCallback)
    {
    }
    const PkFilterData* mFilterData;
    PkQueryFilterCallback* mFilterCallback;
    uint16_t mFilterFlags = eSTATIC | eDYNAMIC | ePREFILTER;
    PkControllerFilterCallback* mCCTFilterCallback;
};

struct PkCapsuleControllerDesc {
    PkExtendedVec3 position;
    PkVec3 upDirection{0, 1, 0};
    float slopeLimit = 0.707f;
    float invisibleWallHeight = 0.0f;
    float maxJumpHeight = 0.0f;
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float density = 10.0f;
    float scaleCoeff = 0.8f;
    float volumeGrowth = 1.5f;
    PkUserControllerHitReport* reportCallback = nullptr;
    void* behaviorCallback = nullptr;
    PkControllerNonWalkableMode nonWalkableMode = PkControllerNonWalkableMode::ePREVENT_CLIMBING;
    PkMaterial* material = nullptr;
    void* userData = nullptr;
    float radius = 0.0f;
    float height = 0.0f;  // of the cylinder between the caps
    PkCapsuleClimbingMode climbingMode = PkCapsuleClimbingMode::eEASY;
    bool isValid() const;
};

struct PkControllerData;

class PkController {
public:
    // Moves by the displacement (nothing below minDistance); answers the collision flags.
    uint8_t move(const PkVec3& displacement, float minDistance, float elapsedTime, const PkControllerFilters& filters,
                 const PkObstacleContext* obstacles = nullptr);
    // The centre of the capsule.
    bool setPosition(const PkExtendedVec3& position);
    const PkExtendedVec3& getPosition() const;
    PkRigidDynamic* getActor() const;
    bool setRadius(float radius);
    float getRadius() const;
    bool setHeight(float height);
    float getHeight() const;
    float getStepOffset() const;
    float getSlopeLimit() const;
    float getContactOffset() const;
    // Forgets what the last moves touched.
    void invalidateCache();
    void* getUserData() const;
    void release();

    PkControllerData* m_Data = nullptr;
};

class PkControllerManager {
public:
    // Null (with an error report) for a description that is not valid.
    PkController* createController(const PkCapsuleControllerDesc& desc);
    uint32_t getNbControllers() const;
    PkController* getController(uint32_t index) const;
    // Releases its controllers too.
    void release();

    struct Data;
    Data* m_Data = nullptr;
};

PkControllerManager* PkCreateControllerManager(PkScene& scene);

// ---- Vehicles ----
//
// Our own vehicle model, no drive: a dynamic actor carries up to 20 wheels, each a suspension ray along its
// travel direction from the wheel centre at full compression. Per step (PkVehicleUpdates, sub-stepped below the
// threshold speed): the spring and damper push the body at the suspension force point by the jounce; the wheel's
// longitudinal slip (wheel rim speed against the ground speed along the wheel's forward axis, over the larger of
// the two and the minimum slip denominator) and lateral slip (the angle of the ground velocity off the forward
// axis) go to the tyre callback with the load; the tyre forces act at the tyre force point, the callback's wheel
// torque and the damping turn the wheel. Approximate: no camber, toe, steer, brakes or anti-roll.

struct PkVehicleSuspensionData {
    float mSpringStrength = 0.0f;
    float mSpringDamperRate = 0.0f;
    float mMaxCompression = 0.3f;
    float mMaxDroop = 0.1f;
    float mSprungMass = 0.0f;
    float mCamberAtRest = 0.0f, mCamberAtMaxCompression = 0.0f, mCamberAtMaxDroop = 0.0f;
};
struct PkVehicleWheelData {
    float mRadius = 0.0f;
    float mWidth = 0.0f;
    float mMass = 20.0f;
    float mMOI = 0.0f;
    float mDampingRate = 0.25f;
    float mMaxBrakeTorque = 1500.0f;
    float mMaxHandBrakeTorque = 0.0f;
    float mMaxSteer = 0.0f;
    float mToeAngle = 0.0f;
};
struct PkVehicleTireData {
    float mLatStiffX = 2.0f;
    float mLatStiffY = 17.904932f;
    float mLongitudinalStiffnessPerUnitGravity = 1000.0f;
    float mCamberStiffnessPerUnitGravity = 5.7295775f;
    float mFrictionVsSlipGraph[3][2] = {{0.0f, 1.0f}, {0.1f, 1.0f}, {1.0f, 1.0f}};
    uint32_t mType = 0;
};
struct PkVehicleTireLoadFilterData {
    float mMinNormalisedLoad = 0.0f;
    float mMinFilteredNormalisedLoad = 0.25f;
    float mMaxNormalisedLoad = 3.0f;
    float mMaxFilteredNormalisedLoad = 3.0f;
};

inline constexpr uint32_t PK_MAX_NB_WHEELS = 20;

class PkVehicleWheelsSimData {
public:
    void setSuspensionData(uint32_t wheel, const PkVehicleSuspensionData& data);
    const PkVehicleSuspensionData& getSuspensionData(uint32_t wheel) const;
    void setWheelData(uint32_t wheel, const PkVehicleWheelData& data);
    const PkVehicleWheelData& getWheelData(uint32_t wheel) const;
    void setTireData(uint32_t wheel, const PkVehicleTireData& data);
    void setSuspTravelDirection(uint32_t wheel, const PkVec3& direction);
    PkVec3 getSuspTravelDirection(uint32_t wheel) const;
    void setWheelCentreOffset(uint32_t wheel, const PkVec3& offset);
    PkVec3 getWheelCentreOffset(uint32_t wheel) const;
    void setSuspForceAppPointOffset(uint32_t wheel, const PkVec3& offset);
    PkVec3 getSuspForceAppPointOffset(uint32_t wheel) const;
    void setTireForceAppPointOffset(uint32_t wheel, const PkVec3& offset);
    PkVec3 getTireForceAppPointOffset(uint32_t wheel) const;
    void setSceneQueryFilterData(uint32_t wheel, const PkFilterData& data);
    PkFilterData getSceneQueryFilterData(uint32_t wheel) const;
    void setWheelShapeMapping(uint32_t wheel, int32_t shape);
    void enableWheel(uint32_t wheel);
    void disableWheel(uint32_t wheel);
    bool getIsWheelDisabled(uint32_t wheel) const;
    void setSubStepCount(float thresholdSpeed, uint32_t stepsBelow, uint32_t stepsAbove);
    void setMinLongSlipDenominator(float denominator);
    void setTireLoadFilterData(const PkVehicleTireLoadFilterData& data);
    const PkVehicleTireLoadFilterData& getTireLoadFilterData() const;
    // Every record of wheel `from` of the other data, and its enabled state, into wheel `to`.
    void copy(const PkVehicleWheelsSimData& other, uint32_t from, uint32_t to);
    uint32_t getNbWheels() const;

    struct Data;
    Data* m_Data = nullptr;
};

// The tyre force callback: the shader data of the wheel, the friction of its surface, the slips (longitudinal,
// lateral), camber, the wheel's angular speed and radius, its rest load, normalised load and load, gravity and
// its reciprocal; it answers the wheel torque and the tyre's longitudinal and lateral forces and aligning moment.
typedef void (*PkVehicleComputeTireForce)(const void* shaderData, float tireFriction, float longSlip, float latSlip,
                                          float camber, float wheelOmega, float wheelRadius, float recipWheelRadius,
                                          float restTireLoad, float normalisedTireLoad, float tireLoad, float gravity,
                                          float recipGravity, float& wheelTorque, float& tireLongForceMag,
                                          float& tireLatForceMag, float& tireAlignMoment);

class PkVehicleWheelsDynData {
public:
    void setUserData(uint32_t wheel, void* data);
    void* getUserData(uint32_t wheel) const;
    void setWheelRotationSpeed(uint32_t wheel, float speed);
    float getWheelRotationSpeed(uint32_t wheel) const;
    void setWheelRotationAngle(uint32_t wheel, float angle);
    float getWheelRotationAngle(uint32_t wheel) const;
    void setTireForceShaderData(uint32_t wheel, const void* data);
    const void* getTireForceShaderData(uint32_t wheel) const;
    void setTireForceShaderFunction(PkVehicleComputeTireForce function);
    void setToRestState();

    struct Data;
    Data* m_Data = nullptr;
};

// What an update leaves for each wheel.
struct PkWheelQueryResult {
    PkVec3 suspLineStart, suspLineDir;
    float suspLineLength = 0.0f;
    bool isInAir = true;
    PkRigidActor* tireContactActor = nullptr;
    PkShape* tireContactShape = nullptr;
    uint32_t tireSurfaceType = 0xFFFFFFFF;
    PkVec3 tireContactPoint, tireContactNormal;
    float tireFriction = 0.0f;
    float suspJounce = 0.0f;
    float suspSpringForce = 0.0f;
    PkVec3 tireLongitudinalDir, tireLateralDir;
    float longitudinalSlip = 0.0f, lateralSlip = 0.0f;
    float steerAngle = 0.0f;
    PkTransform localPose;
};
struct PkVehicleWheelQueryResult {
    PkWheelQueryResult* wheelQueryResults = nullptr;
    uint32_t nbWheelQueryResults = 0;
};

class PkVehicleWheels {
public:
    PkRigidDynamic* getRigidDynamicActor() const;
    uint32_t getNbWheels() const;

    PkVehicleWheelsSimData mWheelsSimData;
    PkVehicleWheelsDynData mWheelsDynData;
    struct Data;
    Data* m_Data = nullptr;
};

class PkVehicleNoDrive : public PkVehicleWheels {
public:
    // Room for the wheels (1 to 20); the wheels start disabled. Null for another count.
    static PkVehicleNoDrive* allocate(uint32_t wheelCount);
    // Ties the vehicle to the actor with the wheel data (copied).
    void setup(PkPhysics* physics, PkRigidDynamic* actor, const PkVehicleWheelsSimData& wheels);
    void setToRestState();
    void free();
};

// The suspension rays of every enabled wheel, cast through the scene with the pre-filter (the wheel's query
// filter data against the candidate shape's); the nearest accepted hit within the travel is each wheel's ground.
typedef PkQueryHitType (*PkBatchQueryPreFilterShader)(PkFilterData queryFilterData, PkFilterData objectFilterData,
                                                      const void* constantBlock, uint32_t constantBlockSize,
                                                      uint16_t& hitFlags);
void PkVehicleSuspensionRaycasts(PkScene& scene, PkBatchQueryPreFilterShader preFilter, uint32_t vehicleCount,
                                 PkVehicleWheels** vehicles);
// One step of dt for every vehicle: suspension, tyres, wheel spin, forces on the actors; results per vehicle
// (null entries or arrays are skipped).
void PkVehicleUpdates(float dt, const PkVec3& gravity, uint32_t vehicleCount, PkVehicleWheels** vehicles,
                      PkVehicleWheelQueryResult* results);
// Sprung masses of wheels at the positions around the centre of mass carrying `mass`, along the gravity axis
// (0 x, 1 y, 2 z): they sum to the mass and balance the moments about the centre (the least-squares share for
// more than three wheels). A share may come out negative for wheels all on one side.
void PkVehicleComputeSprungMasses(uint32_t wheelCount, const PkVec3* positions, const PkVec3& centreOfMass, float mass,
                                  uint32_t gravityDirection, float* sprungMasses);

// ---- Helpers ----

namespace PkRigidBodyExt {
// Mass, centre of mass and inertia from the actor's shapes at uniform density, the total being `mass`.
// massLocalPose null: the centre of mass of the shapes.
bool setMassAndUpdateInertia(PkRigidDynamic& body, float mass, const PkVec3* massLocalPose = nullptr,
                             bool includeNonSimShapes = false);
// Force at a world point (force and impulse modes only).
void addForceAtPos(PkRigidDynamic& body, const PkVec3& force, const PkVec3& position,
                   PkForceMode mode = PkForceMode::eFORCE, bool wakeup = true);
// Force given in the actor's frame at a point of the actor's frame.
void addLocalForceAtLocalPos(PkRigidDynamic& body, const PkVec3& force, const PkVec3& position,
                             PkForceMode mode = PkForceMode::eFORCE, bool wakeup = true);
}  // namespace PkRigidBodyExt

// ---- Cloth ----
//
// Our own small position-based solver, approximate: particles, constraints and collision spheres in the cloth's
// frame (its global pose); the scene's gravity and the external acceleration are world vectors rotated into it.
// Each step is split into sub-steps (the step times the solver frequency, 1 to 64); each sub-step integrates
// (Verlet, the velocity damped by (1 - damping) per 1/60 s), then projects the fabric's distance constraints
// (stretch phases 1 and 2, bending phase 3, each at its stiffness), tethers to fixed particles (pulled in beyond
// their length times the stretch limit), motion constraints (a sphere around a target the particle may not
// leave; radius 0 or less pins it), separation constraints (a sphere it may not enter), collision spheres and the
// capsules between two of them (the particle pushed out, its sliding slowed by the friction). A new target pose
// moves the frame there at the step's start; the free particles keep their place and motion in the world by the
// inertia scales (1: all of it, 0: carried with the frame). A cloth whose particles move slower than the sleep
// velocity for ten steps sleeps until woken (a target pose that moves wakes it). Virtual particles, the collision mass scale and swept contacts are kept and
// do nothing; a particle's inverse weight of 0 fixes it.

struct PkClothParticle {
    PkVec3 pos;
    float invWeight = 0;
};
static_assert(sizeof(PkClothParticle) == 16, "a cloth particle is four floats");

struct PkClothParticleMotionConstraint {
    PkVec3 pos;
    float radius = 0;
};
using PkClothParticleSeparationConstraint = PkClothParticleMotionConstraint;

struct PkClothCollisionSphere {
    PkVec3 pos;
    float radius = 0;
};

// Points (four floats each: the position, then anything) and inverse masses (read as the fourth float of a
// stride) describe the particles; triangles and quads (16-bit indices with e16_BIT_INDICES) the surface.
struct PkClothMeshDesc {
    PkBoundedData points;
    PkBoundedData invMasses;
    PkBoundedData triangles;
    PkBoundedData quads;
    uint16_t flags = 0;
    bool isValid() const;
};

enum class PkClothFabricPhaseType : int32_t {
    eINVALID = 0,
    eVERTICAL = 1,
    eHORIZONTAL = 2,
    eBENDING = 3,
    eSHEARING = 4
};

struct PkClothStretchConfig {
    float stiffness = 1.0f;
    float stiffnessMultiplier = 1.0f;
    float compressionLimit = 1.0f;
    float stretchLimit = 1.0f;
};

struct PkClothTetherConfig {
    float stiffness = 1.0f;
    float stretchLimit = 1.0f;
};

enum PkClothFlag : uint32_t { eCLOTH_GPU = 1, eCLOTH_SWEPT_CONTACT = 2 };

struct PkClothFabricData;

// The constraints cooked from a surface: each edge a distance constraint (vertical when it runs mostly along
// the gravity direction, else horizontal), each pair of triangles sharing an edge a bending constraint between
// their far corners, and each free particle a tether to its nearest fixed particle (along the edges with
// geodesic tethers, else straight).
class PkClothFabric {
public:
    void release();
    uint32_t getNbParticles() const;
    uint32_t getNbPhases() const;
    PkClothFabricPhaseType getPhaseType(uint32_t phase) const;
    uint32_t getNbConstraints(PkClothFabricPhaseType type) const;
    uint32_t getNbTethers() const;
    // The tether of a particle: the fixed particle it hangs from and its length; false for none.
    bool getTether(uint32_t particle, uint32_t& anchor, float& length) const;

    PkClothFabricData* m_Data = nullptr;
};

// Null, with an error report, for a description that is not valid or names missing particles.
PkClothFabric* PkClothFabricCreate(PkPhysics& physics, const PkClothMeshDesc& desc, const PkVec3& gravityDirection,
                                   bool useGeodesicTether = true);

struct PkClothData;

// The particles handed out by lockParticleData until unlock.
class PkClothParticleData {
public:
    PkClothParticle* particles = nullptr;
    PkClothParticle* previousParticles = nullptr;
    void unlock();
    PkCloth* cloth = nullptr;
};

class PkCloth {
public:
    void release();  // leaves its scene; the fabric stays
    PkClothFabric* getFabric() const;
    PkScene* getScene() const;
    uint32_t getNbParticles() const;
    // Null while locked already.
    PkClothParticleData* lockParticleData();
    void setParticles(const PkClothParticle* current, const PkClothParticle* previous);
    void setGlobalPose(const PkTransform& pose);
    PkTransform getGlobalPose() const;
    void setTargetPose(const PkTransform& pose);
    void clearInterpolation();
    void setExternalAcceleration(const PkVec3& acceleration);
    PkVec3 getExternalAcceleration() const;
    void setLinearInertiaScale(const PkVec3& scale);
    void setAngularInertiaScale(const PkVec3& scale);
    void setDampingCoefficient(const PkVec3& damping);
    PkVec3 getDampingCoefficient() const;
    void setFrictionCoefficient(float friction);
    float getFrictionCoefficient() const;
    void setCollisionMassScale(float scale);
    float getCollisionMassScale() const;
    void setSolverFrequency(float frequency);
    float getSolverFrequency() const;
    void setSleepLinearVelocity(float velocity);
    float getSleepLinearVelocity() const;
    void setStretchConfig(PkClothFabricPhaseType type, const PkClothStretchConfig& config);
    PkClothStretchConfig getStretchConfig(PkClothFabricPhaseType type) const;
    void setTetherConfig(const PkClothTetherConfig& config);
    PkClothTetherConfig getTetherConfig() const;
    void setClothFlag(PkClothFlag flag, bool value);
    uint32_t getClothFlags() const;
    void setActorFlag(PkActorFlag flag, bool value);
    uint8_t getActorFlags() const;
    // One per particle; null removes them.
    void setMotionConstraints(const PkClothParticleMotionConstraint* constraints);
    uint32_t getNbMotionConstraints() const;
    bool getMotionConstraints(PkClothParticleMotionConstraint* out) const;
    void setSeparationConstraints(const PkClothParticleSeparationConstraint* constraints);
    uint32_t getNbSeparationConstraints() const;
    // At most 32 spheres; the capsules between two of them go when the spheres change.
    void setCollisionSpheres(const PkClothCollisionSphere* spheres, uint32_t count);
    uint32_t getNbCollisionSpheres() const;
    void addCollisionCapsule(uint32_t first, uint32_t second);
    uint32_t getNbCollisionCapsules() const;
    // Four indices each (three particles and a weight-table index) and three weights each.
    void setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PkVec3* weights);
    uint32_t getNbVirtualParticles() const;
    void wakeUp();
    void putToSleep();
    bool isSleeping() const;
    // The particles' bounds in the world, the extents scaled by inflation around the centre.
    PkBounds3 getWorldBounds(float inflation = 1.01f) const;

    void* userData = nullptr;
    PkClothData* m_Data = nullptr;
};

namespace PkGeometryQuery {
uint32_t raycast(const PkVec3& origin, const PkVec3& unitDirection, const PkGeometry& geometry, const PkTransform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, PkRaycastHit* hits);
// Bounds of the geometry at the pose, the extents scaled by inflation around the centre.
PkBounds3 getWorldBounds(const PkGeometry& geometry, const PkTransform& pose, float inflation = 1.01f);
}  // namespace PkGeometryQuery

}  // namespace physicskit
