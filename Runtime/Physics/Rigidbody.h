#pragma once
// Rigidbody: the component that makes a game object a moving body. It owns one kit dynamic actor, on which
// the colliders of its game object and of its descendants (up to the next body) put their shapes; its mass,
// centre of mass and inertia follow the shapes until a script sets them. The fixed step writes its pose back
// into the Transform; a moved Transform moves the actor. Forces, explosions and scripted moves too. Main
// thread.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

#include <vector>

struct RigidbodyInterpolationState;
struct RootMotionRecord;

// The script force modes.
enum ForceMode : int {
    kForceModeForce = 0,
    kForceModeImpulse = 1,
    kForceModeVelocityChange = 2,
    kForceModeAcceleration = 5
};

class Rigidbody : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Rigidbody, Vexil::Component)
public:
    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void MessageMaskChanged(UInt32 mask) override;
    void Deactivate(int operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    // ---- Lifecycle and settings ----
    void EnsureActor(bool inScene);
    void DestroyActor(bool moveColliders);
    physicskit::PkRigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene; }
    void SetMass(float mass);
    float GetMass() const;
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const;
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    void SetFreezeRotation(bool freeze);
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetCenterOfMass() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetInertiaTensor(const Vector3f& tensor);
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    bool IsSleeping() const;
    void WakeUp();
    void SetInterpolation(int interpolate);
    int GetInterpolation() const { return m_Interpolate; }
    bool GetImplicitMassDistribution() const { return m_ImplicitMassDistribution; }
    bool FollowsTransform() const { return (m_Flags & kFollowsTransform) != 0; }

    // ---- For the step, colliders and joints ----
    // The mass frame and inertia from the shapes (when implicit), then the wheels' offsets and sprung masses.
    void RecomputeMassProperties();
    void EnforceFreezeConstraints();
    void PlaceActorAtTransform();
    void SetKinematicTargetPosition(const Vector3f& position);
    void SetKinematicTargetRotation(const Quaternionf& rotation);
    void RefreshInterpolationState();
    void RefreshDepthBucket();
    void HandleTransformChange(int mask);
    RigidbodyInterpolationState* GetInterpolationState() const { return m_InterpolationState; }
    ListNode<Rigidbody>& GetDepthLink() { return m_DepthLink; }

    // ---- Wheel vehicle (the wheel colliders manage it) ----
    physicskit::PkVehicleNoDrive* GetVehicle() const { return m_Vehicle; }
    void SetVehicle(physicskit::PkVehicleNoDrive* vehicle) { m_Vehicle = vehicle; }
    int GetVehicleIndex() const { return m_VehicleIndex; }
    void SetVehicleIndex(int index) { m_VehicleIndex = index; }
    // One record a wheel slot; it outlives the vehicle until the next one replaces it or the body goes.
    std::vector<physicskit::PkWheelQueryResult>& GetWheelResults() { return m_WheelResults; }
    // The body's mass or mass frame changed: the wheels' sprung masses follow.
    void RefreshWheelSprungMasses();

    // ---- Forces and motion ----
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    // An animator's root motion ("OnAnimatorMoveBuiltin"): a kinematic body is placed at its
    // position plus the delta with the record's rotation; a dynamic one takes the delta as its horizontal
    // velocity, keeping the gravity weight's share of its own vertical motion. The record is marked taken.
    void ApplyRootMotion(RootMotionRecord& record);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    Vector3f GetWorldCenterOfMass() const;
    void NearestPointOnShapeBounds(const Vector3f& point, Vector3f& nearest, float& sqrDistance) const;
    static bool IsFiniteQuaternion(const Quaternionf& q);
    static bool IsUnitQuaternion(const Quaternionf& q);

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;

private:
    void ApplyMassFromShapes();
    enum : UInt32 { kFollowsTransform = 1 };
    bool ForcesGated(const Vector3f& vector) const;
    void BroadcastRecreateColliders();
    // The position or the rotation alone (Value: Vector3f or Quaternionf), for the three pairs of setters.
    template <class Value>
    void SetKinematicTargetPart(const Value& value);
    template <class Value>
    void MovePosePart(const Value& value);
    template <class Value>
    void SetPosePart(const Value& value);

    ListNode<Rigidbody> m_DepthLink;
    physicskit::PkRigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    bool m_ImplicitMassDistribution = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;
    int m_AppliedCollisionDetection = 0;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    UInt8 m_Interpolate = 0;
    UInt32 m_Flags = 0;
    RigidbodyInterpolationState* m_InterpolationState = nullptr;
    physicskit::PkVehicleNoDrive* m_Vehicle = nullptr;
    int m_VehicleIndex = -1;
    std::vector<physicskit::PkWheelQueryResult> m_WheelResults;
};
