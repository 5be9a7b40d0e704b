/*
 * Owns the kit's lifetime, its scenes and the vehicle registry, and drives the simulation from the
 * player's frame callbacks. A fixed step saves the old poses, updates vehicles, simulates, writes
 * poses to the transforms and then sends the events that the kit callbacks queued. Between steps
 * Interpolate moves transforms to smoothed poses, and RestoreSimulatedPoses puts the simulated
 * ones back. Cloth has its own scene, stepped at the end of the frame. The kit objects are
 * module-wide statics, so they exist independently of the manager object, which pushes its
 * settings into them when it awakes.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/LayerCollisionMatrix.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectsOfType.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Internal/PhysicsKitGlue.h"
#include "Runtime/Physics/Internal/PhysicsServices.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerPhysicsHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <algorithm>
#include <cmath>

using namespace physicskit;

namespace {

// The module-wide kit state: up from the class's initialisation to its clean-up.
PkFoundation* s_Foundation = nullptr;
// Null means the kit is down; code here and in the materials tests it before touching kit objects.
PkPhysics* s_Physics = nullptr;
// Can be null while the physics object exists, since a failed creation is logged and start-up goes
// on.
PkCooking* s_Cooking = nullptr;
PkScene* s_Scene = nullptr;
// Made on demand by GetOrCreateClothScene and dropped by EndFrame once it holds no cloth.
PkScene* s_ClothScene = nullptr;
// Made once, with the first scene that could be created, and kept when the scene is rebuilt. Being
// created before the materials of assets, it is the one GetDefaultKitMaterial finds first.
PkMaterial* s_DefaultMaterial = nullptr;

// The vehicle registry: the vehicles, their result blocks and the wheel total (a multiple of 4).
std::vector<PkVehicleWheels*> s_Vehicles;
// Parallel to s_Vehicles: entry i holds the results of vehicle i, so both vectors must be changed
// together.
std::vector<PkVehicleWheelQueryResult> s_VehicleResults;
UInt32 s_TotalWheels = 0;

// Every vehicle goes with the scene: its body and wheel colliders forget it first.
void ReleaseAllVehicles()
{
    while (!s_Vehicles.empty()) {
        PkVehicleWheels* vehicle = s_Vehicles.back();
        PkRigidDynamic* actor = vehicle->getRigidDynamicActor();
        auto* body = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        for (UInt32 slot = 0; slot < vehicle->getNbWheels(); ++slot)
            if (auto* wheel = static_cast<WheelCollider*>(vehicle->mWheelsDynData.getUserData(slot)))
                wheel->ForgetWheel();
        if (body != nullptr) {
            body->SetVehicle(nullptr);
            // An index of -1 fails the range check in RemoveVehicle, so a late removal with it
            // changes nothing.
            body->SetVehicleIndex(-1);
        }
        s_Vehicles.pop_back();
        static_cast<PkVehicleNoDrive*>(vehicle)->free();
    }
    s_VehicleResults.clear();
    s_TotalWheels = 0;
}

void CreatePhysicsScene(bool adaptiveForce)
{
    PkSceneDesc desc(s_Physics->getTolerancesScale());
    desc.gravity = PkVec3{0.0f, -9.81f, 0.0f};
    desc.filterShader = &LayerFilterShader;
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    desc.flags = eSCENE_ENABLE_CCD | (adaptiveForce ? eSCENE_ADAPTIVE_FORCE : 0u);
    s_Scene = s_Physics->createScene(desc);
    if (s_Scene == nullptr)
        return;
    // The gravity here is a start value; the manager's AwakeFromLoad replaces it with the stored
    // one.
    s_Scene->setGravity(desc.gravity);
    if (s_DefaultMaterial == nullptr)
        s_DefaultMaterial = s_Physics->createMaterial(0.6f, 0.6f, 0.0f);
    CreateControllerManager(*s_Scene);
}

void ReleaseClothScene()
{
    if (s_ClothScene == nullptr)
        return;
    s_ClothScene->fetchResults(false);
    // Its cloths stay with their components, which release them; they only leave the scene.
    s_ClothScene->release();
    s_ClothScene = nullptr;
}

void ReleasePhysicsScene()
{
    // Vehicles and the controller manager depend on the scene and go first. Releasing the vehicles
    // also reaches into their bodies through the actors' user data, which needs the actors to
    // exist still.
    ReleaseAllVehicles();
    ReleaseControllerManager();
    ReleaseClothScene();
    if (s_Scene != nullptr)
        s_Scene->release();
    s_Scene = nullptr;
}

void PhysicsFixedStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedStep();
}
void PhysicsInterpolate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Interpolate();
}
void PhysicsZeroTimeScale() { (void)GetPhysicsManagerPtr(); }
void PhysicsEndFrame()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr()) {
        manager->EndFrame();
        manager->FinishEndFrame();
    }
}
void PhysicsFirstFixedStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RestoreSimulatedPoses();
}

// Replaces the scene with a fresh one after an unload that left no rigid actors behind. Materials
// give up their kit objects first, and their AwakeFromLoad afterwards creates new ones and writes
// the values again.
void ResetSceneAfterLevelUnload()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (s_Scene == nullptr)
        return;
    s_Scene->fetchResults(true);
    // Actors that survived the unload still belong to this scene, so it is kept as it is.
    if (s_Scene->getNbActors(eSELECT_RIGID_DYNAMIC | eSELECT_RIGID_STATIC) > 0)
        return;
    std::vector<Object*> materials;
    FindObjectsOfType(PhysicMaterial::GetClassIDStatic(), &materials, false);
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ReleaseKitMaterial();
    ReleasePhysicsScene();
    CreatePhysicsScene(manager != nullptr && manager->GetEnableAdaptiveForce());
    // The manager registers itself for events in its constructor, which does not run again here,
    // so the new scene has to be told.
    if (s_Scene != nullptr && manager != nullptr)
        s_Scene->setSimulationEventCallback(manager);
    for (Object* material : materials)
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The new scene has start values for gravity and bounce threshold until this call pushes the
    // manager's own.
    if (manager != nullptr)
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// After the main data and after each level load the manager's settings (gravity, bounce threshold, default
// material) are pushed into the scene again, which a level's own managers may have changed.
void PhysicsAfterLoad(int)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
}

Vexil::GameObject* OwnerObject(Rigidbody* body, Collider* collider)
{
    // The body comes first: a contact on a collider of a child object is delivered to the object
    // holding the rigidbody. The collider's own object is used when there is no attached body, as
    // for static geometry.
    if (body != nullptr && body->IsAttached())
        return &body->GetGameObject();
    if (collider != nullptr && collider->IsAttached())
        return &collider->GetGameObject();
    return nullptr;
}

}  // namespace

PkPhysics* GetPhysicsObject() { return s_Physics; }
PkCooking* GetCookingObject() { return s_Cooking; }
PkScene* GetPhysicsScene() { return s_Scene; }
PkScene* GetClothScene() { return s_ClothScene; }

// Gives the existing cloth scene or creates one. The result is null when the kit is down or
// creation fails, so callers have to test it.
PkScene* GetOrCreateClothScene()
{
    if (s_ClothScene != nullptr || s_Physics == nullptr)
        return s_ClothScene;
    PkSceneDesc desc(s_Physics->getTolerancesScale());
    desc.gravity = PkVec3{0.0f, 0.0f, 0.0f};
    desc.filterShader = &PkDefaultSimulationFilterShader;
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    s_ClothScene = s_Physics->createScene(desc);
    if (s_ClothScene != nullptr) {
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        // AwakeFromLoad updates the cloth gravity just for a scene that exists at that time, so a
        // scene made later has to fetch the current value itself.
        s_ClothScene->setGravity(manager != nullptr ? ToKit(manager->GetGravity()) : PkVec3{0.0f, -9.81f, 0.0f});
    }
    return s_ClothScene;
}
PkMaterial* GetDefaultKitMaterial()
{
    if (s_Physics == nullptr)
        return nullptr;
    PkMaterial* first = nullptr;
    // Asks for one material from index 0. An empty kit list returns 0 and gives null.
    return s_Physics->getMaterials(&first, 1, 0) == 1 ? first : nullptr;
}

// Filter data has 32-bit words, so a 64-bit pointer is stored in two. For example
// 0x00007F1234567890 gives low 0x34567890 and high 0x00007F12. ColliderFromFilterData joins word1
// as the low half and word3 as the high half.
void SplitPointerToWords(const void* pointer, UInt32& low, UInt32& high)
{
    const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(pointer));
    low = UInt32(bits & 0xFFFFFFFFu);
    high = UInt32(bits >> 32);
}

Collider* ColliderFromFilterData(const PkFilterData& data)
{
    // Two zero words give a null collider, which IsPairIgnoredByColliders treats as not ignored.
    return reinterpret_cast<Collider*>(uintptr_t(uint64_t(data.word1) | (uint64_t(data.word3) << 32)));
}

// Decides for a pair of shapes whether they interact and what is reported. In word0 the low byte
// is the layer and the bits above it are requested pair flags; word1 and word3 hold the collider
// pointer; word2 holds further flags, of which 16 on either side suppresses the pair.
UInt16 LayerFilterShader(UInt32 attributes0, PkFilterData filterData0, UInt32 attributes1, PkFilterData filterData1,
                         UInt16& pairFlags, const void*, UInt32)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool ignored = (manager != nullptr && manager->GetIgnoreLayerCollision(int(filterData0.word0 & 0xFF),
                                                                                 int(filterData1.word0 & 0xFF))) ||
                         PhysicsManager::IsPairIgnoredByColliders(filterData0, filterData1);
    if (ignored || ((filterData0.word2 | filterData1.word2) & 16) != 0)
        return eSUPPRESS;
    // The requests of both sides are joined, so one interested shape is enough. A word0 of 0x0408
    // means layer 8 and pair flag 4.
    pairFlags = UInt16((filterData0.word0 | filterData1.word0) >> 8);
    // A trigger pair reports touches but gets no contact solving here, so the shapes pass through
    // each other.
    if (((attributes0 | attributes1) & eFILTER_TRIGGER) != 0)
        pairFlags |= eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST;
    else
        pairFlags |= eSOLVE_CONTACT | eDETECT_DISCRETE_CONTACT;
    const UInt32 w0 = filterData0.word2, w1 = filterData1.word2;
    // A bit on one side has to meet the bit two places higher on the other, in either direction.
    // With w0 = 1 and w1 = 4, 1 & (4 >> 2) is 1 and continuous detection is on; with 4 on both
    // sides the result is 0 and it stays off.
    if ((((w0 & (w1 >> 2)) | (w1 & (w0 >> 2))) & 0x3FF3) != 0)
        pairFlags |= eSOLVE_CONTACT | eDETECT_CCD_CONTACT;
    return eDEFAULT;
}

// ---- The manager ----

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // One 32-bit row for each of 32 layers; all bits set means that every layer collides with
    // every other.
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    m_RaycastAllHits.reserve(128);
    m_InterpolationList.InitAsListHead();
    m_PendingColliderReports.InitAsListHead();
    for (ListNode<Rigidbody>& bucket : m_DepthBuckets)
        bucket.InitAsListHead();
    // The manager may be constructed while the kit is down, in which case there is nothing to push
    // yet.
    if (s_Physics != nullptr) {
        ApplyDefaultMaterial();
        if (s_Scene != nullptr) {
            s_Scene->setSimulationEventCallback(nullptr);
            s_Scene->setSimulationEventCallback(this);
        }
    }
}

PhysicsManager::~PhysicsManager()
{
    // A manager constructed later may have taken over the callback; clearing it without this test
    // would cut off that one's events.
    if (s_Scene != nullptr && s_Scene->getSimulationEventCallback() == this)
        s_Scene->setSimulationEventCallback(nullptr);
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The default material is the one object reference among these fields, so a remap pass visits
    // nothing else.
    if constexpr (kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    } else {
        transfer.Transfer(m_Gravity, "m_Gravity");
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
        // The three values read through locals are checked before they reach the members. When
        // writing, the locals simply carry the current values out.
        float sleepThreshold = m_SleepThreshold;
        transfer.Transfer(sleepThreshold, "m_SleepThreshold");
        float contactOffset = m_DefaultContactOffset;
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        int iterations = m_SolverIterationCount;
        transfer.Transfer(iterations, "m_SolverIterationCount");
        transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
        // The two flags before this can leave the position off a 4-byte boundary, where the matrix
        // has to start. Reading and writing must both do this or the array is read from the wrong
        // place.
        transfer.AlignTo4();
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
        if constexpr (TransferFunction::kIsReading) {
            // Without the kit these settings keep their former values, as SetDefaultContactOffset
            // does with its own. An iteration count of 0 becomes 1 and 250 becomes 100.
            if (s_Physics != nullptr) {
                m_SleepThreshold = sleepThreshold;
                m_SolverIterationCount = std::clamp(iterations, 1, 100);
            }
            SetDefaultContactOffset(contactOffset);
            // A stored matrix of fewer than 32 layers would be read past its end: the missing layers
            // collide with everything.
            PadLayerCollisionMatrix(m_LayerCollisionMatrix);
        }
    }
}

// Brings the kit up in order of dependence: foundation, physics, extensions, cooking, scene. Frame
// callbacks are installed last, so an early return leaves them unset and nothing tries to step a
// kit that did not start.
void PhysicsManager::InitializeModule()
{
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    InstallPhysicsServices();
    s_Foundation = PkCreateFoundation(PK_PHYSICS_VERSION, GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    if (s_Foundation == nullptr) {
        LogMessage("Couldn't load physics", 0, "", __LINE__, kLogModeOutOfMemory);
        return;
    }
    s_Physics = PkCreatePhysics(PK_PHYSICS_VERSION, *s_Foundation, PkTolerancesScale());
    if (s_Physics == nullptr) {
        LogMessage("Couldn't load physics", 0, "", __LINE__, kLogModeOutOfMemory);
        return;
    }
    if (!PkInitExtensions(*s_Physics))
        LogMessage("PkInitExtensions failed!", 0, "", __LINE__, kLogModeOutOfMemory);
    s_Cooking = PkCreateCooking(PK_PHYSICS_VERSION, *s_Foundation, PkCookingParams(s_Physics->getTolerancesScale()));
    if (s_Cooking == nullptr)
        LogMessage("Couldn't load physics", 0, "", __LINE__, kLogModeOutOfMemory);
    // The manager's adaptive force setting is not used for this first scene;
    // ResetSceneAfterLevelUnload reads it when it builds the next one.
    CreatePhysicsScene(false);
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackPhysicsFixedStep] = &PhysicsFixedStep;
    table.slots[kFrameCallbackPhysicsInterpolation] = &PhysicsInterpolate;
    table.slots[kFrameCallbackPhysicsTimeScaleZero] = &PhysicsZeroTimeScale;
    table.slots[kFrameCallbackPhysicsEndOfFrame] = &PhysicsEndFrame;
    table.slots[kFrameCallbackPhysicsPosesToTransforms] = &PhysicsFirstFixedStep;
    GetGlobalCallbacks().didUnloadScene.Register(&ResetSceneAfterLevelUnload);
    SetPlayerPhysicsHooks({.physicsAfterLoad = &PhysicsAfterLoad});
}

// Takes everything down in roughly the reverse order. Callbacks go first so that no frame step
// enters a half-released kit, and the physics object and foundation go last because the other kit
// objects were made from them.
void PhysicsManager::CleanupModule()
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackPhysicsFixedStep] = nullptr;
    table.slots[kFrameCallbackPhysicsInterpolation] = nullptr;
    table.slots[kFrameCallbackPhysicsTimeScaleZero] = nullptr;
    table.slots[kFrameCallbackPhysicsEndOfFrame] = nullptr;
    table.slots[kFrameCallbackPhysicsPosesToTransforms] = nullptr;
    GetGlobalCallbacks().didUnloadScene.Unregister(&ResetSceneAfterLevelUnload);
    // A default-constructed hooks struct supplies the value to put back.
    SetPlayerPhysicsHooks({.physicsAfterLoad = PlayerPhysicsHooks{}.physicsAfterLoad});
    // Meshes give their cooked collision meshes back while the interface is still there, and whatever else
    // was cooked goes with the kit: no mesh keeps a kit mesh across the module's life.
    ForEachObjectOfType<Mesh>([](Mesh& mesh) { mesh.ReleaseCollisionMeshes(); });
    ReleaseAllCollisionMeshes();
    RemovePhysicsServices();
    if (s_Cooking != nullptr)
        s_Cooking->release();
    s_Cooking = nullptr;
    if (s_Physics != nullptr) {
        // This has to run while s_Physics is still set: ReleaseKitMaterial tests it and would
        // otherwise drop its pointer without releasing the material.
        ForEachObjectOfType<PhysicMaterial>([](PhysicMaterial& material) { material.ReleaseKitMaterial(); });
        // Cleared before the scene goes, so that its release cannot report events to the manager.
        if (s_Scene != nullptr)
            s_Scene->setSimulationEventCallback(nullptr);
        ReleasePhysicsScene();
        PkCloseExtensions();
        s_Physics->release();
        s_Physics = nullptr;
        // Not released on its own, as it goes with the physics object. If the pointer stayed set,
        // a later InitializeModule would find it non-null and skip creating a new material.
        s_DefaultMaterial = nullptr;
    }
    if (s_Foundation != nullptr)
        s_Foundation->release();
    s_Foundation = nullptr;
}

void PhysicsManager::MainThreadCleanup()
{
    m_InterpolationList.RemoveFromList();
    m_InterpolationList.InitAsListHead();
    // Bodies can outlive the manager, so each link is taken out instead of being left pointing at
    // a bucket inside a destroyed object.
    for (ListNode<Rigidbody>& bucket : m_DepthBuckets) {
        while (!bucket.IsListEmpty())
            bucket.next->RemoveFromList();
    }
    if (s_Scene != nullptr && s_Scene->getSimulationEventCallback() == this)
        s_Scene->setSimulationEventCallback(nullptr);
    Super::MainThreadCleanup();
}

// Pushes the settings into the scenes. It is called again after loads and scene rebuilds, so it
// must stay repeatable.
void PhysicsManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (s_Scene == nullptr)
        return;
    s_Scene->setGravity(ToKit(m_Gravity));
    if (s_ClothScene != nullptr)
        s_ClothScene->setGravity(ToKit(m_Gravity));
    s_Scene->setBounceThresholdVelocity(m_BounceThreshold);
    // Another loaded manager can write gravity and threshold above, but just the one in the
    // manager slot may write the shared default material. PhysicsAfterLoad then awakes the slot's
    // manager again, so its values win.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    if (s_Physics == nullptr)
        return;
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_BounceThreshold = 2.0f;
    PadLayerCollisionMatrix(m_LayerCollisionMatrix);
    m_SolverIterationCount = 6;
    m_TriggerStays.clear();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The resolved pointer is remembered so that PhysicMaterial::AwakeFromLoad can tell whether it
    // is the default and push its values when it loads or changes later.
    m_CachedDefaultMaterial = m_DefaultMaterial;
    if (m_CachedDefaultMaterial != nullptr) {
        m_CachedDefaultMaterial->ApplyToDefaultKitMaterial();
        return;
    }
    // Without an asset the frictions and restitution return to the values CreatePhysicsScene uses;
    // otherwise those of a previous default asset would remain in the kit.
    if (PkMaterial* first = GetDefaultKitMaterial()) {
        first->setDynamicFriction(0.6f);
        first->setStaticFriction(0.6f);
        first->setRestitution(0.0f);
    }
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (s_Physics == nullptr)
        return;
    // Written as a negated comparison so that NaN is refused as well; a test for offset <= 0 would
    // let it through.
    VEXIL_FAIL_IF(!(offset > 0.0f), "The default contact offset must be greater than zero");
    m_DefaultContactOffset = offset;
}

bool PhysicsManager::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    return LayerCollisionMatrixIgnores(m_LayerCollisionMatrix, layerA, layerB, "");
}

bool PhysicsManager::IsPairIgnoredByColliders(const PkFilterData& a, const PkFilterData& b)
{
    Collider* first = ColliderFromFilterData(a);
    Collider* second = ColliderFromFilterData(b);
    return first != nullptr && second != nullptr && first->IgnoresCollider(*second);
}

// Files a body's link under its depth. WritePosesBack walks the buckets from 0 upwards, so a
// parent's pose is written before its children's; in the other order, moving the parent would
// carry along children that were already placed.
void PhysicsManager::SetDepthBucket(int depth, ListNode<Rigidbody>& link)
{
    if (depth >= 63) {
        VEXIL_ERROR("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = 63;
    }
    // Depth 70 lands in bucket 63 with a message and -1 lands in bucket 0. Within one bucket the
    // order has no meaning.
    link.InsertAfter(m_DepthBuckets[std::max(depth, 0)]);
}

void PhysicsManager::AddInterpolationState(RigidbodyInterpolationState& state)
{
    state.node.owner = &state;
    state.node.InsertAfter(m_InterpolationList);
}

float PhysicsManager::InterpolationFraction(double elapsed, double fixedDelta)
{
    // In double: the float difference of two large times jitters, and 0 / 0 would give NaN poses.
    if (!(fixedDelta > 0.0))
        return 1.0f;
    // With a fixed step of 0.02, an elapsed time of 0.005 gives 0.25, and 0.03 is held at 1 so
    // that blending does not run past the latest pose.
    return float(std::clamp(elapsed / fixedDelta, 0.0, 1.0));
}

// ---- Step ----

void PhysicsManager::AddPendingColliderReport(ListNode<MeshCollider>& link)
{
    // Inserting before the head appends at the end, so reports come out in the order they were
    // queued. A collider that is already waiting is left in its place and reported once.
    if (!link.IsInList())
        link.InsertBefore(m_PendingColliderReports);
}

void PhysicsManager::LogPendingColliderReports()
{
    while (!m_PendingColliderReports.IsListEmpty()) {
        ListNode<MeshCollider>* node = m_PendingColliderReports.next;
        // Unlinked before it is handled, which makes the loop advance and lets the collider be
        // queued again later. The message is asked for just now, so a collider whose problem has
        // gone by this time returns null and is skipped.
        node->RemoveFromList();
        MeshCollider& collider = *node->owner;
        const char* message = collider.GetPendingReportMessage();
        if (message == nullptr)
            continue;
        const std::string details = collider.DescribeForReport();
        const std::string line = details.empty() ? std::string(message) : std::string(message) + " " + details;
        LogMessage(line.c_str(), 0, "", __LINE__, kLogModeError, collider.GetInstanceID());
    }
}

// Registers a vehicle and returns its index, which the caller needs for RemoveVehicle. The result
// block is kept by pointer, so it must live as long as the registration.
int PhysicsManager::AddVehicle(PkVehicleWheels* vehicle, PkWheelQueryResult* results, UInt32 wheelCount)
{
    // Each vehicle's wheels are rounded up to whole groups of four: from a total of 4, six more
    // wheels give (4 + 6 + 3) & ~3 = 12.
    s_TotalWheels = (s_TotalWheels + wheelCount + 3u) & ~3u;
    const int index = int(s_Vehicles.size());
    s_Vehicles.push_back(vehicle);
    s_VehicleResults.push_back(PkVehicleWheelQueryResult{results, wheelCount});
    return index;
}

void PhysicsManager::RemoveVehicle(PkVehicleWheels* vehicle, int index)
{
    // A stale or foreign index is ignored, because the vehicle found there has to be the one being
    // removed.
    if (index < 0 || size_t(index) >= s_Vehicles.size() || s_Vehicles[size_t(index)] != vehicle)
        return;
    // Undoes the rounding of AddVehicle: 12 less six wheels is 6, rounded down to 4. The minimum
    // keeps the unsigned subtraction from wrapping.
    s_TotalWheels = (s_TotalWheels - std::min(s_TotalWheels, vehicle->getNbWheels())) & ~3u;
    const int last = int(s_Vehicles.size()) - 1;
    // The last vehicle fills the gap in both vectors, and its body is told the new index, without
    // which its own removal would later be ignored. Its filter tag is corrected by the next
    // UpdateVehicles.
    if (index < last) {
        s_Vehicles[size_t(index)] = s_Vehicles[size_t(last)];
        s_VehicleResults[size_t(index)] = s_VehicleResults[size_t(last)];
        PkRigidDynamic* actor = s_Vehicles[size_t(index)]->getRigidDynamicActor();
        if (auto* body = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr)
            body->SetVehicleIndex(index);
    }
    s_Vehicles.pop_back();
    s_VehicleResults.pop_back();
}

size_t PhysicsManager::GetVehicleCount() { return s_Vehicles.size(); }
UInt32 PhysicsManager::GetTotalWheelCount() { return s_TotalWheels; }

PkQueryHitType PhysicsManager::WheelPreFilterShader(PkFilterData wheel, PkFilterData shape, const void*, UInt32,
                                                    UInt16&)
{
    // The upper half of word2 is the vehicle tag that UpdateVehicles writes. Zero means no vehicle
    // and must not count as a match, or an untagged wheel would miss all untagged ground.
    const UInt32 ownVehicle = wheel.word2 >> 16;
    if (ownVehicle != 0 && ownVehicle == (shape.word2 >> 16))
        return PkQueryHitType::eNONE;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetIgnoreLayerCollision(int(wheel.word0 & 0xFF), int(shape.word0 & 0xFF)))
        return PkQueryHitType::eNONE;
    if (IsPairIgnoredByColliders(wheel, shape) || (wheel.word2 & 16u) != 0 || (shape.word2 & 16u) != 0)
        return PkQueryHitType::eNONE;
    return PkQueryHitType::eBLOCK;
}

void PhysicsManager::UpdateVehicles(float dt)
{
    if (s_Scene == nullptr)
        return;
    // Every shape of a vehicle's body and every wheel carry the vehicle's tag, so its suspension rays skip its
    // own body: written again whenever it is missing (a new vehicle, one moved to another index, a shape made
    // or refiltered since).
    for (size_t index = 0; index < s_Vehicles.size(); ++index) {
        PkVehicleWheels& vehicle = *s_Vehicles[index];
        // One is added so that vehicle 0 does not get the tag meaning none: index 0 gives 0x10000
        // and index 2 gives 0x30000.
        const UInt32 tag = UInt32(index + 1) << 16;
        if (PkRigidDynamic* actor = vehicle.getRigidDynamicActor()) {
            PkShape* shapes[8];
            // Shapes are read in batches of eight: a body with ten gives eight from start 0 and
            // two from start 8.
            for (UInt32 start = 0; start < actor->getNbShapes(); start += 8) {
                const UInt32 count = actor->getShapes(shapes, 8, start);
                for (UInt32 i = 0; i < count; ++i) {
                    PkFilterData data = shapes[i]->getQueryFilterData();
                    if ((data.word2 & 0xFFFF0000u) != tag) {
                        // The lower half holds flags that the filters read, such as 16, so just
                        // the upper half is replaced.
                        data.word2 = tag | (data.word2 & 0xFFFF);
                        shapes[i]->setQueryFilterData(data);
                    }
                }
            }
        }
        for (UInt32 slot = 0; slot < vehicle.getNbWheels(); ++slot) {
            PkFilterData data = vehicle.mWheelsSimData.getSceneQueryFilterData(slot);
            data.word2 = tag | (data.word2 & 0xFFFF);
            vehicle.mWheelsSimData.setSceneQueryFilterData(slot, data);
        }
    }
    if (s_Vehicles.empty())
        return;
    // The raycasts find the ground under the wheels and the update turns those hits into
    // suspension and tire forces, so this order is required.
    PkVehicleSuspensionRaycasts(*s_Scene, &WheelPreFilterShader, UInt32(s_Vehicles.size()), s_Vehicles.data());
    PkVehicleUpdates(dt, s_Scene->getGravity(), UInt32(s_Vehicles.size()), s_Vehicles.data(), s_VehicleResults.data());
}

// Handlers run after the step has finished and the transforms are written, so they see the new
// poses and do not run inside the kit's simulation.
void PhysicsManager::FixedStep()
{
    LogPendingColliderReports();
    SimulateStep();
    DispatchSimulationEvents();
}

void PhysicsManager::SimulateStep()
{
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    // The negated comparison also turns away a NaN step.
    if (s_Scene == nullptr || !(dt > 0.0f))
        return;
    for (ListNode<RigidbodyInterpolationState>* node = m_InterpolationList.next; node != &m_InterpolationList;
         node = node->next) {
        RigidbodyInterpolationState& state = *node->owner;
        // Interpolate leaves a state alone while skip is set; clearing it here brings the body
        // back from the next step on.
        state.skip = 0;
        // Mode 1 blends from the pose before the step, so it is saved before simulating. Mode 2
        // works from velocities and needs no earlier pose.
        if (state.owner->GetInterpolation() == 1 && state.owner->GetActor() != nullptr) {
            const PkTransform pose = state.owner->GetActor()->getGlobalPose();
            state.previousPosition = ToVector(pose.p);
            state.previousRotation = ToQuaternion(pose.q);
        }
    }
    // Has to come before the simulation, so that the vehicle forces are part of this step.
    UpdateVehicles(dt);
    // Results are fetched just for a step that was accepted. The contacts, triggers and broken
    // joints it reports are queued for DispatchSimulationEvents.
    if (GetMainCompletionTask().Simulate(*s_Scene, dt))
        s_Scene->fetchResults(true);
    m_SimulatedTime += double(dt);
    WritePosesBack();
}

// Skins the meshes, steps the cloth scene by the frame's delta time and reads the particles back
// into the components. FinishEndFrame has to follow, as it completes the renderers collected here.
void PhysicsManager::EndFrame()
{
    if (s_ClothScene == nullptr)
        return;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &m_ClothSkinnedRenderers);
    if (s_ClothScene->getNbActors(eSELECT_CLOTH) == 0) {
        ReleaseClothScene();
        return;
    }
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Outside play mode or with time stopped the cloth is not advanced, but its particles are
    // still read back below.
    if (IsInPlayMode() && dt > 0.0f)
        GetClothCompletionTask().Simulate(*s_ClothScene, dt);
    s_ClothScene->fetchResults(true);
    const UInt32 count = s_ClothScene->getNbActors(eSELECT_CLOTH);
    dynamic_array<PkCloth*> cloths(kMemTempAlloc);
    cloths.resize_uninitialized(count);
    const UInt32 read = s_ClothScene->getCloths(cloths.data(), count);
    for (UInt32 i = 0; i < read; ++i)
        if (auto* cloth = static_cast<Vexil::Cloth*>(cloths[i]->userData))
            cloth->ReadBackParticles();
}

// Completes the renderers gathered by EndFrame, after the cloth particles have been read. This
// also covers a frame in which EndFrame dropped the empty cloth scene after skinning. Clearing the
// list keeps them from being finished twice.
void PhysicsManager::FinishEndFrame()
{
    if (m_ClothSkinnedRenderers.empty())
        return;
    SkinnedMeshRenderer::FinishClothSkinning(m_ClothSkinnedRenderers);
    m_ClothSkinnedRenderers.clear();
}

void PhysicsManager::WritePosesBack()
{
    // These poses come from the kit, so transform messages are held back; otherwise the writes
    // would be announced like moves made by game code.
    SetTransformMessagesEnabled(false);
    for (ListNode<Rigidbody>& bucket : m_DepthBuckets) {
        for (ListNode<Rigidbody>* node = bucket.next; node != &bucket;) {
            // Taken before the body is handled, since the velocity message below runs handlers
            // that may unlink this body.
            ListNode<Rigidbody>* next = node->next;
            Rigidbody& body = *node->owner;
            node = next;
            PkRigidDynamic* actor = body.GetActor();
            // A sleeping body has not moved, so its transform is left alone.
            if (actor == nullptr || actor->isSleeping())
                continue;
            // Runs before the pose is read, so that the transform receives the constrained pose.
            if (body.GetConstraints() != 0)
                body.EnforceFreezeConstraints();
            if (body.FollowsTransform())
                continue;
            Transform* transform = TransformOf(body);
            if (transform == nullptr)
                continue;
            const PkTransform pose = actor->getGlobalPose();
            transform->SetPositionAndRotation(ToVector(pose.p), ToQuaternion(pose.q));
            if ((body.GetGameObject().GetSupportedMessages() & 0x20) != 0) {
                Vector3f velocity = ToVector(actor->getLinearVelocity());
                MessageData data;
                // Points at a local variable, so receivers may use the velocity during the send
                // but must not keep the pointer.
                data.SetPointer(kMessageParameterVelocity, &velocity);
                body.GetGameObject().SendMessageToComponents(kOnDidVelocityChange, data);
            }
        }
    }
    SetTransformMessagesEnabled(true);
}

void PhysicsManager::Interpolate()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    SetTransformMessagesEnabled(false);
    // The subtraction is done in double and narrowed afterwards, because large absolute times
    // would lose the small difference in float.
    const double elapsed = time->GetCurTime() - time->GetFixedTime();
    const float t = float(elapsed);
    const float fraction = InterpolationFraction(elapsed, double(time->GetFixedDeltaTime()));
    for (ListNode<RigidbodyInterpolationState>* node = m_InterpolationList.next; node != &m_InterpolationList;
         node = node->next) {
        RigidbodyInterpolationState& state = *node->owner;
        Rigidbody& body = *state.owner;
        PkRigidDynamic* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (state.skip != 0 || actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        const PkTransform pose = actor->getGlobalPose();
        const Vector3f position = ToVector(pose.p);
        const Quaternionf rotation = ToQuaternion(pose.q);
        // Mode 2 extrapolates: the latest pose is carried forward by its velocities for the time
        // since the last fixed step.
        if (body.GetInterpolation() == 2) {
            const Vector3f w = ToVector(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            Quaternionf turned = rotation;
            // Below this speed the axis cannot be formed reliably by division, so the rotation
            // stays as simulated.
            if (speed > 0.00001f) {
                // A quaternion takes half the angle: 2 radians per second over 0.01 seconds turn
                // the body by 0.02, so sine and cosine are taken of 0.01.
                const Vector3f axis = w / speed * std::sin(t * speed * 0.5f);
                turned = Normalize(Quaternionf(axis.x, axis.y, axis.z, std::cos(t * speed * 0.5f))) * rotation;
            }
            transform->SetPositionAndRotation(position + ToVector(actor->getLinearVelocity()) * t, turned);
        } else if (body.GetInterpolation() == 1) {
            // Mode 1 shows the body between the last two steps: a fraction of 0.25 takes a quarter
            // of the latest pose and three quarters of the previous one. The picture therefore
            // lags by up to one step but does not overshoot.
            transform->SetPositionAndRotation(position * fraction + state.previousPosition * (1.0f - fraction),
                                              QuaternionSlerp(state.previousRotation, rotation, fraction));
        }
    }
    SetTransformMessagesEnabled(true);
}

// Undoes the smoothing of Interpolate before fixed steps run, so that code in the step reads
// simulated positions. Sleeping bodies are left out, as in Interpolate.
void PhysicsManager::RestoreSimulatedPoses()
{
    for (ListNode<RigidbodyInterpolationState>* node = m_InterpolationList.next; node != &m_InterpolationList;
         node = node->next) {
        Rigidbody& body = *node->owner->owner;
        PkRigidDynamic* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        const PkTransform pose = actor->getGlobalPose();
        transform->SetPositionAndRotationWithoutNotification(ToVector(pose.p), ToQuaternion(pose.q));
    }
}

// ---- Events ----

void PhysicsManager::onTrigger(PkTriggerPair* pairs, UInt32 count)
{
    for (UInt32 i = 0; i < count; ++i) {
        const PkTriggerPair& pair = pairs[i];
        // A removed shape may be gone already, so its user data is not read; the serials in the
        // pair are enough to end the stay. No exit message is sent for it.
        if ((pair.flags & (eREMOVED_SHAPE_TRIGGER | eREMOVED_SHAPE_OTHER)) != 0) {
            m_TriggerStays.erase({pair.triggerSerial, pair.otherSerial});
            continue;
        }
        m_TriggerEvents.push_back({int(pair.status),
                                   static_cast<Collider*>(pair.triggerShape->userData),
                                   static_cast<Collider*>(pair.otherShape->userData),
                                   {pair.triggerSerial, pair.otherSerial}});
    }
}

void PhysicsManager::onContact(const PkContactPairHeader& header, const PkContactPair* pairs, UInt32 count)
{
    // With an actor removed, its user data can no longer be read, so the whole report is dropped.
    if ((header.flags & (eREMOVED_ACTOR_0 | eREMOVED_ACTOR_1)) != 0 || count == 0)
        return;
    for (UInt32 i = 0; i < count; ++i) {
        const PkContactPair& pair = pairs[i];
        if ((pair.flags & (eREMOVED_SHAPE_0 | eREMOVED_SHAPE_1)) != 0)
            continue;
        // The records of earlier steps are kept and filled again, their contact arrays with them.
        if (m_ContactReportCount == m_ContactReports.size())
            m_ContactReports.emplace_back();
        CollisionRecord& record = m_ContactReports[m_ContactReportCount++];
        record.contacts.clear();
        record.totalImpulse = Vector3f(0, 0, 0);
        record.receiverSide = 0;
        record.events = pair.events;
        record.bodies[0] = static_cast<Rigidbody*>(header.actors[0]->userData);
        record.bodies[1] = static_cast<Rigidbody*>(header.actors[1]->userData);
        record.colliders[0] = static_cast<Collider*>(pair.shapes[0]->userData);
        record.colliders[1] = static_cast<Collider*>(pair.shapes[1]->userData);
        if (pair.contactCount > 0) {
            m_ContactPoints.resize(pair.contactCount);
            pair.extractContacts(m_ContactPoints.data(), pair.contactCount);
            for (const PkContactPairPoint& point : m_ContactPoints) {
                record.contacts.push_back(
                    {record.colliders[0], record.colliders[1], ToVector(point.position), ToVector(point.normal)});
                if ((pair.flags & eINTERNAL_HAS_IMPULSES) != 0)
                    record.totalImpulse += ToVector(point.impulse);
            }
        }
        // Static actors have no velocity and count as zero, so against the ground the relative
        // velocity is that of the moving body, negated when it is the second actor.
        auto velocity = [](PkRigidActor* actor) {
            return actor->getType() == PkActorType::eRIGID_DYNAMIC
                       ? ToVector(static_cast<PkRigidDynamic*>(actor)->getLinearVelocity())
                       : Vector3f(0, 0, 0);
        };
        record.relativeVelocity = velocity(header.actors[0]) - velocity(header.actors[1]);
    }
}

void PhysicsManager::onConstraintBreak(PkConstraintInfo* constraints, UInt32 count)
{
    for (UInt32 i = 0; i < count; ++i) {
        auto* joint = static_cast<Vexil::Joint*>(constraints[i].externalReference);
        if (joint != nullptr)
            m_BrokenJoints.push_back(joint->GetInstanceID());
    }
}

// Tells both sides of a trigger pair about each other. With a trigger on child T of body B and a
// plain collider on child C of body D, T and B receive the collider while D receives the trigger;
// C itself would be told just if its collider were a trigger too.
void PhysicsManager::SendTrigger(Collider& trigger, Collider& other, const MessageIdentifier& message)
{
    auto send = [&message](Vexil::GameObject& to, Collider& with) {
        MessageData data;
        data.SetPointer(Collider::GetClassIDStatic(), &with);
        to.SendMessageToComponents(message, data);
    };
    if (!trigger.IsAttached() || !other.IsAttached())
        return;
    send(trigger.GetGameObject(), other);
    Rigidbody* otherBody = other.GetAttachedRigidbody();
    send(otherBody != nullptr && otherBody->IsAttached() ? otherBody->GetGameObject() : other.GetGameObject(), trigger);
    // The body's object was told above, so a trigger on a child object needs this second send to
    // hear of the touch itself.
    if (otherBody != nullptr && &otherBody->GetGameObject() != &other.GetGameObject() && other.GetIsTrigger())
        send(other.GetGameObject(), trigger);
    Rigidbody* triggerBody = trigger.GetAttachedRigidbody();
    if (triggerBody != nullptr && &triggerBody->GetGameObject() != &trigger.GetGameObject())
        send(triggerBody->GetGameObject(), other);
}

namespace {

// Comparing serials tells the shape that was reported from one the collider has built since.
bool HasShapeOfSerial(const Collider& collider, UInt64 serial)
{
    const PkShape* shape = collider.GetShape();
    return shape != nullptr && shape->getSerial() == serial;
}

}  // namespace

void PhysicsManager::DispatchSimulationEvents()
{
    SetImmediateDestroyForbidden(true);
    // Handlers may destroy colliders (deferred) or add events: work on this step's lists.
    std::vector<TriggerEvent> triggers;
    triggers.swap(m_TriggerEvents);
    for (const TriggerEvent& event : triggers) {
        // An earlier handler in this loop may have cost a collider its shape; such an event is
        // dropped.
        if (event.trigger->GetShape() == nullptr || event.other->GetShape() == nullptr)
            continue;
        const std::pair<UInt64, UInt64>& key = event.serials;
        if (event.status == eNOTIFY_TOUCH_LOST) {
            // Erased before the send, so the stay loop below does not report a pair that has just
            // separated.
            m_TriggerStays.erase(key);
            SendTrigger(*event.trigger, *event.other, kOnTriggerExit);
        } else if (event.status == eNOTIFY_TOUCH_FOUND) {
            // The new pair also passes through the loop below, so a valid pair gets its Enter and
            // its first Stay in the same dispatch.
            m_TriggerStays[key] = {1, event.trigger->GetInstanceID(), event.other->GetInstanceID()};
            SendTrigger(*event.trigger, *event.other, kOnTriggerEnter);
        }
    }
    for (auto it = m_TriggerStays.begin(); it != m_TriggerStays.end();) {
        TriggerStay& stay = it->second;
        stay.fresh = 0;
        // Immediate destruction is forbidden here, so the colliders found now stay alive through the sends; a
        // collider destroyed since the last step (before the kit reported its shape gone) or a stale shape
        // (released and built again) ends the stay.
        auto* trigger = static_cast<Collider*>(PPtrToObjectOfClass(stay.trigger, Collider::GetClassIDStatic()));
        auto* other = static_cast<Collider*>(PPtrToObjectOfClass(stay.other, Collider::GetClassIDStatic()));
        const bool valid = trigger != nullptr && other != nullptr && HasShapeOfSerial(*trigger, it->first.first) &&
                           HasShapeOfSerial(*other, it->first.second);
        if (!valid) {
            it = m_TriggerStays.erase(it);
            continue;
        }
        // The iterator moves on before the handlers run, so it no longer refers to the pair being
        // sent.
        ++it;
        SendTrigger(*trigger, *other, kOnTriggerStay);
    }
    // The step's records move to the dispatch buffer (a handler's step would fill the other one); both keep
    // their records for later steps.
    m_DispatchReports.swap(m_ContactReports);
    // The buffer may hold more records than this step used: with ten kept and three filled, just
    // the first three are sent. The count is reset before the handlers run, so new reports start
    // at the beginning of the other buffer.
    const size_t recordCount = m_ContactReportCount;
    m_ContactReportCount = 0;
    static const struct {
        SInt32 flag;
        const MessageIdentifier* message;
    } kOrder[] = {{eNOTIFY_TOUCH_FOUND, &kOnCollisionEnter},
                  {eNOTIFY_TOUCH_LOST, &kOnCollisionExit},
                  {eNOTIFY_TOUCH_PERSISTS, &kOnCollisionStay}};
    for (size_t r = 0; r < recordCount; ++r) {
        CollisionRecord& record = m_DispatchReports[r];
        // A record can carry several flags; its messages then go out in the order enter, exit,
        // stay, with both sides told of one before the next begins.
        for (const auto& entry : kOrder) {
            if ((record.events & entry.flag) == 0)
                continue;
            for (UInt8 side = 0; side < 2; ++side) {
                // Both receivers get the same record, so the side has to be set before each send.
                // The record is filled again in later steps, so a handler must not keep the
                // pointer.
                record.receiverSide = side;
                Vexil::GameObject* to = OwnerObject(record.bodies[side], record.colliders[side]);
                if (to == nullptr)
                    continue;
                MessageData data;
                data.SetPointer(kMessageParameterCollision, &record);
                to->SendMessageToComponents(*entry.message, data);
            }
        }
    }
    // Broken joints: "OnJointBreak" with the size of the force that broke them, to an active object, then the
    // joint goes at once.
    const std::vector<int> broken = std::move(m_BrokenJoints);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Joints that
    // break while handlers run are queued for the next dispatch.
    m_BrokenJoints.clear();
    for (const int id : broken) {
        auto* joint = static_cast<Vexil::Joint*>(PPtrToObjectOfClass(id, Vexil::Joint::GetClassIDStatic()));
        // An inactive object gets no message, but its joint is still destroyed below.
        if (joint != nullptr && joint->IsAttached() && joint->GetGameObject().IsActiveInHierarchy()) {
            Vector3f linear, angular;
            joint->GetConstraintForce(linear, angular);
            MessageData data;
            data.SetFloat(Magnitude(linear));
            joint->GetGameObject().SendMessageToComponents(kOnJointBreak, data);
        }
        // Looked up again because handlers ran in between and the earlier pointer may no longer be
        // valid.
        joint = static_cast<Vexil::Joint*>(PPtrToObjectOfClass(id, Vexil::Joint::GetClassIDStatic()));
        if (joint != nullptr && joint->IsAttached()) {
            // The ban is lifted for this one destruction and restored at once, so handlers of the
            // remaining joints still run under it.
            SetImmediateDestroyForbidden(false);
            DestroyObjectImmediate(joint);
            SetImmediateDestroyForbidden(true);
        }
    }
    SetImmediateDestroyForbidden(false);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PhysicsManager, 55, false)

PhysicsManager* GetPhysicsManagerPtr() { return GetManagerInSlot<PhysicsManager>(ManagerContext::kPhysicsManager); }

// Requires a manager in the slot; code that may run without one uses GetPhysicsManagerPtr and
// tests the result.
PhysicsManager& GetPhysicsManager() { return *GetPhysicsManagerPtr(); }
