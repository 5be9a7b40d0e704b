#pragma once
// The 3D physics manager (manager context slot 9): the project's physics settings and layer collision matrix,
// the kit's one scene and its filter shader, the fixed step with the pose write-back and interpolation, the
// simulation events turned into collision and trigger messages, and the scene queries. The kit objects
// (foundation, physics, scene, default material) are module-wide: they live from the class's initialisation
// to its clean-up, whatever the manager object's own lifetime. Main thread; the filter shader runs on the
// job scheduler's workers during the step and only reads.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PhysicsModule.h"

#include <map>
#include <utility>
#include <vector>

class Collider;
class MeshCollider;
class MessageIdentifier;
class PhysicMaterial;
class Rigidbody;
class SkinnedMeshRenderer;

// A body that interpolates or extrapolates, with its pose before the last step (Rigidbody owns it).
struct RigidbodyInterpolationState {
    ListNode<RigidbodyInterpolationState> node;
    Vector3f previousPosition{0, 0, 0};
    Quaternionf previousRotation = Quaternionf::identity();
    Rigidbody* owner = nullptr;
    SInt32 skip = 1;  // set: the interpolation pass leaves the body alone until the next step
};

// One contact point of a collision record.
struct CollisionContact {
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;  // as the kit gives it for collider A
};

// One colliding pair of shapes, the value of the collision messages (parameter type 100004).
struct CollisionRecord {
    SInt32 events = 0;       // 4 touch found, 8 touch persists, 16 touch lost
    UInt8 receiverSide = 0;  // 0 while the message goes to side A, 1 for side B
    Rigidbody* bodies[2] = {nullptr, nullptr};
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f totalImpulse{0, 0, 0};
    Vector3f reserved{0, 0, 0};
    Vector3f relativeVelocity{0, 0, 0};  // body A's linear velocity minus body B's (dynamic bodies only)
    std::vector<CollisionContact> contacts;
};

class PhysicsManager : public GlobalGameManager, public physicskit::PkSimulationEventCallback {
    VEXIL_DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager)
public:
    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The class's initialise and clean-up: the kit's life, the frame slots, the scene reset.
    static void InitializeModule();
    static void CleanupModule();

    // ---- Settings ----
    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Refuses a value <= 0 (logged).
    void SetDefaultContactOffset(float offset);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    // True when the two layers do not collide; layers outside 0-31 are logged and collide.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Whether the first filter record's collider ignores the second's.
    static bool IsPairIgnoredByColliders(const physicskit::PkFilterData& a, const physicskit::PkFilterData& b);
    void ApplyDefaultMaterial();
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }

    // ---- Step ----
    // One fixed step: SimulateStep, then DispatchSimulationEvents.
    void FixedStep();
    // The kit's step, the recorded events and the poses written back into the transforms; no message sent.
    void SimulateStep();
    void Interpolate();
    void RestoreSimulatedPoses();
    // The cloth scene's frame: the skinning of the renderers that drive cloth handed to their cloths, the
    // scene stepped by the frame's delta time (released instead once it holds no cloth), each cloth read back.
    void EndFrame();
    // The simulated vertices of those renderers go to their device buffers.
    void FinishEndFrame();
    void SetTransformMessagesEnabled(bool enabled) { m_TransformMessagesEnabled = enabled; }
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }
    // Moves the body's link to the front of the bucket of that depth (63 and deeper: bucket 63, logged).
    void SetDepthBucket(int depth, ListNode<Rigidbody>& link);
    void AddInterpolationState(RigidbodyInterpolationState& state);
    double GetSimulatedTime() const { return m_SimulatedTime; }
    // The interpolation fraction of an elapsed time and a fixed step: 1 for a step <= 0.
    static float InterpolationFraction(double elapsed, double fixedDelta);

    // ---- Wheel vehicles (module-wide) ----
    // Registers a body's vehicle with its per-wheel results; answers its index. Removing one from the middle
    // moves the last vehicle into its place and tells that vehicle's body its new index.
    static int AddVehicle(physicskit::PkVehicleWheels* vehicle, physicskit::PkWheelQueryResult* results,
                          UInt32 wheelCount);
    static void RemoveVehicle(physicskit::PkVehicleWheels* vehicle, int index);
    static size_t GetVehicleCount();
    static UInt32 GetTotalWheelCount();
    // Before each simulation: the vehicles' shapes tagged with their vehicle, the suspension rays, the update.
    static void UpdateVehicles(float dt);
    // The suspension rays' pre-filter: not the wheel's own vehicle, layers and ignored pairs as for contacts.
    static physicskit::PkQueryHitType WheelPreFilterShader(physicskit::PkFilterData wheel,
                                                           physicskit::PkFilterData shape, const void*, UInt32,
                                                           UInt16& hitFlags);

    // ---- Collider reports ----
    // A collider's report, logged at the start of the next fixed step with its object's hierarchy path (and,
    // for a mesh collider, its mesh's name); a collider already waiting keeps its place and takes the message.
    void AddPendingColliderReport(ListNode<MeshCollider>& link);
    void LogPendingColliderReports();

    // ---- Events ----
    void onConstraintBreak(physicskit::PkConstraintInfo* constraints, UInt32 count) override;
    void onWake(physicskit::PkRigidActor**, UInt32) override {}
    void onSleep(physicskit::PkRigidActor**, UInt32) override {}
    void onContact(const physicskit::PkContactPairHeader& header, const physicskit::PkContactPair* pairs,
                   UInt32 count) override;
    void onTrigger(physicskit::PkTriggerPair* pairs, UInt32 count) override;
    void DispatchSimulationEvents();

    // ---- Queries (the direction is a unit vector) ----
    bool Raycast(const PhysicsRay& ray, float distance, UInt32 layerMask, RaycastHit& hit);
    bool RaycastTest(const PhysicsRay& ray, float distance, UInt32 layerMask);
    // The scripts' form: any direction, normalised here; one shorter than 1e-5 hits nothing.
    bool RaycastAlongDirection(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 layerMask,
                               RaycastHit& hit);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float distance, UInt32 layerMask, RaycastHit& hit);
    // Every hit, in the kit's order; valid until the next call.
    const dynamic_array<RaycastHit>& RaycastAll(const PhysicsRay& ray, float distance, UInt32 layerMask);

    // Serialized settings (readable and settable by the physics code and tests).
    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold = 2.0f;
    float m_SleepThreshold = 0.005f;
    float m_DefaultContactOffset = 0.01f;
    int m_SolverIterationCount = 6;
    bool m_RaycastsHitTriggers = true;
    bool m_EnableAdaptiveForce = false;
    std::vector<UInt32> m_LayerCollisionMatrix;

private:
    struct TriggerEvent {
        int status;
        Collider* trigger;
        Collider* other;
        std::pair<UInt64, UInt64> serials;  // the reported shapes'
    };
    // The colliders by instance ID: one destroyed before the kit reported its shape gone is found missing.
    struct TriggerStay {
        UInt8 fresh;
        SInt32 trigger;
        SInt32 other;
    };
    void WritePosesBack();
    void SendTrigger(Collider& trigger, Collider& other, const MessageIdentifier& message);

    bool m_TransformMessagesEnabled = true;
    PhysicMaterial* m_CachedDefaultMaterial = nullptr;
    std::vector<TriggerEvent> m_TriggerEvents;
    std::vector<CollisionRecord> m_ContactReports;  // the first m_ContactReportCount are this step's
    std::vector<CollisionRecord> m_DispatchReports;
    size_t m_ContactReportCount = 0;
    std::vector<physicskit::PkContactPairPoint> m_ContactPoints;  // extraction buffer
    std::vector<int> m_BrokenJoints;
    ListNode<RigidbodyInterpolationState> m_InterpolationList;  // list heads
    ListNode<Rigidbody> m_DepthBuckets[64];
    // Keyed by the kit's shape serials (trigger, other), never by address: a shape made where a released one
    // was must not find that one's stay.
    std::map<std::pair<UInt64, UInt64>, TriggerStay> m_TriggerStays;
    dynamic_array<RaycastHit> m_RaycastAllHits;
    ListNode<MeshCollider> m_PendingColliderReports;  // list head
    double m_SimulatedTime = 0.0;
    dynamic_array<SkinnedMeshRenderer*> m_ClothSkinnedRenderers;
};

PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

// The module-wide kit objects; null while the kit is down (creation failed or the module is not up).
physicskit::PkPhysics* GetPhysicsObject();
physicskit::PkScene* GetPhysicsScene();
physicskit::PkMaterial* GetDefaultKitMaterial();
physicskit::PkCooking* GetCookingObject();
// The cloth scene, made on the first request: no gravity of its own until the manager's is given, the default
// filter shader, the engine's dispatcher. It goes at the end of a frame that finds it without cloths.
physicskit::PkScene* GetOrCreateClothScene();
// The cloth scene while it exists.
physicskit::PkScene* GetClothScene();

// The collider whose address a filter record's words 1 and 3 carry.
Collider* ColliderFromFilterData(const physicskit::PkFilterData& data);
void SplitPointerToWords(const void* pointer, UInt32& low, UInt32& high);

// The simulation filter shader the scene is created with.
UInt16 LayerFilterShader(UInt32 attributes0, physicskit::PkFilterData filterData0, UInt32 attributes1,
                         physicskit::PkFilterData filterData1, UInt16& pairFlags, const void* constantBlock,
                         UInt32 constantBlockSize);
