#pragma once
// The 3D joints. Joint ties the Rigidbody of its own game object to a connected Rigidbody or to the world
// through one kit joint: it computes the two local frames from its anchor and axis (the connected anchor
// following the anchor when configured automatically), keeps the kit joint's actors in step with the bodies,
// and makes and releases the kit joint as the component wakes and sleeps. The hinge turns about its axis with
// an optional limit, motor or spring; the fixed joint holds the pose the bodies had when it was made; the
// spring joint keeps the distance between its two points in a range with a spring. A joint that breaks is
// reported by the physics manager ("OnJointBreak") and destroyed. Joints are configured by stored data only.
// Main thread.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace physicskit {
class PkJoint;
}
class Rigidbody;

namespace Vexil {

class Joint : public Component {
    VEXIL_DECLARE_OBJECT_CLASS(Joint, Component)
public:
    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    // A which-set: 1 the frames' rotations, 2 their positions, 3 both.
    enum { kFrameRotations = 1, kFramePositions = 2, kFrameBoth = 3 };

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value);
    // The joint point and two perpendicular unit directions (the axis and the normal) in world space.
    virtual void ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // Makes the kit joint when there is none and applies every setting.
    virtual void Create() = 0;
    virtual void UpdateFrames(int which);

    void DestroyPhysicsJoint();
    void SetupLocalPoses(int which);
    // The connected side's joint point in world space; with automatic configuration it first makes the
    // connected anchor follow the anchor.
    Vector3f GetWorldConnectedAnchor(bool autoConfigure);
    void SetEnablePreprocessing(bool value);
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    // The force and torque the kit joint applied in the last step.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;

    physicskit::PkJoint* GetPhysicsJoint() const { return m_PhysicsJoint; }
    Rigidbody* OwnBody() const;
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    float GetBreakForce() const { return m_BreakForce; }
    bool GetEnableCollision() const { return m_EnableCollision; }

    static void InitializeClass() {}
    static void CleanupClass() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The stored walk before a class's own fields: the connected body, then (with anchors) the anchor, the
    // axis (when stored), the automatic flag and the connected anchor.
    template <class TransferFunction>
    void TransferJointHead(TransferFunction& transfer, bool anchors, bool axis);
    // The four fields every joint stores last.
    template <class TransferFunction>
    void TransferJointTail(TransferFunction& transfer);
    // The common tail of every Create, with the kit actor slot that takes the owner's body.
    void FinishCreate(int ownActorIndex);

    bool m_AutoConfigureConnectedAnchor = true;
    physicskit::PkJoint* m_PhysicsJoint = nullptr;
    Vector3f m_Anchor{0, 0, 0};
    Vector3f m_ConnectedAnchor{0, 0, 0};
    Vector3f m_Axis{1, 0, 0};
    bool m_FramesSet = false;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
    PPtr<Rigidbody> m_ConnectedBody;
    // The kit actor slot of the owner's body (the configurable joint may swap): its frame goes there too.
    int m_OwnSlot = 0;
};

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees, for the hinge
    static const char* GetTypeString() { return "JointSpring"; }
    // Defined here: the wheel collider's suspension is one too.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;
    SInt32 freeSpin = 0;
    static const char* GetTypeString() { return "JointMotor"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float minBounce = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float contactDistance = 0.0f;
    static const char* GetTypeString() { return "JointLimits"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class HingeJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(HingeJoint, Joint)
public:
    HingeJoint(MemoryLabel label, ObjectCreationMode mode);
    ~HingeJoint() override;
    void CheckConsistency() override;
    // A revolute kit joint, or a D6 one whose twist drive carries the spring; none with motor and spring both.
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetUseLimits(bool value);
    void SetLimits(const JointLimits& limits);
    void SetUseMotor(bool value);
    void SetMotor(const JointMotor& motor);
    void SetUseSpring(bool value);
    void SetSpring(const JointSpring& spring);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;

private:
    bool HasD6() const;
};

class FixedJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(FixedJoint, Joint)
public:
    FixedJoint(MemoryLabel label, ObjectCreationMode mode);
    ~FixedJoint() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SpringJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(SpringJoint, Joint)
public:
    SpringJoint(MemoryLabel label, ObjectCreationMode mode);
    ~SpringJoint() override;
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = 10.0f;
    float m_Damper = 0.2f;
};

// A limit of the character and configurable joints (degrees, or world units for a linear limit).
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    static const char* GetTypeString() { return "SoftJointLimitSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The older stored limit that carried its own spring; only read, into today's limit and spring.
struct SoftJointLimitWithSpring {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
    static const char* GetTypeString() { return "SoftJointLimit_Vexil4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A drive of the configurable joint; mode bit 1 lets the spring act, bit 2 the damper.
struct JointDrive {
    SInt32 mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.4028235e38f;
    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A ball and socket with a twist range about the axis and a swing range around it, on a D6 kit joint.
class CharacterJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(CharacterJoint, Joint)
public:
    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterJoint() override;
    void CheckConsistency() override;
    void Reset() override;
    void ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetSwingAxis(const Vector3f& axis);
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    // Each clamped to [-180, 180]; a crossed pair changes places.
    static void ClampTwistLimits(float& low, float& high);

    Vector3f m_SwingAxis{0, 1, 0};
    SoftJointLimitSpring m_TwistLimitSpring;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimitSpring m_SwingLimitSpring;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    bool m_EnableProjection = false;
    float m_ProjectionDistance = 0.0f;
    float m_ProjectionAngle = 0.0f;

private:
    void SetSwingLimit(SoftJointLimit& stored, const SoftJointLimit& limit, bool first);
};

// The whole D6 joint: a motion per axis, soft limits, drives towards targets, projection, axes in world space
// and the choice of the owner's actor slot.
class ConfigurableJoint : public Joint {
    VEXIL_DECLARE_OBJECT_CLASS(ConfigurableJoint, Joint)
public:
    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);
    ~ConfigurableJoint() override;
    void CheckConsistency() override;
    void Reset() override;
    void ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    // Pushes every setting to the kit joint.
    void ApplySettings();
    void SetSecondaryAxis(const Vector3f& axis);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    SInt32 m_XMotion = 2, m_YMotion = 2, m_ZMotion = 2;
    SInt32 m_AngularXMotion = 2, m_AngularYMotion = 2, m_AngularZMotion = 2;
    SoftJointLimitSpring m_LinearLimitSpring;
    SoftJointLimit m_LinearLimit;
    SoftJointLimitSpring m_AngularXLimitSpring;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimitSpring m_AngularYZLimitSpring;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive, m_AngularXDrive, m_SlerpDrive;
    SInt32 m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 180.0f;
    SInt32 m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition{0, 0, 0};
    Quaternionf m_TargetRotation{0, 0, 0, 1};
    Vector3f m_TargetVelocity{0, 0, 0};
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    Vector3f m_SecondaryAxis{0, 1, 0};
};

}  // namespace Vexil
