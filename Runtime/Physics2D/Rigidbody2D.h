#pragma once
// Rigidbody2D: the component that makes a game object a moving body of the 2D world. It owns one dynamic or
// kinematic Box2D body that carries the colliders of its object and of descendants without a nearer body, is
// filed with the 2D physics manager by transform depth, follows its Transform when something else moves it,
// keeps its own mass whatever the fixtures weigh, and takes forces and root motion. Main thread.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

#include <vector>

class b2Body;
class Collider2D;
class Joint2D;
namespace Vexil {
class GameObject;
}

enum ForceMode2D : int { kForceMode2DForce = 0, kForceMode2DImpulse = 1 };

class Rigidbody2D : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Rigidbody2D, Vexil::Component)
public:
    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass() {}

    void EnsureBody();
    b2Body* GetBody() const { return m_Body; }
    bool IsActive() const;
    bool IsSleeping() const;

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetFixedAngle(bool fixed);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetInterpolation(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetSleepingMode(int mode);
    int GetSleepingMode() const { return m_SleepingMode; }
    void SetCollisionDetection(int mode);
    int GetCollisionDetection() const { return m_CollisionDetection; }

    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degrees);
    void AddForce(const Vector2f& force, int mode);
    void AddRelativeForce(const Vector2f& force, int mode);
    void AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode);
    void AddTorque(float torque, int mode);
    void WakeUp();
    void Sleep();

    // The distinct colliders with fixtures on the body, appended; how many were appended.
    int GetAttachedColliders(std::vector<Collider2D*>& colliders) const;
    // The mass rule of this system: the body's mass is m_Mass, the centre and inertia those of its non-trigger
    // fixtures scaled to that mass.
    void RecomputeMassData();

    // ---- For the fixed step and interpolation ----
    void EndRotationOverride();
    void ResetNonFiniteBody();
    void RecreateJoints();
    // The joints whose library joints hold the body, either side.
    std::vector<Joint2D*> AttachedJoints() const;
    void RotateTowardsOnce(float targetAngle);
    void TransformChanged(int flags);
    void ApplyRootMotion(RootMotionRecord& record);

    ListNode<Rigidbody2D>& GetBucketNode() { return m_BucketNode; }
    ListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }

    struct Pose {
        Vector3f position{0, 0, 0};
        Quaternionf rotation = Quaternionf::identity();
    };
    Pose m_PreviousPose;
    Pose m_CurrentPose;
    Pose m_LastWrittenPose;
    bool m_HasPreviousPose = false;
    bool m_WritingTransform = false;
    bool m_RotationOverridePending = false;
    float m_SavedAngularVelocity = 0.0f;

private:
    void ApplyStoredValues();

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    UInt8 m_Interpolate = 0;
    UInt8 m_SleepingMode = 1;
    UInt8 m_CollisionDetection = 0;

    b2Body* m_Body = nullptr;
    ListNode<Rigidbody2D> m_BucketNode;
    ListNode<Rigidbody2D> m_InterpolationNode;
};

// The Rigidbody2D of the object, or of its nearest ancestor, that is not the excluded one and whose object is
// active in the hierarchy; null when none.
Rigidbody2D* FindRigidbody2DInParents(Vexil::GameObject& gameObject, const Rigidbody2D* excluded);

// The angle of a rotation's twist about Z: 2 atan2(q.z, q.w).
float TwistAngleZ(const Quaternionf& q);
// The rotation by the angle (radians) about Z.
Quaternionf RotationZ(float angle);
